#pragma once
// The city's people as authored in data/people.json: pedestrians, armed pedestrians and quest agents on the police
// walk graphs, stop-and-go walkers on their loops and the gangsters' scared runners with their paths. Checked on load;
// a broken row is a TableError naming the file and the row.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/json.h"

// Where a figure walks: "east" with one of the police's east walk areas, or "west" with the west walk nodes.
struct PeopleWalk {
  std::string district = "east";
  int area = 0;
  int node = 0;  // the starting node of the graph
};

struct PedestrianRow {
  PeopleWalk walk;
  float speed = 1;
};

struct AgentRow {
  PeopleWalk walk;
  float speed = 1.5f;
  int damage = 10;
};

struct LoopWalkerRow {
  std::string district = "east";
  std::vector<std::array<float, 3>> points;
};

struct RunnerRow {
  std::string district = "east";
  std::array<float, 3> position{};
  std::vector<std::array<float, 3>> path;
};

struct PeopleTables {
  int peopleLayer = 12;
  float rangeRadius = 6;
  std::vector<PedestrianRow> pedestrians;
  std::vector<PeopleWalk> armedPedestrians;
  std::vector<AgentRow> questAgents;
  std::vector<LoopWalkerRow> loopWalkers;
  std::vector<RunnerRow> runners;
};

bool IsWestDistrict(const std::string& district);
PeopleTables ReadPeopleTables(const platform::Json& doc);
PeopleTables ReadPeopleTables(const std::filesystem::path& folder);
