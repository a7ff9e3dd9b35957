// The offline overlay that freezes the game, the rating prompt's wait and review request, and the rate-us button.
#include <gtest/gtest.h>

#include "platform/app_store.h"
#include "platform/device.h"
#include "platform/review.h"
#include "services/CheckConnection.h"
#include "services/online_fixture.h"
#include "story/CutSceneManager.h"

namespace {

class Connectivity : public testing_support::OnlineTest {
 protected:
  platform::Device& Device() { return engine->GetSystem<platform::Device>(); }
  platform::Object& Overlay() { return Obj("NoInternetPanel"); }
  float Scale() { return engine->time().timeScale(); }
  // Real time passes with the frames, the game's only while the time scale is above 0.
  void RealSeconds(double s) { engine->Step(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(Connectivity, OfflineFreezesTheGameBehindTheOverlayUntilTheNetworkReturns) {
  EnterCity();
  float countdown = Lm().houseAdShowTime;
  Device().SetInternetReachable(false);
  RealSeconds(0.1);
  EXPECT_TRUE(Overlay().activeInHierarchy());
  EXPECT_EQ(Scale(), 0);
  RealSeconds(10);
  EXPECT_EQ(Lm().houseAdShowTime, countdown) << "game-time countdowns stand still";
  Device().SetInternetReachable(true);
  RealSeconds(0.1);
  EXPECT_FALSE(Overlay().activeInHierarchy());
  EXPECT_EQ(Scale(), 1);
  RealSeconds(2.05);
  EXPECT_EQ(Lm().houseAdShowTime, countdown - 2) << "and go on afterwards";
}

// Only changes of the network act: a dialog that freezes the game while online stays frozen; a return of the
// network afterwards sets the time scale to 1 behind it all the same.
TEST_F(Connectivity, OnlyAChangeOfTheNetworkSetsTheTimeScale) {
  EnterCity();
  Lm().ConfigureNewLookDialog("m", "t", LevelManagerShell::Actions{}, std::nullopt, std::nullopt, true, false, false);
  RealSeconds(1.2);
  ASSERT_EQ(Scale(), 0);
  RealSeconds(1);
  EXPECT_EQ(Scale(), 0);
  Device().SetInternetReachable(false);
  RealSeconds(0.2);
  Device().SetInternetReachable(true);
  RealSeconds(0.2);
  EXPECT_EQ(Scale(), 1);
  EXPECT_TRUE(Refs().policeBribePanel->activeSelf());
}

TEST_F(Connectivity, DisablingAndEnablingKeepsOneWatch) {
  EnterCity();
  CheckConnection& watch = *engine->FindFirst<CheckConnection>();
  platform::RoutineHandle first = watch.myCoroutine;
  ASSERT_TRUE(watch.IsRoutineRunning(first));
  watch.SetEnabled(false);
  EXPECT_FALSE(watch.IsRoutineRunning(first));
  watch.SetEnabled(true);
  EXPECT_NE(watch.myCoroutine, first);
  EXPECT_TRUE(watch.IsRoutineRunning(watch.myCoroutine));
  Device().SetInternetReachable(false);
  RealSeconds(0.1);
  EXPECT_TRUE(Overlay().activeInHierarchy());
}

class RatingPrompt : public testing_support::OnlineTest {
 protected:
  platform::Review& Review() { return engine->GetSystem<platform::Review>(); }
};

// The prompt asks the store for its review once nothing is in the way, within 0.1 s of game time of that.
TEST_F(RatingPrompt, WaitsForAClearScreenThenRequestsTheReview) {
  struct Case {
    const char* name;
    std::function<void(bool)> block;
  };
  EnterCity();
  const Case cases[] = {
      {"the in-city main menu", [this](bool on) { Refs().mainMenuPanel->SetActive(on); }},
      {"the inventory", [this](bool on) { Refs().inventoryPanel->SetActive(on); }},
      {"a cut-scene", [](bool on) { CutSceneManager::Instance()->isCutSceneRunning = on; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int requests = Review().requestCount();
    int launches = Review().launchCount();
    c.block(true);
    Lm().ShowRatingDialog();
    engine->StepSeconds(3);
    EXPECT_EQ(Review().requestCount(), requests);
    c.block(false);
    engine->StepSeconds(0.12);
    EXPECT_EQ(Review().requestCount(), requests + 1);
    engine->Step(2);
    EXPECT_EQ(Review().launchCount(), launches + 1);
  }
}

TEST_F(RatingPrompt, AFailedReviewRequestShowsNothing) {
  EnterCity();
  Review().SetRequestError("the store is not there");
  Lm().ShowRatingDialog();
  engine->Step(3);
  EXPECT_EQ(Review().requestCount(), 1);
  EXPECT_EQ(Review().launchCount(), 0);
  ASSERT_FALSE(log_.Warnings().empty());
  EXPECT_EQ(log_.Warnings().back(), "Error");
}

TEST_F(RatingPrompt, TheRateUsButtonCountsItsPressesAndOpensTheStorePage) {
  Set("rate_us_address", "https://store.example/app/city");
  EnterCity();
  Lm().RateUsYesButtonClick();
  Lm().RateUsYesButtonClick();
  EXPECT_EQ(engine->prefs().GetInt("RateUs_called", 0), 2);
  const platform::OpenedPage page{platform::OpenedPage::Kind::Address, "https://store.example/app/city"};
  EXPECT_EQ(engine->GetSystem<platform::AppStore>().opened(), (std::vector<platform::OpenedPage>{page, page}));
  EXPECT_EQ(Plays("buttonClickSound"), 2);
}

}  // namespace
