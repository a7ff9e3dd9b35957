// The remote tuning values: what a published value does to the fields that use it, the fetch's failures, the wait
// for a network, and the order against the saved game.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/remote_config.h"
#include "services/RemoteConfigManager.h"
#include "services/online_fixture.h"
#include "story/TutorialManager.h"
#include "support/engine_fixture.h"
#include "trade/ClientManager.h"

namespace {

using testing_support::LocalServer;
using Reply = LocalServer::Reply;

// Each test publishes a JSON document on its own local server, starts a city that fetches it, and
// then reads the level manager's and the tutorial's fields. The source setting has to be in place
// before the city is entered, because the fetch begins with the city.
class RemoteTuning : public testing_support::OnlineTest {
 protected:
  // It lives as long as one test, so its request counts run on through every row of a table.
  LocalServer server;
  platform::RemoteConfig& Service() { return engine->GetSystem<platform::RemoteConfig>(); }
  // A new game's city with this published, until its fetch has ended.
  void StartWith(const Reply& reply) {
    server.Route("/config.json", reply);
    Set("remote_config_source", server.Url("/config.json"));
    // Taken before the city starts: in a table the server still counts the earlier rows' requests,
    // so a plain "more than 0" would be true at once.
    int before = server.requests("/config.json");
    EnterCity();
    // Both halves are needed. The status alone may be something other than Pending before the
    // fetch has begun, and the request alone says nothing about its reply having been handled. A
    // failed fetch also ends the wait.
    ASSERT_TRUE(PumpUntil([&] {
      return server.requests("/config.json") > before &&
             Service().lastFetchStatus() != platform::RemoteFetchStatus::Pending;
    }));
    // Gives the game one more frame after the status changed, before a test reads the fields.
    engine->Step();
  }
  // Looked up on every call, since a relaunch between rows would leave a stored reference
  // dangling. It needs a city to have been entered.
  TutorialManager& Tutorial() { return *TutorialManager::Instance(); }
};

TEST_F(RemoteTuning, PublishedValuesReachTheirFields) {
  struct Case {
    const char* name;
    const char* body;
    // The expected fields after the fetch. 4, 16, 3 and no tablet are the values of a game with
    // nothing published, so any other number in a row comes from its body.
    int start, gap, restrict;
    bool tablet;
    const char* refused;  // the key a warning names, if any
  };
  // A refused value leaves its field at the default: 99999999999 is above the largest 32-bit int,
  // 2147483647, so the area count stays 3 instead of wrapping to some other number.
  const Case cases[] = {
      {"nothing published", "{}", 4, 16, 3, false, nullptr},
      {"the free-spin schedule", R"({"Unlock_FreeSpin_Starting_At_Delivery_No": "0",
                                     "Unlock_FreeSpin_Interval_In_Delivery_No": "5"})",
       0, 5, 3, false, nullptr},
      {"the area and the tablet", R"({"Restrict_Area_In_Level2_Till_Delivery_No": "7",
                                      "FreeTablet_On_Tutorial_Reward": "true"})",
       4, 16, 7, true, nullptr},
      {"empty texts change nothing", R"({"Unlock_FreeSpin_Starting_At_Delivery_No": "",
                                         "FreeTablet_On_Tutorial_Reward": ""})",
       4, 16, 3, false, nullptr},
      {"a number as JSON", R"({"Unlock_FreeSpin_Interval_In_Delivery_No": 9, "FreeTablet_On_Tutorial_Reward": true})",
       4, 9, 3, true, nullptr},
      // One value that is not a whole number costs only its own key.
      {"a fraction", R"({"Unlock_FreeSpin_Starting_At_Delivery_No": "4.5",
                         "Unlock_FreeSpin_Interval_In_Delivery_No": "5"})",
       4, 5, 3, false, "Unlock_FreeSpin_Starting_At_Delivery_No"},
      {"words", R"({"Unlock_FreeSpin_Interval_In_Delivery_No": "abc",
                    "Restrict_Area_In_Level2_Till_Delivery_No": "2"})",
       4, 16, 2, false, "Unlock_FreeSpin_Interval_In_Delivery_No"},
      // Below 0 every order would be a free spin.
      {"a negative gap", R"({"Unlock_FreeSpin_Interval_In_Delivery_No": "-5"})", 4, 16, 3, false,
       "Unlock_FreeSpin_Interval_In_Delivery_No"},
      {"a count past int", R"({"Restrict_Area_In_Level2_Till_Delivery_No": "99999999999"})", 4, 16, 3, false,
       "Restrict_Area_In_Level2_Till_Delivery_No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters. A saved game carries the schedule, so one left by an earlier row could
    // pass for this row's result, and a warning left in the log could pass for this row's refusal.
    Relaunch();
    ForgetSavedGames();
    log_.Clear();
    StartWith({200, c.body});
    EXPECT_EQ(Lm().freeSpinStartAfter, c.start);
    EXPECT_EQ(Lm().freeSpinGap, c.gap);
    EXPECT_EQ(Lm().Restrict_Area_In_Level2_Till_Delivery_No, c.restrict);
    EXPECT_EQ(Tutorial().FreeTablet_On_Tutorial_Reward, c.tablet);
    bool warned = false;
    // The null test comes first because find must not be given a null pointer. Rows without a
    // refused key therefore keep warned false, whatever the log holds.
    for (const std::string& w : log_.Warnings()) warned = warned || (c.refused && w.find(c.refused) != std::string::npos);
    EXPECT_EQ(warned, c.refused != nullptr);
  }
}

// 7 differs from the default of 3, so the getter and the alert's text can both show it only if
// they read the published value.
TEST_F(RemoteTuning, TheAreaAlertNamesThePublishedCount) {
  StartWith({200, R"({"Restrict_Area_In_Level2_Till_Delivery_No": "7"})"});
  EXPECT_EQ(RemoteConfigManager::RestrictAreaTillDelivery(), 7);
  Lm().AreaRestrictedAlert();
  EXPECT_EQ(TextOf(&Obj("Message")), "Sell drugs to 7 customers to unlock this area");
}

// Case and surrounding spaces don't matter, but the whole word has to match: "yess" is a no
// although it starts with "yes". Anything unrecognised, a number other than 1 and the empty text
// included, reads as false.
TEST(RemoteFlag, ReadsTheUsualWaysOfSayingYes) {
  for (const char* yes : {"1", "true", "TRUE", "True", "t", "yes", "Y", " on "}) EXPECT_TRUE(RemoteConfigManager::ParseFlag(yes)) << yes;
  for (const char* no : {"0", "false", "no", "off", "abc", "2", "yess", ""}) EXPECT_FALSE(RemoteConfigManager::ParseFlag(no)) << no;
}

// The two error replies carry a well-formed body with a gap of 5, so a gap still at 16 shows that
// the HTTP status decides before the body is used. The third has a good status and fails in
// parsing.
TEST_F(RemoteTuning, AFailedFetchSaysWhyAndAppliesNothing) {
  struct Case {
    const char* name;
    Reply reply;
    const char* line;
    bool throttle = false;
  };
  const Case cases[] = {
      {"throttled", {429, R"({"Unlock_FreeSpin_Interval_In_Delivery_No": "5"})", false, false},
       "Fetch throttled until 2024-06-05T14:07:09", true},
      {"a server error", {500, R"({"Unlock_FreeSpin_Interval_In_Delivery_No": "5"})", false, false},
       "Fetch failed for unknown reason"},
      {"not JSON", {200, "gap=5", false, false}, "Fetch failed for unknown reason"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch();
    ForgetSavedGames();
    log_.Clear();
    // Set on every pass, with an empty map for the other rows, so that the throttled row's
    // Retry-After does not stay on the route. The expected line names a time to the second, which
    // needs a clock that reads the same on every run.
    server.Headers("/config.json", c.throttle ? std::map<std::string, std::string>{{"Retry-After", "120"}}
                                              : std::map<std::string, std::string>{});
    StartWith(c.reply);
    EXPECT_EQ(Lm().freeSpinGap, 16);
    bool said = false;
    for (const std::string& w : log_.Warnings()) said = said || w.find(c.line) != std::string::npos;
    EXPECT_TRUE(said) << c.line;
  }
}

TEST_F(RemoteTuning, UnavailableDependenciesAreOneErrorAndNoRequest) {
  server.Route("/config.json", {200, R"({"Unlock_FreeSpin_Interval_In_Delivery_No": "5"})"});
  Set("remote_config_source", server.Url("/config.json"));
  // Has to come before the city is entered, where the manager looks at the dependencies.
  Service().SetDependencyStatus(platform::RemoteDependencyStatus::UnavailableMissing);
  ExpectErrors();
  EnterCity();
  engine->StepSeconds(3);
  // Counts requests to any path, so a fetch from elsewhere on this server would show too.
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(log_.Errors().size(), 1u);
  EXPECT_EQ(RemoteConfigManager::Instance()->dependencyStatus, platform::RemoteDependencyStatus::UnavailableMissing);
  EXPECT_EQ(Lm().freeSpinGap, 16);
}

// Without a network the manager waits, checking each second of game time; the game stands still behind the offline
// overlay meanwhile, and the fetch follows within about a second of the network's return.
TEST_F(RemoteTuning, WaitsForANetworkThenFetches) {
  server.Route("/config.json", {200, R"({"Unlock_FreeSpin_Interval_In_Delivery_No": "5"})"});
  Set("remote_config_source", server.Url("/config.json"));
  auto& device = engine->GetSystem<platform::Device>();
  // Offline before the city exists, so the manager's first look already finds no network.
  device.SetInternetReachable(false);
  EnterCity();
  engine->StepSeconds(5);
  EXPECT_EQ(server.requests(), 0);
  device.SetInternetReachable(true);
  // Long enough for the overlay to let go of the clock. The manager's one-second wait runs on game
  // time and can't advance until the time scale is back at 1.
  engine->StepSeconds(0.2);
  EXPECT_EQ(engine->time().timeScale(), 1);
  // A little over one full second, so the next check falls inside it wherever the wait stood. The
  // reply itself arrives in real time, hence the pump that follows.
  engine->StepSeconds(1.1);
  ASSERT_TRUE(PumpUntil([&] { return Lm().freeSpinGap == 5; }));
  // Exactly one: the seconds spent offline did not queue up fetches of their own.
  EXPECT_EQ(server.requests(), 1);
}

// The saved game is applied when the city is built, the fetched value after it: the published start wins and is
// saved with the game. With a start of 0 and a gap of 5 the free spins come at deliveries 0 (the first), 5, 10.
TEST_F(RemoteTuning, APublishedScheduleOutlastsTheSavedOneAndIsSaved) {
  EnterCity();
  ASSERT_TRUE(Lm().saveGameInternally());
  // Without a 4 in the file the rest would prove nothing, as there would be no saved value for the
  // published one to beat.
  ASSERT_NE(DecryptFile("Brimvalesto.Quellar").find("\"freeSpinStartAfter\":4"), std::string::npos);
  server.Route("/config.json", {200, R"({"Unlock_FreeSpin_Starting_At_Delivery_No": "0",
                                        "Unlock_FreeSpin_Interval_In_Delivery_No": "5"})"});
  Set("remote_config_source", server.Url("/config.json"));
  // Reloads the city from the save just written, this time with a source set. As the save says 4,
  // a start of 0 can come only from the fetch.
  Lm().OnRestartBtnClick();
  engine->Step(2);
  ASSERT_TRUE(PumpUntil([&] { return Lm().freeSpinStartAfter == 0; }));
  EXPECT_EQ(Lm().freeSpinGap, 5);

  ClientManager& clients = *ClientManager::Instance();
  std::vector<int> spinsAt;
  // Nothing is checked at 0, so the spin due there is given at the first check, delivery 1. The
  // next is still due at 5, not at 6, because the schedule counts from its start and not from the
  // last spin.
  for (int delivered = 1; delivered <= 10; ++delivered) {
    clients.totalCompleteOrders = delivered;
    // Cleared before each check, so a true afterwards belongs to this delivery.
    Lm().isFreeSpinAvailable = false;
    Lm().CheckForFreeSpin();
    if (Lm().isFreeSpinAvailable) spinsAt.push_back(delivered);
  }
  EXPECT_EQ(spinsAt, (std::vector<int>{1, 5, 10}));
  EXPECT_EQ(Lm().lastSpinCount, 3);
  ASSERT_TRUE(Lm().saveGameInternally());
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"freeSpinStartAfter\":0"), std::string::npos);
}

// A scene of the tutorial without the level manager: the counts have no owner, the flag still has one.
class RemoteTuningWithoutLevelManager : public testing_support::EngineTest {};

// The body publishes a gap of 5 as well, which has nowhere to go here: the getter must fall back
// to 16 without a level manager, and the flag must still get through.
TEST_F(RemoteTuningWithoutLevelManager, TheFlagStillReachesTheTutorial) {
  LocalServer server;
  server.Route("/config.json", {200, R"({"Unlock_FreeSpin_Interval_In_Delivery_No": "5",
                                        "FreeTablet_On_Tutorial_Reward": "yes"})"});
  engine.settings().Set("remote_config_source", server.Url("/config.json"));
  engine.RegisterScene(0, [](platform::Engine& e) {
    platform::Object& o = e.CreateObject("Managers");
    o.AddComponent<TutorialManager>();
    o.AddComponent<RemoteConfigManager>();
  });
  engine.LoadScene(0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Ends on the flag or after ten seconds of real time; the expectation after the loop tells the
  // two apart. The sleep gives the HTTP worker time between frames.
  while (!TutorialManager::Instance()->FreeTablet_On_Tutorial_Reward && std::chrono::steady_clock::now() < deadline) {
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(TutorialManager::Instance()->FreeTablet_On_Tutorial_Reward);
  // The text is kept as published, not as the parsed flag.
  EXPECT_EQ(RemoteConfigManager::Instance()->fetchedString, "yes");
  EXPECT_EQ(RemoteConfigManager::FreeSpinGap(), 16) << "no owner: the default";
}

}  // namespace
