#pragma once
// A whole game on a fresh engine: both scenes registered, a temporary data folder, a fixed clock and a test save key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "support/error_watch.h"

namespace testing_support {

constexpr const char* kTestSaveKey = "TestKey-16chars!";

class GameTest : public ::testing::Test {
 protected:
  GameTest();
  ~GameTest() override;
  void TearDown() override;

  // A new engine on the same data folder and preferences: the next launch of the app.
  void Relaunch();
  // Call in tests that check logged errors on purpose, before the errors are logged.
  void ExpectErrors() { errors_.ExpectErrors(); }
  // Starts the app at the menu and runs until the city is entered (or `seconds` have passed).
  void StartToCity(double seconds = 3);
  // A new game carries no bag: this gives the player the store's bag of that gear row (row 2 holds 30 g), as a
  // purchase would.
  void OwnTheBag(int gearRow = 2);
  int Scene() const { return engine->ActiveSceneIndex(); }
  platform::Files& files() { return engine->files(); }
  // The JSON text of an encrypted save or index file in the data folder.
  std::string DecryptFile(const std::string& name);
  void WriteEncrypted(const std::string& name, const std::string& json);
  // The ads find no fill and the ad manager holds none: no screen offers a rewarded video.
  void NoRewardedVideos();

  platform::LogCapture log_;
  platform::TempDir dir_;
  platform::FixedClock clock_{2024, 6, 5, 14, 5, 9};
  std::unique_ptr<platform::Engine> engine;

 private:
  std::unique_ptr<platform::Engine> Make();
  ErrorWatch errors_;
  std::shared_ptr<platform::Prefs> prefsStore_;
};

}  // namespace testing_support
