// The police data as shipped loads, and each shape the dispatcher and the officers rely on is checked at load with a
// message naming the file and the row.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/settings.h"
#include "trade/TradeTables.h"
#include "world/PoliceTables.h"

namespace {

// Reads the file anew on each call, so a caller may change the result freely. It throws on bad
// JSON because a fatal assertion cannot be used in a function that returns a value.
platform::Json Shipped() {
  std::ifstream in(platform::SourceDataFolder() / "police.json");
  std::stringstream text;
  text << in.rdbuf();
  auto doc = platform::ParseJson(text.str());
  if (!doc) throw std::runtime_error("police.json does not parse");
  return *doc;
}

// The level count comes from the trade tables, so the police data is checked against the levels
// the game ships with and not against a number repeated here.
int ShippedLevels() { return LoadTradeTables(platform::SourceDataFolder()).maximumLevels; }

TEST(PoliceTables, TheShippedPoliceFitTheLevelsAndTheWalkRules) {
  const int levels = ShippedLevels();
  PoliceTables t = ReadPoliceTables(platform::SourceDataFolder(), levels);
  // Rows are indexed by level and level 0 has one too, hence one more row than the highest level.
  EXPECT_EQ(static_cast<int>(t.levels.size()), levels + 1);
  EXPECT_GE(static_cast<int>(t.eastAreas.size()), levels);
  EXPECT_GT(static_cast<int>(t.pairs.size()), kLastEastPair + 1) << "the west has pairs of its own";
  EXPECT_GE(t.pairs.size(), 8u) << "sixteen officers for the police sweep";
  // The masks must share no bit: a layer that is both a target and an obstacle would block the
  // sight of what stands on it.
  EXPECT_FALSE(t.TargetMask() & t.ObstacleMask());
}

TEST(PoliceTables, EachBrokenShapeIsNamed) {
  const int levels = ShippedLevels();
  struct Case {
    const char* name;
    std::function<void(platform::Json&)> breakIt;
    const char* message;
  };
  // Each entry breaks one thing in otherwise shipped data and names a piece of the expected
  // message, usually with the row. The wrong type expects just the file name, which shows that a
  // JSON type error also arrives as a TableError.
  const std::vector<Case> cases = {
      {"a level row missing", [](platform::Json& d) { d["levels"].erase(d["levels"].size() - 1); }, "levels: needs"},
      {"no walking speed", [](platform::Json& d) { d["levels"][3]["policeManWalkingSpeed"] = 0; },
       "level 3: policeManWalkingSpeed"},
      {"no one to search", [](platform::Json& d) { d["levels"][2]["policeToSearch"] = 0; },
       "level 2: policeToSearch"},
      {"too few areas", [](platform::Json& d) { d["eastAreas"].erase(d["eastAreas"].size() - 1); },
       "eastAreas: needs at least"},
      {"an area of two nodes",
       [](platform::Json& d) {
         // The two nodes are neighbours of each other, so both have a valid neighbour and the
         // neighbour rules are met. What remains to complain about is the size of the area.
         d["eastAreas"][4]["nodes"] = platform::Json::parse(
             R"([{"position":[0,0,0],"neighbours":[1]},{"position":[1,0,0],"neighbours":[0]}])");
       },
       "east area 4"},
      {"a node without neighbours", [](platform::Json& d) { d["eastAreas"][1]["nodes"][2]["neighbours"].clear(); },
       "east area 1 (Harbour Row) node 2: needs at least one neighbour"},
      {"a neighbour outside the area", [](platform::Json& d) { d["westNodes"][0]["neighbours"][0] = 40; },
       "westNodes node 0: neighbour 40 is no node"},
      {"a pair of three", [](platform::Json& d) { d["pairs"][5]["officers"].push_back({1.0, 0.0, 1.0}); },
       "pair 5: needs exactly 2 officers"},
      {"walls on a target layer", [](platform::Json& d) { d["obstacleLayers"].push_back(8); },
       "obstacleLayers: must not hold a target layer"},
      {"the player out of sight", [](platform::Json& d) { d["targetLayers"] = platform::Json::array({0}); },
       "targetLayers: must hold the player's layer"},
      {"a wrong type", [](platform::Json& d) { d["levels"][1]["damage"] = "lots"; }, "police.json"},
      {"a bike stopping beyond its wander arrival",
       [](platform::Json& d) { d["bikers"]["bikerPoliceStoppindDistanceWhenWondering"] = 2.5; },
       "bikers: the wandering stopping distance"},
      {"a get-off range beyond the chase range", [](platform::Json& d) { d["bikeSizes"]["getOffRange"] = 50; },
       "bikeSizes: the ranges"},
      {"a bike's loop of one point",
       [](platform::Json& d) {
         // Points are removed from the end until one is left, so the case holds however long the
         // shipped loop is.
         platform::Json& loop = d["policeBikes"][1]["loop"];
         while (loop.size() > 1) loop.erase(loop.size() - 1);
       },
       "police bike 1: needs a loop"},
      {"a bike off the districts", [](platform::Json& d) { d["policeBikes"][0]["district"] = "north"; },
       "police bike 0: district"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps the breakages from adding up; otherwise a later case could
    // be reported with an earlier case's message.
    platform::Json doc = Shipped();
    c.breakIt(doc);
    try {
      ReadPoliceTables(doc, levels);
      // Reached only when the broken data loaded without an exception. An exception of another
      // type is not caught here and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // Searching backwards from position 0 can match only at the start, so this requires the
      // message to begin with the file name.
      EXPECT_EQ(std::string(e.what()).rfind("police.json", 0), 0u) << e.what();
    }
  }
}

}  // namespace
