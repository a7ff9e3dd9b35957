#pragma once
// The authored rows of story missions, gangster jobs and quests, with their saved status.
#include <string>

#include "story/MissionStatus.h"

struct Mission {
  std::string missionName;
  int requiredRp = 0;
  MissionStatus missionStatus;
};

struct Gangster {
  std::string gangsterName;
  GangsterStatus gangsterStatus;
};

struct Quests {
  std::string questName;
  int RequirdGems = 0;
  QuestStatus questStatus;
};
