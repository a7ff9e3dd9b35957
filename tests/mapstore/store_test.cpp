// The store: its catalogue and purchase records, how it opens and closes, its tabs and carousels, and the gear tab's
// purchases.
#include <gtest/gtest.h>

#include "mapstore/map_fixture.h"
#include "mapstore/StoreTables.h"
#include "platform/settings.h"
#include "shell/MobileManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "shell/effects/SlideEffect_3_ItemView.h"
#include "trade/DrugsManager.h"
#include "trade/TradeTables.h"

namespace {

using testing_support::MapTest;

// Helpers for the gear tab. Each lookup walks the page by path when it is called, so a test reads
// the label or carousel as it stands after the last step, not a copy kept from before.
class Shopping : public MapTest {
 protected:
  SlideEffect_3_ItemView& BagCarousel() { return *Path(GearPage(), "BagCarousel").GetComponent<SlideEffect_3_ItemView>(); }
  SlideEffect_3_ItemView& TechCarousel() { return *Path(GearPage(), "TechCarousel").GetComponent<SlideEffect_3_ItemView>(); }
  std::string Name() { return Text(Path(GearPage(), "Name")); }
  // Takes a row of the whole catalogue, not a place in the carousel: row 10 can be opened while
  // another item is in the centre. The wait lets the panel open before a test taps in it.
  void OpenInfo(int row) {
    Lm().ShopItemInfoButtonClick(row);
    Seconds(0.3);
  }
  // Goes past the page's own buttons: it raises the purchase question directly, then answers it
  // with the dialog's right button, which is yes.
  void Buy(int row) {
    Lm().GareItemBaughted(row);
    platform::ui::Tap(Path(Dialog(), "DialogPanel/ButtonRow/RightButton"));
  }
  int Cash() { return Wallet().totalPlayerMoney; }
};

// ---- catalogue

TEST_F(Shopping, TheCatalogueAnswersOwnershipAndPreconditions) {
  ShopManager& s = Shop();
  // Rows outside the list, below it or beyond it, answer "not bought" and read nothing.
  EXPECT_FALSE(s.IsShopItemBaughted(-1));
  EXPECT_FALSE(s.IsShopItemBaughted(999));
  EXPECT_EQ(s.maxCapacityOfBagStorage, 130) << "bags not bought count";
  // Rows 0 and 6 do not count as a bought weapon, so the answer turns true with row 2 alone.
  s.weaponItems[0].isBaughted = s.weaponItems[6].isBaughted = true;
  EXPECT_FALSE(s.isWeaponItemBaughted()) << "the first row and the weapon set's own row";
  s.weaponItems[2].isBaughted = true;
  EXPECT_TRUE(s.isWeaponItemBaughted());
  // The weapon in hand is numbered by the weapon set and not by the shop: number 3 is shop row 2,
  // at 4000. Number 0 has no shop row and so no price.
  Lm().selectedWeaponIndex = 3;
  EXPECT_EQ(s.CurrentHoldedWeaponIndexInShop(), 2);
  EXPECT_EQ(s.CurrentHoldedWeaponPrice(), 4000);
  Lm().selectedWeaponIndex = 0;
  EXPECT_EQ(s.CurrentHoldedWeaponIndexInShop(), ShopManager::kNoWeaponRow);
  EXPECT_EQ(s.CurrentHoldedWeaponPrice(), 0);
  // This price is asked for by weapon number too: 2 answers 1500, the price of the Pistol in shop
  // row 1, where shop row 2 would be 4000.
  EXPECT_EQ(s.WeaponPrice(2), 1500);
  EXPECT_EQ(s.WeaponPrice(99), 0);

  struct Case {
    // The condition holds whether it applies at all, the row it needs and the list that row
    // belongs to.
    ShopItemPreCondition c;
    bool met;
    int price;
    std::string name;
  };
  using T = ShopItemsType;
  // Property 1 is bought beforehand so that the third case below is met. Its price and name are
  // still answered, since they do not depend on ownership.
  s.properties[1].isBaughted = true;
  // A condition switched off is met, with price 0 and no name. A type value of 7 is looked up
  // among the weapons, where row 1 is the Pistol. Row 99 does not exist, so that condition stays
  // unmet, without a price or a name.
  for (const Case& c : std::vector<Case>{{{false, 3, T::ShopItem}, true, 0, ""},
                                         {{true, 9, T::ShopItem}, false, 1500, "Hideout Laptop"},
                                         {{true, 1, T::PropertyShopItem}, true, 8000, "HideOut"},
                                         {{true, 1, static_cast<T>(7)}, false, 1500, "Pistol"},
                                         {{true, 99, T::ShopItem}, false, 0, ""}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.IsItemRestrictionOff(c.c), c.met);
    EXPECT_EQ(s.RestrictedItemPrice(c.c), c.price);
    EXPECT_EQ(s.RestrictedItemName(c.c), c.name);
  }
}

TEST_F(Shopping, TheBagIsTheLargestBoughtAndTheTabletStaysForGood) {
  ShopManager& s = Shop();
  EXPECT_EQ(DrugsManager::Instance()->maxBagCapecity, 0) << "a new game carries no bag";
  EXPECT_FALSE(Lm().isPlayerHaveBag);
  // The larger bag is bought first on purpose: the smaller one bought after it must leave the
  // capacity at 30.
  s.BuyItemFromShop(2);
  s.BuyItemFromShop(0);
  EXPECT_EQ(DrugsManager::Instance()->maxBagCapecity, 30);
  EXPECT_TRUE(Lm().isPlayerHaveBag);
  // Reading the events also empties them, so each later check sees just what was sent since the
  // one before.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Store_BackpackS_bought", "Store_BackpackXXS_bought"}));
  EXPECT_EQ(MobileManager::Instance()->mobileCategory, MobileCategory::Normal);
  s.BuyItemFromShop(ShopManager::kTabletRow);
  EXPECT_EQ(MobileManager::Instance()->mobileCategory, MobileCategory::Ipad);
  EXPECT_EQ(Events(), std::vector<std::string>{"Store_Tablet_bought"});
  s.BuyItemFromShop(99);
  s.BuyBike(7);
  EXPECT_EQ(Events(), std::vector<std::string>{}) << "a row the analytics do not name sends nothing";

  // Saved, restarted and read back. After the restart the shop is fetched through its instance
  // again, because the reference held above belongs to the game before it.
  ASSERT_TRUE(Lm().saveGameInternally());
  Lm().OnRestartBtnClick();
  engine->Step();
  engine->Step();
  EXPECT_EQ(DrugsManager::Instance()->maxBagCapecity, 30);
  EXPECT_TRUE(ShopManager::Instance()->IsShopItemBaughted(2));
  EXPECT_EQ(MobileManager::Instance()->mobileCategory, MobileCategory::Ipad);
}

TEST_F(Shopping, AWeaponArrivesOnlyWhenOneWasOrdered) {
  ShopManager& s = Shop();
  s.ItemRecivedFromAgent();
  EXPECT_FALSE(s.IsWeaponBaughted(0)) << "nothing ordered: nothing arrives";
  // Delivery turns the order into ownership and clears the order, so the same order is not left
  // waiting for the next delivery.
  s.weaponItems[1].isOrdered = true;
  s.ItemRecivedFromAgent();
  EXPECT_TRUE(s.IsWeaponBaughted(1));
  EXPECT_FALSE(s.weaponItems[1].isOrdered);
}

TEST_F(Shopping, TheStoreTableIsCheckedAgainstTheRowsTheGameReadsByPosition) {
  const platform::Json doc = ReadTableDocument(platform::SourceDataFolder(), "store.json");
  // The unchanged table has to pass first. Otherwise the cases below could throw for some other
  // reason than their own change.
  EXPECT_NO_THROW(ReadStoreTables(doc));
  struct Case {
    const char* what;
    std::function<void(platform::Json&)> change;
  };
  // Each case breaks one rule. A capacity of 5 in row 3 falls below the 30 of row 2, row 14 has to
  // be the drawer, and erasing it leaves the list too short. A needed row 40 points past the list,
  // and the last kind is not a known one.
  for (const Case& c : std::vector<Case>{
           {"a bag out of order", [](platform::Json& j) { j["gear"][3]["capacity"] = 5; }},
           {"the drawer row not a drawer", [](platform::Json& j) { j["gear"][14]["kind"] = "Tech"; }},
           {"too few gear rows", [](platform::Json& j) { j["gear"].erase(14); }},
           {"a precondition beyond its list", [](platform::Json& j) { j["gear"][10]["needs"][0]["row"] = 40; }},
           {"a kind unknown", [](platform::Json& j) { j["gear"][9]["kind"] = "Gadget"; }}}) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that one change does not carry over into the next.
    platform::Json broken = doc;
    c.change(broken);
    EXPECT_THROW(ReadStoreTables(broken), TableError);
  }
}

// ---- opening and closing

TEST_F(Shopping, TheStoreClosesBackToWhereItWasOpened) {
  // From play: back closes the store and the map with it.
  TapButton("Store");
  // The index remembers where the store was opened from, and back reads it to choose where to
  // return. It is 2 for play and goes to 50 once the store is closed.
  EXPECT_EQ(Lm().storeOpenIndex, 2);
  EXPECT_EQ(Title(), "STORE");
  EXPECT_EQ(Events(), (std::vector<std::string>{"GS_Nav_Store_Opened"}));
  TapButton("Back");
  EXPECT_FALSE(Lm().IsMapZoomed());
  EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  EXPECT_EQ(Lm().storeOpenIndex, 50);

  // From the main menu: the menu comes back.
  TapButton("Menu");
  // Throws away what the menu tap may have sent, so the next check holds the store's event alone.
  // Each place of opening has an event name of its own.
  Events();
  TapButton("Store");
  EXPECT_EQ(Events(), (std::vector<std::string>{"Nav_MM_Store_Opened"}));
  EXPECT_FALSE(Refs().mainMenuPanel->activeSelf());
  TapButton("Back");
  EXPECT_FALSE(Lm().IsMapZoomed());
  EXPECT_TRUE(Refs().mainMenuPanel->activeSelf());
  // Back to play, so that the third opening does not start from the main menu.
  TapButton("Resume");

  // From inside the map: the map stays.
  Lm().ApplyMapZoom();
  Events();
  TapButton("Store");
  EXPECT_EQ(Events(), (std::vector<std::string>{"Nav_Map_Store_Opened"}));
  TapButton("Back");
  EXPECT_TRUE(Lm().IsMapZoomed());
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Map);
  EXPECT_FALSE(Store().activeSelf());
}

TEST_F(Shopping, TheTradeDialogsOpenTheCashTabAndTheBags) {
  Lm().GetCashStoreFromOutSide();
  EXPECT_TRUE(Lm().IsMapZoomed());
  EXPECT_EQ(Lm().currentOpenedStoreShopIndex, 5);
  Lm().OnBackButtonClickOnMapInformationPanel();
  EXPECT_TRUE(Lm().IsMapZoomed()) << "the dark web was closed: the map stays";
  // The map is still open here, so this call closes it and the bags are opened from play.
  Lm().ApplyMapZoom();
  Lm().isDarkWebPanelOpen = true;
  Lm().GetStorageStoreFromOutSide();
  // With the dark web panel open, the store notes the same index as an opening from play.
  EXPECT_EQ(Lm().storeOpenIndex, 2);
  EXPECT_TRUE(BagCarousel().object().activeSelf());
  EXPECT_EQ(Name(), "Backpack XXS");
  // The second argument picks the sub-tab, and 0 is the tech items. The two carousels share one
  // page and one name label, so one has to hide when the other shows.
  Lm().StoreButtonClickOnMap(0, 0);
  EXPECT_TRUE(TechCarousel().object().activeSelf());
  EXPECT_FALSE(BagCarousel().object().activeSelf());
  EXPECT_EQ(Name(), "Tablet");
}

// After tab switches and refills a slide reaches only the page on show, once; the info panel stops slides.
TEST_F(Shopping, ASlideCallsOneHandlerAndAnInfoPanelStopsIt) {
  // Fills the same page several times over. If a refill added its handler without removing the
  // earlier one, the counts below would grow and one slide would be handled more than once.
  Lm().StoreButtonClickOnMap(0);
  Lm().FillStoreInformationOnMap(1);
  Lm().FillStoreInformationOnMap(0);
  Lm().StorahgeButtonClickFromGare(0);
  Lm().StorahgeButtonClickFromGare(0);
  EXPECT_EQ(BagCarousel().slideStartActions.size(), 1u);
  EXPECT_EQ(BagCarousel().onDisable.size(), 1u);
  EXPECT_EQ(TechCarousel().slideStartActions.size(), 0u);
  Seconds(0.2);
  // One tap moves one row, from XXS to XS and then to S. The second of waiting lets each slide end
  // before the next begins.
  TapButton(">");
  Seconds(1);
  EXPECT_EQ(Name(), "Backpack XS");
  TapButton(">");
  Seconds(1);
  EXPECT_EQ(Name(), "Backpack S");
  TapButton("<");
  Seconds(1);
  EXPECT_EQ(Name(), "Backpack XS");
  TapButton("Details");
  Seconds(0.3);
  ASSERT_TRUE(InfoPanel().activeSelf());
  // The swipe is called directly, past any button the panel may cover, so it is the handler itself
  // that has to refuse.
  Lm().LeftSwipeOnStore();
  Seconds(1);
  EXPECT_EQ(Name(), "Backpack XS");
  // A tab switch closes the info panel, and the carousels of the old page let go.
  Lm().FillStoreInformationOnMap(2);
  EXPECT_FALSE(InfoPanel().activeSelf());
  EXPECT_EQ(BagCarousel().slideStartActions.size(), 0u);
  EXPECT_FALSE(Lm()._isMapStoreINfoPanelVisible);
}

TEST_F(Shopping, BackClosesTheInfoPanelFirstThenTheStore) {
  TapButton("Menu");
  TapButton("Store");
  TapButton("Details");
  Seconds(0.3);
  ASSERT_TRUE(InfoPanel().activeSelf());
  // The same call twice: the first closes the panel and leaves the store, the second closes the
  // store and brings back the menu it was opened from.
  Lm().OnBackButtonClickOnMapInformationPanel();
  EXPECT_FALSE(InfoPanel().activeSelf());
  EXPECT_TRUE(Store().activeSelf());
  Lm().OnBackButtonClickOnMapInformationPanel();
  EXPECT_FALSE(Store().activeSelf());
  EXPECT_FALSE(Lm().IsMapZoomed());
  EXPECT_TRUE(Refs().mainMenuPanel->activeSelf());
}

// ---- the gear tab

TEST_F(Shopping, ABagBoughtWithItsInfoPanelOpenRaisesTheCapacityAndIsSaved) {
  // Exactly the price of the bag, so cash equal to the price is enough and leaves 0.
  Wallet().totalPlayerMoney = 1000;
  Lm().StoreButtonClickOnMap(0);
  OpenInfo(1);
  platform::Object& bar = Path(InfoPanel(), "RightBar/CapacityBlock/Row0/Bar");
  // The bar shows this bag against the largest in the catalogue: 20 of 130.
  EXPECT_FLOAT_EQ(bar.GetComponent<platform::Image>()->fillAmount(), 20.0f / 130.0f);
  Buy(1);
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(DrugsManager::Instance()->maxBagCapecity, 20);
  platform::Object& window = Path(Store(), "StoreFrame/PurchasedWindow");
  EXPECT_TRUE(window.activeSelf());
  EXPECT_NE(Text(Path(window, "Message")).find("capacity of <size=80><color=\"yellow\">20<#FFFF>"), std::string::npos);
  EXPECT_FALSE(InfoPanel().activeSelf());
  EXPECT_EQ(Name(), "Backpack XS") << "the bought bag in the centre";
  SettleCounters();
  // Reads the purchase from the save file and not from memory. The size is asserted before the row
  // is read, so a short list ends the test there.
  SaveableData saved = SaveAndLoadDataManager::ParseRecord(DecryptFile("Brimvalesto.Quellar"), nullptr);
  ASSERT_GT(saved.baughtedGasStationShopItems.size(), 1u);
  EXPECT_TRUE(saved.baughtedGasStationShopItems[1]);
}

TEST_F(Shopping, AnOwnedRowIsNotSoldAgainAndTheCashIsCheckedAgainOnYes) {
  Wallet().totalPlayerMoney = 5000;
  Lm().StoreButtonClickOnMap(0);
  // Marked as bought without paying, which tests two stops apart: the button has no listener, and
  // the purchase call itself raises no dialog.
  Shop().shopItems[0].isBaughted = true;
  OpenInfo(0);
  EXPECT_EQ(Text(Path(InfoPanel(), "RightBar/BuyGroup/BuyButton/Label")), "Owned");
  EXPECT_EQ(Path(InfoPanel(), "RightBar/BuyGroup/BuyButton").GetComponent<platform::Button>()->onClick.ListenerCount(), 0u);
  Lm().GareItemBaughted(0);
  EXPECT_FALSE(Dialog().activeSelf());

  // The question is raised with 5000 in hand, and the cash falls to 100 before the answer. Yes has
  // to count again: the bag stays unsold, the cash untouched, and the reason for needing cash is
  // noted.
  Lm().GareItemBaughted(3);
  ASSERT_TRUE(Dialog().activeSelf());
  Wallet().totalPlayerMoney = 100;  // spent meanwhile
  platform::ui::Tap(Path(Dialog(), "DialogPanel/ButtonRow/RightButton"));
  EXPECT_FALSE(Shop().IsShopItemBaughted(3));
  EXPECT_EQ(Cash(), 100);
  EXPECT_EQ(Text(Path(Dialog(), "DialogPanel/Message")), "Insufficient Money! ");
  EXPECT_EQ(Lm().lackOfCashLastCall, "Buy Backpack M");
}

TEST_F(Shopping, ALockedTechRowOpensNothingAndARestrictedRowSaysWhatItNeeds) {
  Lm().StoreButtonClickOnMap(0, 0);
  // The tech items open on the Tablet, and four swipes bring the locked Smart Watch to the centre.
  // A swipe made before the last one has ended might not count, hence the wait.
  for (int i = 0; i < 4; ++i) {
    Lm().LeftSwipeOnStore();
    Seconds(1);
  }
  ASSERT_EQ(Name(), "Smart Watch");
  // The centre index says which slot is in the middle now, since the slots change places as the
  // carousel turns. The slot's first child is its lock.
  EXPECT_TRUE(Path(GearPage(), "TechCarousel").transform().GetChild(TechCarousel()._centerIndex).GetChild(0).object().activeSelf())
      << "its lock shows";
  EXPECT_FALSE(Path(GearPage(), "PriceButton").activeSelf());
  EXPECT_EQ(Path(GearPage(), "PictureButton").GetComponent<platform::Button>()->onClick.ListenerCount(), 0u);

  // Cash is given first so that the refusal comes from the missing Hideout Laptop and not from an
  // empty wallet.
  Wallet().totalPlayerMoney = 9000;
  OpenInfo(10);
  platform::ui::Tap(Path(InfoPanel(), "RightBar/BuyGroup/BuyButton"));
  EXPECT_EQ(Text(Path(Dialog(), "DialogPanel/Message")),
            "You need to unlock and operate Hideout Laptop to buy this Laptop Pro.");
  EXPECT_FALSE(Shop().IsShopItemBaughted(10));
}

// Bought from a store opened on the main menu, the drawer drops into the apartment in play.
TEST_F(Shopping, TheDrawerDropsInWithTheControlsStoppedAndGivesThemBack) {
  Wallet().totalPlayerMoney = 2000;
  TapButton("Menu");
  TapButton("Store");
  // Sub-tab 2 holds the drawer, so Details opens the drawer's panel.
  Lm().FillGareItemsOnMapStoreUICall(2);
  TapButton("Details");
  Seconds(0.3);
  Buy(ShopManager::kDrawerRow);
  EXPECT_EQ(Cash(), 800);
  EXPECT_FALSE(Lm().IsMapZoomed());
  EXPECT_FALSE(Refs().mainMenuPanel->activeSelf());
  // The drop is checked in stages, counted from the purchase: at 0.55 seconds the drawer and its
  // camera show and the controls are stopped, at 1.15 it has landed, and at 2.35 the controls are
  // back.
  Seconds(0.55);
  EXPECT_TRUE(Refs().playerDrawer->activeSelf());
  EXPECT_TRUE(Refs().playerDrawerViewCamera->activeSelf());
  EXPECT_TRUE(Lm().stopAllPlayerContolres);
  Seconds(0.6);
  EXPECT_NEAR(Refs().playerDrawer->transform().position().y, -0.05f, 1e-3);
  Seconds(1.2);
  EXPECT_FALSE(Lm().stopAllPlayerContolres);
  EXPECT_FALSE(Refs().playerDrawerViewCamera->activeSelf());
  EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  EXPECT_FALSE(Refs().mainMenuPanel->activeSelf());
}

}  // namespace

namespace {
// The storage-full dialog of the pick-up box sends the player to the store's bags.
TEST_F(Shopping, TheStorageFullDialogsButtonOpensTheBags) {
  Lm().ConfigueMassageForInfo("Insufficient Storage!");
  ASSERT_TRUE(Refs().ConfirmationDialog->activeSelf());
  // The dialog's button closes the dialog and opens the map with the store on it, already at the
  // first bag.
  ASSERT_TRUE(platform::ui::Tap(Path(*Refs().ConfirmationDialog, "MainPage/Content/ButtonRow/RightButton")));
  EXPECT_FALSE(Refs().ConfirmationDialog->activeSelf());
  EXPECT_TRUE(Lm().IsMapZoomed());
  EXPECT_EQ(Lm().currentMapScreen, MapScreens::Store);
  EXPECT_EQ(Name(), "Backpack XXS");
}
}  // namespace

namespace {
// Two rows alike are still two rows: the one shown is the one bought.
TEST_F(Shopping, ARowAlikeAnotherKeepsItsOwnCatalogueRow) {
  Wallet().totalPlayerMoney = 20000;
  // Row 12 is unlocked before it is copied, so both rows are for sale and equal in every field. A
  // search by content would find 12 first.
  Shop().shopItems[12].isLocked = false;
  Shop().shopItems[13] = Shop().shopItems[12];
  Lm().StoreButtonClickOnMap(0, 0);
  Lm().TechButtonClickFromGare(5);
  // This list turns a place in the tech sub-tab into a catalogue row: place 5 is row 13. The
  // purchase has to carry that row from the picture through the panel to the dialog.
  ASSERT_EQ(Lm().techItemRows[5], 13);
  ASSERT_TRUE(platform::ui::Tap(Path(GearPage(), "PictureButton")));
  Seconds(0.3);
  platform::ui::Tap(Path(InfoPanel(), "RightBar/BuyGroup/BuyButton"));
  platform::ui::Tap(Path(Dialog(), "DialogPanel/ButtonRow/RightButton"));
  EXPECT_TRUE(Shop().IsShopItemBaughted(13));
  EXPECT_FALSE(Shop().IsShopItemBaughted(12));
}

// A sub-tab without rows shows nothing to buy, and its carousel does not turn.
TEST_F(Shopping, AnEmptySubTabShowsNothing) {
  // Keeps the bag rows alone, which leaves both the tech sub-tab and sub-tab 2 without a row.
  Shop().shopItems.resize(ShopManager::kBagRows);
  Lm().StoreButtonClickOnMap(0, 0);
  EXPECT_EQ(Name(), "");
  EXPECT_FALSE(Path(GearPage(), "PriceButton").activeSelf());
  // A swipe with no rows has no next row to move to, and has to leave the page as it is.
  Lm().LeftSwipeOnStore();
  Seconds(1);
  Lm().FillGareItemsOnMapStoreUICall(2);
  EXPECT_EQ(Name(), "");
  EXPECT_FALSE(Path(GearPage(), "PriceButton").activeSelf());
}
}  // namespace
