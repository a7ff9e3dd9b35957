// The cross-promotion feed and panel against an HTTPS server on 127.0.0.1: reading the feed, choosing the entry,
// the rotation of showings, failed pictures, the cool-down and the panel's tap.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/app_store.h"
#include "platform/ui_probe.h"
#include "services/HouseAdServerData.h"
#include "services/online_fixture.h"
#include "support/png_picture.h"

namespace {

using testing_support::LocalServer;

// Every byte of the four per pixel is 90, so pictures differ only in size. The width is cast
// first, which makes the whole product std::size_t arithmetic.
std::string EncodePng(int w, int h) {
  return testing_support::EncodePng(w, h, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4, 90));
}

// The arguments go into the JSON text unescaped, so they must hold no quotes or backslashes. The
// value is written as a string, "1" for an active entry and "0" for an inactive one.
std::string Entry(const std::string& id, const std::string& image, const std::string& value = "1") {
  return R"({"id": ")" + id + R"(", "name": "Game", "image_url": ")" + image + R"(", "value": ")" + value +
         R"(", "desc": "A game"})";
}

class CrossPromotion : public testing_support::OnlineTest {
 protected:
  LocalServer server{LocalServer::Tls::On};
  // The position here is also the picture's number and the entry's place in the feed. Each id
  // needs a dot to be accepted, and it serves as the preference key under which its showings are
  // counted.
  const std::vector<std::string> ids = {"com.example.first", "com.example.second", "com.example.third"};

  HouseAdServerData& Feed() { return *HouseAdServerData::Instance(); }
  std::string Picture(int i) { return "/img/" + std::to_string(i) + ".png"; }
  // Three active entries, each with a picture of its own width (30, 40, 50) and height 20.
  void ServeThree() {
    std::string feed = "[";
    for (int i = 0; i < 3; ++i) {
      feed += (i ? "," : "") + Entry(ids[i], server.Url(Picture(i)));
      server.Route(Picture(i), {200, EncodePng(30 + 10 * i, 20)});
    }
    // The routes must stand before EnterCity(), because entering the city is what leads to the
    // feed request and the first picture load.
    server.Route(HouseAdServerData::kFeedPath, {200, feed + "]"});
  }
  // Both settings come before EnterCity(): the certificate must be trusted and the address known
  // when the feed is asked for, and the feed is not asked for again with each showing.
  void UseServer() {
    Trust(server);
    Set("cross_promotion_server", server.Url(""));
  }
  // The picture comes over a real connection, so the tests wait for the flag and not for a fixed
  // number of frames.
  bool Loaded() { return PumpUntil([&] { return Feed().isLoaded; }); }
  // The three served pictures differ in width, so this size also tells which entry is on the
  // panel.
  platform::Vector2 ShownSize() { return Feed().AdImage->GetComponent<platform::Image>()->sprite.nativeSize; }
  // A counter that was never stored reads as 0, the same as a stored 0.
  int Counter() { return engine->prefs().GetInt(HouseAdServerData::kCounterPref, 0); }
};

// An accepted id becomes a preference key, so one equal to a key of the game would overwrite the
// game's own value. The dot keeps the two sets apart, and empty parts, spaces, slashes and a
// trailing newline are refused as well.
TEST(CrossPromotionFeed, OnlyDottedApplicationIdsAreAccepted) {
  for (const char* id : {"com.example.game", "com.example", "a.b_c.D9"})
    EXPECT_TRUE(HouseAdServerData::IsApplicationId(id)) << id;
  // Among the refused: every preference key of the game itself, none of which has a dot.
  for (const char* id : {"houseAdCounter", "FirstTimeCountryGet", "RateUs_called", "", ".com", "com.", "com..x",
                         "com.ex ample", "com/evil.x", "com.example.game\n"})
    EXPECT_FALSE(HouseAdServerData::IsApplicationId(id)) << id;
}

// Of the eight elements, those at 1 to 6 are refused: no desc, a number as id, an id without a
// dot, an http picture, a file picture and a bare string. Positions count from 0, so the first
// message names entry 1.
TEST(CrossPromotionFeed, AMalformedEntryIsSkippedAndTheRestKept) {
  std::string feed = "[" + Entry("com.example.one", "https://pictures.example/1.png") + "," +
                     R"({"id": "com.example.two", "name": "x", "image_url": "https://p.example/2.png", "value": "1"},)" +
                     R"({"id": 7, "name": "x", "image_url": "https://p.example/3.png", "value": "1", "desc": ""},)" +
                     Entry("houseAdCounter", "https://pictures.example/4.png") + "," +
                     Entry("com.example.five", "http://pictures.example/5.png") + "," +
                     Entry("com.example.six", "file:///etc/passwd") + "," + R"("text",)" +
                     Entry("com.example.last", "https://pictures.example/8.png", "0") + "]";
  std::vector<std::string> skipped;
  std::vector<AdDateFromServer> entries = HouseAdServerData::ReadFeed(feed, &skipped);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, "com.example.one");
  EXPECT_EQ(entries[0].desc, "A game");
  EXPECT_EQ(entries[1].id, "com.example.last");
  // An inactive entry is well formed and stays in the list; passing over it is left to the
  // rotation.
  EXPECT_EQ(entries[1].value, "0");
  EXPECT_EQ(skipped.size(), 6u);
  EXPECT_NE(skipped[0].find("feed entry 1"), std::string::npos) << skipped[0];

  skipped.clear();
  // A top level that is not an array is refused as a whole, with a single message that names no
  // entry.
  EXPECT_TRUE(HouseAdServerData::ReadFeed(R"({"id": "com.example.one"})", &skipped).empty());
  EXPECT_EQ(skipped, std::vector<std::string>{"the feed is not a JSON array"});
}

// (stored counter, the entries' active flags, what is installed) -> (the entry chosen, the counter stored, whether
// a picture is being fetched).
TEST_F(CrossPromotion, TheEntryToLoadIsChosenByTheRotation) {
  struct Case {
    const char* name;
    int counter;
    std::vector<std::string> values;
    std::vector<std::string> installed;
    // chosen is currentAd afterwards and stored is the preference. They part when an installed
    // entry is passed over: currentAd goes from 0 over the inactive 1 to 2, while the preference
    // stays 0.
    int chosen, stored;
    bool loading;
  };
  const Case cases[] = {
      {"an index past the end: the first active", 5, {"1", "0", "1"}, {}, 0, 0, true},
      {"an inactive entry: the first active, not the next", 1, {"1", "0", "1"}, {}, 0, 0, true},
      {"installed: the next active", 0, {"1", "0", "1"}, {"com.example.first"}, 2, 0, true},
      {"installed at the end: round to the start", 2, {"1", "1", "1"}, {"com.example.third"}, 0, 0, true},
      {"everything installed: on by one, nothing loads", 0, {"1", "1", "1"},
       {"com.example.first", "com.example.second", "com.example.third"}, 1, 1, false},
      {"no active entry", 1, {"0", "0", "0"}, {}, 0, 0, false},
  };
  EnterCity();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HouseAdServerData& feed = Feed();
    feed.adData.clear();
    for (std::size_t i = 0; i < c.values.size(); ++i)
      feed.adData.push_back({ids[i], "Game", "https://127.0.0.1:9/none.png", c.values[i], ""});
    // The case's counter goes into currentAd while the preference starts at 0. A stored 1
    // therefore shows that the load wrote it; a stored 0 does not tell whether anything was
    // written.
    engine->prefs().SetInt(HouseAdServerData::kCounterPref, 0);
    feed.currentAd = c.counter;
    // Earlier cases leave this flag true, which would spoil the cases that expect no load. It is
    // read straight after LoadHouseAd(), with no frame between, so it tells that a load began and
    // not how it ended.
    feed.isLoadingAd = false;
    engine->GetSystem<platform::AppStore>().SetInstalled(c.installed);
    feed.LoadHouseAd();
    EXPECT_EQ(feed.currentAd, c.chosen);
    EXPECT_EQ(Counter(), c.stored);
    EXPECT_EQ(feed.isLoadingAd, c.loading);
  }
}

// Three active entries, none installed: the showings go 0, 1, 2, 0, each counted under its id.
TEST_F(CrossPromotion, ShowingsGoRoundTheFeed) {
  ServeThree();
  UseServer();
  EnterCity();
  std::vector<std::string> shown;
  std::vector<int> counters;
  // Showing i uses entry i % 3 and stores (i + 1) % 3, so the counters run 1, 2, 0, 1. The fourth
  // showing is the first entry's second, which makes its own count 2.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Loaded()) << "showing " << i;
    ASSERT_TRUE(Feed().ShowHouseAd());
    shown.push_back(Feed().ad.id);
    counters.push_back(Counter());
    EXPECT_EQ(ShownSize(), (platform::Vector2{30.0f + 10.0f * static_cast<float>(i % 3), 20}));
    EXPECT_TRUE(Feed().panel->activeInHierarchy());
    engine->Step(2);
    EXPECT_TRUE(Feed().panel->transform().GetChild(0).object().GetComponent<platform::Animator>()->IsInState("Shown"));
    // Closed with its button: the hide animation, and a second later the next entry's load.
    ASSERT_TRUE(platform::ui::Tap(Obj("CloseButton")));
    // The panel has to stay active while its hide animation plays. It goes off somewhere between
    // 0.5 and 1.1 s after the tap.
    engine->StepSeconds(0.5);
    EXPECT_TRUE(Feed().panel->activeSelf());
    engine->StepSeconds(0.6);
    EXPECT_FALSE(Feed().panel->activeSelf());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{ids[0], ids[1], ids[2], ids[0]}));
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(engine->prefs().GetInt(ids[0], 0), 2);
  EXPECT_EQ(engine->prefs().GetInt(ids[1], 0), 1);
  EXPECT_EQ(engine->prefs().GetInt(ids[2], 0), 1);
  // Four showings use one fetch of the feed: the entries are kept and only pictures are loaded
  // anew.
  EXPECT_EQ(server.requests(HouseAdServerData::kFeedPath), 1);
}

TEST_F(CrossPromotion, AFeedThatCannotBeFetchedLeavesNoEntries) {
  UseServer();  // nothing is routed: the feed is a 404
  EnterCity();
  ASSERT_TRUE(PumpUntil([&] { return server.requests(HouseAdServerData::kFeedPath) == 1; }));
  // The server counts the request before the game has dealt with the answer, so the warning is
  // awaited separately.
  ASSERT_TRUE(PumpUntil([&] {
    for (const std::string& w : log_.Warnings())
      if (w.rfind("ERROR: ", 0) == 0) return true;
    return false;
  }));
  EXPECT_TRUE(Feed().adData.empty());
  // With no entries a stored 2 points at nothing; the refused showing also puts the counter back
  // to 0.
  engine->prefs().SetInt(HouseAdServerData::kCounterPref, 2);
  EXPECT_FALSE(Feed().ShowHouseAd());
  EXPECT_EQ(Counter(), 0);
}

// A picture that does not arrive whole, or is too big, ends the load; the next request tries again.
TEST_F(CrossPromotion, AFailedPictureIsTriedAgainOnTheNextRequest) {
  struct Case {
    const char* name;
    LocalServer::Reply reply;
  };
  const Case cases[] = {
      {"not a picture", {200, "hello"}},
      {"missing", {404, "not found"}},
      {"more than 2 MiB", {200, std::string(HouseAdServerData::kMaxPictureBytes + 1, 'x')}},
      {"more than 2048 x 2048 pixels", {200, EncodePng(2049, 2048)}},
  };
  UseServer();
  // With a single entry the rotation comes back to the same picture, so each retry meets the reply
  // of the current case.
  server.Route(HouseAdServerData::kFeedPath, {200, "[" + Entry(ids[0], server.Url(Picture(0))) + "]"});
  server.Route(Picture(0), cases[0].reply);
  EnterCity();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route(Picture(0), c.reply);
    int before = server.requests(Picture(0));
    // In the first pass the load begun by entering the city may not have reached the server yet,
    // and then no request is needed. Later passes start their load with ShowHouseAd().
    if (before > 0) {
      EXPECT_FALSE(Feed().ShowHouseAd()) << "no picture yet: this request starts a load";
    }
    // Both conditions are needed: the new request shows that this load has begun, the cleared flag
    // that it has ended. The flag alone could still be false from before.
    ASSERT_TRUE(PumpUntil([&] { return server.requests(Picture(0)) > before && !Feed().isLoadingAd; }));
    EXPECT_FALSE(Feed().isLoaded);
  }
  server.Route(Picture(0), {200, EncodePng(8, 8)});
  // The call that starts a load returns false even when the picture turns out good; only a call
  // after the load has finished shows the panel.
  EXPECT_FALSE(Feed().ShowHouseAd());
  ASSERT_TRUE(Loaded());
  EXPECT_TRUE(Feed().ShowHouseAd());
}

// The in-city main menu shows the panel only once the cool-down has run out: 149 s of game time after it starts,
// standing still while the game is frozen.
TEST_F(CrossPromotion, TheMainMenuShowsThePanelAfterItsCoolDown) {
  ServeThree();
  UseServer();
  EnterCity();
  ASSERT_TRUE(Loaded());
  ASSERT_TRUE(PumpUntil([&] { return Lm().houseAdShowTime <= 0; }, 60)) << "the first countdown";
  Lm().OpenMainMenu();
  EXPECT_TRUE(Feed().panel->activeSelf());
  EXPECT_EQ(Lm().houseAdShowTime, 149) << "restarted, its first second taken at once";
  // The game is frozen before the panel closes, so the frames spent on loading the next picture
  // take nothing from the countdown.
  engine->time().SetTimeScale(0);
  Feed().DisableAd(true);
  // With the next picture ready, the countdown alone can keep the panel closed when the menu opens
  // again below.
  ASSERT_TRUE(Loaded());
  engine->StepSeconds(10);
  EXPECT_EQ(Lm().houseAdShowTime, 149);
  engine->time().SetTimeScale(1);
  // The extra 0.05 s puts the clock just past the hundredth tick: 149 - 100 = 49. Another 48.5 s
  // makes 148.55 s and leaves 1, and the last 0.5 s passes tick 149 and leaves 0.
  engine->StepSeconds(100.05);
  Lm().OpenMainMenu();
  EXPECT_FALSE(Feed().panel->activeSelf());
  EXPECT_EQ(Lm().houseAdShowTime, 49);
  engine->StepSeconds(48.5);
  EXPECT_EQ(Lm().houseAdShowTime, 1);
  engine->StepSeconds(0.5);
  EXPECT_EQ(Lm().houseAdShowTime, 0);
  Lm().OpenMainMenu();
  EXPECT_TRUE(Feed().panel->activeSelf());
}

// A game over shows the first entry's picture as the server sent it; a tap opens its store page and loads the next.
TEST_F(CrossPromotion, AGameOverShowsTheLoadedEntryAndATapOpensItsStorePage) {
  ServeThree();
  UseServer();
  EnterCity();
  ASSERT_TRUE(Loaded());
  // The main menu's cool-down is not waited for here; the loaded picture is enough for a game
  // over.
  Lm().GameOver(false);
  ASSERT_TRUE(Feed().panel->activeInHierarchy());
  EXPECT_EQ(ShownSize(), (platform::Vector2{30, 20}));
  EXPECT_EQ(Counter(), 1);
  ASSERT_TRUE(platform::ui::Tap(Obj("OpenButton")));
  const auto& opened = engine->GetSystem<platform::AppStore>().opened();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back(), (platform::OpenedPage{platform::OpenedPage::Kind::StorePage, ids[0]}));
  // No time is stepped between the tap and this check, while the close button leaves the panel
  // active for its hide animation.
  EXPECT_FALSE(Feed().panel->activeSelf());
  EXPECT_TRUE(Feed().isLoadingAd);
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(Feed().ad.id, ids[1]);
  EXPECT_EQ(server.requests(HouseAdServerData::kFeedPath), 1);
  // Only the shown picture and the next one have been fetched; the third is not loaded ahead.
  EXPECT_EQ(server.requests(Picture(0)) + server.requests(Picture(1)) + server.requests(Picture(2)), 2);
}

}  // namespace
