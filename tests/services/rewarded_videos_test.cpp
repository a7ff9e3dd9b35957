// Rewarded videos against the ads simulator: the one ad manager of the process, its loads and retries, the flags of
// one show, the grant of each kind only after an ad closed with the reward, one request at a time, and the video
// buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mapstore/ShopManager.h"
#include "rewards_fixture.h"
#include "shell/GameManager.h"
#include "story/TutorialManager.h"
#include "world/CharacterSkills.h"

namespace {

using rewards_testing::RewardsCity;

int LogCount(const platform::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const auto& line : log.lines())
    if (line.text.find(text) != std::string::npos) ++n;
  return n;
}

// ---- the ad manager

class AdManagerTest : public RewardsCity {};

TEST_F(AdManagerTest, TheMenusAdManagerIsTheOneForTheWholeProcessAcrossCityReloads) {
  ASSERT_TRUE(WaitForAd());
  std::vector<AdManager*> managers = engine->FindAll<AdManager>(true);
  ASSERT_EQ(managers.size(), 1u) << "the city's own copy destroyed itself";
  AdManager* first = managers[0];
  auto held = first->rewardedAd;
  for (int reload = 0; reload < 2; ++reload) {
    lm->OnRestartBtnClick();
    engine->StepSeconds(1);
    Bind();
    managers = engine->FindAll<AdManager>(true);
    ASSERT_EQ(managers.size(), 1u) << "after reload " << reload;
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(first->rewardedAd, held) << "the held ad is kept";
    EXPECT_FALSE(first->isRewardedVideoAdClose);
    EXPECT_FALSE(first->canGiveReward);
  }
}

TEST_F(AdManagerTest, ThreeVideosInARowWithTheCityReloadedBeforeTheThird) {
  int loadsBefore = LogCount(log_, "Rewarded ad loaded.");
  for (int video = 0; video < 3; ++video) {
    SCOPED_TRACE(video);
    if (video == 2) {
      lm->OnRestartBtnClick();
      engine->StepSeconds(1);
      Bind();
    }
    ASSERT_TRUE(WaitForAd());
    Settle();
    int cash = pm->totalPlayerMoney;
    Rewards().PlayCashVideo();
    WatchToTheEnd();
    Settle();
    EXPECT_EQ(pm->totalPlayerMoney - cash, lm->videoRewardMoneyAmount());
  }
  ASSERT_TRUE(WaitForAd());
  EXPECT_EQ(LogCount(log_, "Rewarded ad opening."), 3);
  EXPECT_EQ(LogCount(log_, "Rewarded ad loaded.") - loadsBefore, 3) << "a new ad after each";
  EXPECT_EQ(engine->FindAll<AdManager>(true).size(), 1u);
}

// What the flags say after one show, and whether the player was paid.
TEST_F(AdManagerTest, TheFlagsDescribeTheShowOfTheRequestAlone) {
  struct Case {
    const char* name;
    std::function<void(RewardsCity&)> play;
    bool rewardFlag;  // canGiveReward once the ad has closed, before the wait takes it
    bool paid;
  };
  const std::vector<Case> cases = {
      {"watched to the end", [](RewardsCity& t) { t.Wait(t.Sim().simulation().adSeconds + 0.05); }, true, true},
      {"closed half way",
       [](RewardsCity& t) {
         t.Wait(1);
         t.Sim().CloseShowingAd();
         t.Wait(0.05);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WaitForAd());
    // A stale flag from an earlier show must not count for this one.
    Ads().canGiveReward = true;
    Ads().isRewardedVideoAdClose = true;
    int cash = pm->totalPlayerMoney;
    Rewards().ShowRewardedVideo(100, VideoRewardType::Cash);
    EXPECT_FALSE(Ads().isRewardedVideoAdClose) << "cleared when the show starts";
    EXPECT_FALSE(Ads().canGiveReward);
    EXPECT_TRUE(Ads().isVideoRequestPending());
    c.play(*this);
    EXPECT_TRUE(Ads().isRewardedVideoAdClose);
    EXPECT_EQ(Ads().canGiveReward, c.rewardFlag);
    Wait(1);
    Settle();
    EXPECT_FALSE(Ads().canGiveReward) << "taken by the grant, or never set";
    EXPECT_FALSE(Ads().isVideoRequestPending());
    EXPECT_EQ(pm->totalPlayerMoney - cash, c.paid ? 100 : 0);
    EXPECT_TRUE(WaitForAd()) << "a new ad, not the spent one, comes for the next request";
  }
}

TEST_F(AdManagerTest, AShowThatFailsEndsTheWaitWithoutAGrant) {
  ASSERT_TRUE(WaitForAd());
  Sim().simulation().failShows = true;
  int cash = pm->totalPlayerMoney;
  Rewards().ShowRewardedVideo(100, VideoRewardType::Cash);
  Wait(1);
  EXPECT_FALSE(Ads().isVideoRequestPending()) << "the wait ended";
  EXPECT_EQ(LogCount(log_, "Rewarded ad failed to show with error"), 1);
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, cash);
  // The ad was never on screen, so it is still there for the next request.
  Sim().simulation().failShows = false;
  EXPECT_TRUE(Ads().isRewardedVideoLoaded());
  Rewards().ShowRewardedVideo(100, VideoRewardType::Cash);
  WatchToTheEnd();
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, cash + 100);
}

TEST_F(AdManagerTest, PauseMutesTheSoundAndResumeGivesBackTheSettings) {
  GameManager& gm = GameManager::Instance();
  struct Case {
    float sound, music;
  };
  for (Case c : std::vector<Case>{{0.8f, 0.5f}, {0, 0.5f}, {0.8f, 0}}) {
    SCOPED_TRACE(std::to_string(c.sound) + " " + std::to_string(c.music));
    engine->prefs().SetFloat("SoundValue", c.sound);
    engine->prefs().SetFloat("MusicValue", c.music);
    engine->SendAppPause(true);
    EXPECT_TRUE(gm.isSoundMute);
    EXPECT_TRUE(gm.isMusicMute);
    engine->SendAppPause(false);
    EXPECT_EQ(gm.isSoundMute, c.sound == 0) << "sound turned off stays off";
    EXPECT_EQ(gm.isMusicMute, c.music == 0);
  }
}

// The first loads fail (offline at start): nothing else would ask again, so the manager does, waiting longer after
// each failure up to its cap, and the video buttons come at the next check once an ad is held.
class AdsOfflineAtStart : public testing_support::GameTest {};

TEST_F(AdsOfflineAtStart, AFailedLoadIsAskedAgainWithALongerWaitEachTime) {
  engine->GetSystem<platform::Ads>().simulation().failLoads = true;
  auto failures = [&] { return LogCount(log_, "Rewarded ad failed to load with error"); };
  auto realNow = [&] { return engine->time().unscaledTime(); };
  std::vector<double> failedAt;
  engine->LoadScene(0);
  const double start = realNow();
  while (realNow() < start + 1000 && failedAt.size() < 6) {
    int before = failures();
    engine->Step();
    if (failures() > before) failedAt.push_back(realNow());
  }
  ASSERT_EQ(Scene(), 1) << "the game went on into the city";
  AdManager& ads = *AdManager::Instance();
  ASSERT_EQ(failedAt.size(), 6u);
  std::vector<int> gaps;
  for (std::size_t i = 1; i < failedAt.size(); ++i) gaps.push_back(static_cast<int>(failedAt[i] - failedAt[i - 1] + 0.5));
  // Each wait doubles up to five minutes; then the load takes its second to fail.
  EXPECT_EQ(gaps, (std::vector<int>{31, 61, 121, 241, 301}));
  EXPECT_FALSE(ads.isRewardedVideoAdRequested) << "every failure clears the load in flight";

  ReferanceManager& refs = *ReferanceManager::Instance();
  ASSERT_FALSE(refs.rvBtnEnable.empty());
  EXPECT_FALSE(refs.rvBtnEnable[0]->activeSelf()) << "no video to offer";
  engine->GetSystem<platform::Ads>().simulation().failLoads = false;
  engine->StepSeconds(301 + 90);
  EXPECT_TRUE(ads.isRewardedVideoLoaded());
  EXPECT_TRUE(refs.rvBtnEnable[0]->activeSelf()) << "the buttons' check shows them again";
  EXPECT_FLOAT_EQ(ads.retryDelay(), AdManager::kFirstRetrySeconds) << "a fill starts the waits over";
}

// ---- what each kind grants

class VideoGrants : public RewardsCity {
 protected:
  void SetUp() override {
    RewardsCity::SetUp();
    // The gear catalogue: bags up to row 7, the tablet at row 8.
    ShopManager& shop = *ShopManager::Instance();
    shop.shopItems.assign(9, ShopItem{});
    for (int i = 0; i < 8; ++i) {
      shop.shopItems[i].gareItemtype = GareItemtype::Storage;
      shop.shopItems[i].storageCapacity = 40 + 10 * i;
    }
    shop.shopItems[8].gareItemtype = GareItemtype::Tech;
  }
};

TEST_F(VideoGrants, EachKindGrantsItsOwnRewardOnlyOnceTheAdClosedWithTheReward) {
  struct Case {
    VideoRewardType type;
    int amount;
    std::function<std::string(VideoGrants&)> state;  // what the grant changes, as text
    std::string granted;                             // that text once granted
  };
  auto wallet = [](VideoGrants& t) {
    return std::to_string(t.pm->totalPlayerMoney) + " cash " + std::to_string(t.pm->totalPlayerGems) + " gems";
  };
  auto shop = [](VideoGrants& t) {
    std::string s;
    for (const ShopItem& row : ShopManager::Instance()->shopItems) s += row.isBaughted ? '1' : '0';
    return s + " bag " + std::to_string(t.dm->maxBagCapecity);
  };
  auto skills = [](VideoGrants&) {
    CharacterSkills& cs = *CharacterSkills::Instance();
    return std::to_string(cs._sprintSpeed);
  };
  auto alive = [](VideoGrants& t) { return std::string(t.lm->isPlayerAlive ? "alive" : "dead"); };
  const std::vector<Case> cases = {
      {VideoRewardType::Cash, 120, wallet, ""},
      {VideoRewardType::Gems, 2, wallet, ""},
      {VideoRewardType::Bag, 3, shop, "000100000 bag 70"},
      {VideoRewardType::Tablet, 8, shop, "000000001 bag 0"},
      {VideoRewardType::Skills, 1, skills, ""},
      {VideoRewardType::Revive, 0, alive, "alive"},
      {VideoRewardType::QuestPlay, 5, wallet, ""},
  };
  for (bool watched : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(watched ? "watched " : "closed early ") + std::to_string(static_cast<int>(c.type)));
      for (ShopItem& row : ShopManager::Instance()->shopItems) row.isBaughted = false;
      dm->maxBagCapecity = 30;
      if (c.type == VideoRewardType::Revive) {
        lm->isPlayerAlive = false;
        lm->isGameOver = true;
      }
      ASSERT_TRUE(WaitForAd());
      engine->GetSystem<platform::Analytics>().events().ClearRecorded();
      std::string before = c.state(*this);
      int cash = pm->totalPlayerMoney, gems = pm->totalPlayerGems;
      Rewards().ShowRewardedVideo(c.amount, c.type);
      if (watched)
        WatchToTheEnd();
      else
        CloseHalfWay();
      Settle();
      engine->StepSeconds(2);
      Settle();
      std::string after = c.state(*this);
      int expectedCash = watched && c.type == VideoRewardType::Cash ? c.amount : 0;
      int expectedGems = watched && c.type == VideoRewardType::Gems ? c.amount : 0;
      EXPECT_EQ(pm->totalPlayerMoney - cash, expectedCash);
      EXPECT_EQ(pm->totalPlayerGems - gems, expectedGems);
      if (!c.granted.empty()) {
        EXPECT_EQ(after, watched ? c.granted : before);
      }
      if (c.type == VideoRewardType::Skills) {
        EXPECT_EQ(after != before, watched);
      }
      EXPECT_EQ(Sent("Credits_RV_OutOfCash"), watched && c.type == VideoRewardType::Cash ? 1 : 0);
      EXPECT_EQ(Sent("Gems_RV_OutOfGems"), watched && c.type == VideoRewardType::Gems ? 1 : 0);
      lm->isPlayerAlive = true;
      lm->isGameOver = false;
      // The grant screens it may have opened go away for the next case.
      refs->inventoryPanel->SetActive(false);
    }
  }
}

// The lack-of-cash dialog offers the video once one is loaded; its button closes the dialog and the video pays.
TEST_F(VideoGrants, TheLackOfCashDialogsVideoButtonPaysTheVideoCash) {
  ASSERT_TRUE(WaitForAd());
  pm->totalPlayerMoney = 0;
  lm->ConfigueMassageForInsufficientFunds();
  EXPECT_EQ(DialogMessage(), "You don't have enough cash.");
  ASSERT_TRUE(DialogButtonShown(1));
  Tap(Child(Child(Child(Child(refs->ConfirmationDialog.get(), 0), 0), 1), 1));
  EXPECT_FALSE(Shown(refs->ConfirmationDialog));
  WatchToTheEnd();
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, lm->videoRewardMoneyAmount());
}

// A revive asked for with no ad found none to show: no wait is left behind to take a later video's reward.
TEST_F(VideoGrants, ARequestThatShowedNothingLeavesNoWaitBehind) {
  lm->isPlayerAlive = false;
  lm->isGameOver = true;
  Sim().simulation().fill = false;
  Ads().rewardedAd.reset();
  Rewards().PlayVideoForRevive();
  EXPECT_FALSE(Ads().isVideoRequestPending());
  Wait(2);
  Sim().simulation().fill = true;
  Ads().LoadRequestRewardedVideoAd();
  ASSERT_TRUE(WaitForAd());
  int cash = pm->totalPlayerMoney;
  Rewards().PlayCashVideo();
  WatchToTheEnd();
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney - cash, lm->videoRewardMoneyAmount());
  EXPECT_FALSE(lm->isPlayerAlive) << "the revive was never granted";
}

TEST_F(VideoGrants, ASecondRequestWhileOneIsPendingIsIgnored) {
  ASSERT_TRUE(WaitForAd());
  int cash = pm->totalPlayerMoney, gems = pm->totalPlayerGems;
  Rewards().ShowRewardedVideo(100, VideoRewardType::Cash);
  Wait(1);
  Rewards().ShowRewardedVideo(2, VideoRewardType::Gems);
  lm->ShowRewardedVideo(2, VideoRewardType::Gems);
  Wheel().TurnWheelWithRewardedAd();
  EXPECT_FALSE(Wheel().isBusy()) << "the wheel found the ads taken";
  WatchToTheEnd();
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney - cash, 100);
  EXPECT_EQ(pm->totalPlayerGems, gems);
}

// A wait stopped with its scene leaves the ad's reward flag set; the next show clears it, so a video closed early
// then pays nothing.
TEST_F(VideoGrants, AWaitStoppedWithTheSceneDoesNotPayTheNextVideo) {
  ASSERT_TRUE(WaitForAd());
  Rewards().ShowRewardedVideo(100, VideoRewardType::Cash);
  Wait(1);
  lm->OnRestartBtnClick();
  engine->Step();
  Bind();
  WatchToTheEnd();
  EXPECT_TRUE(Ads().canGiveReward) << "nobody took it";
  EXPECT_FALSE(Ads().isVideoRequestPending()) << "the request died with its wait";
  ASSERT_TRUE(WaitForAd()) << "the next ad is asked for once the orphaned one closed";
  Settle();
  int cash = pm->totalPlayerMoney;
  Rewards().ShowRewardedVideo(100, VideoRewardType::Cash);
  CloseHalfWay();
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, cash);
}

// ---- the video buttons

TEST_F(VideoGrants, TheVideoButtonsShowOnlyWithAnAdAndNeverDuringTheFullTutorial) {
  struct Case {
    bool ad, tutorial, shown;
  };
  const std::vector<Case> cases = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
  ASSERT_FALSE(refs->rvBtnEnable.empty());
  ASSERT_FALSE(refs->rvBtnDisable.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ad ? "ad" : "no ad") + (c.tutorial ? ", tutorial" : ""));
    Sim().simulation().fill = c.ad;
    if (c.ad) {
      ASSERT_TRUE(WaitForAd());
    } else {
      Ads().rewardedAd.reset();
    }
    TutorialManager::Instance()->isFullTutorialIsRunning = c.tutorial;
    Wait(Rewards().timeToOnRV);
    for (auto& b : refs->rvBtnEnable) EXPECT_EQ(b->activeSelf(), c.shown) << b->name;
    for (auto& s : refs->rvBtnDisable) EXPECT_EQ(s->activeSelf(), !c.shown) << s->name;
  }
}

}  // namespace
