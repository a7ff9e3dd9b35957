#pragma once
// A fresh engine per test, with the log captured: any error logged that the test did not expect fails it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/log.h"
#include "platform/scene.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { platform::ProcessState::Reset(); }
  ~EngineTest() override = default;

  void TearDown() override {
    if (!expectErrors_) {
      auto errors = log_.Errors();
      for (auto& e : errors) ADD_FAILURE() << "unexpected logged error: " << e;
    }
  }

  // Call in tests that check logged errors on purpose.
  void ExpectErrors() { expectErrors_ = true; }


 public:
  platform::LogCapture log_;
  std::unique_ptr<platform::Engine> enginePtr_ = std::make_unique<platform::Engine>();
  platform::Engine& engine = *enginePtr_;

 private:
  bool expectErrors_ = false;
};

}  // namespace testing_support
