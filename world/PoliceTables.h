#pragma once
// The police of the city as authored in data/police.json: the dispatcher's tuning, the tuning of each level, the
// layers the view cones and shots use, the walk areas of the east, the walk nodes of the west and the officer pairs.
// Checked on load against the shapes the dispatcher and the officers rely on; a broken one is a TableError naming
// the file and the row.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "world/BikerPoliceManager.h"
#include "world/PoliceManager.h"

struct PoliceWalkNode {
  std::array<float, 3> position{};
  std::vector<int> neighbours;  // node indices within the same area (or among the west nodes)
};

struct PoliceWalkArea {
  std::string name;
  std::vector<PoliceWalkNode> nodes;
};

struct PolicePair {
  std::vector<std::array<float, 3>> officers;  // identity 0 (the leader) first
  float yaw = 0;
};

// The sizes of a police bike's range volumes and obstacle ray, and the rest of a thrown rider.
struct PoliceBikeSizes {
  float chaseRange = 45;    // the player inside it keeps a chasing bike chasing
  float getOffRange = 12;   // the rider gets off to run after the player inside it
  float riderRange = 30;    // the rider on foot goes for the player inside it
  float rayLength = 4;      // the obstacle ray ahead of the bike
  float crashRestTime = 3;  // a rider thrown off the bike lies this long
};

// A police bike of a district and the loop of wander points it rides, in order.
struct PoliceBikeRow {
  std::string district = "east";
  std::array<float, 3> position{};
  float yaw = 0;
  std::vector<std::array<float, 3>> loop;
};

struct PoliceTables {
  float timeToRestAfterChecking = 30;
  float checkingDistance = 6;
  float supportingPersonStoppingDistance = 5;
  int playerLayer = 8;
  int officerLayer = 11;
  std::vector<int> targetLayers;
  std::vector<int> obstacleLayers;
  std::vector<LevelsData> levels;
  std::vector<PoliceWalkArea> eastAreas;
  std::vector<PoliceWalkNode> westNodes;
  // Pairs 0 to 2 walk the east areas, the others the west nodes.
  std::vector<PolicePair> pairs;
  BikerPoliceTuning bikers;
  PoliceBikeSizes bikeSizes;
  std::vector<PoliceBikeRow> policeBikes;

  platform::LayerMask TargetMask() const;
  platform::LayerMask ObstacleMask() const;
};

// Pairs up to this index walk the east; the rest walk the west.
constexpr int kLastEastPair = 2;

// Reads and checks police.json; `maximumLevels` is the number of levels of the trade's level table.
PoliceTables ReadPoliceTables(const platform::Json& doc, int maximumLevels);
PoliceTables ReadPoliceTables(const std::filesystem::path& folder, int maximumLevels);
