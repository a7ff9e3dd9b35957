#pragma once
// The menu's choices and the settings, carried across scene loads for the life of the process.
#include <string>

enum class ClickedNotificationType { General = 0, Cash = 1, Gems = 2 };

class GameManager {
 public:
  static GameManager& Instance();

  float sensitivityvalue = 0;
  float soundvalue = 0;
  float musicvalue = 0;
  bool isSoundMute = false;
  bool isMusicMute = false;
  std::string gameName = "Brimvalesto";
  bool isCountinueButtonpressed = true;
  int fileIndex = 0;
  int totalFiles = 0;
  bool GameOpenForBackupSlot = false;
  bool GameOpenByNotification = true;
  ClickedNotificationType notificatioType = ClickedNotificationType::Gems;
  int FreeNotificationGivenAmount = 100;
  bool isNotificationsSchedualForThisGame = false;
  bool isQuestReadyToStart = false;
  int questIndex = 0;
  int CityIndex = 1;
};
