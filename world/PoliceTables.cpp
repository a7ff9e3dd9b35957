/*
 * Maps the keys of the police document onto the table structs, then checks the filled tables
 * before handing them out. The field lists steer the reading; the folder overload loads the
 * document and passes it to the one that parses and checks. The checks go from the shared
 * distances and layers to the levels, the walk graphs, the pairs and the bikes, and some of them
 * lean on values tested earlier. The first broken rule throws a TableError, so a caller gets
 * either tables that passed or none at all.
 */
#include "world/PoliceTables.h"

#include "trade/TradeTables.h"

// An entry ties a key of the document to the member it fills. The key is a separate string, so a
// member can be renamed without touching the data, but a changed string no longer matches the
// file; odd spellings have to stay as they are on both sides.
template <>
struct platform::JsonFields<LevelsData> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("isSearchingPlaceEnabled", &LevelsData::isSearchingPlaceEnabled),
      platform::Field("searchingPlaceInterval", &LevelsData::searchingPlaceInterval),
      platform::Field("policeManWalkingSpeed", &LevelsData::policeManWalkingSpeed),
      platform::Field("policeManRunningSpeed", &LevelsData::policeManRunningSpeed),
      platform::Field("policeViewRadious", &LevelsData::policeViewRadious),
      platform::Field("policeViewAngle", &LevelsData::policeViewAngle),
      platform::Field("policeToSearch", &LevelsData::policeToSearch), platform::Field("damage", &LevelsData::damage));
};
template <>
struct platform::JsonFields<PoliceWalkNode> {
  static constexpr auto fields = std::make_tuple(platform::Field("position", &PoliceWalkNode::position),
                                                 platform::Field("neighbours", &PoliceWalkNode::neighbours));
};
template <>
struct platform::JsonFields<PoliceWalkArea> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("name", &PoliceWalkArea::name), platform::Field("nodes", &PoliceWalkArea::nodes));
};
template <>
struct platform::JsonFields<PolicePair> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("officers", &PolicePair::officers), platform::Field("yaw", &PolicePair::yaw));
};
template <>
struct platform::JsonFields<BikerPoliceTuning> {
  using T = BikerPoliceTuning;
  static constexpr auto fields = std::make_tuple(
      platform::Field("timeLimitToHit", &T::timeLimitToHit),
      platform::Field("maxNumberOfHitBeforeChase", &T::maxNumberOfHitBeforeChase),
      platform::Field("maxSpeedMarch", &T::maxSpeedMarch), platform::Field("maxSpeedChase", &T::maxSpeedChase),
      platform::Field("bikerPolieManOnFootSpeed", &T::bikerPolieManOnFootSpeed),
      platform::Field("bikerPoliceStoppingDistanceWhenChasing", &T::bikerPoliceStoppingDistanceWhenChasing),
      platform::Field("bikerPoliceStoppindDistanceWhenWondering", &T::bikerPoliceStoppindDistanceWhenWondering));
};
template <>
struct platform::JsonFields<PoliceBikeSizes> {
  using T = PoliceBikeSizes;
  static constexpr auto fields =
      std::make_tuple(platform::Field("chaseRange", &T::chaseRange), platform::Field("getOffRange", &T::getOffRange),
                      platform::Field("riderRange", &T::riderRange), platform::Field("rayLength", &T::rayLength),
                      platform::Field("crashRestTime", &T::crashRestTime));
};
template <>
struct platform::JsonFields<PoliceBikeRow> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("district", &PoliceBikeRow::district), platform::Field("position", &PoliceBikeRow::position),
      platform::Field("yaw", &PoliceBikeRow::yaw), platform::Field("loop", &PoliceBikeRow::loop));
};
// The structs inside these lists are read through their own field lists, which must be declared
// before FromJson is first used on them. A member without an entry here would keep its default
// from the struct, whatever the document says.
template <>
struct platform::JsonFields<PoliceTables> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("timeToRestAfterChecking", &PoliceTables::timeToRestAfterChecking),
      platform::Field("checkingDistance", &PoliceTables::checkingDistance),
      platform::Field("supportingPersonStoppingDistance", &PoliceTables::supportingPersonStoppingDistance),
      platform::Field("playerLayer", &PoliceTables::playerLayer),
      platform::Field("officerLayer", &PoliceTables::officerLayer),
      platform::Field("targetLayers", &PoliceTables::targetLayers),
      platform::Field("obstacleLayers", &PoliceTables::obstacleLayers), platform::Field("levels", &PoliceTables::levels),
      platform::Field("eastAreas", &PoliceTables::eastAreas), platform::Field("westNodes", &PoliceTables::westNodes),
      platform::Field("pairs", &PoliceTables::pairs), platform::Field("bikers", &PoliceTables::bikers),
      platform::Field("bikeSizes", &PoliceTables::bikeSizes),
      platform::Field("policeBikes", &PoliceTables::policeBikes));
};

namespace {
const std::string kFile = "police.json";

// Builds the message from file, place and rule, as in "police.json level 3: damage must not be
// negative". An empty place leaves out its space too. It does not return, so the code after a
// check can count on the rule being met.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw TableError(kFile + (where.empty() ? "" : " " + where) + ": " + what);
}

// Sets the bit of each listed layer. A layer listed twice changes nothing, and an empty list gives
// 0, which overlaps with no other mask.
platform::LayerMask Mask(const std::vector<int>& layers) {
  platform::LayerMask m = 0;
  for (int l : layers) m |= platform::LayerBit(l);
  return m;
}

void CheckLayer(int layer, const std::string& where) {
  if (layer < 0 || layer > 31) Fail(where, "a layer must be from 0 to 31");
}

// The officers start at node 0, 1 or 2 of their area and walk on from a node's neighbours: every walk graph needs
// three nodes, and every node a neighbour of its own graph other than itself.
void CheckGraph(const std::vector<PoliceWalkNode>& nodes, const std::string& where) {
  if (nodes.size() < 3) Fail(where, "needs at least 3 walk nodes, has " + std::to_string(nodes.size()));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    std::string node = where + " node " + std::to_string(i);
    if (nodes[i].neighbours.empty()) Fail(node, "needs at least one neighbour");
    for (int n : nodes[i].neighbours) {
      // Nodes count from 0, so in a graph of 3 nodes neighbour 2 is the last one allowed and 3 is
      // refused. Links may be one-way: node 0 can name node 1 without being named back.
      if (n < 0 || n >= static_cast<int>(nodes.size())) Fail(node, "neighbour " + std::to_string(n) + " is no node");
      if (n == static_cast<int>(i)) Fail(node, "is its own neighbour");
    }
  }
}
}  // namespace

// Worked out anew on each call, so the mask follows the layer list and there is no stored copy to
// keep up to date.
platform::LayerMask PoliceTables::TargetMask() const { return Mask(targetLayers); }
platform::LayerMask PoliceTables::ObstacleMask() const { return Mask(obstacleLayers); }

PoliceTables ReadPoliceTables(const platform::Json& doc, int maximumLevels) {
  PoliceTables t;
  try {
    platform::FromJson(doc, t);
  } catch (const platform::JsonError& e) {
    // A document that does not fit the structs is reported as the same error type as a broken
    // rule, with no place named beyond what the parser's own message says.
    Fail("", e.what());
  }
  if (t.timeToRestAfterChecking < 0) Fail("timeToRestAfterChecking", "must not be negative");
  if (t.supportingPersonStoppingDistance <= 0) Fail("supportingPersonStoppingDistance", "must be above 0");
  // The stopping distance is known to be above 0 by now, which makes checkingDistance positive as
  // well. The defaults 6 and 5 pass; 4 with 5 would not.
  if (t.checkingDistance < t.supportingPersonStoppingDistance)
    Fail("checkingDistance", "must be at least supportingPersonStoppingDistance");
  // The layer numbers are checked before the masks are built from them further down, so this order
  // has to stay.
  CheckLayer(t.playerLayer, "playerLayer");
  CheckLayer(t.officerLayer, "officerLayer");
  for (int l : t.targetLayers) CheckLayer(l, "targetLayers");
  for (int l : t.obstacleLayers) CheckLayer(l, "obstacleLayers");
  // The cone's ray goes to a target's pivot: a target layer that also blocks would hide every target behind itself.
  if (t.TargetMask() & t.ObstacleMask()) Fail("obstacleLayers", "must not hold a target layer");
  // With player layer 8 and officer layer 11, a target list of 8 passes, an empty one fails here
  // because its mask is 0, and one of 8 and 11 fails at the next test.
  if (!(t.TargetMask() & platform::LayerBit(t.playerLayer))) Fail("targetLayers", "must hold the player's layer");
  if (t.TargetMask() & platform::LayerBit(t.officerLayer)) Fail("targetLayers", "must not hold the officers' layer");

  // Indexed by the level number: row 0 is never read, so one row more than the levels.
  if (static_cast<int>(t.levels.size()) != maximumLevels + 1)
    Fail("levels", "needs " + std::to_string(maximumLevels + 1) + " rows (row 0 and one per level), has " +
                       std::to_string(t.levels.size()));
  // Row 0 is held to the same rules although it is not read, so it needs valid numbers too.
  for (std::size_t i = 0; i < t.levels.size(); ++i) {
    const LevelsData& r = t.levels[i];
    std::string where = "level " + std::to_string(i);
    if (r.policeManWalkingSpeed <= 0) Fail(where, "policeManWalkingSpeed must be above 0");
    if (r.policeManRunningSpeed < r.policeManWalkingSpeed)
      Fail(where, "policeManRunningSpeed must be at least policeManWalkingSpeed");
    if (r.policeViewRadious < t.supportingPersonStoppingDistance)
      Fail(where, "policeViewRadious must be at least supportingPersonStoppingDistance");
    if (r.policeViewAngle <= 0 || r.policeViewAngle > 360) Fail(where, "policeViewAngle must be above 0, at most 360");
    if (r.policeToSearch < 1) Fail(where, "policeToSearch must be at least 1");
    if (r.damage < 0) Fail(where, "damage must not be negative");
    if (r.searchingPlaceInterval < 0) Fail(where, "searchingPlaceInterval must not be negative");
  }

  // Pair 0 walks area (level - 1), and the others draw from area 1 on.
  int areasNeeded = std::max(maximumLevels, 2);
  // With 1 level the need is still 2 areas, so that area 1 exists for the other pairs. With 5
  // levels pair 0 uses areas 0 to 4, so 5 are needed.
  if (static_cast<int>(t.eastAreas.size()) < areasNeeded)
    Fail("eastAreas", "needs at least " + std::to_string(areasNeeded) + " areas, has " +
                          std::to_string(t.eastAreas.size()));
  for (std::size_t a = 0; a < t.eastAreas.size(); ++a)
    CheckGraph(t.eastAreas[a].nodes, "east area " + std::to_string(a) + " (" + t.eastAreas[a].name + ")");
  // Pairs count from 0, so three of them are pairs 0 to 2 and walk the east. Only a fourth makes
  // the west nodes necessary; with fewer pairs westNodes is not checked and may be empty.
  if (t.pairs.size() > static_cast<std::size_t>(kLastEastPair) + 1) CheckGraph(t.westNodes, "westNodes");

  if (t.pairs.empty()) Fail("pairs", "needs at least one pair");
  for (std::size_t p = 0; p < t.pairs.size(); ++p)
    if (t.pairs[p].officers.size() != 2) Fail("pair " + std::to_string(p), "needs exactly 2 officers");

  const BikerPoliceTuning& b = t.bikers;
  if (b.timeLimitToHit < 0) Fail("bikers", "timeLimitToHit must not be negative");
  if (b.maxNumberOfHitBeforeChase < 0) Fail("bikers", "maxNumberOfHitBeforeChase must not be negative");
  if (b.maxSpeedMarch <= 0 || b.maxSpeedChase <= 0) Fail("bikers", "the top speeds must be above 0");
  if (b.bikerPoliceStoppingDistanceWhenChasing < 0) Fail("bikers", "the chasing stopping distance must not be negative");
  // A wandering bike takes its next point once its guide, 2.5 m ahead of it, is within 2.5 m of the point.
  if (b.bikerPoliceStoppindDistanceWhenWondering < 0 || b.bikerPoliceStoppindDistanceWhenWondering >= 2.5f)
    Fail("bikers", "the wandering stopping distance must be from 0 to below 2.5");
  const PoliceBikeSizes& z = t.bikeSizes;
  // Equal chase and get-off ranges are refused: 45 and 12 pass, 12 and 12 do not. As the get-off
  // range is above 0, the chase range beyond it is too and needs no test of its own.
  if (z.getOffRange <= 0 || z.chaseRange <= z.getOffRange || z.riderRange <= 0)
    Fail("bikeSizes", "the ranges must be above 0, the chase range beyond the get-off range");
  if (z.rayLength <= 0 || z.crashRestTime <= 0) Fail("bikeSizes", "rayLength and crashRestTime must be above 0");
  // A document without police bikes passes, since these rules only apply to the bikes that are
  // listed.
  for (std::size_t i = 0; i < t.policeBikes.size(); ++i) {
    const PoliceBikeRow& row = t.policeBikes[i];
    std::string where = "police bike " + std::to_string(i);
    if (row.district != "east" && row.district != "west") Fail(where, "district must be \"east\" or \"west\"");
    if (row.loop.size() < 2) Fail(where, "needs a loop of at least 2 wander points");
  }
  return t;
}

// One constant both picks the file and heads the error messages, so the two cannot disagree.
PoliceTables ReadPoliceTables(const std::filesystem::path& folder, int maximumLevels) {
  return ReadPoliceTables(ReadTableDocument(folder, kFile), maximumLevels);
}
