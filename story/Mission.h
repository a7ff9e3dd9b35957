#pragma once
// The authored rows of story missions, gangster jobs and quests, with their saved status.
#include <string>

#include "platform/math.h"
#include "story/MissionStatus.h"

// What a requirement row asks for, and what a reward grants.
enum class RequirementType { Cash = 0, RP, Gems, Storage, Gun };

struct Mission {
  std::string missionName;
  int requiredRp = 0;
  MissionStatus missionStatus;
  bool isMissionStarted = false;  // running now; not saved
};

struct Gangster {
  std::string gangsterName;
  GangsterStatus gangsterStatus;
  // Where a revive in the western district puts the player during this boss's job.
  platform::Vector3 playerRevivePosition;
};

struct Quests {
  std::string questName;
  int RequirdGems = 0;
  QuestStatus questStatus;
};
