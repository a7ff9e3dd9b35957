// The trade's design tables: the shipped files meet every bound, and each bound broken once is an error naming the
// file and the row, also when the city is built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/files.h"
#include "platform/settings.h"
#include "shell/ReferanceManager.h"
#include "support/game_fixture.h"
#include "trade/SupplierManager.h"
#include "trade/TradeTables.h"

namespace {

using platform::Json;

// Rows from index n on are erased and the first n stay. n must not exceed the list's size, since
// an iterator past the end is undefined; the cast is there because iterator arithmetic takes a
// signed offset.
void KeepFirst(Json& list, std::size_t n) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(n), list.end()); }

// The folder is read at the first call and the same set is handed out afterwards. It is const and
// shared between tests, so a test that changes a row has to take a copy first.
const TradeTableDocs& Shipped() {
  static const TradeTableDocs docs = ReadTradeTableDocs(platform::SourceDataFolder());
  return docs;
}

TEST(TradeTables, TheShippedTablesLoad) {
  TradeTables t = ReadTradeTables(Shipped());
  // A fatal check, because the lines below index row 8 and would read past the end of a shorter
  // table.
  ASSERT_EQ(t.drugItems.size(), 9u);
  EXPECT_EQ(t.drugItems[8].drugType, DrugType::Ketamine);
  // Ties two files together: the level count comes from levels.json and the multiplier from
  // drugs.json. With 9 levels and a multiplier of 10 the last row has to hold 90, the number the
  // broken case for row 8 expects in its message.
  EXPECT_EQ(t.drugItems[8].difficultyLevel, t.maximumLevels * t.difficultyMultiplyer)
      << "the last drug is reached at the last level";
  EXPECT_EQ(t.DrugsDiscription.size(), 9u);
  EXPECT_EQ(t.maximumLevels, 9);
  // One entry per level, level 1 at index 0. Level 6 is the 15 here, which the broken cases below
  // replace with 8 and with 16.
  EXPECT_EQ(t.customerMaxOrderQuantity, (std::vector<int>{4, 4, 8, 10, 12, 15, 18, 20, 20}));
  EXPECT_EQ(t.UnActiveClients.size(), 24u);
  int women = 0;
  // The comparison adds 1 for a woman and 0 otherwise, so the check below asks for an even split
  // of the 24 identities.
  for (auto& who : t.UnActiveClients) women += who.gender == Gender::Female;
  EXPECT_EQ(women, 12);
  ASSERT_EQ(t.suppliers.size(), 3u);
  EXPECT_EQ(t.suppliers[0].name, "Smokey");
  EXPECT_EQ(t.suppliers[0].drugItemForSuply[0].drugType, DrugType::Marijuana);
  EXPECT_EQ(t.supplierPoints.size(), 3u);
  EXPECT_EQ(t.clientAreas.size(), 9u);
  // A lower bound where the other tables have exact sizes: hide points can be added to the data
  // without touching this test.
  EXPECT_GE(t.hidePoints.size(), 6u);
}

// One way to break the tables. breakIt receives the single document named by file, not the whole
// set. The row and the reason are looked for separately in the message, so the wording between
// them is free to change.
struct Broken {
  const char* file;
  std::function<void(Json&)> breakIt;
  const char* where;  // the row the error must name
  const char* what;
};

TEST(TradeTables, EachBrokenBoundIsAnErrorNamingTheFileAndRow) {
  // Picks a drug row by its index from 0. The inner lambda spells out Json& as its return type;
  // without it the row would be returned by value and an assignment would change a copy, leaving
  // the document intact.
  auto drug = [](int i) { return [i](Json& d) -> Json& { return d["drugs"][i]; }; };
  // Levels are counted from 1 as in the error messages, so level(3) is the array element 2.
  auto level = [](int L) { return [L](Json& d) -> Json& { return d["levels"][L - 1]; }; };
  // The order of the cases carries no meaning, as each starts from a fresh copy. The lambdas that
  // capture by reference use drug and level above, which live as long as this table.
  const Broken cases[] = {
      {"drugs.json", [](Json& d) { d["drugs"].erase(8); }, "drugs.json", "needs 9 rows"},
      {"drugs.json", [&](Json& d) { drug(3)(d)["drugType"] = "Blue_Ice"; }, "row 3 (Blue_Ice)", "unknown drug type"},
      {"drugs.json", [](Json& d) { std::swap(d["drugs"][1], d["drugs"][2]); }, "row 1 (Heroin)",
       "must describe Bath_salts"},
      {"drugs.json", [&](Json& d) { drug(4)(d)["drugBuyingPrice"] = 0; }, "row 4",
       "drugBuyingPrice must be at least 1"},
      {"drugs.json", [&](Json& d) { drug(5)(d)["drugSellingPrice"] = 40; }, "row 5", "above drugBuyingPrice"},
      {"drugs.json", [&](Json& d) { drug(8)(d)["difficultyLevel"] = 85; }, "row 8", "difficultyLevel must be 90"},
      {"drugs.json", [&](Json& d) { drug(0)(d)["drugIcon"] = ""; }, "row 0 (Marijuana) drugIcon", "empty"},
      {"drugs.json", [&](Json& d) { drug(2)(d).erase("description"); }, "row 2", "missing \"description\""},
      {"drugs.json", [&](Json& d) { drug(2)(d)["drugBuyingPrice"] = "20"; }, "row 2", "expected integer"},
      {"drugs.json", [](Json& d) { d["difficultyMultiplyer"] = 0; }, "difficultyMultiplyer", "at least 1"},

      {"levels.json", [](Json& d) { d["maximumLevels"] = 10; }, "maximumLevels", "number of drugs"},
      {"levels.json", [](Json& d) { d["levels"].erase(8); }, "levels.json", "each of the 9 levels"},
      {"levels.json", [&](Json& d) { level(3)(d)["level"] = 4; }, "level 3", "\"level\" must be 3"},
      {"levels.json", [&](Json& d) { level(2)(d)["maximumOrderGeneration"] = 0; }, "level 2",
       "maximumOrderGeneration must be at least 1"},
      {"levels.json", [&](Json& d) { level(3)(d)["maximumOrderGeneration"] = 2; }, "level 3",
       "maximumOrderGeneration must be at least 3"},
      {"levels.json", [&](Json& d) { level(5)(d)["maximumItemTypeOrder"] = 0; }, "level 5", "maximumItemTypeOrder"},
      {"levels.json", [&](Json& d) { level(1)(d)["customerMaxOrderQuantity"] = 0; }, "level 1",
       "customerMaxOrderQuantity must be at least 1"},
      {"levels.json", [&](Json& d) { level(6)(d)["customerMaxOrderQuantity"] = 8; }, "level 6", "under 1 g"},
      {"levels.json", [&](Json& d) { level(6)(d)["customerMaxOrderQuantity"] = 16; }, "level 6",
       "multiple of the order page's step 3"},
      {"levels.json", [&](Json& d) { level(4)(d)["newOrderClientsLimit"] = -1; }, "level 4", "must not be negative"},
      {"levels.json", [&](Json& d) { level(7)(d)["maxActiveClients"] = 0; }, "level 7", "maxActiveClients"},
      {"levels.json",
       [&](Json& d) {
         // Two values change here. The 3 g is itself the refused value: the bound asks for more
         // than 3, so the limit is not included.
         level(1)(d)["maximumOrderGeneration"] = 1;
         level(1)(d)["customerMaxOrderQuantity"] = 3;
       },
       "level 1", "more than 3 g"},
      {"levels.json", [&](Json& d) { level(1)(d)["maxActiveClients"] = 1; }, "level 1", "tutorial's two orders"},
      {"levels.json", [&](Json& d) { level(1)(d)["newOrderClientsLimit"] = 2; }, "level 1", "at most 1"},

      {"clients.json", [](Json& d) { d["pool"] = Json::array(); }, "pool", "at least one identity"},
      {"clients.json", [](Json& d) { d["pool"][3]["gender"] = "male"; }, "pool row 3", "Male or Female"},
      {"clients.json", [](Json& d) { d["pool"][5]["name"] = "Rico"; }, "pool row 5 (Rico)", "already in the pool"},
      {"clients.json", [](Json& d) { d["pool"][0]["name"] = "  "; }, "pool row 0", "empty"},
      {"clients.json", [](Json& d) { d["orderActiveText"].erase(1); }, "orderActiveText", "two texts"},
      {"clients.json", [](Json& d) { d["replyNopeTextForDrug"] = Json::array(); }, "replyNopeTextForDrug",
       "at least one text"},
      {"clients.json", [](Json& d) { d["clientWaittime"] = 0; }, "clientWaittime", "above 0"},
      {"clients.json", [](Json& d) { d.erase("textOnPhoneForClient"); }, "clients.json",
       "missing \"textOnPhoneForClient\""},

      {"suppliers.json", [](Json& d) { d["suppliers"].erase(2); }, "suppliers.json", "at least three suppliers"},
      {"suppliers.json", [](Json& d) { d["suppliers"][1]["drugs"][2] = "Molly"; }, "row 1 (Frost)",
       "Molly has two rows"},
      {"suppliers.json",
       [](Json& d) {
         // The three names are known and different, so neither the unknown-drug check nor the
         // check for repeated rows answers first. What is wrong is the set: Marijuana is gone and
         // Blue_ice stands in its place.
         d["suppliers"][0]["drugs"] = {"Bath_salts", "Heroin", "Blue_ice"};
       },
       "row 0 (Smokey)", "must sell exactly Marijuana, Bath_salts and Heroin"},
      {"suppliers.json", [](Json& d) { d["suppliers"][2]["drugs"][0] = "Crack"; }, "row 2", "unknown drug type Crack"},
      {"suppliers.json", [](Json& d) { d["suppliers"][1]["drugs"] = Json::array(); }, "row 1", "sells no drug"},
      {"suppliers.json", [](Json& d) { d["waitTime"] = 0; }, "waitTime", "at least 1 s"},

      {"supplier_points.json", [](Json& d) { d["points"].erase(2); }, "supplier_points.json",
       "one meeting point per supplier (3), has 2"},
      {"supplier_points.json", [](Json& d) { d["points"][1]["supplier"] = "Baron"; }, "point 1",
       "belongs to supplier Frost"},
      {"supplier_points.json",
       [](Json& d) {
         // A list of two numbers where a position needs three.
         d["points"][0]["position"] = {1.0, 2.0};
       },
       "point 0", "array of 3"},

      {"client_areas.json", [](Json& d) { d["areas"] = Json::array(); }, "client_areas.json", "at least one area"},
      {"client_areas.json", [](Json& d) { KeepFirst(d["areas"][4]["points"], 1); }, "area 4 (Chinatown)",
       "at least two standing points"},
      {"client_areas.json", [](Json& d) { KeepFirst(d["areas"][0]["points"], 3); }, "area 0",
       "at least four points for the tutorial"},
      {"client_areas.json",
       [](Json& d) {
         // One area with four points passes the area's own minimum and the tutorial's four, but
         // leaves standing room for just 1 x 4 = 4 clients in the whole city. The error therefore
         // names a level although the broken file is the one with the areas.
         KeepFirst(d["areas"], 1);
         KeepFirst(d["areas"][0]["points"], 4);
       },
       "level 4", "not more than the 4 clients"},
      {"client_areas.json", [](Json& d) { d["hidePoints"] = Json::array(); }, "hidePoints", "at least one hide point"},

      {"levels.json", [](Json&) {}, "", ""},  // the unbroken set, as a control
  };
  for (const Broken& c : cases) {
    // Puts the case into the text of any failure below, which would otherwise show the same line
    // for the whole table.
    SCOPED_TRACE(std::string(c.file) + " / " + c.where + " / " + c.what);
    // A copy for each case, so the damage of one reaches neither the next case nor the shared set.
    TradeTableDocs docs = Shipped();
    // at() throws on a misspelt file name, where operator[] would add an empty document and break
    // something else than intended.
    c.breakIt(docs.at(c.file));
    // A case without an expected reason is the control: it must load, which shows that the errors
    // of the other cases come from their change and not from the data or the copying.
    if (!*c.what) {
      EXPECT_NO_THROW(ReadTradeTables(docs));
      continue;
    }
    // The message has to be read, so the exception is caught by hand. Another exception type is
    // not caught here and fails the test.
    try {
      ReadTradeTables(docs);
      ADD_FAILURE() << "no error";
    } catch (const TableError& e) {
      std::string message = e.what();
      // rfind with position 0 can match at the start alone, so this asks that the message begins
      // with the path, as in "data/levels.json, level 5: ...".
      EXPECT_EQ(message.rfind(std::string("data/") + c.file, 0), 0u) << message;
      EXPECT_NE(message.find(c.where), std::string::npos) << message;
      EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
  }
  TradeTableDocs docs = Shipped();
  // A document absent from the set must be reported as a table error too, not as a failed map
  // lookup.
  docs.erase("levels.json");
  EXPECT_THROW(ReadTradeTables(docs), TableError);
}

TEST(TradeTables, UnreadableFilesAreErrorsNamingTheFile) {
  platform::TempDir dir;
  // The whole set is copied so that the file cut short below is the one thing wrong with the
  // folder.
  for (const std::string& file : TradeTableFiles())
    std::filesystem::copy_file(platform::SourceDataFolder() / file, dir.path() / file);
  // Opening the stream empties the copied file, and the temporary closes at the end of the
  // statement, so the cut-off object is on disk before it is read.
  std::ofstream(dir.path() / "suppliers.json") << "{\"waitTime\": 300,";
  try {
    ReadTradeTableDocs(dir.path());
    ADD_FAILURE() << "no error";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("data/suppliers.json: is not valid JSON"), std::string::npos) << e.what();
  }
  std::filesystem::remove(dir.path() / "clients.json");
  EXPECT_THROW(ReadTradeTableDocs(dir.path()), TableError);
}

// The city is built from the folder that CITY_DATA names, for this test only.
class BrokenCityTables : public testing_support::GameTest {
 protected:
  void SetUp() override {
    // The whole data folder is copied, not just the trade tables, because the city started from it
    // reads its other data there as well.
    std::filesystem::copy(platform::SourceDataFolder(), data_.path(), std::filesystem::copy_options::recursive);
    // The last argument replaces a value that is already set. This has to happen before the city
    // starts.
    setenv("CITY_DATA", data_.path().c_str(), 1);
  }
  // The environment belongs to the process, so a variable left set would send later tests to this
  // fixture's temporary folder.
  void TearDown() override {
    unsetenv("CITY_DATA");
    GameTest::TearDown();
  }
  platform::TempDir data_;
};

TEST_F(BrokenCityTables, BuildingTheCityFailsLoudlyOnABrokenBound) {
  TradeTableDocs docs = ReadTradeTableDocs(data_.path());
  // Index 4 is level 5, the number the error must show.
  docs["levels.json"]["levels"][4]["maximumItemTypeOrder"] = 0;
  // Written to the temporary copy; the source folder stays as it is.
  std::ofstream(data_.path() / "levels.json") << docs["levels.json"].dump(2);
  // Comes before the start because the error is logged while the city is being built.
  ExpectErrors();
  StartToCity();
  // Building the city reports the table error in the log, so the test looks there and not for an
  // exception.
  EXPECT_TRUE(log_.ContainsError("data/levels.json, level 5: maximumItemTypeOrder must be at least 1"));
  // Both outcomes are accepted: no manager at all, or one without suppliers. The null test comes
  // first for that reason.
  SupplierManager* sm = SupplierManager::Instance();
  EXPECT_TRUE(!sm || sm->suppliers.empty()) << "no trade was built from broken tables";
}

}  // namespace
