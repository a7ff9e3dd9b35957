// The analytics facade: every index sends its exact name, parameterised events carry their parameters in order,
// and a failing service is logged while play goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "city_fixture.h"
#include "platform/analytics.h"
#include "platform/files.h"
#include "shell/AnalyticsEventManager.h"

namespace {

using testing_support::CityTest;

// Each name as sent at level 3, with the number 2 and the text "Bar".
const std::map<int, std::string> kGolden = {
      {1, "T_started"}, {2, "T_laptop_login_for_supplier"}, {3, "T_supplier_selected"},
      {4, "T_supplier_order_placed"}, {5, "T_laptop_exist"}, {6, "T_left_apartment_for_supplier"},
      {7, "T_reached_supplier"}, {8, "T_drugs_bought"}, {9, "T_entered_apartment_after_buying"},
      {10, "T_laptop_login_for_client"}, {11, "T_client1_order_accepted"}, {12, "T_client2_order_accepted"},
      {13, "T_left_apartment_for_clients"}, {14, "T_order1_client_reached"}, {15, "T_order1_delivered"},
      {16, "T_order2_delivered"}, {17, "T_StoreOpened"}, {19, "T_bought_bag1"},
      {20, "T_completed"}, {21, "Level__3_unlocked"}, {22, "GP_CO_LN3_accepted"},
      {23, "GP_CO_LN3_declined"}, {24, "GP_CO_LN3_delivered"}, {25, "GP_CO_LN3_InsufficientDrugs"},
      {26, "GP_CO_LN3_InsufficientDrugs_RV"}, {27, "GP_SO_LN3_placed"}, {28, "GP_SO_LN3_picked"},
      {29, "GP_SO_LN3_Inst_Coll_Dru_Fr_S_RV"}, {30, "GP_SO_LN3_less_cash"}, {31, "GP_SO_LN3_less_bag_space"},
      {32, "GS_Mobile_opened"}, {33, "GS_Mobile_closed"}, {34, "GS_Mobile_clicked"},
      {35, "GS_Nav_Map_Opened"}, {36, "GS_Nav_Store_Opened"}, {37, "GS_Nav_MainMenu_Opened"},
      {38, "GS_Inventory_Opened"}, {39, "GS_Task_Minimised"}, {40, "GS_Task_Maximised"},
      {41, "GS_police_search_game_over"}, {42, "GS_police_search_no_drug"}, {43, "GS_police_bribe_option_available"},
      {44, "GS_police_bribe_option_not_available"}, {45, "GS_police_bribe_accepted"}, {46, "GS_police_Hit_game_over"},
      {47, "GS_Tablet_Bought_RV"}, {50, "T_M1_Start_Pressed"}, {51, "T_M1_InformerCaptured"},
      {52, "T_M1_InformerReachedPolice"}, {54, "T_M1_Replayed"}, {55, "T_M1_DocumentsOnBoard"},
      {56, "Credits_RV_OutOfCash"}, {57, "Gems_RV_OutOfGems"}, {58, "Store_BackpackXXS_bought"},
      {59, "Store_BackpackXS_bought"}, {60, "Store_BackpackS_bought"}, {61, "Store_BackpackM_bought"},
      {62, "Store_BackpackL_bought"}, {63, "Store_BackpackXL_bought"}, {64, "Store_BackpackXXL_bought"},
      {65, "Store_BackpackXXXL_bought"}, {66, "Store_BackpackXXS_bought_RV"}, {67, "Store_BackpackXS_bought_RV"},
      {68, "Store_BackpackS_bought_RV"}, {69, "Store_BackpackM_bought_RV"}, {70, "Store_Tablet_bought"},
      {71, "Store_Tablet_bought_RV"}, {72, "Store_Laptop02_bought"}, {73, "Store_Laptop03_bought"},
      {74, "Store_Pro_BarShop_bought"}, {75, "Store_Pro_Hideout_bought"}, {76, "Store_Pro_ChemLab_bought"},
      {77, "Store_Pro_Bar_CollectProfitNow_RV"}, {78, "Store_Pro_Bar_Get2xProfit_RV"}, {79, "Store_Bikes_Zigway_KVR_bought"},
      {80, "Store_Bikes_Borban_TTR_bought"}, {81, "Store_Bikes_Zigway_KVL_bought"}, {82, "Store_Bikes_Royal_Street_Cruiser_bought"},
      {83, "Store_Bikes_Bult's_Excel_Edition_bought"}, {84, "Store_Bikes_Maato_VRod_bought"}, {85, "Store_Weapons_Knife_bought"},
      {86, "Store_Weapons_Pistol_bought"}, {87, "Store_Weapons_MP5_bought"}, {88, "Store_Weapons_AK47_bought"},
      {89, "Store_Weapons_Shotgun_bought"}, {90, "Store_2500credits_bought"}, {91, "Store_5500credits_bought"},
      {92, "Store_11500credits_bought"}, {93, "Store_22500credits_bought"}, {94, "Store_35000credits_bought"},
      {95, "Store_50000credits_bought"}, {131, "Map_Pro_Apartment_Clicked"}, {132, "Map_Pro_BarShop_Clicked"},
      {133, "Map_Pro_Hideout_Clicked"}, {134, "Map_Pro_ChemLab_Clicked"}, {136, "Nav_Map_LuckyWheel_Opened"},
      {137, "Nav_Map_Store_Opened"}, {138, "Mission_1_Call_2_Accepted"}, {139, "Mission_1_Call_2_Rejected"},
      {140, "Mission_2_started_Map"}, {141, "Mission_2_completed_Map"}, {142, "Mission_2_failed_Map"},
      {143, "Mission_2_started_MainMenu"}, {144, "Mission_2_completed_MainMenu"}, {145, "Mission_2_failed_MainMenu"},
      {146, "Mission2_Icon_Clicked_LessRP_Map"}, {147, "Mission2_Icon_Clicked_CanStart_Map"}, {148, "Mission2_Icon_Clicked_LessGems_Map"},
      {149, "Mission2_Icon_Clicked_LessCash_Map"}, {150, "Mission2_Icon_Clicked_LessRP_MM"}, {151, "Mission2_Icon_Clicked_CanStart_MM"},
      {152, "Mission2_Icon_Clicked_LessGems_MM"}, {153, "Mission2_Icon_Clicked_LessCash_MM"}, {154, "Quest2_Direct_Started"},
      {155, "Quest2_RV_Started"}, {156, "Quest2_Completed"}, {157, "Quest2_Failed"},
      {158, "Quest2_Left_Uncompleted"}, {160, "Nav_MMLoaded"}, {163, "Nav_MM_Store_Opened"},
      {165, "Nav_MM_Missions_Opened"}, {166, "Nav_MM_Quests_Opened"}, {167, "Nav_MM_Skills_Opened"},
      {168, "Nav_MM_LuckyWheel_Opened"}, {169, "Nav_MM_Setting_Opened"}, {170, "Setting_Controls_Running_OFF_Applied"},
      {171, "Setting_Controls_Running_ON_Applied"}, {172, "MM_RV_Gems_StaticButton"}, {173, "MM_RV_Credits_StaticButton"},
      {174, "Skills_Running_Max"}, {175, "Skills_Stamina_Max"}, {176, "Skills_Climbing_Max"},
      {177, "Skills_Running_Upgrad_RV"}, {178, "Skills_Stamina_Upgrad_RV"}, {179, "Skills_Climbing_Upgrad_RV"},
      {180, "LuckyWheel_Spin_Free"}, {181, "LuckyWheel_Spin_RV"}, {182, "LuckyWheel_Spin_Gems"},
      {183, "FreeTablet_On_Tutorial_Complete"},
};

// The city is entered first because the facade is reached through its singleton and the tests read
// the level, wallet and log of a running game. Two sinks are watched: service() hears named and
// parameterised events alike, custom() only the named ones. Tests set the level or wallet, send
// through the facade and compare what the sinks recorded.
class Analytics : public CityTest {
 protected:
  void SetUp() override {
    EnterCity();
    facade = AnalyticsEventManager::Instance();
    ASSERT_NE(facade, nullptr);
    // Recording starts only once the city has been entered. Tests below compare the whole recorded
    // list without clearing it first, so an event sent here in SetUp would break their
    // expectations.
    service().SetRecording(true);
    custom().SetRecording(true);
  }
  // Both accessors look the sink up in the engine and hand back a reference, so clearing it or
  // making it fail acts on the engine's own sink, not on a copy.
  platform::AnalyticsSink& service() { return engine->GetSystem<platform::Analytics>().events(); }
  platform::AnalyticsSink& custom() { return engine->GetSystem<platform::Analytics>().custom(); }
  AnalyticsEventManager* facade = nullptr;
};

// The walk from -1 to 200 passes both ends of the table and its gaps, such as 18, 48 and 135. An
// index in kGolden must reach both sinks once with no warning; any other must reach neither and
// leave exactly one warning.
TEST_F(Analytics, EveryIndexSendsItsExactNameToBothSinksAndTheOthersSendNothing) {
  // A map built from a list silently drops the second of two equal keys, so a row added under a
  // used index would go unnoticed in the loop; the count catches it. A new row in kGolden needs
  // this number raised with it.
  ASSERT_EQ(kGolden.size(), 139u);
  // These three values fill the slots in the names: the level gives 21 its Level__3_unlocked, the
  // number gives 140 its Mission_2_started_Map and the text gives 77 its
  // Store_Pro_Bar_CollectProfitNow_RV. Setting them once is enough, as SendEvent with an index
  // alone leaves them unchanged.
  Lm()._globalLevelNumber = 3;
  facade->variable = 2;
  facade->_string = "Bar";
  for (int i = -1; i <= 200; ++i) {
    SCOPED_TRACE(i);
    // Sinks and log are emptied for each index, so the lists hold this index's event alone and the
    // warning count can be exactly 0 or 1.
    service().ClearRecorded();
    custom().ClearRecorded();
    log_.Clear();
    facade->SendEvent(i);
    auto it = kGolden.find(i);
    // Stays empty for an index without a name, so the same two comparisons prove both "sent once"
    // and "not sent".
    std::vector<std::string> expected;
    if (it != kGolden.end()) expected.push_back(it->second);
    EXPECT_EQ(service().RecordedNames(), expected);
    EXPECT_EQ(custom().RecordedNames(), expected);
    EXPECT_EQ(log_.Warnings().size(), expected.empty() ? 1u : 0u) << "an index without a name is said, not sent";
  }
}

// A second argument is kept in the facade and reused by calls without one: 140 with 2 makes 141
// send Mission_2_completed_Map, and 78 with ChemLab makes 77 name ChemLab too. A caller that needs
// another number or text must pass it or set the field.
TEST_F(Analytics, ANumberOrTextGivenWithTheIndexStaysForLaterEvents) {
  Lm()._globalLevelNumber = 5;
  facade->SendEvent(140, 2);
  facade->SendEvent(141);
  facade->SendEvent(78, std::string("ChemLab"));
  facade->SendEvent(77);
  // The level is read from the level manager, not from a value kept by an earlier call, hence
  // Level__5 here.
  facade->SendEvent(21);
  EXPECT_EQ(facade->variable, 2);
  EXPECT_EQ(service().RecordedNames(),
            (std::vector<std::string>{"Mission_2_started_Map", "Mission_2_completed_Map", "Store_Pro_ChemLab_Get2xProfit_RV",
                                      "Store_Pro_ChemLab_CollectProfitNow_RV", "Level__5_unlocked"}));
  // The pieces are joined with no separator added, so the underscores have to be part of the texts
  // passed in.
  EXPECT_EQ(AnalyticsEventManager::MergeString("Quest_", 3, "_Failed"), "Quest_3_Failed");
}

// Each sink is broken in turn while the other must still receive the event, and SendEvent must
// return normally. The log tells them apart: "LogEvent" and the message for the service, "LogEvent
// custom" and the message for the other.
TEST_F(Analytics, AFailingSinkIsLoggedAndTheOtherStillHearsTheEvent) {
  service().FailWith("service down");
  facade->SendEvent(43);
  EXPECT_TRUE(service().RecordedNames().empty());
  EXPECT_EQ(custom().RecordedNames(), (std::vector<std::string>{"GS_police_bribe_option_available"}));
  EXPECT_TRUE(log_.Contains("LogEvent service down"));
  // An empty optional ends the failure. The event that failed is not sent again later: after 45
  // the service's list holds that name alone, without the one from 43.
  service().FailWith(std::nullopt);
  custom().FailWith("sink down");
  facade->SendEvent(45);
  EXPECT_EQ(service().RecordedNames(), (std::vector<std::string>{"GS_police_bribe_accepted"}));
  EXPECT_TRUE(log_.Contains("LogEvent custom sink down"));
  // custom() is still failing here, but a parameterised event goes to the service only, so the
  // service's message is the one to look for.
  service().FailWith("again");
  facade->userSpendingCash(10, "Bike Buy From Store");
  EXPECT_TRUE(log_.Contains("LogEvent again"));
}

// The whole list is compared, so a swapped order, an empty entry or a stray space inside a name
// fails the test.
TEST_F(Analytics, ABustSendsTheOfferThenThePaymentWithNoBlanks) {
  facade->SendEvent(43);
  facade->SendEvent(45);
  EXPECT_EQ(service().RecordedNames(),
            (std::vector<std::string>{"GS_police_bribe_option_available", "GS_police_bribe_accepted"}));
  EXPECT_EQ(custom().RecordedNames(), service().RecordedNames());
}

// Level, RP, gems and cash are read at sending and then stay fixed in the event: the first keeps
// 12 gems though the wallet drops to 2 before the second. Reporting charges nothing, as the cash
// is still 900 after 400 are reported spent, so the caller's order of charging and reporting
// decides which balance is recorded.
TEST_F(Analytics, ParameterisedEventsReadTheWalletWhenSent) {
  using P = platform::AnalyticsParam;
  Lm()._globalLevelNumber = 4;
  Wallet().totalPlayerMoney = 900;
  Wallet().totalPlayerGems = 12;
  Lm().totalNumberExperience(350);
  // For bought cash the Reason comes from this field and the argument becomes Bought_From; for the
  // two spending events the argument itself is the Reason.
  Lm().lackOfCashLastCall = "Darkweb";
  facade->userBoughtCash(2500, "Store");
  Wallet().totalPlayerGems = 2;
  facade->userSpendingGems(10, "Mission 2 Start");
  facade->userSpendingCash(400, "Pistol Buy From Store");
  facade->questStatus("Quest_3_Completed");
  const auto& sent = service().recorded();
  // Fatal on purpose: with fewer than four events the indexing below would read past the end.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_TRUE(custom().recorded().empty()) << "the service only";
  EXPECT_EQ(sent[0], (platform::AnalyticsEvent{"User_Bought_Cash",
                                               {P("value", 2500), P("Level", 4), P("RP", 350), P("Gems", 12),
                                                P("Cash", 900), P("Reason", "Darkweb"), P("Bought_From", "Store")}}));
  EXPECT_EQ(sent[1], (platform::AnalyticsEvent{"User_Spend_Gems",
                                               {P("value", 10), P("Level", 4), P("RP", 350), P("Gems", 2), P("Cash", 900),
                                                P("Reason", "Mission 2 Start")}}));
  EXPECT_EQ(sent[2], (platform::AnalyticsEvent{"User_Spend_Cash",
                                               {P("value", 400), P("Level", 4), P("RP", 350), P("Gems", 2), P("Cash", 900),
                                                P("Reason", "Pistol Buy From Store")}}));
  EXPECT_EQ(sent[3], (platform::AnalyticsEvent{"User_Quest_Path",
                                               {P("Status", "Quest_3_Completed"), P("Level", 4), P("RP", 350),
                                                P("Gems", 2), P("Cash", 900)}}));
}

// Needs no city, as LoadTable is called on the class with a path. Each file is broken in one way.
// Rows count from 0, so a second row with index 0 is reported as "row 1 (index 0)".
TEST(AnalyticsTable, ABrokenRowIsAnErrorNamingTheFileAndRow) {
  platform::TempDir dir;
  struct Case {
    const char* json;
    const char* error;
  };
  // Indexes 0 and 184 lie just outside the accepted range. An unknown slot and one missing its
  // closing brace give the same error. A value of the wrong type is reported by its place in the
  // JSON, events[0].index.
  for (Case c : std::vector<Case>{
           {R"({"events":[{"index":1,"name":"A"},{"index":0,"name":"B"}]})", "row 1 (index 0): index outside"},
           {R"({"events":[{"index":184,"name":"B"}]})", "row 0 (index 184): index outside"},
           {R"({"events":[{"index":3,"name":"A"},{"index":3,"name":"B"}]})", "row 1 (index 3): index given twice"},
           {R"({"events":[{"index":3,"name":"  "}]})", "row 0 (index 3): empty name"},
           {R"({"events":[{"index":3,"name":"Level_{lvl}"}]})", "row 0 (index 3): unknown slot"},
           {R"({"events":[{"index":3,"name":"Level_{level"}]})", "row 0 (index 3): unknown slot"},
           {R"({"events":[{"index":"3","name":"A"}]})", "events[0].index"},
           {R"({"events":)", "analytics_events.json: "}}) {
    SCOPED_TRACE(c.json);
    std::filesystem::path file = dir.path() / "analytics_events.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadTable reads it. Opening it truncates, so nothing of the previous case
    // remains.
    std::ofstream(file) << c.json;
    try {
      AnalyticsEventManager::LoadTable(file);
      // Reached only when LoadTable returns without throwing. The failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // the message begins with the file's name.
      EXPECT_EQ(what.rfind("analytics_events.json", 0), 0u) << what;
      EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
  }
}

}  // namespace
