// The store's weapons, property, bikes and cash tabs, and the property bar on the map with its collects.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "mapstore/map_fixture.h"
#include "platform/ads.h"
#include "platform/fps_body.h"
#include "services/AdManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "story/MissionManager.h"
#include "trade/Property.h"
#include "trade/ChemLab.h"
#include "world/BikeManager.h"

namespace {

using testing_support::MapTest;

// Shared by the tests of all the store's tabs. Pages, panel and dialog are looked up by path at
// each call, and the cash and the save file are read afresh too, so a helper shows the state after
// the last step.
class Tabs : public MapTest {
 protected:
  platform::Object& Page(const std::string& name) { return Path(Store(), "StoreFrame/Pages/" + name); }
  platform::Object& InfoButton() { return Path(InfoPanel(), "RightBar/BuyGroup/BuyButton"); }
  std::string InfoButtonLabel() { return Text(Path(InfoButton(), "Label")); }
  bool Interactable(platform::Object& o) { return o.GetComponent<platform::Button>()->interactable; }
  // Empty when the dialog is hidden, so a message left over from an earlier dialog is not taken
  // for one on show.
  std::string DialogMessage() {
    return Dialog().activeSelf() ? Text(Path(Dialog(), "DialogPanel/Message")) : "";
  }
  // The dialog's buttons that show, by name.
  std::vector<std::string> DialogButtons() {
    // The names come out in the order of the list below, so an expected list has to be written in
    // that order too.
    std::vector<std::string> out;
    for (const char* b : {"ButtonRow/CenterButton", "ButtonRow/LeftButton", "ButtonRow/RightButton", "DialogClose"})
      if (Path(Dialog(), std::string("DialogPanel/") + b).activeSelf()) out.push_back(b);
    return out;
  }
  void TapYes() { Tap(Path(Dialog(), "DialogPanel/ButtonRow/RightButton")); }
  // A finger's tap, which fails the test with the reason when it cannot land.
  void Tap(platform::Object& button) {
    // Unlike the plain tap of the interface library, this one reports a tap that did not land.
    // Tests whose tap may miss, or do not care, call the library's directly.
    platform::ui::TapResult r = platform::ui::Tap(button);
    EXPECT_TRUE(r.clicked) << button.name << ": " << r.reason;
  }
  void OpenInfo(int row) {
    Lm().ShopItemInfoButtonClick(row);
    Seconds(0.3);
  }
  int Cash() { return Wallet().totalPlayerMoney; }
  // Steps until a rewarded video is loaded, for 600 steps at most, and then answers whether there
  // is one. Callers assert the answer, since the dialogs offer other buttons without a video.
  bool WaitForAd() {
    for (int i = 0; i < 600 && !AdManager::Instance()->isRewardedVideoLoaded(); ++i) engine->Step();
    return AdManager::Instance()->isRewardedVideoLoaded();
  }
  float FillOf(platform::Object& o) { return o.GetComponent<platform::Image>()->fillAmount(); }
  SaveableData Saved() { return SaveAndLoadDataManager::ParseRecord(DecryptFile("Brimvalesto.Quellar"), nullptr); }
  // Hands out the game's own mission and not a copy, so what a test sets on it is what the store
  // and the map read.
  Mission& MissionRow(int i) { return Refs().missionIngredients[static_cast<std::size_t>(i)]; }
};

// ---- the weapons tab

TEST_F(Tabs, APistolBoughtWithTheExactPriceJoinsTheWeaponSetAndIsSaved) {
  // The exact price, so the sale has to go through at equality and leave 0.
  Wallet().totalPlayerMoney = 1500;
  Lm().StoreButtonClickOnMap(1);
  EXPECT_EQ(Text(Path(Page("WeaponsPage"), "Name")), "Knife");
  // The page stands at the Knife while the panel opens for row 1. After the purchase the page has
  // to move to the Pistol by itself.
  OpenInfo(1);
  EXPECT_EQ(Text(Path(InfoPanel(), "RightBar/Title")), "Pistol");
  // The panel groups the digits of the price, while the question in the dialog writes it plainly
  // as 1500.
  EXPECT_EQ(Text(Path(InfoPanel(), "Picture/PriceTag")), "1,500");
  EXPECT_EQ(InfoButtonLabel(), "BUY");
  Tap(InfoButton());
  EXPECT_EQ(DialogMessage(), "Do you want to buy Pistol In 1500c");
  // Clears the events sent on the way here, so that the list below is what the purchase sent and
  // in that order.
  Events();
  TapYes();
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"User_Spend_Cash", "Store_Weapons_Pistol_bought"}));
  EXPECT_TRUE(Shop().isWeaponItemBaughted());
  EXPECT_TRUE(Refs().weaponButtonl->activeSelf()) << "the HUD's weapon button";
  // A purchase reaches beyond the shop: the player's weapon set has to own the weapon too, under
  // the number kept in the shop row, with its 999 rounds.
  platform::WeaponSet& set = Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()->weapons;
  EXPECT_TRUE(set.owned(Shop().weaponItems[1].weaponIndex));
  EXPECT_EQ(set.ammo(Shop().weaponItems[1].weaponIndex), 999);
  EXPECT_EQ(Text(Path(Page("WeaponsPage"), "Name")), "Pistol") << "centred on the bought weapon";
  EXPECT_FALSE(Path(Page("WeaponsPage"), "PriceButton").activeSelf());
  Seconds(0.1);
  EXPECT_EQ(InfoButtonLabel(), "Owned");
  // With no listener left, another tap on the button cannot raise the purchase question again.
  EXPECT_EQ(InfoButton().GetComponent<platform::Button>()->onClick.ListenerCount(), 0u);
  SettleCounters();
  SaveableData saved = Saved();
  ASSERT_GT(saved.baughtedweaponItems.size(), 1u);
  EXPECT_TRUE(saved.baughtedweaponItems[1]);
}

TEST_F(Tabs, AWeaponHeldBackOrTooDearIsNotSold) {
  // A reason noted earlier, set here to show further down that a refusal in this tab does not
  // overwrite it.
  Lm().lackOfCashLastCall = "Buy Backpack M";
  Wallet().totalPlayerMoney = 100;
  Lm().StoreButtonClickOnMap(1);
  // The MP5 needs the pistol: its BUY says so, with the close button alone.
  OpenInfo(2);
  Tap(InfoButton());
  EXPECT_EQ(DialogMessage(), "You need to unlock and operate Pistol to buy this MP5.");
  EXPECT_EQ(DialogButtons(), std::vector<std::string>{"DialogClose"});
  platform::ui::Tap(Path(Dialog(), "DialogPanel/DialogClose"));
  // More than the 4000 it costs, so the missing pistol is what holds the sale back. The call goes
  // past the panel, which shows that the purchase itself checks the condition.
  Wallet().totalPlayerMoney = 9000;
  Lm().BuyButtonOnWeaponInStore(2);
  EXPECT_FALSE(Shop().IsWeaponBaughted(2)) << "not even when asked for directly";
  Wallet().totalPlayerMoney = 100;

  // The Knife needs nothing else, so with 100 in hand the price is what stops it.
  Lm().WeaponItemBaughted(0);
  EXPECT_EQ(DialogMessage(), "Insufficient Money! ");
  EXPECT_EQ(Lm().lackOfCashLastCall, "Buy Backpack M") << "the weapons tab leaves the reason as it was";
  Lm().HideMapDialog();

  // The cash is counted again on yes.
  Wallet().totalPlayerMoney = 600;
  // 600 is enough to be asked the question. The cash drops to 100 before yes, and then neither the
  // weapon nor the cash may change hands.
  Lm().WeaponItemBaughted(0);
  Wallet().totalPlayerMoney = 100;
  TapYes();
  EXPECT_FALSE(Shop().IsWeaponBaughted(0));
  EXPECT_EQ(Cash(), 100);
}

// ---- the bikes tab

TEST_F(Tabs, TheBikeBarsFillToTheirShareAndStartAgainWhenReopened) {
  struct Case {
    const char* what;
    // The bike's value and the top of its scale. The bar should end at the first divided by the
    // second, held between 0 and 1.
    int value, most;
    float low, high;  // where the bar ends
  };
  Lm().StoreButtonClickOnMap(3);
  // 45 of 100 may end anywhere from 0.45 to 0.48, which leaves room for the last step of a growing
  // bar. 150 of 100 stops at full, and a scale of 0 gives an empty bar instead of a division by
  // zero.
  for (const Case& c : std::vector<Case>{{"part of the scale", 45, 100, 0.45f, 0.48f},
                                         {"the whole scale", 100, 100, 1, 1},
                                         {"beyond the scale", 150, 100, 1, 1},
                                         {"no scale", 50, 0, 0, 0}}) {
    SCOPED_TRACE(c.what);
    BikeShopItem& row = Shop().bikeShopItems[0];
    // Written into the shop's row before the panel opens, because the bars take their aim from the
    // row at opening.
    row.bikeSpeed = c.value;
    row.bikeMaxSpeed = c.most;
    OpenInfo(0);
    Seconds(1);
    float fill = FillOf(Path(InfoPanel(), "RightBar/BikeStats/SpeedRow/Bar"));
    EXPECT_GE(fill, c.low);
    EXPECT_LE(fill, c.high);
    // Closed after each case so that the next one opens the panel anew, with its bar at the start.
    Lm().OnBackButtonClickOnMapInformationPanel();
  }
  // A reopened panel starts from empty, and its bars count once a frame, not once for every opening.
  OpenInfo(0);
  // A second opening on top of the first. If both kept counting, the bar would grow twice as fast.
  Lm().ShopItemInfoButtonClick(0);
  engine->Step(3);
  // The limits allow about 0.023 a frame over the first three frames and about 0.031 a frame over
  // all eight. A bar that started from where it stood, or counted twice, would be past them.
  EXPECT_LE(FillOf(Path(InfoPanel(), "RightBar/BikeStats/HandlingRow/Bar")), 0.07f);
  engine->Step(5);
  EXPECT_LT(FillOf(Path(InfoPanel(), "RightBar/BikeStats/HandlingRow/Bar")), 0.25f);
}

// Wherever the store was opened, a bike bought ends in play with the map closed, and is delivered a second later.
TEST_F(Tabs, ABikeBoughtEndsInPlayAndDropsInASecondLater) {
  enum class From { MainMenu, Play, Map };
  struct Case {
    const char* from;
    From at;
  };
  const std::vector<Case> cases = {{"the main menu", From::MainMenu}, {"play", From::Play}, {"inside the map", From::Map}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // The same bike is sold in each pass, so its ownership and the cash are put back first.
    Shop().bikeShopItems[1].isBaughted = false;
    Wallet().totalPlayerMoney = 5000;
    // A pass from play needs no step here, because each pass begins in play, where the one before
    // has ended.
    if (c.at == From::MainMenu) TapButton("Menu");
    if (c.at == From::Map) Lm().ApplyMapZoom();
    TapButton("Store");
    Lm().FillStoreInformationOnMap(3);
    // The tab opens at row 0, and one step brings the Street Bike of row 1 to the centre, so
    // Details opens the panel for that bike.
    TapButton(">");
    Seconds(1);
    TapButton("Details");
    Seconds(0.3);
    Tap(InfoButton());
    EXPECT_EQ(DialogMessage(), "Do you want to buy Street Bike In 4000c");
    TapYes();
    // 5000 less 4000.
    EXPECT_EQ(Cash(), 1000);
    EXPECT_TRUE(Shop().isBikeBaughted(1));
    EXPECT_FALSE(Lm().IsMapZoomed());
    EXPECT_FALSE(Refs().mainMenuPanel->activeSelf());
    EXPECT_TRUE(Refs().PlayerContol->activeSelf());
    platform::Object& parked = *Refs().playerBikes[1].nonDriveableBike;
    // The bike is bought but not yet standing in the world. It is still hidden here and appears by
    // 1.1 seconds after the purchase.
    EXPECT_FALSE(parked.activeSelf());
    // Long enough for a pause begun by the main menu to arrive late. If it still did, the game
    // would stand still before the bike came.
    Seconds(0.7);
    EXPECT_FALSE(Lm().isGamePaused) << "the main menu's late pause does not follow into play";
    Seconds(0.4);
    EXPECT_TRUE(parked.activeSelf());
    EXPECT_GT(parked.transform().position().x, -30) << "no longer at the dealer";
    // Gives the delivery time to run out, so that the next pass does not start in the middle of
    // it.
    Seconds(3.5);
    SettleCounters();
  }
}

TEST_F(Tabs, ABikeTooDearNamesItselfAsTheReasonForCash) {
  Wallet().totalPlayerMoney = 100;
  Lm().StoreButtonClickOnMap(3);
  OpenInfo(0);
  Tap(InfoButton());
  EXPECT_EQ(DialogMessage(), "Insufficient Money! ");
  // Unlike the weapons tab, this one notes what the player wanted to buy. The cash tab later
  // reports that as the reason for an exchange.
  EXPECT_EQ(Lm().lackOfCashLastCall, "Buy Scooter");
  EXPECT_FALSE(Shop().isBikeBaughted(0));
}

// ---- the cash tab

TEST_F(Tabs, GemsBecomeCashAtOnceWhileTheyLast) {
  // Exactly the price of the first pack, so one exchange uses up all the gems and a second has to
  // be refused.
  Wallet().totalPlayerGems = 10;
  Lm().lackOfCashLastCall = "Buy Pistol";
  Lm().StoreButtonClickOnMap(5);
  platform::Object& pack = Path(Page("CashPage"), "Grid/Pack0");
  EXPECT_EQ(Text(Path(pack, "Cash")), "2,500c");
  EXPECT_EQ(Text(Path(pack, "Exchange0/Label")), "10");
  Events();
  Tap(Path(pack, "Exchange0"));
  EXPECT_EQ(Wallet().totalPlayerGems, 0);
  EXPECT_EQ(Cash(), 2500);
  // The recorded events are read in full here, because the list of names used elsewhere leaves out
  // their parameters.
  const auto& recorded = Analytics().recorded();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].name, "User_Bought_Cash");
  // Stays false when the parameter is missing as well as when it holds another text, so both show
  // as the same failure.
  bool reason = false;
  for (const auto& p : recorded[0].params)
    if (p.name == "Reason") reason = std::get<std::string>(p.value) == "Buy Pistol";
  EXPECT_TRUE(reason) << "the exchange reports why cash was wanted";
  EXPECT_EQ(recorded[1].name, "Store_2500credits_bought");
  SettleCounters();
  EXPECT_EQ(CashLabel(), "2,500");
  // Read from the save file: the exchange is written without the test asking for a save.
  EXPECT_EQ(Saved().playerMoney, 2500);

  // No gems left: the message, and a video for gems only when one is ready.
  ASSERT_TRUE(WaitForAd());
  Tap(Path(pack, "Exchange0"));
  EXPECT_EQ(DialogMessage(), "Insufficient Gems! ");
  EXPECT_EQ(Cash(), 2500);
  EXPECT_EQ(DialogButtons(), (std::vector<std::string>{"ButtonRow/CenterButton", "DialogClose"}));
}

TEST_F(Tabs, WithoutAVideoTooFewGemsOffersOnlyTheClose) {
  // New videos are stopped first and then the loaded one is dropped. In the other order a new one
  // could load in between, and with either step left out a video might still be ready.
  engine->GetSystem<platform::Ads>().simulation().fill = false;
  AdManager::Instance()->rewardedAd.reset();
  ASSERT_FALSE(AdManager::Instance()->isRewardedVideoLoaded());
  Lm().StoreButtonClickOnMap(5);
  Lm().ConvertGemInToCash(0);
  EXPECT_EQ(DialogMessage(), "Insufficient Gems! ");
  EXPECT_EQ(DialogButtons(), std::vector<std::string>{"DialogClose"});
}

TEST_F(Tabs, AnExchangeNeverCountsThePastTheLargestCash) {
  Wallet().totalPlayerGems = 150;
  // 100 below the largest int, so adding the pack would overflow. The cash stops at the largest
  // value, and the 150 gems are still taken in full.
  Wallet().totalPlayerMoney = INT_MAX - 100;
  Lm().StoreButtonClickOnMap(5);
  Lm().ConvertGemInToCash(5);
  EXPECT_EQ(Cash(), INT_MAX);
  EXPECT_EQ(Wallet().totalPlayerGems, 0);
}

// ---- the property tab

class PropertyTab : public Tabs {
 protected:
  // The base has to build the game first. The map is then opened, because property bars are
  // reached from it.
  void SetUp() override {
    Tabs::SetUp();
    Lm().ApplyMapZoom();
  }
  // Good for rows whose property is a commercial one. For another kind the cast gives null, and
  // there would be nothing to refer to.
  CommercialProperty& Place(int row) {
    return *dynamic_cast<CommercialProperty*>(Shop().properties[static_cast<std::size_t>(row)].property.get());
  }
  platform::Object& Bar() { return MapChild(Lm().propertyInfoBarIndex); }
  // In view: shown, and slid in from the right edge.
  bool BarInView() {
    // Being active is not enough, because the bar can be active while it stands outside the
    // screen. A position below 1000 means that it has slid in.
    return Bar().activeInHierarchy() && Bar().GetComponent<platform::RectTransform>()->anchoredPosition.x < 1000;
  }
  platform::Object& BarPart(const std::string& path) { return Path(Bar(), path); }
  std::string BarText(const std::string& path) { return Text(BarPart(path)); }
  platform::Object& MainButton() { return BarPart("Buttons/MainButton"); }
  platform::Object& VideoHolder() { return BarPart("Buttons/VideoHolder"); }
  void OpenBar(int row) {
    // Names the map icon as the map does, by kind and row, and then waits for the bar to slide in.
    Lm().MapMissionButtonClick("Property_" + std::to_string(row));
    Seconds(0.6);
  }
  // An owned property whose mission is done, with a profit model of one profit amount and a daily rent.
  void Own(int row, int profit, int rent, int days, bool ready) {
    PropertyShopItem& r = Shop().properties[static_cast<std::size_t>(row)];
    // Ownership is kept twice, on the shop row and on the property itself, and both are set so
    // that they agree.
    r.isBaughted = true;
    r.property->isPropertyBaughted = true;
    MissionRow(r.associatedMissionIndex).missionStatus.isMissionUnLocked = true;
    MissionRow(r.associatedMissionIndex).missionStatus.isMissionCompleted = true;
    CommercialProperty& p = Place(row);
    // With one amount in the list, the day's revenue is known beforehand.
    p.profitAmounts = {profit};
    p.isProfitAble = profit > 0;
    p.RentAmountToBePaid = rent;
    p.isRented = rent > 0;
    p.hoursUnCollectedDays = days;
    p.ordersCompleteUnCollectedDays = 0;
    // Progress towards the next day is counted from this mark, so setting it to the present RP
    // means that no part of the next day has been worked yet.
    p.lastRpOnMoneyRecived = Wallet().totalPlayerRP;
    p.isMoneyRedayForCollect = ready;
    p.isCollectableNow = false;
  }
  // The text of one money line as the bar writes it. A line height of zero keeps the value level
  // with its name after the break, the name on the left and the value on the right.
  static std::string Line(const std::string& name, const std::string& value) {
    return "<line-height=0><align=\"left\">" + name + "<br><align=\"right\">: " + value;
  }
};

TEST_F(PropertyTab, TheCarouselWrapsAndThePricesReadAsTheyShould) {
  Lm().StoreButtonClickOnMap(2);
  platform::Object& page = Page("PropertyPage");
  platform::Object& carousel = Path(page, "PropertyPageCarousel");
  // Reads a slot's picture by name. Slot 0 is the centre, 1 the row after it and 2 the row before
  // it.
  auto slot = [&carousel](int s) { return carousel.transform().GetChild(s).object().GetComponent<platform::Image>()->sprite.name; };
  EXPECT_EQ(slot(0), "property_bar");
  EXPECT_EQ(slot(1), "property_hideout") << "the next row";
  EXPECT_EQ(slot(2), "property_chem_lab") << "the previous row wraps to the last";
  EXPECT_EQ(Text(Path(page, "PriceButton/Label")), "5000");
  // Lifts the mission's hold, so the panel shows the property as one for sale. Its price has a
  // comma, while the page's button shows the same amount without one.
  Shop().properties[0].isRestrictedByMission = false;
  OpenInfo(0);
  EXPECT_EQ(Text(Path(InfoPanel(), "Picture/PriceTag")), "5,000");
  EXPECT_EQ(Text(Path(InfoPanel(), "RightBar/Subtitle")), "Harbour Row");
}

// A store without property rows shows nothing to open or buy, and its carousel does not turn.
TEST_F(PropertyTab, AnEmptyPropertyListShowsNothing) {
  // Emptied before the tab is opened, so the page is filled from a list that has nothing in it.
  Shop().properties.clear();
  Lm().StoreButtonClickOnMap(2);
  platform::Object& page = Page("PropertyPage");
  EXPECT_EQ(Text(Path(page, "Name")), "");
  EXPECT_FALSE(Path(page, "PriceButton").activeSelf());
  EXPECT_EQ(Path(page, "PictureButton").GetComponent<platform::Button>()->onClick.ListenerCount(), 0u);
  // With no rows there is no next one to wrap to, so the swipe has to leave the page as it is.
  Lm().LeftSwipeOnStore();
  Seconds(1);
  EXPECT_EQ(Text(Path(page, "Name")), "");
}

// What the info panel offers as a property goes from gated to buyable to owned.
TEST_F(PropertyTab, TheInfoPanelFollowsThePropertysMission) {
  struct Case {
    const char* what;
    // Changes the row and its mission from the common start, which is not owned, held back by the
    // mission, and the mission locked and not started.
    std::function<void(PropertyTab&, PropertyShopItem&, Mission&)> set;
    std::string label;  // "" when the main button is hidden
    bool interactable;
    bool earnings;
    std::string gate;  // "" when hidden
  };
  using R = PropertyShopItem;
  // The button's state in the first case is not read, because an empty label means that the button
  // is hidden and the loop skips both checks.
  const std::vector<Case> cases = {
      {"gated by a locked mission", [](PropertyTab&, R&, Mission&) {}, "", true, false,
       "Complete Mission-2 to buy and operate this Bar"},
      {"gated by an unlocked mission", [](PropertyTab&, R&, Mission& m) { m.missionStatus.isMissionUnLocked = true; },
       "Mission", true, false, "Complete Mission-2 to buy and operate this Bar"},
      {"its mission started",
       [](PropertyTab&, R&, Mission& m) {
         m.missionStatus.isMissionUnLocked = true;
         // A started mission is enough to lift the gate. It does not have to be completed before
         // the property can be bought.
         m.isMissionStarted = true;
       },
       "Buy", true, false, ""},
      {"not gated", [](PropertyTab&, R& r, Mission&) { r.isRestrictedByMission = false; }, "Buy", true, false, ""},
      {"owned, its mission running",
       [](PropertyTab&, R& r, Mission& m) {
         r.isBaughted = true;
         m.missionStatus.isMissionUnLocked = m.missionStatus.isMissionActive = true;
         // The running mission is marked in two places, on the mission itself and at the manager.
         // In this case alone the button shows but cannot be pressed.
         MissionManager::Instance()->isMissionStarted = true;
       },
       "<line-height=110%><size=100%>Complete\n<size=80%>the Mission", false, false, ""},
      {"owned, its mission unlocked",
       [](PropertyTab&, R& r, Mission& m) {
         r.isBaughted = true;
         m.missionStatus.isMissionUnLocked = true;
       },
       "<line-height=110%><size=100%>Operate\n<size=80%>with Mission", true, false, ""},
      {"owned, its mission locked", [](PropertyTab&, R& r, Mission&) { r.isBaughted = true; },
       "<line-height=110%><size=100%>Unlock\n<size=80%>the Mission", true, false, ""},
      {"owned and operated",
       [](PropertyTab&, R& r, Mission& m) {
         // Owned with its mission completed: this is the state in which the panel shows the
         // earnings.
         r.isBaughted = true;
         m.missionStatus.isMissionUnLocked = m.missionStatus.isMissionCompleted = true;
       },
       "Owned", true, true, ""},
  };
  Lm().StoreButtonClickOnMap(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PropertyShopItem& row = Shop().properties[0];
    // Puts back everything that a case may have changed, so that the cases do not depend on their
    // order. The manager's mark is shared by all missions and would otherwise stay set for the
    // cases after it.
    row.isBaughted = false;
    row.isRestrictedByMission = true;
    Mission& m = MissionRow(row.associatedMissionIndex);
    m.missionStatus = {};
    m.isMissionStarted = false;
    MissionManager::Instance()->isMissionStarted = false;
    c.set(*this, row, m);
    OpenInfo(0);
    platform::Object& button = InfoButton();
    EXPECT_EQ(button.activeSelf(), !c.label.empty());
    if (!c.label.empty()) {
      EXPECT_EQ(InfoButtonLabel(), c.label);
      EXPECT_EQ(Interactable(button), c.interactable);
    }
    EXPECT_EQ(Path(InfoPanel(), "RightBar/Earnings").activeSelf(), c.earnings);
    platform::Object& gate = Path(InfoPanel(), "RightBar/Gate");
    EXPECT_EQ(gate.activeSelf(), !c.gate.empty());
    if (!c.gate.empty()) {
      EXPECT_EQ(Text(Path(gate, "Text")), c.gate);
    }
    Lm().OnBackButtonClickOnMapInformationPanel();
  }
  // Owned and operated: each bar is coloured at its own fill.
  Place(0).propertySecurity = 75;
  OpenInfo(0);
  platform::Object& security = Path(InfoPanel(), "RightBar/Earnings/Rows/Row0/Bar");
  EXPECT_FLOAT_EQ(FillOf(security), 0.75f);
  EXPECT_EQ(security.GetComponent<platform::Image>()->color, Lm().colorGradientMapRightBar.Evaluate(0.75f));
  EXPECT_EQ(Text(Path(InfoPanel(), "RightBar/Earnings/Rows/Row0/Value")), "75%");
  EXPECT_EQ(Path(InfoPanel(), "RightBar/Earnings/Rows/Row1/Bar").GetComponent<platform::Image>()->color,
            Lm().colorGradientMapRightBar.Evaluate(1));
}

TEST_F(PropertyTab, TheMissionButtonLeadsToTheGatingMissionsBar) {
  // Mission row 1 is the one that holds back the Bar, shown to the player as Mission-2. It has to
  // be unlocked, or the panel would hide the button.
  Mission& m = MissionRow(1);
  m.missionStatus.isMissionUnLocked = true;
  Lm().StoreButtonClickOnMap(2);
  OpenInfo(0);
  ASSERT_EQ(InfoButtonLabel(), "Mission");
  // Leaves the store but not the map, and opens the mission's own bar there.
  Tap(InfoButton());
  Seconds(0.6);
  EXPECT_FALSE(Store().activeSelf());
  EXPECT_TRUE(Lm().IsMapZoomed());
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Mission_Details);
  EXPECT_TRUE(Refs().missionBar->activeSelf());
}

// From the bar's BUY to a property owned in the saved game.
TEST_F(PropertyTab, ABarBoughtFromItsMapIconIsOwnedAndStaysOwned) {
  Wallet().totalPlayerMoney = 5000;
  Shop().properties[0].isRestrictedByMission = false;
  OpenBar(0);
  ASSERT_EQ(Lm().currentMapScreen, MapScreens::Property_Details);
  EXPECT_EQ(BarText("Header/Name"), "Bar");
  EXPECT_EQ(Text(Path(MainButton(), "Label")), "BUY");
  // The bar does not sell by itself. Its button opens the store's property tab at this property,
  // and the purchase goes through the panel and the dialog there.
  Tap(MainButton());
  EXPECT_EQ(Lm().currentOpenedStoreShopIndex, 2);
  EXPECT_EQ(Text(Path(Page("PropertyPage"), "Name")), "Bar");
  TapButton("Details");
  Seconds(0.3);
  Tap(InfoButton());
  EXPECT_EQ(DialogMessage(), "Do you want to buy Bar In 5000c");
  Events();
  TapYes();
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"User_Spend_Cash", "Store_Pro_BarShop_bought"}));
  EXPECT_TRUE(Shop().IsPropertyBaughted(0));
  // The icon on the map takes the colour of bought places at once, without the map being opened
  // again.
  EXPECT_EQ(Place(0).mapIconPoint->GetComponent<platform::MapItem>()->color, Lm().baughtedItemsColor);
  // Back out of the panel and the store: the map shows, the bar no longer.
  Lm().OnBackButtonClickOnMapInformationPanel();
  Lm().OnBackButtonClickOnMapInformationPanel();
  Seconds(0.6);
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Map);
  EXPECT_TRUE(Lm().IsMapZoomed());
  // The bar had led to the store, but closing the store shows the plain map and does not bring the
  // bar back.
  EXPECT_FALSE(BarInView()) << "the bar slid out as the store opened over it";

  SettleCounters();
  // No save is asked for here, so what survives the restart is what the purchase itself has
  // written.
  Lm().OnRestartBtnClick();
  engine->Step();
  engine->Step();
  EXPECT_TRUE(ShopManager::Instance()->IsPropertyBaughted(0));
  // The row and the property each keep their own mark, and loading has to set both.
  EXPECT_TRUE(ShopManager::Instance()->properties[0].property->isPropertyBaughted);
}

// ---- the property bar

TEST_F(PropertyTab, TheBarShowsTheEarningsAndWhatCanBeCollected) {
  struct Case {
    const char* what;
    int row, profit, rent, days;
    bool ready;
    std::string revenue, expenses, profitLine;  // "" when hidden
    bool collect;
    std::string video;  // "" when hidden
  };
  // The sign that follows each amount, kept apart so that the cases show just their numbers.
  const std::string cash = " <sprite=\"cash\" index=0>";
  // 301 less 300 leaves 1, the least that offers double profit. At 300 less 300 the day can still
  // be collected, but there is nothing to double. The hideout nets 350 and yet offers no video.
  // With no day finished there is nothing to collect, while rent owed without profit keeps the
  // button usable for paying.
  const std::vector<Case> cases = {
      {"a day's profit just over the rent", 0, 301, 300, 1, true, Line("Revenue", "301" + cash),
       Line("Expenses", "300" + cash), Line("Profit", "1" + cash), true, "2X PROFIT"},
      {"a day's profit that only pays the rent", 0, 300, 300, 1, true, Line("Revenue", "300" + cash),
       Line("Expenses", "300" + cash), Line("Profit", "Available at day end"), true, ""},
      {"a ready day at the hideout", 1, 500, 150, 1, true, Line("Revenue", "500" + cash),
       Line("Expenses", "150" + cash), Line("Profit", "350" + cash), true, ""},
      {"no day yet", 0, 400, 120, 0, false, Line("Revenue", "0" + cash), Line("Expenses", "0" + cash),
       Line("Profit", "Available at day end"), false, ""},
      {"rent owed without profit", 1, 0, 150, 1, false, "", Line("Expenses", "150" + cash), "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Own(c.row, c.profit, c.rent, c.days, c.ready);
    OpenBar(c.row);
    auto line = [this](const char* path) {
      platform::Object& o = BarPart(std::string("Details/Stats/Money/") + path);
      // A line counts as hidden when it or anything above it is switched off, and then reads as
      // empty.
      return o.activeInHierarchy() ? Text(o) : std::string();
    };
    EXPECT_EQ(BarText("Details/Title"), "EARNINGS");
    EXPECT_EQ(line("Revenue"), c.revenue);
    EXPECT_EQ(line("Expenses"), c.expenses);
    EXPECT_EQ(line("Profit"), c.profitLine);
    EXPECT_EQ(Text(Path(MainButton(), "Label")), "COLLECT & PAY");
    EXPECT_EQ(Interactable(MainButton()), c.collect);
    EXPECT_EQ(VideoHolder().activeSelf(), !c.video.empty());
    if (!c.video.empty()) {
      EXPECT_EQ(Text(Path(VideoHolder(), "VideoButton/Label")), c.video);
    }
    // Closed after each case, so the next property's bar is filled anew instead of read over the
    // old one.
    Lm().OnBackButtonClickOnMapInformationPanel();
    Seconds(0.6);
  }

  // Half a day's RP in: the next day's half can be collected now, for a video.
  Own(0, 400, 120, 0, false);
  // Three quarters of a day's RP is past the half but short of the whole, so one half is ready. It
  // brings 200 of the 400 and costs 60 of the 120, which leaves the 140 shown. Multiplying before
  // dividing keeps the whole numbers from rounding down too early.
  Wallet().totalPlayerRP += Place(0).totalOrdersToCompleteInGameDay * Lm().RPOnEachOrder() * 3 / 4;
  OpenBar(0);
  EXPECT_TRUE(Interactable(MainButton()));
  EXPECT_EQ(Text(Path(VideoHolder(), "VideoButton/Label")), "COLLECT NOW");
  EXPECT_EQ(BarText("Details/Stats/Money/Profit"), Line("Profit", "140" + cash));
  Lm().OnBackButtonClickOnMapInformationPanel();
  Seconds(0.6);

  // The chem lab shows its production share, without rows.
  Own(2, 700, 200, 1, true);
  // The lab's own instance has to say that the money is ready as well, beside the row that was set
  // up above.
  ChemLab::Instance()->isMoneyRedayForCollect = true;
  OpenBar(2);
  // The amounts follow the player's level, so they are worked out here instead of written down.
  // The total is twice the largest order, and the player's share is half of that total.
  const int q = Lm().CustomerMaxOrderQuantity(Lm().levelNumber());
  EXPECT_EQ(BarText("Details/Title"), "PRODUCTION");
  EXPECT_FALSE(BarPart("Details/Stats/Rows").activeSelf());
  EXPECT_NE(BarText("Details/Stats/Money/Revenue").find("Total production: " + std::to_string(2 * q) + "g \nYour share: " +
                                                       std::to_string(q) + "g"),
            std::string::npos);
}

TEST_F(PropertyTab, CollectPaysTheNetOrSendsThePlayerForCash) {
  // 500 less 120 is the 380 expected below.
  Own(0, 500, 120, 1, true);
  OpenBar(0);
  Tap(MainButton());
  // Checked while the cash may still be counting up. The button has to be off by then, or a second
  // tap could collect the same day again.
  Seconds(0.1);
  EXPECT_FALSE(Interactable(MainButton())) << "the bar shows the day collected";
  Seconds(6);
  SettleCounters();
  EXPECT_EQ(Cash(), 380);

  // Short of the rent: the lack of cash, whose cash button opens the cash tab in the bar's place.
  Lm().OnBackButtonClickOnMapInformationPanel();
  Seconds(0.6);
  Wallet().totalPlayerMoney = 0;
  // 100 earned against 300 owed leaves 200 to pay, and the wallet is empty. The collect is refused
  // as a whole: the 100 is not paid out either.
  Own(0, 100, 300, 1, true);
  OpenBar(0);
  Tap(MainButton());
  EXPECT_EQ(DialogMessage(), "Insufficient Money! ");
  EXPECT_EQ(Cash(), 0);
  ASSERT_TRUE(WaitForAd());
  // Raised again now that a video is ready, so the dialog has that to offer too. The right button
  // still has to lead to the cash tab.
  Lm().PopUpOnMapInsuficientMoney();
  TapYes();
  EXPECT_EQ(Lm().currentOpenedStoreShopIndex, 5);
  Lm().OnBackButtonClickOnMapInformationPanel();
  Seconds(0.6);
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Map);
  // The cash tab took the bar's place, so back leads to the map and not to the bar.
  EXPECT_FALSE(BarInView());
}

TEST_F(PropertyTab, TwiceTheDaysProfitForAWatchedVideo) {
  // A video has to be loaded before the bar opens, since the bar decides then what it offers.
  ASSERT_TRUE(WaitForAd());
  Own(0, 500, 120, 1, true);
  OpenBar(0);
  ASSERT_TRUE(VideoHolder().activeSelf());
  Events();
  Tap(Path(VideoHolder(), "VideoButton"));
  // Waits for the whole advertisement and one second more, because the reward follows the end of
  // the video. The further six seconds are for the cash to arrive.
  Seconds(engine->GetSystem<platform::Ads>().simulation().adSeconds + 1);
  Seconds(6);
  SettleCounters();
  // The net is doubled and not the revenue alone: twice 380 is 760, where 1000 less 120 would be
  // 880.
  EXPECT_EQ(Cash(), 2 * (500 - 120));
  std::vector<std::string> events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "Store_Pro_Bar_Get2xProfit_RV"), events.end());
  EXPECT_FALSE(Interactable(MainButton()));
  EXPECT_FALSE(VideoHolder().activeSelf());
}

TEST_F(PropertyTab, AnUnboughtPropertyShowsItsMissionsRequirementsUntilThatMissionStarts) {
  // Enough RP for the first requirement, while the cash is left short, so one row of each kind
  // shows.
  Wallet().totalPlayerRP = 500;
  OpenBar(0);
  platform::Object& rows = BarPart("Requirements/Rows");
  ASSERT_TRUE(BarPart("Requirements").activeSelf());
  EXPECT_TRUE(rows.transform().GetChild(0).object().activeSelf());
  EXPECT_TRUE(rows.transform().GetChild(1).object().activeSelf());
  // The first picture marks a requirement that is met and the second one that is missing.
  EXPECT_EQ(rows.transform().GetChild(0).object().GetComponent<platform::Image>()->sprite, Refs().requirdItemStatus[0])
      << "the RP is there";
  EXPECT_EQ(rows.transform().GetChild(1).object().GetComponent<platform::Image>()->sprite, Refs().requirdItemStatus[1])
      << "the cash is not";
  EXPECT_FALSE(BarPart("Buttons").activeSelf());
  Lm().OnBackButtonClickOnMapInformationPanel();
  Seconds(0.6);

  // Once the mission has started, the requirements give way to the BUY button, although the
  // mission is not completed.
  MissionRow(1).isMissionStarted = true;
  OpenBar(0);
  EXPECT_TRUE(BarPart("Buttons").activeSelf());
  EXPECT_EQ(Text(Path(MainButton(), "Label")), "BUY");
}

// Opened over another screen, the bar waits for it to close; the map opened anew has no bar left over.
TEST_F(PropertyTab, TheBarNeverStaysOverAnotherScreen) {
  Lm().StoreButtonClickOnMap(0);
  // Called with the store still open. After half a second the store has gone but the bar is not
  // there yet, and by 1.6 seconds it is the screen on show.
  Lm().FillPropertyItemDataOnMapButtonClick(1, false);
  Seconds(0.5);
  EXPECT_FALSE(Store().activeSelf());
  EXPECT_NE(Lm().currentMapScreen, MapScreens::Property_Details);
  Seconds(1.1);
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Property_Details);
  EXPECT_TRUE(BarInView());

  // The first call closes the map with the bar still out, and the second opens it again. The bar
  // must not come back with it.
  Lm().ApplyMapZoom();
  Lm().ApplyMapZoom();
  Seconds(0.6);
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Map);
  EXPECT_FALSE(BarInView());
}

// The apartment is the player's from the start: its bar names it and offers nothing.
TEST_F(PropertyTab, TheApartmentsBarOffersNothing) {
  // The apartment's icon has a name of its own kind, yet it opens the same bar as the properties
  // do.
  Lm().MapMissionButtonClick("Apartment_0");
  Seconds(0.6);
  ASSERT_EQ(Lm().currentMapScreen, MapScreens::Property_Details);
  EXPECT_EQ(BarText("Header/Name"), "Apartment");
  EXPECT_EQ(BarText("Header/Location"), "Apartment Block");
  // All three lower parts are hidden: there is nothing to buy, no earnings to show and no mission
  // to wait for.
  EXPECT_FALSE(BarPart("Buttons").activeSelf());
  EXPECT_FALSE(BarPart("Details").activeSelf());
  EXPECT_FALSE(BarPart("Requirements").activeSelf());
}

}  // namespace
