// A data folder whose every file nests far deeper than the game writes, each deep value followed by another key:
// reading any of them used to overflow the stack before the file could be moved aside, so every start crashed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace {

std::string Deep(const std::string& key, const std::string& before) {
  return "{" + before + "\"" + key + "\":" + std::string(150000, '[') + std::string(150000, ']') + ",\"z\":1}";
}

TEST(OutsideFiles, DeepFilesInTheDataFolderNeitherCrashNorStopTheStart) {
  platform::TempDir dir;
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / name, std::ios::binary) << text;
  };
  // Plain texts, as saves of earlier versions were: read without the save key.
  write("FilesData.Quellar", Deep("fileData", ""));
  write("Drugs.Quellar", Deep("AllClients", "\"playerMoney\":5,"));
  write("prefs.json", Deep("MusicValue", ""));
  write("settings.json", Deep("ads_test_mode", ""));
  write("notifications.json", Deep("channels", ""));
  write("script.txt", "wait 2\nshow\ntap Play\nwait 5\nshow\n");
  std::vector<std::string> args = {"city", "--data-dir", dir.path().string(), "--script",
                                   (dir.path() / "script.txt").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  platform::LogCapture log;
  platform::ProcessState::Reset();
  testing::internal::CaptureStdout();
  int status = app::RunFrontEnd(static_cast<int>(argv.size()), argv.data());
  std::string screens = testing::internal::GetCapturedStdout();
  platform::ProcessState::Reset();
  platform::log::SetConsoleLevel(platform::LogLevel::Info);
  EXPECT_EQ(status, 0) << screens;
  EXPECT_NE(screens.find("] Play"), std::string::npos) << screens;
  EXPECT_NE(screens.find("Cash "), std::string::npos) << "the city was not reached\n" << screens;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FilesData.Quellar.damaged"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Drugs.Quellar.damaged"));
  for (const char* what : {"the index of saved games is damaged", "prefs: ", "settings: ", "notifications: "})
    EXPECT_TRUE(log.Contains(what)) << what;
}

}  // namespace
