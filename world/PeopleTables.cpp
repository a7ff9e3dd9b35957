/*
 * Turns people.json into PeopleTables and refuses values outside their ranges. The JsonFields
 * specializations tie each JSON key to a struct member, FromJson fills the structs through them,
 * and the checks then go through the tables in turn; the first broken value ends the load with a
 * TableError. The folder overload only fetches the document and passes it on, so both ways in
 * share the same checks.
 */
#include "world/PeopleTables.h"

#include "trade/TradeTables.h"

// A member added to one of these structs must also be listed in its fields, or the file's value
// never reaches it. The specializations have to stand above the FromJson call that uses them.
template <>
struct platform::JsonFields<PeopleWalk> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("district", &PeopleWalk::district), platform::Field("area", &PeopleWalk::area),
                      platform::Field("node", &PeopleWalk::node));
};
template <>
struct platform::JsonFields<PedestrianRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("walk", &PedestrianRow::walk), platform::Field("speed", &PedestrianRow::speed));
};
template <>
struct platform::JsonFields<AgentRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("walk", &AgentRow::walk), platform::Field("speed", &AgentRow::speed),
                      platform::Field("damage", &AgentRow::damage));
};
template <>
struct platform::JsonFields<LoopWalkerRow> {
  static constexpr auto fields = std::make_tuple(platform::Field("district", &LoopWalkerRow::district),
                                                 platform::Field("points", &LoopWalkerRow::points));
};
template <>
struct platform::JsonFields<RunnerRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("district", &RunnerRow::district),
                      platform::Field("position", &RunnerRow::position), platform::Field("path", &RunnerRow::path));
};
template <>
struct platform::JsonFields<PeopleTables> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("peopleLayer", &PeopleTables::peopleLayer),
      platform::Field("rangeRadius", &PeopleTables::rangeRadius),
      platform::Field("pedestrians", &PeopleTables::pedestrians),
      platform::Field("armedPedestrians", &PeopleTables::armedPedestrians),
      platform::Field("questAgents", &PeopleTables::questAgents),
      platform::Field("loopWalkers", &PeopleTables::loopWalkers), platform::Field("runners", &PeopleTables::runners));
};

namespace {
const std::string kFile = "people.json";

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw TableError(kFile + (where.empty() ? "" : " " + where) + ": " + what);
}

void CheckDistrict(const std::string& district, const std::string& where) {
  if (district != "east" && district != "west") Fail(where, "district must be \"east\" or \"west\", is \"" + district + "\"");
}

// Only negative numbers are caught; the upper bounds depend on the scene's graphs, which this
// reader does not see.
void CheckWalk(const PeopleWalk& w, const std::string& where) {
  CheckDistrict(w.district, where);
  if (w.area < 0) Fail(where, "area must not be negative");
  if (w.node < 0) Fail(where, "node must not be negative");
}
}  // namespace

// For a checked table false means east, since CheckDistrict lets only the two words through.
bool IsWestDistrict(const std::string& district) { return district == "west"; }

PeopleTables ReadPeopleTables(const platform::Json& doc) {
  PeopleTables t;
  try {
    platform::FromJson(doc, t);
  } catch (const platform::JsonError& e) {
    // Callers get a wrong shape and a wrong value as the same exception type. The row is not known
    // at this point, so the place stays empty.
    Fail("", e.what());
  }
  if (t.peopleLayer < 0 || t.peopleLayer > 31) Fail("peopleLayer", "a layer must be from 0 to 31");
  if (t.rangeRadius <= 0) Fail("rangeRadius", "must be above 0");
  // Rows are numbered from 0 in messages, as in the JSON array.
  for (std::size_t i = 0; i < t.pedestrians.size(); ++i) {
    std::string where = "pedestrian " + std::to_string(i);
    CheckWalk(t.pedestrians[i].walk, where);
    if (t.pedestrians[i].speed <= 0) Fail(where, "speed must be above 0");
  }
  for (std::size_t i = 0; i < t.armedPedestrians.size(); ++i)
    CheckWalk(t.armedPedestrians[i], "armed pedestrian " + std::to_string(i));
  for (std::size_t i = 0; i < t.questAgents.size(); ++i) {
    std::string where = "quest agent " + std::to_string(i);
    CheckWalk(t.questAgents[i].walk, where);
    if (t.questAgents[i].speed <= 0) Fail(where, "speed must be above 0");
    // Zero damage is accepted, while a speed of zero is not.
    if (t.questAgents[i].damage < 0) Fail(where, "damage must not be negative");
  }
  for (std::size_t i = 0; i < t.loopWalkers.size(); ++i) {
    std::string where = "loop walker " + std::to_string(i);
    CheckDistrict(t.loopWalkers[i].district, where);
    // With a single point the walker would have no leg to walk.
    if (t.loopWalkers[i].points.size() < 2) Fail(where, "needs at least 2 points");
  }
  for (std::size_t i = 0; i < t.runners.size(); ++i) {
    std::string where = "runner " + std::to_string(i);
    CheckDistrict(t.runners[i].district, where);
    // One point is enough here, because the runner's position already gives the start of the way.
    if (t.runners[i].path.empty()) Fail(where, "needs at least 1 path point");
  }
  return t;
}

PeopleTables ReadPeopleTables(const std::filesystem::path& folder) {
  return ReadPeopleTables(ReadTableDocument(folder, kFile));
}
