// The gift pop-up and the HUD's tablet offer: what the gift shows and pays, its claim, the offer's timeline, what
// keeps it away, and the tutorial's free tablet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapstore/ShopManager.h"
#include "rewards_fixture.h"
#include "shell/EventManager.h"
#include "shell/MobileManager.h"
#include "story/TutorialManager.h"

namespace {

using rewards_testing::RewardsCity;

// Padding and grouping work on the digits and the suffix depends on the type alone: 5 cash becomes
// "05" and then "05c", while 120 of storage stays "120".
TEST(NewRewardAmount, DigitGroupsAtLeastTwoDigitsAndCAfterCash) {
  struct Case {
    int quantity;
    RequirementType type;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0, RequirementType::Cash, "00c"},           {5, RequirementType::Cash, "05c"},
      {99, RequirementType::Gems, "99"},           {100, RequirementType::Cash, "100c"},
      {1500, RequirementType::Cash, "1,500c"},     {1234567, RequirementType::RP, "1,234,567"},
      {120, RequirementType::Storage, "120"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelManagerServices::NewRewardAmountText(Reward{c.quantity, c.type}), c.text) << c.quantity;
}

// The parts of the pop-up are found by child position, so reordering the page's children in the
// scene breaks these helpers even if the pop-up still works.
class NewRewardPanelTest : public RewardsCity {
 protected:
  newRewardPanel& Panel() { return *refs->newRewardPanelData.newRewardPanel; }
  Obj* Page() { return Panel().rewardPanel.get(); }
  Obj* Gift() { return Child(Page(), 2); }
  Obj* Claim() { return Child(Child(Page(), 4), 0); }
  std::string GiftText() { return TextOf(Child(Child(Gift(), 0), 0)); }
};

TEST_F(NewRewardPanelTest, TheScenesGiftShows120CashAndPaysItAfterTheClaim) {
  int moneyEvents = 0;
  // The handler holds a reference to a local counter, so it has to be removed before the test
  // returns; the owner and the name together identify it for that.
  EventManager::PlayerMoneyChanged.Add(this, "test", [&moneyEvents] { ++moneyEvents; });
  int cash = pm->totalPlayerMoney;
  lm->GiveReward();
  EXPECT_TRUE(Shown(refs->newRewardPanel));
  EXPECT_TRUE(lm->IsAnyPopUpVisible());
  auto* sparkle = Panel().particleSystems.at(0).get();
  EXPECT_TRUE(sparkle->isPlaying()) << "its particles play while it shows";
  // With the background still down, the page comes up somewhere between 0.65 s and 0.8 s.
  Wait(0.8);
  EXPECT_TRUE(Shown(Page()));
  EXPECT_EQ(GiftText(), "120c");
  EXPECT_EQ(TextOf(refs->missionCash.get()), "120c");
  EXPECT_EQ(SpriteOf(Gift()), refs->cashSpriteForNewReward.name);
  Wait(1);
  Tap(Claim());
  EXPECT_EQ(Plays("chestRewardOpening"), 1);
  Obj* claim = Claim();
  // Pressed directly with no wait after the first tap. Had the handler still been there, the gift
  // would pay 240 instead of 120.
  platform::ui::Tap(*claim);  // a second press finds no handler
  Wait(2.5);
  EXPECT_FALSE(Shown(refs->newRewardPanel));
  EXPECT_FALSE(sparkle->isPlaying());
  // The money arrives after the panel has gone, so the wallet is read only after this wait and the
  // settling.
  Wait(2.2);
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney - cash, 120) << "paid once";
  // At least one, since the number of steps the payment is made in is left open.
  EXPECT_GE(moneyEvents, 1);
  EXPECT_FALSE(lm->IsAnyPopUpVisible());
  EventManager::PlayerMoneyChanged.Remove(this, "test");
}

TEST_F(NewRewardPanelTest, AnyGiftButCashShowsAndPaysGems) {
  for (RequirementType type : {RequirementType::Gems, RequirementType::RP, RequirementType::Gun}) {
    SCOPED_TRACE(static_cast<int>(type));
    int cash = pm->totalPlayerMoney, gems = pm->totalPlayerGems;
    // This overload returns a routine that has to be started, unlike the one without arguments,
    // which starts the scene's own gift itself.
    lm->StartRoutine(lm->GiveReward(Reward{5, type}));
    Wait(0.8);
    EXPECT_EQ(GiftText(), "05");
    EXPECT_EQ(SpriteOf(Gift()), refs->gemsSpriteForNewReward.name);
    Wait(1);
    Tap(Claim());
    // Covers the 2.5 s until the panel hides and the 2.2 s until the payment, 4.7 s together, so
    // the next gift starts with the last one finished.
    Wait(5);
    Settle();
    EXPECT_EQ(pm->totalPlayerGems - gems, 5);
    EXPECT_EQ(pm->totalPlayerMoney, cash);
  }
}

// The background stays up after a gift: the next one reaches its claim button 0.6 s sooner.
TEST_F(NewRewardPanelTest, ASecondGiftWithTheBackgroundUpComesSooner) {
  lm->GiveReward();
  Wait(0.65);
  EXPECT_FALSE(Shown(Page()));
  Wait(0.2);
  EXPECT_TRUE(Shown(Page()));
  Wait(1);
  Tap(Claim());
  Wait(5);
  // The shorter wait below depends on the background still being up, so the test stops here if it
  // is not.
  ASSERT_TRUE(Panel().Bg->activeSelf()) << "the gift never hides its background itself";
  lm->GiveReward();
  Wait(0.15);
  EXPECT_TRUE(Shown(Page()));
}

// ---- the HUD's tablet offer

class HudTabletOffer : public RewardsCity {
 protected:
  // The base set-up has to run first, as it brings up the city whose shop is changed here. Nine
  // blank rows replace the catalogue, which puts the tablet at index 8, with the icon the offer
  // can show.
  void SetUp() override {
    RewardsCity::SetUp();
    ShopManager& shop = *ShopManager::Instance();
    shop.shopItems.assign(9, ShopItem{});
    shop.shopItems[8].gareItemtype = GareItemtype::Tech;
    shop.shopItems[8].itemIcon = platform::Sprite::Named("tablet_icon");
  }
  Obj* Offer() { return Child(refs->HudRVParent, 1); }
  bool OfferShown() { return Shown(Offer()); }
};

TEST_F(HudTabletOffer, ItShowsAtACheckForAMinuteAndComesBackAfterItsPause) {
  lm->checkHUD_RV();
  ASSERT_TRUE(OfferShown());
  Wait(10);
  lm->checkHUD_RV();  // a delivery 10 s later
  EXPECT_TRUE(OfferShown()) << "neither hidden nor started again";
  // Now 60.2 s after the offer appeared. If the check at 10 s had started the minute again, it
  // would stay up until 70 s.
  Wait(50.2);
  Wait(1);
  EXPECT_FALSE(OfferShown()) << "gone after its minute and outro";
  // Brings the clock from 61.2 s to 209 s, one second short of the 60 s shown plus the 150 s
  // pause. The 2 s after it pass the 210 s mark.
  Wait(60 + 150 - 61.2 - 1);
  EXPECT_FALSE(OfferShown());
  Wait(2);
  EXPECT_TRUE(OfferShown()) << "back 210 s after it first showed";
}

TEST_F(HudTabletOffer, NeverDuringTheTutorialAndNeverOnceTheTabletIsOwned) {
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  lm->checkHUD_RV();
  EXPECT_FALSE(OfferShown());
  TutorialManager::Instance()->isFullTutorialIsRunning = false;
  lm->checkHUD_RV();
  ASSERT_TRUE(OfferShown());
  ASSERT_TRUE(WaitForAd());
  // The offer's button starts a rewarded video, which is why an ad must be loaded first and
  // watched to its end before the tablet counts as bought.
  Tap(Child(Offer(), 0));
  WatchToTheEnd();
  Wait(1);
  EXPECT_TRUE(ShopManager::Instance()->IsShopItemBaughted(ShopManager::kTabletRow));
  EXPECT_FALSE(OfferShown()) << "hidden the moment the tablet is bought";
  EXPECT_EQ(MobileManager::Instance()->mobileCategory, MobileCategory::Ipad);
  // 215 s, past the 210 s at which an offer that was not taken would be back.
  Wait(60 + 150 + 5);
  EXPECT_FALSE(OfferShown());
  // With the countdown at zero the pause can't be what keeps the offer away, which leaves the
  // ownership of the tablet.
  lm->_TimeToReShow = 0;
  lm->checkHUD_RV();
  EXPECT_FALSE(OfferShown());
}

// Each entry into play of a continued game starts the countdown again: one countdown runs, at one second a second.
TEST_F(HudTabletOffer, RepeatedEntriesIntoPlayLeaveOneCountdown) {
  lm->_TimeToReShow = 20;
  // Four countdowns side by side would take four off each second and use up the 20 in 5 s; a
  // single one leaves 10 after 10 s.
  for (int i = 0; i < 4; ++i) lm->ShowHUD_RVAfterDelay();
  // The extra 0.05 s makes sure the tenth tick has passed before the count is read.
  Wait(10.05);
  EXPECT_EQ(lm->_TimeToReShow, 10);
  EXPECT_FALSE(OfferShown());
  Wait(10.1);
  EXPECT_TRUE(OfferShown()) << "the countdown's end checks";
}

TEST_F(HudTabletOffer, TheTutorialsFreeTabletIsBoughtAndShownInTheStore) {
  // No video is involved on this path: the call itself marks the row as bought and sends the event
  // once, and the later check must respect that just as it does a tablet earned by a video.
  lm->TabletOfferBaughted();
  EXPECT_TRUE(ShopManager::Instance()->IsShopItemBaughted(ShopManager::kTabletRow));
  EXPECT_EQ(Sent("FreeTablet_On_Tutorial_Complete"), 1);
  lm->checkHUD_RV();
  EXPECT_FALSE(OfferShown());
}

}  // namespace
