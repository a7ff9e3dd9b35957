// Filling the saved record from the managers and applying a read one back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "mapstore/ShopManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ProgressManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "support/game_fixture.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "trade/Property.h"
#include "world/CharacterSkills.h"

namespace {

// Builds small JSON records, loads them through the same parser and fill step that a saved game
// goes through, and checks what reaches the managers; one test goes the other way and fills a
// record from them. The shop gets a table of three weapons and two property rows. Both property
// rows point at the same object, so the bought flag of a row, not its property, decides what is
// saved or loaded. Much of the file is about limits: short, long, negative, huge and unknown input
// must leave the managers with values the game can work with.
class Record : public testing_support::GameTest {
 protected:
  void SetUp() override {
    StartToCity();
    ASSERT_EQ(Scene(), 1);
    saver = SaveAndLoadDataManager::Instance();
    shop = ShopManager::Instance();
    shop->weaponItems.resize(3);
    shop->properties.resize(2);
    platform::Object& bar = engine->CreateObject("Bar");
    // Inactive before the property is added, so the property serves as plain data for the tests.
    bar.SetActive(false);
    property = &bar.AddComponent<CommercialProperty>();
    shop->properties[0].property = property;
    shop->properties[1].property = property;
  }
  // The parser also notes which keys the text holds. The fill step takes that set along with the
  // record, because a missing key and a key holding 0 look the same in the record itself.
  void Apply(const std::string& json) {
    std::set<std::string> present;
    SaveableData r = SaveAndLoadDataManager::ParseRecord(json, &present);
    saver->FillDataForGameLoad(r, present);
  }
  SaveAndLoadDataManager* saver = nullptr;
  ShopManager* shop = nullptr;
  CommercialProperty* property = nullptr;
};

TEST_F(Record, SavingClearsTheLiveClientFlagsAndUnboughtPropertiesGetTheTimeAndZeros) {
  ClientManager::Instance()->AllClients.resize(2);
  // Both flags are raised so that the save has something to clear in the live clients, not just in
  // the record.
  for (auto& c : ClientManager::Instance()->AllClients) c.isClientGenerated = c.isMobileNotificationSent = true;
  shop->properties[1].isBaughted = true;
  // Both rows read this object, so the 0 saved for row 0 comes from its not being bought, while
  // the bought row 1 keeps the 4.
  property->totalUnCollectedDays = 4;
  SaveableData r;
  saver->FillDataForSave(r);
  for (auto& c : ClientManager::Instance()->AllClients) {
    EXPECT_FALSE(c.isClientGenerated);
    EXPECT_FALSE(c.isMobileNotificationSent);
  }
  ASSERT_EQ(r.totalUnCollectedDays.size(), 2u);
  EXPECT_EQ(r.totalUnCollectedDays[0], 0);
  EXPECT_EQ(r.LastMoneyGivenTime[0].year, 2024);
  EXPECT_EQ(r.LastMoneyGivenTime[0].hour, 14);
  EXPECT_EQ(r.totalUnCollectedDays[1], 4);
}

TEST_F(Record, OrderedWeaponsBecomeBoughtAndMissingCompanionsCountAsFalse) {
  // Row 0 was ordered but not bought: loading delivers it, so it becomes bought and its order is
  // cleared. Row 1 was bought already, and row 2 was neither and stays so.
  Apply(R"({"baughtedweaponItems":[false,true,false],"orderedWeaponItems":[true,false,false]})");
  EXPECT_TRUE(shop->weaponItems[0].isBaughted);
  EXPECT_FALSE(shop->weaponItems[0].isOrdered);
  EXPECT_TRUE(shop->weaponItems[1].isBaughted);
  EXPECT_FALSE(shop->weaponItems[2].isBaughted);
  // Set by hand to show that a record without the ordered array does not touch the flag.
  shop->weaponItems[2].isOrdered = true;
  Apply(R"({"baughtedweaponItems":[true,true,true,true,true]})");  // longer than the table, no ordered array
  EXPECT_TRUE(shop->weaponItems[2].isBaughted);
  EXPECT_TRUE(shop->weaponItems[2].isOrdered) << "not ordered in the file: left as it is";
}

TEST_F(Record, PropertyArraysApplyOnlyToBoughtCommercialRows) {
  Apply(
      R"({"baughtedPropertyItems":[false,true],"LastMoneyGivenTime":[{"date":1,"hour":2,"min":3,"year":2020,"month":4},
            {"date":9,"hour":8,"min":7,"year":2021,"month":6}],"totalUnCollectedDays":[5,6],
            "ordersCompletedAfterMoneyRecived":[1,2]})");
  EXPECT_EQ(property->LastMoneyGivenTime.year, 2021);
  // The saved total is loaded into the old uncollected days, not back into the total it was saved
  // from. The 6 is the second row's value, the bought one.
  EXPECT_EQ(property->oldUnCollectedDays, 6);
  EXPECT_EQ(property->ordersCompletedAfterMoneyRecived, 2);
  EXPECT_EQ(property->lastRpOnMoneyRecived, 0) << "key absent";
}

TEST_F(Record, SkillsSavedAsZeroAndFalseFlagsLeaveTheAuthoredValues) {
  CharacterSkills* skills = CharacterSkills::Instance();
  // Values other than 0, so it shows whether a saved 0 was skipped or written.
  skills->_WalkSpeed = 4;
  skills->_stamina = 20;
  LevelManager::Instance()->isSprintBtnON = true;
  Apply(R"({"playerWalkSpeed":0,"playerStamina":35.5,"isSprintBtnON":false,"_sprintIncFactor":0})");
  // A saved 0 counts as no value here and leaves the 4, while the 35.5 below replaces the 20.
  EXPECT_EQ(skills->_WalkSpeed, 4);
  EXPECT_EQ(skills->_stamina, 35.5f);
  // Letting the saved 0 through would put a zero into a value that is divided by.
  EXPECT_EQ(skills->_sprintIncFactor, 2);  // the authored divisor
  EXPECT_TRUE(LevelManager::Instance()->isSprintBtnON);
}

// The RP setter copies the loaded RP into the collective value; a negative RP, which play cannot reach, is held
// to 0 first.
TEST_F(Record, RpIsFlooredAndTheCollectiveValueFollowsIt) {
  platform::LogCapture capture;
  Apply(R"({"totalNumberExperience":-30,"collectiveNumberExperience":99})");
  EXPECT_EQ(LevelManager::Instance()->totalNumberExperience(), 0);
  // The file's own 99 is lost, since setting the RP overwrites it with the floored 0.
  EXPECT_EQ(LevelManager::Instance()->collectiveNumberExperience, 0);
  EXPECT_EQ(ProgressManager::Instance()->totalPlayerRP, 0);
  EXPECT_TRUE(capture.Contains("totalNumberExperience -30 is out of range"));
}

// Numbers that play cannot reach are held to its range on load, each with a warning, so that no sum or step
// after it wraps round (a bag of 2147483647 g used to overflow its value).
TEST_F(Record, LoadedNumbersAreHeldToWhatPlayCanReach) {
  struct Case {
    std::string json;
    // A function and not a value, because the number has to be fetched after the record has been
    // applied.
    std::function<long long()> read;
    long long loaded;
  };
  LevelManager& lm = *LevelManager::Instance();
  ClientManager& cm = *ClientManager::Instance();
  DrugsManager& dm = *DrugsManager::Instance();
  const std::vector<Case> cases = {
      {R"({"playerMoney":-5})", [&] { return lm.playerMoney(); }, 0},
      {R"({"playerMoney":2147483647})", [&] { return lm.playerMoney(); }, 2147483647},
      {R"({"playerGems":-1})", [] { return ProgressManager::Instance()->totalPlayerGems; }, 0},
      {R"({"totalCompleteOrders":2147483647})", [&] { return cm.totalCompleteOrders; }, 1'000'000'000},
      {R"({"currentCompleteOrders":-3})", [&] { return cm.currentCompleteOrders; }, 0},
      {R"({"playerBribeFails":-1})", [&] { return lm.playerBribeFails; }, 0},
      {R"({"drugsInBag":[{"drugType":0,"quantity":2147483647},{"drugType":1,"quantity":2147483647}]})",
       [&] {
         // The selling price is worked out first: a sum that wrapped round would come out negative
         // and turn the result into -1. Otherwise the first stack is read, which is held to
         // 100,000.
         return static_cast<long long>(dm.getPlayerCarriedDrugSellingPrice()) > 0 ? dm.drugsInBag[0].quantity : -1;
       },
       100'000},
      {R"({"drugsInBag":[{"drugType":0,"quantity":-40},{"drugType":2,"quantity":0}]})",
       [&] { return static_cast<long long>(dm.drugsInBag.size()); }, 0},
      {R"({"drugsInStorage":[{"drugType":3,"quantity":7,"lastStorageInfo":[{"lastStorage":1,"quanitity":-2}]}]})",
       [&] { return dm.drugsInStorage[0].lastStorageInfo[0].quanitity; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    platform::LogCapture capture;
    Apply(c.json);
    EXPECT_EQ(c.read(), c.loaded);
    // The one case that loads the largest int is money, where that value is allowed, so no warning
    // is asked for.
    if (c.loaded != 2147483647) {
      EXPECT_FALSE(capture.Warnings().empty());
    }
  }
  // The bag case with -40 and 0 left no rows, and the storage case after it, which has no bag key,
  // brings none back.
  EXPECT_EQ(dm.drugsInBag.size(), 0u);
}

// Lists hold no more rows than the game can: one per drug in a place, the roster's size of clients, the newest
// chat lines; arrays longer than their tables say so. Thousands of rows load in one pass and a few warnings.
TEST_F(Record, LoadedListsHoldNoMoreRowsThanTheGameCan) {
  DrugsManager& dm = *DrugsManager::Instance();
  ClientManager& cm = *ClientManager::Instance();
  // The roster's size is the limit for the clients below, so an empty one would leave no first
  // client to look at.
  ASSERT_FALSE(cm.UnActiveClients.empty());
  std::string bag = "[";
  // The 30,000 rows go round three drugs, 10,000 rows of 5 each, which asks for 150,000 in a
  // single place.
  for (int i = 0; i < 30000; ++i)
    bag += std::string(i ? "," : "") + R"({"drugType":)" + std::to_string(i % 3) + R"(,"quantity":5})";
  bag += "]";
  std::string chat = "[";
  for (int i = 0; i < 2000; ++i)
    chat += std::string(i ? "," : "") + R"({"oponent":"line )" + std::to_string(i) + R"(","You":"ok"})";
  chat += "]";
  std::string clients = "[";
  // Five clients more than the roster has. The first carries the 2,000 chat lines and two orders
  // for the same drug, which must merge into one of 3 + 4 = 7.
  for (std::size_t i = 0; i < cm.UnActiveClients.size() + 5; ++i)
    clients += std::string(i ? "," : "") + R"({"name":"C)" + std::to_string(i) + R"(","clientOrderStatus":1,"chat":)" +
               (i == 0 ? chat : "[]") + R"(,"placedOrder":[{"drugType":1,"quantity":3})" +
               (i == 0 ? R"(,{"drugType":1,"quantity":4})" : "") + "]}";
  clients += "]";
  platform::LogCapture capture;
  Apply(R"({"drugsInBag":)" + bag + R"(,"AllClients":)" + clients +
        R"(,"baughtedweaponItems":[true,true,true,true,true,true],"orderedWeaponItems":[]})");
  ASSERT_EQ(dm.drugsInBag.size(), 3u);
  // Rows are taken in order until the place is full at 100,000, which is after 20,000 rows. That
  // is 6,666 rounds of three and two rows more, so drugs 0 and 1 get 6,667 rows, or 33,335, and
  // drug 2 gets 33,330.
  EXPECT_EQ(dm.drugsInBag[0].quantity, 33335);
  EXPECT_EQ(dm.drugsInBag[0].quantity + dm.drugsInBag[1].quantity + dm.drugsInBag[2].quantity, 100000)
      << "held to what one place can hold";
  ASSERT_EQ(cm.AllClients.size(), cm.UnActiveClients.size());
  ASSERT_EQ(cm.AllClients[0].chat.size(), 500u);
  // 500 of the 2,000 lines are kept, numbers 1500 to 1999.
  EXPECT_EQ(cm.AllClients[0].chat.front().oponent, "line 1500") << "the newest lines";
  ASSERT_EQ(cm.AllClients[0].placedOrder.size(), 1u);
  EXPECT_EQ(cm.AllClients[0].placedOrder[0].quantity, 7);
  EXPECT_TRUE(capture.Contains("baughtedweaponItems has 6 rows for 3"));
  // The bag alone has 10,000 rows too many, so a warning for each row would go far past this.
  EXPECT_LT(capture.Warnings().size(), 40u);
}

TEST_F(Record, EntriesOfUnknownKindsAreDroppedWithAWarning) {
  platform::LogCapture capture;
  Apply(R"({"drugsInBag":[{"drugType":2,"lastStorageInfo":[],"quantity":5},{"drugType":42,"quantity":1},
                          {"drugType":1,"lastStorageInfo":[{"lastStorage":9,"quanitity":1}],"quantity":1}],
            "AllClients":[{"name":"Ann","clientOrderStatus":1},{"name":"Bob","clientOrderStatus":7},
                          {"name":"Cy","clientType":3}]})");
  // Drug 42 is unknown, and the row with the unknown storage 9 goes as a whole, although its own
  // drug and quantity are fine.
  ASSERT_EQ(DrugsManager::Instance()->drugsInBag.size(), 1u);
  EXPECT_EQ(DrugsManager::Instance()->drugsInBag[0].quantity, 5);
  ASSERT_EQ(ClientManager::Instance()->AllClients.size(), 1u);
  EXPECT_EQ(ClientManager::Instance()->AllClients[0].name, "Ann");
  // One for each dropped entry: drug 42, storage 9, Bob's order status 7 and Cy's client type 3.
  EXPECT_EQ(capture.Warnings().size(), 4u);
}

// The store's first run comes after a loaded game has marked its bought rows: a bought tablet (gear row 8) makes the
// phone open the tablet, for good, and the bought bags give the bag and the largest size. A catalogue without bag
// rows, as today's, cannot be used, and the bag stays as it was.
TEST_F(Record, TheStoresFirstRunActsOnTheRowsTheLoadedGameBought) {
  using K = GareItemtype;
  using Phone = MobileCategory;
  // The two fields of a shop row that the first run is tested on; the other fields keep their
  // defaults.
  struct Row {
    K kind;
    int capacity;
  };
  // The parentheses make that many copies of the row, with the tablet's as the last. Bags are
  // added behind it, so their rows start at 9.
  const std::vector<Row> gear(ShopManager::kTabletRow + 1, Row{K::Tech, 0});
  auto withBags = [&](std::vector<int> capacities) {
    std::vector<Row> rows = gear;
    for (int c : capacities) rows.push_back({K::Storage, c});
    return rows;
  };
  // The saved flags of these rows, as the file holds them.
  auto bought = [](std::size_t rows, std::vector<std::size_t> which) {
    // Writes one flag for each row in order, true for the listed indices, so the array is as long
    // as the catalogue.
    std::string flags;
    for (std::size_t i = 0; i < rows; ++i)
      flags += std::string(i ? "," : "") + (std::count(which.begin(), which.end(), i) ? "true" : "false");
    return R"({"baughtedGasStationShopItems":[)" + flags + "]}";
  };
  struct Case {
    const char* what;
    std::vector<Row> catalogue;
    std::string saved;
    Phone phoneBefore, phoneAfter;
    int bagSize;  // 45: as it was
    bool haveBag;
  };
  const std::size_t tablet = ShopManager::kTabletRow;
  // In the last case rows 9 and 11 are bought, bags of 40 and 60. The 80 between them is not, so
  // the size must be 60: the largest bought, neither the first one nor the largest on sale. With
  // bags on sale and none bought the size falls to 0 and the bag is gone.
  const std::vector<Case> cases = {
      {"today's empty catalogue", {}, bought(0, {}), Phone::Normal, Phone::Normal, 45, true},
      {"the tablet bought", gear, bought(9, {tablet}), Phone::Normal, Phone::Ipad, 45, true},
      {"the tablet not bought: nothing sets the phone back", gear, bought(9, {}), Phone::Ipad, Phone::Ipad, 45, true},
      {"the tablet bought, none of the bags", withBags({40, 80}), bought(11, {tablet}), Phone::Normal, Phone::Ipad, 0,
       false},
      {"two of three bags bought", withBags({40, 80, 60}), bought(12, {9, 11}), Phone::Normal, Phone::Normal, 60,
       true},
  };
  MobileManager* phone = MobileManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  ASSERT_TRUE(phone && dm && lm);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A store of this catalogue, enabled as the city is built; the game is loaded before the next frame.
    platform::Destroy(*ShopManager::Instance());
    ShopManager& store = engine->CreateObject("Store").AddComponent<ShopManager>();
    // Filled before the next step, so the rows are in place when the store runs for the first
    // time.
    for (const Row& r : c.catalogue) {
      ShopItem item;
      item.gareItemtype = r.kind;
      item.storageCapacity = r.capacity;
      store.shopItems.push_back(item);
    }
    ASSERT_EQ(ShopManager::Instance(), &store);
    phone->mobileCategory = c.phoneBefore;
    // 45 is the size of no bag in the cases, so a size left alone can be told from one that was
    // set. The bag flag starts true for the same reason: losing the bag then shows.
    dm->maxBagCapecity = 45;
    lm->isPlayerHaveBag = true;
    Apply(c.saved);
    EXPECT_EQ(phone->mobileCategory, c.phoneBefore) << "nothing before the store's first run";
    engine->Step();
    EXPECT_EQ(phone->mobileCategory, c.phoneAfter);
    EXPECT_EQ(dm->maxBagCapecity, c.bagSize);
    EXPECT_EQ(lm->isPlayerHaveBag, c.haveBag);
  }
}

TEST_F(Record, AWrongTypeIsAnErrorNamingTheKey) {
  try {
    // The set of present keys is optional for callers that want just the record.
    SaveAndLoadDataManager::ParseRecord(R"({"AllClients":[{"name":5}]})", nullptr);
    // Without this a parser that let the number pass as a name would pass the test as well.
    FAIL() << "expected an error";
  } catch (const platform::JsonError& e) {
    // The message must give the path with the row's index, so that the bad entry can be found in a
    // long list.
    EXPECT_NE(std::string(e.what()).find("AllClients[0].name"), std::string::npos) << e.what();
  }
}

}  // namespace
