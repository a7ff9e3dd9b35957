#pragma once
// A fresh engine per test, with the log captured: any error logged that the test did not expect fails it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/log.h"
#include "platform/scene.h"
#include "support/error_watch.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { platform::ProcessState::Reset(); }
  ~EngineTest() override = default;

  // The engine goes first, so that what its teardown logs is checked too.
  void TearDown() override {
    enginePtr_.reset();
    errors_.Check();
  }

  // Call in tests that check logged errors on purpose, before the errors are logged.
  void ExpectErrors() { errors_.ExpectErrors(); }

 private:
  ErrorWatch errors_;  // before the engine, which may log while it is made

 public:
  platform::LogCapture log_;
  std::unique_ptr<platform::Engine> enginePtr_ = std::make_unique<platform::Engine>();
  platform::Engine& engine = *enginePtr_;
};

}  // namespace testing_support
