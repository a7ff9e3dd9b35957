#pragma once
// The story missions as authored in data/missions.json: the four rows with their requirements, start price,
// prerequisites, rewards and texts, the objective texts each mission admits and the store's laptop rows. Checked on
// load against what the missions rely on; a broken row is a TableError naming the file and the row.
#include <filesystem>
#include <vector>

#include "platform/json.h"
#include "story/Mission.h"

struct MissionTables {
  std::vector<Mission> missions;
  // Where each mission's activator stands in the city.
  std::vector<platform::Vector3> activators;
  std::vector<int> informerObjectives, barObjectives, hideOutObjectives, chemLabObjectives;
  // The texts the objective panel lets through, at the top priority, while the informer runs.
  std::vector<int> informerPanelObjectives;
  std::vector<int> laptopRows;
};

MissionTables ReadMissionTables(const platform::Json& doc);
MissionTables ReadMissionTables(const std::filesystem::path& folder);
