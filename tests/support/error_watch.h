#pragma once
// Fails the running test for every error logged that it did not expect. It keeps its own capture of the log, so a
// test that clears its log to count lines cannot clear an error away.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/log.h"

namespace testing_support {

class ErrorWatch {
 public:
  // Errors logged from now on are part of the test; those logged before still fail it.
  void ExpectErrors() {
    Check();
    expecting_ = true;
  }
  // Fails the test for each unexpected error logged since the last check.
  void Check() {
    const auto& lines = capture_.lines();
    for (; checked_ < lines.size(); ++checked_)
      if (!expecting_ && lines[checked_].level == platform::LogLevel::Error)
        ADD_FAILURE() << "unexpected logged error: " << lines[checked_].text;
  }

 private:
  platform::LogCapture capture_;
  std::size_t checked_ = 0;
  bool expecting_ = false;
};

}  // namespace testing_support
