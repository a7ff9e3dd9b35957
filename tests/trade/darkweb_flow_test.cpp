// One visit of the trade loop on the laptop: open it with the use action, sign in, order stock within cash and free
// space, leave so the order ships, then accept an order the stock covers and cart one it does not.
#include "darkweb_fixture.h"
#include "platform/fps_body.h"

namespace {

using trade_testing::DarkWebCity;
using D = DrugType;
using S = StorageType;
using Status = ClientOrderStatus;

class DarkWebFlow : public DarkWebCity {
 protected:
  // The player stands at the "Laptop" place, turns to the laptop and uses it.
  void UseLaptop() {
    platform::Transform* spot = engine->FindObject("Places")->transform().Find("Laptop");
    ASSERT_NE(spot, nullptr);
    auto* body = refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
    body->SetPosition(spot->position());
    body->LookAt(refs->playerLaptop->transform().position());
    body->RefreshAim();
    ASSERT_EQ(body->aimedUsable(), refs->playerLaptop.get());
    ASSERT_TRUE(body->Use());
  }
};

TEST_F(DarkWebFlow, OrderStockLeaveToShipThenAcceptWhatTheStockCoversAndCartWhatItDoesNot) {
  NoRewardedVideos();
  lm->SetLevelNumber(4);
  pm->totalPlayerMoney = 500;
  Put(S::Storage, {Line(D::Marijuana, 6)});
  int mia = AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 4)});
  int zoe = AddClient("Zoe", Status::NewOrder, {Line(D::Bath_salts, 3)});

  UseLaptop();
  EXPECT_TRUE(lm->isDarkWebPanelOpen);
  Wait(2.3);
  ASSERT_TRUE(Shown(refs->darkWebHomePanel.get()));

  // 4 g Blue Ice from the second supplier: 100 of the 500 cash, 4 of the 38 free grams.
  Tap(ContactRow("Frost"));
  Tap(Plus(0));
  Tap(Plus(0));
  EXPECT_EQ(TotalText(), "Total: 100c");
  Tap(BuyButton());
  ASSERT_TRUE(sm->suppliers[1].isSupplierHaveDrugsForDelivery);
  ASSERT_EQ(sm->suppliers[1].requestedDrugs.size(), 1u);
  EXPECT_EQ(sm->suppliers[1].requestedDrugs[0].quantity, 4);
  EXPECT_EQ(pm->totalPlayerMoney, 500) << "paid at the pick-up, not here";
  CloseDialog();
  Leave();
  EXPECT_TRUE(sm->suppliers[1].isOrderSent) << "shipped on leaving";
  EXPECT_TRUE(AgentObject(1).activeSelf());
  EXPECT_LT(platform::Vector3::Distance(AgentObject(1).transform().position(),
                                        refs->supplierPoints[1]->transform().position()),
            0.5f);

  Wait(1);
  UseLaptop();
  Wait(2.3);
  Tap(ContactRow("Mia"));
  Wait(0.35);
  Tap(refs->darkWebGotItButtonInChatPanel.get());
  EXPECT_EQ(cm->AllClients[mia].clientOrderStatus, Status::ActiveOrder);
  EXPECT_EQ(*dm->soldDrugsPlayerDrugs.Find(D::Marijuana), 4);

  Tap(ContactRow("Zoe"));
  Wait(0.35);
  Tap(refs->darkWebGotItButtonInChatPanel.get());
  EXPECT_EQ(cm->AllClients[zoe].clientOrderStatus, Status::NewOrder);
  EXPECT_EQ(DialogMessage(), lm->textForInsufficientDrugs);
  CloseDialog();
  Tap(Child(RequestRow(), 4));
  EXPECT_EQ(Grams(0, D::Bath_salts), 3) << "the first supplier sells Bath Salts";
  EXPECT_EQ(sm->suppliers[0].totalDrugMoney, 3 * 15) << "at its price";
  EXPECT_EQ(sm->suppliers[1].totalDrugMoney, 0);
  Tap(ContactRow("Smokey"));
  EXPECT_EQ(TextOf(Child(OrderRow(1), 1)), "3g");
  EXPECT_EQ(TextOf(Child(OrderRow(1), 2)), "45c");
  EXPECT_EQ(TotalText(), "Total: 45c");
}

}  // namespace
