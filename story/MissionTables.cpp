/*
 * Turns the mission document into the tables the game runs on, and throws TableError at the first
 * broken rule, so a caller gets a whole table or none. The folder overload loads the document and
 * passes it to the Json overload, which fills a Doc through the JsonFields lists and then converts
 * each row with MissionOf. A row's position is its identity: prerequisites, activators and the
 * fixed names all go by it, so reordering rows changes their meaning.
 */
#include "story/MissionTables.h"

#include <array>
#include <string>

#include "trade/TradeTables.h"

namespace {

// The type stays text at this stage so that TypeOf can report an unknown word together with the
// row it came from.
struct RequirementRow {
  std::string name;
  std::string type = "RP";
  int quantity = 0;
  int gunIndex = 0;
  std::string icon;
  bool text = false;
  bool image = false;
};

struct MissionRow {
  std::string name, location, briefing, offer, icon;
  std::vector<RequirementRow> requirements;
  int startPrice = 0;
  std::vector<int> prerequisites;
  int rewardRp = 0;
  int rewardGems = 0;
  // Store property rows whose price counts toward the cash requirement until bought.
  std::vector<int> restrictedProperties;
  // The fixed size keeps the three reads in ReadMissionTables in bounds, and the braces zero the
  // values until the document fills them.
  std::array<float, 3> activator{};
  std::vector<std::string> call;
};

struct Objectives {
  std::vector<int> informer, bar, hideOut, chemLab, informerPanel;
};

struct Doc {
  Objectives objectives;
  std::vector<int> laptopRows;
  std::vector<MissionRow> missions;
};

}  // namespace

// The specializations stand between two blocks of the unnamed namespace because a platform
// template can't be specialized inside it; they must also come before the FromJson call that needs
// them.
template <>
struct platform::JsonFields<RequirementRow> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("name", &RequirementRow::name), platform::Field("type", &RequirementRow::type),
      platform::Field("quantity", &RequirementRow::quantity), platform::Field("gunIndex", &RequirementRow::gunIndex),
      platform::Field("icon", &RequirementRow::icon), platform::Field("text", &RequirementRow::text),
      platform::Field("image", &RequirementRow::image));
};
template <>
struct platform::JsonFields<MissionRow> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("name", &MissionRow::name), platform::Field("location", &MissionRow::location),
      platform::Field("briefing", &MissionRow::briefing), platform::Field("offer", &MissionRow::offer),
      platform::Field("icon", &MissionRow::icon), platform::Field("requirements", &MissionRow::requirements),
      platform::Field("startPrice", &MissionRow::startPrice),
      platform::Field("prerequisites", &MissionRow::prerequisites),
      platform::Field("rewardRp", &MissionRow::rewardRp), platform::Field("rewardGems", &MissionRow::rewardGems),
      platform::Field("restrictedProperties", &MissionRow::restrictedProperties),
      platform::Field("activator", &MissionRow::activator), platform::Field("call", &MissionRow::call));
};
template <>
struct platform::JsonFields<Objectives> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("informer", &Objectives::informer), platform::Field("bar", &Objectives::bar),
                      platform::Field("hideOut", &Objectives::hideOut), platform::Field("chemLab", &Objectives::chemLab),
                      platform::Field("informerPanel", &Objectives::informerPanel));
};
template <>
struct platform::JsonFields<Doc> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("objectives", &Doc::objectives), platform::Field("laptopRows", &Doc::laptopRows),
                      platform::Field("missions", &Doc::missions));
};

namespace {

const std::string kFile = "missions.json";
// The bar mission finds its row by name, and so do the analytics.
const char* const kNames[] = {"Secret Informer", "Bar Operating", "Hideout 447", "Buy ChemLab"};

// Being noreturn lets TypeOf end in this call without a return value. An empty where leaves out
// its leading space too.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw TableError(kFile + (where.empty() ? "" : " " + where) + ": " + what);
}

// The match is exact, so "cash" is refused. Gems passes here and is turned down by MissionOf,
// which can say where the price belongs.
RequirementType TypeOf(const std::string& type, const std::string& where) {
  if (type == "Cash") return RequirementType::Cash;
  if (type == "RP") return RequirementType::RP;
  if (type == "Gems") return RequirementType::Gems;
  if (type == "Storage") return RequirementType::Storage;
  if (type == "Gun") return RequirementType::Gun;
  Fail(where, "type must be Cash, RP, Gems, Storage or Gun, is \"" + type + "\"");
}

Mission MissionOf(const MissionRow& row, int index, int rows) {
  std::string where = "mission " + std::to_string(index);
  // The index test comes first and keeps kNames in bounds; rows from 4 on may have any name.
  if (index < 4 && row.name != kNames[index]) Fail(where, "must be named \"" + std::string(kNames[index]) + "\"");
  Mission m;
  m.missionName = row.name;
  m.missionLocation = row.location;
  m.missionBriefingText = row.briefing;
  m.missionStartInfoText = row.offer;
  m.missionNameIcon = platform::Sprite::Named(row.icon);
  int cashRows = 0;
  for (std::size_t k = 0; k < row.requirements.size(); ++k) {
    const RequirementRow& r = row.requirements[k];
    RequirdItem item;
    item.itemName = r.name;
    item.requirementType = TypeOf(r.type, where + " requirement " + std::to_string(k));
    item.RequirdItemQuanitity = r.quantity;
    item.gunIndex = r.gunIndex;
    item.RequirdItemIcon = platform::Sprite::Named(r.icon);
    item.canUseText = r.text;
    item.canUseImage = r.image;
    if (r.quantity < 0) Fail(where + " requirement " + std::to_string(k), "quantity must not be negative");
    if (item.requirementType == RequirementType::Gems) Fail(where, "the gem price belongs in startPrice");
    if (item.requirementType == RequirementType::Cash) ++cashRows;
    m.requirdItems.push_back(item);
  }
  // The empty test must come first, since the second half reads element 0.
  if (m.requirdItems.empty() || m.requirdItems[0].requirementType != RequirementType::RP)
    Fail(where, "the first requirement must be the RP row");
  // A lone requirement is the RP row and needs no cash. From two up, RP, Cash, Gun passes, while
  // RP, Gun (count 0) and RP, Cash, Cash (count 2) fail.
  if (m.requirdItems.size() >= 2 && cashRows != 1) Fail(where, "needs exactly one Cash requirement");
  if (row.startPrice < 0) Fail(where, "startPrice must not be negative");
  // The gem price becomes an item of its own, added even when it is 0; its text and image are then
  // switched off.
  RequirdItem start;
  start.itemName = "START";
  start.RequirdItemQuanitity = row.startPrice;
  start.RequirdItemIcon = platform::Sprite::Named("gems");
  start.canUseText = start.canUseImage = row.startPrice > 0;
  start.requirementType = RequirementType::Gems;
  m.requirdItemsToStartMissoin.push_back(start);
  // With 5 rows, row 2 may name 0, 1, 3 or 4, but not 2 itself, -1 or 5.
  for (int p : row.prerequisites)
    if (p < 0 || p >= rows || p == index) Fail(where, "prerequisite " + std::to_string(p) + " names no other mission");
  m.prerequisiteMissionIndexs = row.prerequisites;
  if (row.rewardRp < 0 || row.rewardGems < 0) Fail(where, "rewards must not be negative");
  // RP comes first and gems second, and both entries exist even when a reward is 0, so their
  // positions are fixed.
  m.rewards = {Reward{row.rewardRp, RequirementType::RP}, Reward{row.rewardGems, RequirementType::Gems}};
  for (int p : row.restrictedProperties)
    m.moneyRestrictedItems.push_back(ShopItemPreCondition{true, p, ShopItemsType::PropertyShopItem});
  m.talkMissionCall = row.call;
  return m;
}

}  // namespace

MissionTables ReadMissionTables(const platform::Json& json) {
  Doc doc;
  // A JsonError is rethrown as TableError, so bad structure and broken rules reach the caller as
  // the same type.
  try {
    platform::FromJson(json, doc);
  } catch (const platform::JsonError& e) {
    Fail("", e.what());
  }
  // Checked before any conversion, because the mission manager addresses rows 0 to 3 by constant;
  // further rows are allowed.
  if (doc.missions.size() < 4) Fail("missions", "needs the four story missions");
  MissionTables t;
  // A signed count lets MissionOf compare prerequisites as ints, so -1 stays below zero instead of
  // becoming a huge unsigned value.
  int rows = static_cast<int>(doc.missions.size());
  for (int i = 0; i < rows; ++i) {
    t.missions.push_back(MissionOf(doc.missions[i], i, rows));
    const auto& a = doc.missions[i].activator;
    // Pushed in the same pass as the mission, so activator i belongs to mission i.
    t.activators.push_back({a[0], a[1], a[2]});
  }
  t.informerObjectives = doc.objectives.informer;
  t.barObjectives = doc.objectives.bar;
  t.hideOutObjectives = doc.objectives.hideOut;
  t.chemLabObjectives = doc.objectives.chemLab;
  t.informerPanelObjectives = doc.objectives.informerPanel;
  t.laptopRows = doc.laptopRows;
  return t;
}

MissionTables ReadMissionTables(const std::filesystem::path& folder) {
  return ReadMissionTables(ReadTableDocument(folder, kFile));
}
