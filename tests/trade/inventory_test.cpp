// The inventory: its four modes and what each shows, the pick-up box and its cost, the delivery box and its rows,
// and the closers that charge, return and save.
#include "trade_loop_fixture.h"
#include "story/CutSceneManager.h"
#include "trade/ClientModel.h"

namespace {

using trade_testing::Grams;
using trade_testing::TradeLoop;
using D = DrugType;
using S = StorageType;

class Inventory : public TradeLoop {
 protected:
  bool ModeFlags(bool drawer, bool button, bool client, bool supplier) {
    return lm->isDrawerOpen == drawer && lm->isInventoryPanelOpen == button && lm->isClientDeliverPanelOpen == client &&
           lm->isSupplierDeliverPanelOpen == supplier;
  }
};

TEST_F(Inventory, EachModeShowsItsAreasTitleAndButtonsAndEveryCloserClearsTheFlags) {
  Put(S::Storage, {Line(D::Heroin, 5)});
  Put(S::Bag, {Line(D::Marijuana, 12)});
  Put(S::Pocket_1, {Line(D::Molly, 2), Line(D::Heroin, 1)});

  lm->OnDrugDrawerClickFromPlayerHouse(0);
  EXPECT_TRUE(ModeFlags(true, false, false, false));
  EXPECT_EQ(Title(), "INVENTORY");
  EXPECT_TRUE(Shown(refs->storageScrollerInInventory));
  EXPECT_EQ(Rows(refs->storageItemsParentInInventory),
            (std::vector<Row>{{"drug_heroin", "Heroin", "x5", false}}));
  EXPECT_EQ(Rows(refs->bagItemsParentInInventory), (std::vector<Row>{{"drug_marijuana", "Marijuana", "x12", false}}));
  EXPECT_EQ(TextOf(Child(refs->bagScrollerInInventory, 3)), "12/30");
  EXPECT_FALSE(Shown(ActionButton()));
  EXPECT_TRUE(Shown(BackButton()));
  EXPECT_FALSE(lm->isPlayerDealingDrugs);
  EXPECT_FALSE(Shown(refs->PlayerContol)) << "controls hidden while the panel is open";
  // A pocket with two drugs shows both and gives up its first line only.
  Obj* pocket = refs->pocket_1_ItemsParentInInventory.get();
  EXPECT_EQ(SpriteOf(pocket), "pocket_filled");
  EXPECT_TRUE(Shown(Child(pocket, 2)));
  EXPECT_EQ(TextOf(Child(Child(Child(pocket, 2), 1), 0)), "x1");
  EXPECT_EQ(pocket->GetComponent<DragableItem>()->drugType, D::Molly);
  EXPECT_EQ(pocket->GetComponent<DragableItem>()->totalItems, 2);
  EXPECT_EQ(SpriteOf(refs->pocket_2_ItemsParentInInventory.get()), "pocket_empty");
  EXPECT_FALSE(refs->pocket_2_ItemsParentInInventory->GetComponent<DragableItem>()->enabled());
  Tap(BackButton());
  EXPECT_TRUE(ModeFlags(false, false, false, false));
  EXPECT_FALSE(Shown(refs->inventoryPanel));
  EXPECT_TRUE(lm->isbackButtonPressedFromClientDelivryPanel);
  EXPECT_TRUE(Shown(refs->PlayerContol));

  Tap(engine->FindObject("InventoryButton"));
  EXPECT_TRUE(ModeFlags(false, true, false, false));
  EXPECT_FALSE(Shown(refs->storageScrollerInInventory)) << "the storage is reachable only at home";
  EXPECT_EQ(Sent("GS_Inventory_Opened"), 1);
  Tap(BackButton());

  SupplierWaits({{D::Marijuana, 4}});
  Agent(0).PickUpItem();
  EXPECT_TRUE(ModeFlags(false, false, false, true));
  EXPECT_EQ(Title(), "PICK UP");
  EXPECT_EQ(TextOf(Child(refs->supplierDeliveryBox, 0)), "Smokey");
  EXPECT_TRUE(lm->isPlayerDealingDrugs);
  EXPECT_TRUE(lm->_isSupplierPanelIsOpenJustNow);
  EXPECT_FALSE(Shown(BackButton()));
  lm->OnBackButtonClickFromInventoryPanel_ForCutScene();
  EXPECT_TRUE(ModeFlags(false, false, false, false));
  EXPECT_FALSE(lm->isPlayerDealingDrugs);

  ClientModel& figure = ClientServed({Line(D::Marijuana, 4)});
  EXPECT_TRUE(ModeFlags(false, false, true, false));
  EXPECT_EQ(Title(), "DELIVERY");
  EXPECT_EQ(TextOf(Child(refs->deliveryBox, 0)), "Rico");
  EXPECT_EQ(ActionLabel(), "Decline");
  EXPECT_FALSE(lm->_isSupplierPanelIsOpenJustNow) << "a delivery box clears the pick-up flag";
  EXPECT_TRUE(lm->isPlayerDealingDrugs);
  (void)figure;
  Tap(ActionButton());
  EXPECT_TRUE(ModeFlags(false, false, false, false));
  EXPECT_EQ(cm->AllClients[0].clientOrderStatus, ClientOrderStatus::ClosedOrder);
}

TEST_F(Inventory, WithoutABagTheNoBagPictureStandsInForIt) {
  lm->isPlayerHaveBag = false;
  lm->InventoryBtnClick();
  EXPECT_TRUE(Shown(refs->bagNonBaughtedInInventory));
  EXPECT_FALSE(Shown(refs->bagBaughtedInInventory));
  lm->isPlayerHaveBag = true;
  lm->InventoryBtnClick();
  EXPECT_FALSE(Shown(refs->bagNonBaughtedInInventory));
  EXPECT_TRUE(Shown(refs->bagBaughtedInInventory));
}

// Acceptance: 10 g Heroin at 25 from a supplier, cash 300, an empty 30 g bag.
TEST_F(Inventory, AFullPickUpMovesTheGramsAtOnceAndChargesTheCostWhenDone) {
  refs->drugItems[2].drugBuyingPrice = 25;
  pm->totalPlayerMoney = 300;
  lm->UpDatePlayerMoney();
  Settle();
  SupplierWaits({{D::Heroin, 10}});
  std::string before = SaveBytes();
  Agent(0).PickUpItem();
  EXPECT_EQ(Title(), "PICK UP");
  EXPECT_FALSE(Shown(ActionButton())) << "lines left and room to spare";
  DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Bag);
  EXPECT_EQ(In(S::Bag), (Grams{{D::Heroin, 10}})) << "moved at once, no selector";
  EXPECT_FALSE(Shown(refs->QuantitySelectionPanel));
  EXPECT_EQ(lm->tempMoney, 250);
  EXPECT_EQ(ActionLabel(), "Done") << "nothing left to take";
  EXPECT_EQ(SaveBytes(), before);

  Tap(ActionButton());
  EXPECT_FALSE(Shown(refs->inventoryPanel));
  EXPECT_TRUE(Shown(refs->PlayerContol));
  EXPECT_NE(SaveBytes(), before) << "saved on closing";
  EXPECT_EQ(lm->tempMoney, 0);
  EXPECT_FALSE(sm->suppliers[0].isOrderSent);
  EXPECT_TRUE(Agent(0)._goToHidePoint);
  EXPECT_EQ(Sent("GP_SO_LN1_picked"), 1);
  // The count ends about 2.2 s after the close; the wallet changes 2.4 s after the exit starts, at about 3.7 s.
  Wait(2.5);
  EXPECT_EQ(CashText(), "- 250");
  EXPECT_EQ(pm->totalPlayerMoney, 300) << "charged at the end of the screen";
  Wait(1.5);
  EXPECT_EQ(pm->totalPlayerMoney, 50);
}

// Acceptance: cash 100 below the price of 250.
TEST_F(Inventory, ARefusedPickUpSaysWhyAndChangesNothing) {
  NoRewardedVideos();
  refs->drugItems[2].drugBuyingPrice = 25;
  pm->totalPlayerMoney = 100;
  SupplierWaits({{D::Heroin, 10}});
  Agent(0).PickUpItem();
  EXPECT_EQ(DialogMessage(), "You don't have enough cash.");
  EXPECT_FALSE(DialogButtonShown(1)) << "no video is loaded, so no centre button";
  EXPECT_TRUE(DialogButtonShown(0) && DialogButtonShown(2));
  EXPECT_EQ(lm->lackOfCashLastCall, "Darkweb");
  EXPECT_EQ(Plays("errorSound"), 1);
  EXPECT_TRUE(ModeFlags(false, false, false, false));
  EXPECT_TRUE(Shown(refs->PlayerContol));
  CloseDialog();

  pm->totalPlayerMoney = 1000;
  Put(S::Bag, {Line(D::Molly, 30)});
  Agent(0).PickUpItem();
  EXPECT_EQ(DialogMessage(), lm->textForMakeStorageEmptyInDarkWeb) << "8 g of room for 10 g";
  EXPECT_TRUE(ModeFlags(false, false, false, false));
}

struct CostCase {
  const char* what;
  bool busy;           // a reward animation runs at the close
  bool cutScene;       // the box is closed by a cut-scene first
  bool deliveryBetween;  // a delivery box is opened before the next close
  bool delivered;        // ... and closed by delivering (else by declining)
  int cashAfterClose;  // right after the closing that charges, before any screen ends
  int cashAtEnd;
};

// The pick-up cost (taking 4 g at 10 with cash 500) never goes unpaid, whatever comes between.
TEST_F(Inventory, APickUpCostIsChargedAtTheNextCloseThatIsNotADeliveryAndNeverWaitsAcrossASave) {
  const CostCase cases[] = {
      {"a normal close: through the screen", false, false, false, false, 500, 460},
      {"the screen is busy: at once", true, false, false, false, 460, 460},
      {"a cut-scene close: at the next close", false, true, false, false, 500, 460},
      {"a delivery box declined in between: at its close", false, true, true, false, 460, 460},
      {"a delivery in between: at once at its close, before the pay", false, true, true, true, 460, 460 + 2 * 20},
  };
  for (const CostCase& k : cases) {
    SCOPED_TRACE(k.what);
    Settle();
    pm->totalPlayerMoney = 500;
    Put(S::Bag, {});
    Put(S::Pocket_1, {});
    lm->tempMoney = 0;
    lm->UpDatePlayerMoney();
    Settle();
    SupplierWaits({{D::Marijuana, 4}});
    Agent(0).PickUpItem();
    DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Bag);
    ASSERT_EQ(lm->tempMoney, 40);
    if (k.cutScene) {
      lm->OnBackButtonClickFromInventoryPanel_ForCutScene();
      EXPECT_EQ(lm->tempMoney, 40) << "a cut-scene charges nothing";
      if (k.deliveryBetween) {
        ClientServed({Line(D::Marijuana, 2)}, "Mia");
        EXPECT_FALSE(lm->_isSupplierPanelIsOpenJustNow);
        if (k.delivered) {
          DragTo(RowOf(refs->bagItemsParentInInventory, 0), S::Delivery_Box);
          ASSERT_EQ(ActionLabel(), "Deliver");
        }
        Tap(ActionButton());
      } else {
        lm->InventoryBtnClick();
        Tap(BackButton());
      }
    } else {
      if (k.busy) lm->GiveRewardToPlayer(0, 0, 5, RewardType::Reward);
      Tap(ActionButton());
    }
    EXPECT_EQ(lm->tempMoney, 0);
    EXPECT_EQ(pm->totalPlayerMoney, k.cashAfterClose);
    Settle();
    EXPECT_EQ(pm->totalPlayerMoney, k.cashAtEnd);
    cm->AllClients.clear();
  }
}

// The saved game never holds the drugs of a pick-up without their cost.
TEST_F(Inventory, ASaveAfterAPickUpHoldsTheChargedCash) {
  pm->totalPlayerMoney = 500;
  SupplierWaits({{D::Marijuana, 4}});
  Agent(0).PickUpItem();
  DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Bag);
  lm->OnBackButtonClickFromInventoryPanel_ForCutScene();
  // Closing the drawer saves: the waiting cost goes first, at once or through its screen.
  lm->OnDrugDrawerClickFromPlayerHouse(0);
  Tap(BackButton());
  Settle();
  ContinueSavedGame();
  EXPECT_EQ(pm->totalPlayerMoney, 460);
  EXPECT_EQ(In(S::Bag), (Grams{{D::Marijuana, 4}}));
}

// Any other save point (a count-up's end, say) may come while the cost still waits: the file holds it as paid.
TEST_F(Inventory, ASaveWhileThePickUpCostWaitsStoresTheCashWithoutIt) {
  pm->totalPlayerMoney = 500;
  SupplierWaits({{D::Marijuana, 4}});
  Agent(0).PickUpItem();
  DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Bag);
  lm->OnBackButtonClickFromInventoryPanel_ForCutScene();
  ASSERT_EQ(lm->tempMoney, 40);
  ASSERT_TRUE(lm->saveGameInternally());
  ContinueSavedGame();
  EXPECT_EQ(pm->totalPlayerMoney, 460);
  EXPECT_EQ(In(S::Bag), (Grams{{D::Marijuana, 4}}));
}

// The save of the close comes while the screen is still counting the cost: the game left then (home button, a
// kill) must not hold the drugs with the cash they cost.
TEST_F(Inventory, TheSaveOfTheDoneCloseHoldsTheCostTheScreenIsStillCounting) {
  pm->totalPlayerMoney = 500;
  lm->UpDatePlayerMoney();
  Settle();
  SupplierWaits({{D::Marijuana, 4}});
  Agent(0).PickUpItem();
  DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Bag);
  Tap(ActionButton());
  Wait(1);
  ASSERT_EQ(pm->totalPlayerMoney, 500) << "the screen has not charged yet";
  ContinueSavedGame();
  EXPECT_EQ(pm->totalPlayerMoney, 460);
  EXPECT_EQ(In(S::Bag), (Grams{{D::Marijuana, 4}}));
}

// Acceptance of the delivery box rows: 6 g Heroin and 4 g Molly ordered, 2 g Heroin in the box.
TEST_F(Inventory, TheDeliveryBoxShowsWhatIsInItInColourAndWhatIsMissingGreyAndGlowing) {
  Put(S::Bag, {Line(D::Heroin, 10), Line(D::Molly, 4)});
  ClientServed({Line(D::Heroin, 6), Line(D::Molly, 4)});
  EXPECT_EQ(Rows(refs->deliveryBoxItemParent), (std::vector<Row>{{"drug_heroin_off", "Heroin", "x6", true},
                                                                  {"drug_molly_off", "Molly", "x4", true}}));
  dm->MoveDrugItem(S::Delivery_Box, S::Bag, D::Heroin, 2);
  EXPECT_EQ(Rows(refs->deliveryBoxItemParent), (std::vector<Row>{{"drug_heroin", "Heroin", "x2", false},
                                                                  {"drug_heroin_off", "Heroin", "x4", true},
                                                                  {"drug_molly_off", "Molly", "x4", true}}));
  for (Obj* row : {RowOf(refs->deliveryBoxItemParent, 0), RowOf(refs->deliveryBoxItemParent, 1)})
    EXPECT_FALSE(row->GetComponent<DragableItem>()->enabled()) << "drugs go into the box, never out";
  Wait(0.5);
  float alpha = RowOf(refs->deliveryBoxItemParent, 1)->GetComponent<platform::Image>()->alpha();
  EXPECT_LT(alpha, 1) << "the glow pulses";

  // A drop of 8 g on a box that misses 4 g of it moves 4 g; the deliver button waits for the last line.
  DragTo(RowOf(refs->bagItemsParentInInventory, 0), S::Delivery_Box);
  EXPECT_EQ(lm->FindQuantityOfDrugsInClientDeliverBox(D::Heroin), 6);
  EXPECT_EQ(In(S::Bag), (Grams{{D::Heroin, 4}, {D::Molly, 4}}));
  EXPECT_EQ(ActionLabel(), "Decline");
  DragTo(RowOf(refs->bagItemsParentInInventory, 1), S::Delivery_Box);
  EXPECT_EQ(Rows(refs->deliveryBoxItemParent), (std::vector<Row>{{"drug_heroin", "Heroin", "x6", false},
                                                                  {"drug_molly", "Molly", "x4", false}}));
  EXPECT_EQ(ActionLabel(), "Deliver");
}

TEST_F(Inventory, DeliveringEmptiesTheBoxThroughTheOrderAndDecliningReturnsEveryGram) {
  lm->_globalLevelNumber = 2;
  pm->totalPlayerMoney = 1000;
  lm->UpDatePlayerMoney();
  Settle();
  Put(S::Bag, {Line(D::Marijuana, 5)});
  Put(S::Pocket_1, {Line(D::Marijuana, 3)});
  ClientModel& figure = ClientServed({Line(D::Marijuana, 4)});
  DragTo(refs->pocket_1_ItemsParentInInventory.get(), S::Delivery_Box);
  DragTo(RowOf(refs->bagItemsParentInInventory, 0), S::Delivery_Box);
  ASSERT_EQ(ActionLabel(), "Deliver");
  std::string before = SaveBytes();
  Tap(ActionButton());
  EXPECT_TRUE(dm->drugIndeliveryBox.empty());
  EXPECT_EQ(In(S::Bag), (Grams{{D::Marijuana, 4}})) << "nothing came back";
  EXPECT_TRUE(dm->drugsInPocket_1.empty());
  EXPECT_TRUE(figure.isOrderdeliverd);
  EXPECT_EQ(cm->totalCompleteOrders, 1);
  EXPECT_NE(SaveBytes(), before);
  Settle();
  EXPECT_EQ(pm->totalPlayerMoney, 1000 + 4 * 20);
  EXPECT_EQ(lm->totalNumberExperience(), 40);

  Put(S::Bag, {Line(D::Heroin, 3)});
  Put(S::Pocket_2, {Line(D::Heroin, 1)});
  ClientServed({Line(D::Heroin, 4)});
  DragTo(RowOf(refs->bagItemsParentInInventory, 0), S::Delivery_Box);
  DragTo(refs->pocket_2_ItemsParentInInventory.get(), S::Delivery_Box);
  ASSERT_EQ(dm->drugIndeliveryBox.size(), 1u);
  lm->OnDeclineButtonClickFromClientDeliveryPanel();
  EXPECT_TRUE(dm->drugIndeliveryBox.empty());
  EXPECT_EQ(In(S::Bag), (Grams{{D::Heroin, 3}}));
  EXPECT_EQ(In(S::Pocket_2), (Grams{{D::Heroin, 1}})) << "each gram back where it came from";
  EXPECT_EQ(Plays("orderDeclineSound"), 1);
  Settle();
  EXPECT_EQ(lm->totalNumberExperience(), 40 - 50 < 0 ? 0 : 40 - 50);
}

// Kept as designed: a client who ends the deal while a pick-up box is open closes that box, charging it.
TEST_F(Inventory, AClientEndingTheDealWhileAPickUpBoxIsOpenClosesAndChargesIt) {
  pm->totalPlayerMoney = 500;
  int c = AddActiveClient("Mia", {Line(D::Molly, 2)});
  platform::Object& o = engine->CreateObject("Mia_Male");
  ClientModel& mia = o.AddComponent<ClientModel>();
  mia.clientIndex = c;
  SupplierWaits({{D::Marijuana, 4}});
  Agent(0).PickUpItem();
  DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Pocket_1);
  mia.CancleTheOrder();
  EXPECT_TRUE(ModeFlags(false, false, false, false));
  EXPECT_EQ(cm->AllClients[c].clientOrderStatus, ClientOrderStatus::ClosedOrder);
  EXPECT_EQ(pm->totalPlayerMoney, 500 - 40) << "the decline's screen runs, so the cost goes at once";
  EXPECT_EQ(In(S::Pocket_1), (Grams{{D::Marijuana, 4}}));
}

}  // namespace
