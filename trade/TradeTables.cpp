/*
 * Loads the trade balance tables from six JSON files, checks them and hands the values to the
 * managers. ReadTradeTableDocs parses the files, ReadTradeTables turns the documents into one
 * TradeTables, and ApplyTradeTables copies that into the game objects. The readers run in a fixed
 * order because later ones check their rows against tables filled earlier. A broken rule ends in a
 * TableError from Fail that names the file and usually the row. As the result is built in a local
 * value, a failed load leaves the managers untouched.
 */
#include "trade/TradeTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "shell/ReferanceManager.h"
#include "trade/ClientManager.h"
#include "trade/SupplierManager.h"

namespace {

// ---- rows as written in the files

struct DrugRow {
  // Kept as text because the name is turned into a DrugType only in ReadDrugs, where an unknown
  // one can be reported with its row.
  std::string drugType;
  std::string drugIcon;
  std::string drugOffIcon;
  int drugBuyingPrice = 0;
  int drugSellingPrice = 0;
  int difficultyLevel = 0;
  std::string description;
};

struct LevelRow {
  // Repeats the row's own position, counted from 1, so that a row put in the wrong place is
  // noticed.
  int level = 0;
  int maximumOrderGeneration = 0;
  int maximumItemTypeOrder = 0;
  int customerMaxOrderQuantity = 0;
  int newOrderClientsLimit = 0;
  int maxActiveClients = 0;
};

struct IdentityRow {
  std::string name;
  // Must read exactly "Male" or "Female"; ReadClients checks it before converting.
  std::string gender;
};

struct SupplierRow {
  std::string name;
  std::string pic;
  std::string discription;
  std::vector<std::string> drugs;
};

struct SupplierPointRow {
  // Names the owner of the point, only to prove that the rows stand in the same order as the
  // suppliers.
  std::string supplier;
  std::array<float, 3> position{};
};

struct AreaRow {
  std::string name;
  std::vector<std::array<float, 3>> points;
};

}  // namespace

// These specializations belong to a platform template, so they cannot sit inside the unnamed
// namespace; that is why it closes above and opens again below. Row also walks the same field
// lists to demand the keys, so a field added here becomes mandatory in the file.
template <>
struct platform::JsonFields<DrugRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("drugType", &DrugRow::drugType), platform::Field("drugIcon", &DrugRow::drugIcon),
                      platform::Field("drugOffIcon", &DrugRow::drugOffIcon),
                      platform::Field("drugBuyingPrice", &DrugRow::drugBuyingPrice),
                      platform::Field("drugSellingPrice", &DrugRow::drugSellingPrice),
                      platform::Field("difficultyLevel", &DrugRow::difficultyLevel),
                      platform::Field("description", &DrugRow::description));
};

template <>
struct platform::JsonFields<LevelRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("level", &LevelRow::level),
                      platform::Field("maximumOrderGeneration", &LevelRow::maximumOrderGeneration),
                      platform::Field("maximumItemTypeOrder", &LevelRow::maximumItemTypeOrder),
                      platform::Field("customerMaxOrderQuantity", &LevelRow::customerMaxOrderQuantity),
                      platform::Field("newOrderClientsLimit", &LevelRow::newOrderClientsLimit),
                      platform::Field("maxActiveClients", &LevelRow::maxActiveClients));
};

template <>
struct platform::JsonFields<IdentityRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("name", &IdentityRow::name), platform::Field("gender", &IdentityRow::gender));
};

template <>
struct platform::JsonFields<SupplierRow> {
  // The key is spelled "discription" in the data as well; changing it here makes existing rows
  // fail as incomplete.
  static constexpr auto fields = std::make_tuple(
      platform::Field("name", &SupplierRow::name), platform::Field("pic", &SupplierRow::pic),
      platform::Field("discription", &SupplierRow::discription), platform::Field("drugs", &SupplierRow::drugs));
};

template <>
struct platform::JsonFields<SupplierPointRow> {
  // The position is a list of three numbers, turned into a vector by ToVector.
  static constexpr auto fields = std::make_tuple(platform::Field("supplier", &SupplierPointRow::supplier),
                                                 platform::Field("position", &SupplierPointRow::position));
};

template <>
struct platform::JsonFields<AreaRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("name", &AreaRow::name), platform::Field("points", &AreaRow::points));
};

namespace {

using platform::Json;

// Errors name the file as the repository holds it, then the row.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
  // An empty where drops its comma: ("drugs.json", "row 2", "x") gives "data/drugs.json, row 2:
  // x", and without a row "data/drugs.json: x". The "data/" prefix is fixed, whatever folder was
  // really read.
  throw TableError("data/" + file + (where.empty() ? "" : ", " + where) + ": " + what);
}

// Returns a reference into docs, so the documents must outlive its use. The object check lets the
// readers look up keys straight away.
const Json& Doc(const TradeTableDocs& docs, const std::string& file) {
  auto it = docs.find(file);
  if (it == docs.end()) Fail(file, "", "the table is missing");
  if (!it->second.is_object()) Fail(file, "", "expected a JSON object");
  return it->second;
}

// Checks only that the key is there; whether the value has the right type shows when it is read.
const Json& Key(const Json& doc, const std::string& file, const std::string& where, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end()) Fail(file, where, std::string("missing \"") + key + "\"");
  return *it;
}

// Reads one top-level setting. A value of the wrong type is reported as a TableError with the file
// name instead of a bare JsonError.
template <class T>
T Value(const Json& doc, const std::string& file, const std::string& where, const char* key) {
  T out{};
  try {
    platform::json_detail::Read(Key(doc, file, where, key), out, key);
  } catch (const platform::JsonError& e) {
    Fail(file, where, e.what());
  }
  return out;
}

// Every field of a row must be written: a forgotten key must not pass as a zero.
template <class T>
T Row(const Json& j, const std::string& file, const std::string& where) {
  if (!j.is_object()) Fail(file, where, "expected an object");
  // Calls Key for each declared field just for its error, so the first missing one, in field
  // order, is reported before any conversion starts.
  std::apply([&](const auto&... f) { (Key(j, file, where, f.name), ...); }, platform::JsonFields<T>::fields);
  T out{};
  try {
    platform::FromJson(j, out);
  } catch (const platform::JsonError& e) {
    Fail(file, where, e.what());
  }
  return out;
}

// Keeps the order of the file, which matters because many tables are matched by position. The
// firstNumber only shifts the numbers in messages: with 1, list entry 0 is reported as "level 1".
template <class T>
std::vector<T> Rows(const Json& doc, const std::string& file, const char* key, const std::string& rowWord,
                    int firstNumber = 0) {
  const Json& list = Key(doc, file, "", key);
  if (!list.is_array()) Fail(file, "", std::string("\"") + key + "\" must be a list");
  std::vector<T> out;
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(Row<T>(list[i], file, rowWord + " " + std::to_string(i + firstNumber)));
  return out;
}

platform::Vector3 ToVector(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

void RequireText(const std::string& text, const std::string& file, const std::string& where) {
  // An empty string counts as blank too, since all_of is true for an empty range. The unsigned
  // char parameter matters: isspace is undefined for negative values, which bytes of UTF-8 text
  // can have where char is signed.
  bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
  if (blank) Fail(file, where, "the text is empty");
}

// The list itself must not be empty, and a blank entry is reported by its position from 0, as in
// "orderActiveText 1".
void RequireTexts(const std::vector<std::string>& texts, const std::string& file, const char* key) {
  if (texts.empty()) Fail(file, key, "needs at least one text");
  for (std::size_t i = 0; i < texts.size(); ++i)
    RequireText(texts[i], file, std::string(key) + " " + std::to_string(i));
}

// ---- one reader per file; each checks the bounds of its own rows and those against tables read before it

void ReadDrugs(const TradeTableDocs& docs, TradeTables& t) {
  const std::string file = "drugs.json";
  const Json& doc = Doc(docs, file);
  // Read before the rows because the difficultyLevel check below multiplies by it.
  t.difficultyMultiplyer = Value<int>(doc, file, "", "difficultyMultiplyer");
  if (t.difficultyMultiplyer < 1) Fail(file, "difficultyMultiplyer", "must be at least 1");
  std::vector<DrugRow> rows = Rows<DrugRow>(doc, file, "drugs", "row");
  // Checked before the loop, which then indexes rows up to kDrugTypeCount without further tests.
  if (static_cast<int>(rows.size()) != kDrugTypeCount)
    Fail(file, "",
         "needs " + std::to_string(kDrugTypeCount) + " rows, one per drug type, has " + std::to_string(rows.size()));
  for (int i = 0; i < kDrugTypeCount; ++i) {
    const DrugRow& r = rows[i];
    std::string where = "row " + std::to_string(i) + " (" + r.drugType + ")";
    DrugType type{};
    if (!DrugTypeFromName(r.drugType, type)) Fail(file, where, "unknown drug type");
    // Position and enum value must agree, because prices are looked up with the drug type as
    // index. A swapped pair of rows would otherwise give two drugs each other's price.
    if (static_cast<int>(type) != i)
      Fail(file, where, "row " + std::to_string(i) + " must describe " + DrugTypeName(static_cast<DrugType>(i)));
    RequireText(r.drugIcon, file, where + " drugIcon");
    RequireText(r.drugOffIcon, file, where + " drugOffIcon");
    RequireText(r.description, file, where + " description");
    if (r.drugBuyingPrice < 1) Fail(file, where, "drugBuyingPrice must be at least 1");
    // Equal prices are refused as well, so at these table prices a sale brings in more than the
    // purchase cost.
    if (r.drugSellingPrice <= r.drugBuyingPrice) Fail(file, where, "drugSellingPrice must be above drugBuyingPrice");
    // Level L unlocks drug L - 1 on the supplier page and clients of level L ask for it: both need this step.
    int want = (i + 1) * t.difficultyMultiplyer;
    if (r.difficultyLevel != want)
      Fail(file, where, "difficultyLevel must be " + std::to_string(want) + " (row + 1 times difficultyMultiplyer)");
    t.drugItems.push_back(
        DrugItem{type, r.drugIcon, r.drugOffIcon, r.drugBuyingPrice, r.drugSellingPrice, r.difficultyLevel});
    // Filled side by side with drugItems, so index i in both lists means the same drug.
    t.DrugsDiscription.push_back(r.description);
  }
}

// Levels 1 to 3 step by 1 g. After that integer division applies: levels 4 and 5 give 2, levels 6
// and 7 give 3.
int SupplierPageStep(int level) { return level <= 3 ? 1 : level / 2; }

void ReadLevels(const TradeTableDocs& docs, TradeTables& t) {
  const std::string file = "levels.json";
  const Json& doc = Doc(docs, file);
  t.maximumLevels = Value<int>(doc, file, "", "maximumLevels");
  // Needs drugItems, so ReadDrugs must have run. The upper limit exists because each level unlocks
  // one more drug.
  if (t.maximumLevels < 1 || t.maximumLevels > static_cast<int>(t.drugItems.size()))
    Fail(file, "maximumLevels", "must be from 1 to the number of drugs (" + std::to_string(t.drugItems.size()) + ")");
  std::vector<LevelRow> rows = Rows<LevelRow>(doc, file, "levels", "level", 1);
  // More rows than maximumLevels are allowed; the extra ones are checked and stored like the
  // others.
  if (static_cast<int>(rows.size()) < t.maximumLevels)
    Fail(file, "",
         "needs a row for each of the " + std::to_string(t.maximumLevels) + " levels, has " +
             std::to_string(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const LevelRow& r = rows[i];
    int L = i + 1;
    std::string where = "level " + std::to_string(L);
    if (r.level != L) Fail(file, where, "\"level\" must be " + std::to_string(L));
    // Orders per pass are drawn from a, a - 1 (and a - 2, a - 3 from level 3): none may be negative.
    int least = L <= 2 ? 1 : 3;
    if (r.maximumOrderGeneration < least)
      Fail(file, where, "maximumOrderGeneration must be at least " + std::to_string(least));
    if (r.maximumItemTypeOrder < 1)
      Fail(file, where, "maximumItemTypeOrder must be at least 1 (every order needs a drug)");
    if (r.customerMaxOrderQuantity < 1) Fail(file, where, "customerMaxOrderQuantity must be at least 1");
    // The cast cuts off the fraction before the subtraction. At level 2 a quantity of 3 gives 4 -
    // 4 = 0 and fails, while 4 gives 6 - 4 = 2. At level 3 a quantity of 4 gives 6 - 6 = 0 and
    // fails, while 5 gives 7 - 6 = 1.
    if (L >= 2 && static_cast<int>(1.5 * r.customerMaxOrderQuantity) - 2 * L < 1)
      Fail(file, where, "customerMaxOrderQuantity is too small: the smallest order line would be under 1 g");
    if (r.newOrderClientsLimit < 0) Fail(file, where, "newOrderClientsLimit must not be negative");
    if (r.maxActiveClients < 1) Fail(file, where, "maxActiveClients must be at least 1");
    int most = r.maximumOrderGeneration * r.customerMaxOrderQuantity;  // MaxOrderFromSupplier
    // At level 4 the step is 2, so 3 orders of 5 g (15) fail and 4 orders of 5 g (20) pass.
    // Otherwise a row stepped up from 0 could not land exactly on its maximum.
    if (most % SupplierPageStep(L) != 0)
      Fail(file, where,
           "the most a supplier row may hold (" + std::to_string(most) +
               " g) must be a multiple of the order page's step " + std::to_string(SupplierPageStep(L)));
    if (L == 1) {
      // The tutorial buys more than 3 g from the first supplier, accepts the first two orders, and no further
      // batch may appear while it does.
      if (most <= 3) Fail(file, where, "the first supplier must be able to send more than 3 g at level 1");
      if (r.maxActiveClients < 2)
        Fail(file, where, "maxActiveClients must be at least 2 for the tutorial's two orders");
      if (r.newOrderClientsLimit > 1) Fail(file, where, "newOrderClientsLimit must be at most 1 for the tutorial");
    }
    // These four lists grow together, so level L is found at index L - 1 in each of them;
    // ReadClientAreas relies on this.
    t.maximumOrderGeneration.push_back(r.maximumOrderGeneration);
    t.maximumItemTypeOrder.push_back(r.maximumItemTypeOrder);
    t.customerMaxOrderQuantity.push_back(r.customerMaxOrderQuantity);
    t.activeNonActiveClientsLimits.push_back(ActiveNonActiveClientsLimits{r.newOrderClientsLimit, r.maxActiveClients});
  }
}

void ReadClients(const TradeTableDocs& docs, TradeTables& t) {
  const std::string file = "clients.json";
  const Json& doc = Doc(docs, file);
  t.clientWaittime = Value<float>(doc, file, "", "clientWaittime");
  // Written as a negation so that a NaN would be refused too, which a plain test for <= 0 would
  // let through.
  if (!(t.clientWaittime > 0)) Fail(file, "clientWaittime", "must be above 0");
  std::vector<IdentityRow> pool = Rows<IdentityRow>(doc, file, "pool", "pool row");
  if (pool.empty()) Fail(file, "pool", "needs at least one identity");
  std::set<std::string> names;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    std::string where = "pool row " + std::to_string(i) + " (" + pool[i].name + ")";
    RequireText(pool[i].name, file, where + " name");
    // The comparison is case-sensitive. It has to come before the conversion below, which would
    // turn any text other than "Female" into Male.
    if (pool[i].gender != "Male" && pool[i].gender != "Female") Fail(file, where, "gender must be Male or Female");
    // Chat replies are written back by name, so a name must be one client's only.
    if (!names.insert(pool[i].name).second) Fail(file, where, "the name is already in the pool");
    t.UnActiveClients.push_back(
        ClientPersonalInfo{pool[i].name, pool[i].gender == "Female" ? Gender::Female : Gender::Male});
  }
  t.requestTextForDrug = Value<std::vector<std::string>>(doc, file, "", "requestTextForDrug");
  t.replyNopeTextForDrug = Value<std::vector<std::string>>(doc, file, "", "replyNopeTextForDrug");
  t.replyGotItTextForDrug = Value<std::vector<std::string>>(doc, file, "", "replyGotItTextForDrug");
  t.orderActiveText = Value<std::vector<std::string>>(doc, file, "", "orderActiveText");
  t.orderCloseText = Value<std::string>(doc, file, "", "orderCloseText");
  t.textOnPhoneForClient = Value<std::string>(doc, file, "", "textOnPhoneForClient");
  RequireTexts(t.requestTextForDrug, file, "requestTextForDrug");
  RequireTexts(t.replyNopeTextForDrug, file, "replyNopeTextForDrug");
  RequireTexts(t.replyGotItTextForDrug, file, "replyGotItTextForDrug");
  RequireTexts(t.orderActiveText, file, "orderActiveText");
  // The position carries the meaning: entry 0 is the normal text, entry 1 the gold one. An extra
  // text would have no use, so the count must match exactly.
  if (t.orderActiveText.size() != 2) Fail(file, "orderActiveText", "needs two texts: normal and gold");
  RequireText(t.orderCloseText, file, "orderCloseText");
  RequireText(t.textOnPhoneForClient, file, "textOnPhoneForClient");
}

void ReadSuppliers(const TradeTableDocs& docs, TradeTables& t) {
  const std::string file = "suppliers.json";
  const Json& doc = Doc(docs, file);
  t.supplierWaitTime = Value<int>(doc, file, "", "waitTime");
  if (t.supplierWaitTime < 1) Fail(file, "waitTime", "must be at least 1 s");
  t.mapIndex_supplier = Value<int>(doc, file, "", "mapIndex_supplier");
  if (t.mapIndex_supplier < 0) Fail(file, "mapIndex_supplier", "must not be negative");
  t.textOnOrderAccepted = Value<std::string>(doc, file, "", "textOnOrderAccepted");
  RequireText(t.textOnOrderAccepted, file, "textOnOrderAccepted");
  std::vector<SupplierRow> rows = Rows<SupplierRow>(doc, file, "suppliers", "row");
  // The first three suppliers have fixed drugs, checked below, so a shorter list could not cover
  // the first nine drug types.
  if (rows.size() < 3) Fail(file, "", "needs at least three suppliers, has " + std::to_string(rows.size()));
  for (std::size_t s = 0; s < rows.size(); ++s) {
    const SupplierRow& r = rows[s];
    std::string where = "row " + std::to_string(s) + " (" + r.name + ")";
    RequireText(r.name, file, where + " name");
    RequireText(r.pic, file, where + " pic");
    if (r.drugs.empty()) Fail(file, where, "sells no drug");
    Supplier sup;
    sup.name = r.name;
    sup.pic = r.pic;
    // May be blank, unlike the name and the picture, though the key itself must still be written.
    sup.discription = r.discription;
    std::set<int> sold;
    for (const std::string& name : r.drugs) {
      DrugType d{};
      if (!DrugTypeFromName(name, d)) Fail(file, where, "unknown drug type " + name);
      // A pick-up books box line i on pending line i: two rows of one drug would book the wrong line.
      if (!sold.insert(static_cast<int>(d)).second) Fail(file, where, name + " has two rows");
      // A row starts with both numbers at zero, so a freshly loaded supplier has nothing in the
      // order being composed.
      sup.drugItemForSuply.push_back(DrugsForSuplier{d, 0, 0});
    }
    // The chat adds a missing drug to the cart of supplier (drug / 3).
    if (s < 3) {
      // Supplier 1 must sell drug types 3, 4 and 5, for example. Both sides are sets, so the order
      // in the file does not matter, but an extra drug fails as much as a missing one. Suppliers
      // from index 3 on may sell any mix.
      std::set<int> want = {3 * static_cast<int>(s), 3 * static_cast<int>(s) + 1, 3 * static_cast<int>(s) + 2};
      if (sold != want)
        Fail(file, where,
             "must sell exactly " + DrugTypeName(static_cast<DrugType>(3 * s)) + ", " +
                 DrugTypeName(static_cast<DrugType>(3 * s + 1)) + " and " +
                 DrugTypeName(static_cast<DrugType>(3 * s + 2)));
    }
    // The position in this list becomes the supplier's index for the whole game, so reordering
    // rows in the file changes which supplier an index means.
    t.suppliers.push_back(std::move(sup));
  }
}

void ReadSupplierPoints(const TradeTableDocs& docs, TradeTables& t) {
  const std::string file = "supplier_points.json";
  const Json& doc = Doc(docs, file);
  std::vector<SupplierPointRow> rows = Rows<SupplierPointRow>(doc, file, "points", "point");
  // Compared with the suppliers already read, so ReadSuppliers must come first. Equal sizes also
  // make the indexing of t.suppliers in the loop valid.
  if (rows.size() != t.suppliers.size())
    Fail(file, "",
         "needs one meeting point per supplier (" + std::to_string(t.suppliers.size()) + "), has " +
             std::to_string(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Points are matched by position; the name only confirms it. Moving a supplier's row therefore
    // means moving its point as well.
    if (rows[i].supplier != t.suppliers[i].name)
      Fail(file, "point " + std::to_string(i),
           "belongs to supplier " + t.suppliers[i].name + ", not " + rows[i].supplier);
    t.supplierPoints.push_back(ToVector(rows[i].position));
  }
}

void ReadClientAreas(const TradeTableDocs& docs, TradeTables& t) {
  const std::string file = "client_areas.json";
  const Json& doc = Doc(docs, file);
  std::vector<AreaRow> rows = Rows<AreaRow>(doc, file, "areas", "area");
  if (rows.empty()) Fail(file, "", "needs at least one area");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string where = "area " + std::to_string(i) + " (" + rows[i].name + ")";
    // Placement tries half the points of an area before the one below it.
    if (rows[i].points.size() < 2) Fail(file, where, "needs at least two standing points");
    ClientAreaTable area{rows[i].name, {}};
    for (const auto& p : rows[i].points) area.points.push_back(ToVector(p));
    t.clientAreas.push_back(std::move(area));
  }
  // The full tutorial places its clients at points 1, 3, 5, ... of area 0.
  if (t.clientAreas[0].points.size() < 4) Fail(file, "area 0", "needs at least four points for the tutorial");
  // Placement draws from the level's area down to area 0 until it finds a free point.
  int points = 0;
  for (int L = 1; L <= t.maximumLevels; ++L) {
    // The sum carries over from level to level. With areas of 6 and 4 points, level 1 has 6 and
    // level 2 has 10; a level without an area of its own keeps the total of the one before.
    if (L - 1 < static_cast<int>(t.clientAreas.size())) points += static_cast<int>(t.clientAreas[L - 1].points.size());
    int active = t.activeNonActiveClientsLimits[L - 1].maxActiveClients;
    // Equality fails too: with 10 points and 10 active clients no point would be left free, and a
    // draw that repeats until it finds one could not end.
    if (points <= active)
      Fail(file, "level " + std::to_string(L),
           "the areas up to this level have " + std::to_string(points) + " points, not more than the " +
               std::to_string(active) + " clients that can be active");
  }
  // The hide points are a bare list of positions without field names, so they are read directly
  // instead of through Rows.
  const Json& hide = Key(doc, file, "", "hidePoints");
  std::vector<std::array<float, 3>> hidePoints;
  try {
    platform::json_detail::Read(hide, hidePoints, "hidePoints");
  } catch (const platform::JsonError& e) {
    Fail(file, "", e.what());
  }
  if (hidePoints.empty()) Fail(file, "hidePoints", "needs at least one hide point");
  for (const auto& p : hidePoints) t.hidePoints.push_back(ToVector(p));
}

}  // namespace

const std::vector<std::string>& TradeTableFiles() {
  // Built once on the first call and kept until the program ends, so the returned reference stays
  // valid. A new table needs its name here as well as a reader, or Doc reports it as missing.
  static const std::vector<std::string> files = {"drugs.json",     "levels.json",          "clients.json",
                                                 "suppliers.json", "supplier_points.json", "client_areas.json"};
  return files;
}

platform::Json ReadTableDocument(const std::filesystem::path& folder, const std::string& file) {
  // Binary mode passes the bytes to the parser unchanged on every platform.
  std::ifstream in(folder / file, std::ios::binary);
  if (!in) Fail(file, "", "cannot be read from " + folder.string());
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto json = platform::ParseJson<platform::Json>(text.str(), &error);
  // The parser's own message is added, so a syntax error can be found in the file.
  if (!json) Fail(file, "", "is not valid JSON: " + error);
  return std::move(*json);
}

TradeTableDocs ReadTradeTableDocs(const std::filesystem::path& folder) {
  TradeTableDocs docs;
  // Stops at the first file that cannot be read or parsed, so a returned set holds all the tables.
  for (const std::string& file : TradeTableFiles()) docs[file] = ReadTableDocument(folder, file);
  return docs;
}

// Takes parsed documents rather than a folder, so the checks can run on tables that do not come
// from disk. Keep the order: levels need the drugs, supplier points need the suppliers, and client
// areas need the level limits.
TradeTables ReadTradeTables(const TradeTableDocs& docs) {
  TradeTables t;
  ReadDrugs(docs, t);
  ReadLevels(docs, t);
  ReadClients(docs, t);
  ReadSuppliers(docs, t);
  ReadSupplierPoints(docs, t);
  ReadClientAreas(docs, t);
  return t;
}

TradeTables LoadTradeTables(const std::filesystem::path& folder) { return ReadTradeTables(ReadTradeTableDocs(folder)); }

// Overwrites the managers' values without further checks, so t should come from ReadTradeTables.
// Meeting points, client areas, hide points and the supplier wait time are not copied here and
// stay in t.
void ApplyTradeTables(const TradeTables& t, ReferanceManager& refs, ClientManager& clients,
                      SupplierManager& suppliers) {
  refs.drugItems = t.drugItems;
  refs.DrugsDiscription = t.DrugsDiscription;
  refs.difficultyMultiplyer = t.difficultyMultiplyer;
  refs.maximumLevels = t.maximumLevels;
  refs.maximumOrderGeneration = t.maximumOrderGeneration;
  refs.maximumItemTypeOrder = t.maximumItemTypeOrder;
  refs.customerMaxOrderQuantity = t.customerMaxOrderQuantity;
  refs.activeNonActiveClientsLimits = t.activeNonActiveClientsLimits;
  refs.mapIndex_supplier = t.mapIndex_supplier;

  clients.UnActiveClients = t.UnActiveClients;
  clients.clientWaittime = t.clientWaittime;
  clients.requestTextForDrug = t.requestTextForDrug;
  clients.replyNopeTextForDrug = t.replyNopeTextForDrug;
  clients.replyGotItTextForDrug = t.replyGotItTextForDrug;
  clients.orderCloseText = t.orderCloseText;
  clients.orderActiveText = t.orderActiveText;
  clients.textOnPhoneForClient = t.textOnPhoneForClient;

  // Replaces the whole list, including any pending order lines and flags held in it, so this
  // belongs before trading starts. Pointers into the old list must not be used afterwards.
  suppliers.suppliers = t.suppliers;
  suppliers.textOnOrderAccepted = t.textOnOrderAccepted;
}
