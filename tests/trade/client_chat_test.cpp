// A client's chat: the request, accepting within the level's limit and the held stock, declining, the cart that
// fills the suppliers' rows, and the drugs-for-a-video offer.
#include "darkweb_fixture.h"
#include "shell/ExtentionMethods.h"

namespace {

using trade_testing::DarkWebCity;
using D = DrugType;
using S = StorageType;
using Status = ClientOrderStatus;

// The helpers find the parts of the chat by child position, so a changed child order in the scene
// breaks them. On the chat page, child 5 is the status line; in a request row, 1 is the client's
// bubble, 2 the reply, 4 the cart button and 5 the cart label.
class ClientChat : public DarkWebCity {
 protected:
  // Opens the chat of a listed client and waits for the reply buttons to come up.
  void OpenChat(const std::string& name) {
    Tap(ContactRow(name));
    // Long enough for the reply buttons to finish sliding; read earlier, their height would be
    // somewhere between the two ends.
    Wait(0.35);
  }
  Obj* GotIt() { return refs->darkWebGotItButtonInChatPanel.get(); }
  Obj* Nope() { return refs->darkWebNopeButtonInChatPanel.get(); }
  // The height tells whether the player can answer: 8 when the replies are up, -100 when they are
  // away.
  float RepliesY() {
    return refs->darkWebActionButtonsParentInChatPanel->GetComponent<platform::RectTransform>()->anchoredPosition.y;
  }
  // A hidden line reads as "", so a test cannot tell it from a shown line without text.
  std::string StatusLine() { return Shown(Child(ChatPage(), 5)) ? TextOf(Child(ChatPage(), 5)) : ""; }
  Obj* CartButton() { return Child(RequestRow(), 4); }
  std::string CartLabel() { return Shown(Child(RequestRow(), 5)) ? TextOf(Child(RequestRow(), 5)) : ""; }
  static std::string Bubble(Obj* row, int which) { return TextOf(Child(Child(row, which), 0)); }
};

TEST_F(ClientChat, GotItAcceptsOnlyBelowTheLimitAndWhenTheHeldStockCoversEveryLine) {
  // DialogMessage reads the dialog's main page. A video offer would take the place of that page,
  // so the plain refusal needs the ads switched off.
  NoRewardedVideos();
  struct Case {
    const char* what;
    std::vector<SellableDrug> drawer, bag;
    int activeOrdersOf5g;  // accepted orders of 5 g Marijuana each
    std::vector<SellableDrug> order;
    bool accepted;
  };
  // Level 2 allows three accepted orders.
  const std::vector<Case> cases = {
      {"stock in the drawer counts", {Line(D::Marijuana, 4)}, {}, 0, {Line(D::Marijuana, 4)}, true},
      {"drawer and bag add up", {Line(D::Marijuana, 2)}, {Line(D::Marijuana, 2)}, 0, {Line(D::Marijuana, 4)}, true},
      {"one gram short", {Line(D::Marijuana, 3)}, {}, 0, {Line(D::Marijuana, 4)}, false},
      {"reserved grams are not had", {Line(D::Marijuana, 8)}, {}, 1, {Line(D::Marijuana, 5)}, false},
      {"each line is tested alone", {Line(D::Marijuana, 4)}, {}, 0, {Line(D::Marijuana, 3), Line(D::Marijuana, 3)},
       true},
      {"a drug not held at all", {Line(D::Marijuana, 9)}, {}, 0, {Line(D::Marijuana, 2), Line(D::Bath_salts, 1)},
       false},
      {"the limit of accepted orders", {Line(D::Marijuana, 40)}, {}, 3, {Line(D::Marijuana, 2)}, false},
  };
  // What decides is the held stock less the reserved grams, line by line. With 8 g held and 5 g
  // reserved, 3 g are left and an order of 5 g is refused. Two lines of 3 g pass on 4 g, because
  // neither line counts the other. In the limit case 40 - 15 = 25 g would cover the 2 g easily, so
  // the refusal can come only from the three accepted orders.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one city, so the roster is emptied and both places are refilled; otherwise
    // earlier orders would go on reserving stock.
    cm->AllClients.clear();
    Put(S::Storage, c.drawer);
    Put(S::Bag, c.bag);
    for (int i = 0; i < c.activeOrdersOf5g; ++i)
      AddClient("Active" + std::to_string(i), Status::ActiveOrder, {Line(D::Marijuana, 5)});
    int mia = AddClient("Mia", Status::NewOrder, c.order);
    lm->SetLevelNumber(2);
    SignIn();
    OpenChat("Mia");
    EXPECT_FLOAT_EQ(RepliesY(), 8) << "a request brings the replies up";
    int rp = lm->totalNumberExperience();
    Tap(GotIt());
    EXPECT_EQ(cm->AllClients[mia].clientOrderStatus, c.accepted ? Status::ActiveOrder : Status::NewOrder);
    if (!c.accepted) {
      // The two refusals have different texts, so a case fails if the right answer was given for
      // the wrong reason.
      std::string why = c.activeOrdersOf5g == 3 ? lm->textForReachMaxClient : lm->textForInsufficientDrugs;
      EXPECT_EQ(DialogMessage(), why);
      CloseDialog();
    } else {
      EXPECT_TRUE(Sent("GP_CO_LN2_accepted"));
    }
    // Accepting earns no experience by itself, and neither does a refusal.
    EXPECT_EQ(lm->totalNumberExperience(), rp);
    Leave();
    Wait(0.5);
  }
}

TEST_F(ClientChat, AReplyChangesTheStatusAppendsTheExchangeAndReservesAtOnce) {
  Put(S::Storage, {Line(D::Marijuana, 10)});
  int mia = AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 4)});
  int zoe = AddClient("Zoe", Status::NewOrder, {Line(D::Marijuana, 4), Line(D::Bath_salts, 2)}, ClientType::Gold);
  // With one entry in each list there is only one text to pick, so the sentences below are
  // predictable. Zoe, a gold client, does not open with the request text set here.
  cm->requestTextForDrug = {"Yo, I need"};
  cm->replyGotItTextForDrug = {"Deal."};
  cm->replyNopeTextForDrug = {"Nope, not today."};
  SignIn();

  OpenChat("Mia");
  Obj* request = RequestRow();
  EXPECT_EQ(Bubble(request, 1), "Yo, I need 4g of Marijuana");
  EXPECT_FALSE(Shown(Child(request, 2))) << "no reply yet";
  Tap(GotIt());
  // This refers into the roster's vector, so no client may be added while m is in use.
  const Client& m = cm->AllClients[mia];
  EXPECT_EQ(m.clientOrderStatus, Status::ActiveOrder);
  ASSERT_EQ(m.chat.size(), 1u);
  EXPECT_EQ(m.chat[0].oponent, "Yo, I need 4g of Marijuana");
  EXPECT_EQ(m.chat[0].You, "Deal.");
  EXPECT_EQ(Bubble(request, 2), "Deal.");
  EXPECT_TRUE(Shown(Child(request, 3))) << "You";
  EXPECT_EQ(SpriteOf(Child(ContactRow("Mia"), 2)), "order_active");
  EXPECT_EQ(*dm->soldDrugsPlayerDrugs.Find(D::Marijuana), 4) << "reserved before leaving the screen";
  // Entry 0 is the text for a normal client; a gold client's accepted order shows entry 1.
  EXPECT_EQ(StatusLine(), cm->orderActiveText[0]);
  EXPECT_EQ(TextOf(refs->darkWebTapTextEditBarTextInChatPanel.get()), "Tap to choose option...");
  Wait(0.35);
  EXPECT_FLOAT_EQ(RepliesY(), -100) << "the replies went away";

  // Sending again without a new choice does nothing.
  lm->OnSendButtonClickFromDarkWebChatPanel();
  // The handler is called directly because the replies have slid away. A second entry here would
  // mean the old choice was still pending after it was sent.
  EXPECT_EQ(cm->AllClients[mia].chat.size(), 1u);

  // Declining closes the order, and nothing else changes.
  int rp = lm->totalNumberExperience();
  OpenChat("Zoe");
  EXPECT_EQ(Bubble(RequestRow(), 1), "I need 4g of Marijuana and 2g of Bath Salts");
  Tap(Nope());
  EXPECT_EQ(cm->AllClients[zoe].clientOrderStatus, Status::ClosedOrder);
  EXPECT_EQ(cm->AllClients[zoe].chat.back().You, "Nope, not today.");
  EXPECT_EQ(lm->totalNumberExperience(), rp);
  EXPECT_FALSE(Shown(CartButton()));
  EXPECT_EQ(StatusLine(), cm->orderCloseText);
  // The one entry is Mia's Marijuana. If the declined order still reserved anything, its Bath
  // Salts would make a second.
  EXPECT_EQ(dm->soldDrugsPlayerDrugs.size(), 1);
}

// During the tutorial a sign-in presses no row, and the page left open comes back: it reads as what it is about
// stands now, not as it stood when the screen was left.
TEST_F(ClientChat, AReopenedScreenShowsTheOpenPageAsItStandsNow) {
  Put(S::Storage, {Line(D::Marijuana, 10)});
  int mia = AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 4)});
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  SignIn();
  OpenChat("Mia");
  Tap(GotIt());
  ASSERT_EQ(StatusLine(), cm->orderActiveText[0]);
  Leave();
  // The status changes while the screen is closed, so only a redraw at sign-in can bring it to the
  // status line. No row is tapped after that sign-in, as a tap would redraw the page by itself.
  cm->AllClients[mia].clientOrderStatus = Status::ClosedOrder;  // delivered and paid
  SignIn();
  EXPECT_TRUE(Shown(ChatPage()));
  EXPECT_EQ(StatusLine(), cm->orderCloseText) << "a paid deal never reads as open";
  EXPECT_EQ(SpriteOf(ContactRow("Mia")), refs->chatBoxSelectedAndUnSelected[1].name) << "its row, where it is now";
  Leave();
  cm->AllClients[mia].clientOrderStatus = Status::None;  // retired from the list
  SignIn();
  EXPECT_EQ(ContactRow("Mia"), nullptr);
  EXPECT_EQ(StatusLine(), "") << "nothing left to report";
  Leave();

  // A supplier's page, locked while his order is on its way, is editable again once it was collected.
  sm->suppliers[0].isOrderSent = true;
  // Setting the flag by hand gives the locked page without composing or paying for an order. The
  // plus button is tested while locked, then both buttons once the flag is cleared.
  SignIn();
  Tap(ContactRow("Smokey"));
  ASSERT_FALSE(Plus(0)->GetComponent<platform::Button>()->interactable);
  Leave();
  sm->suppliers[0].isOrderSent = false;
  SignIn();
  EXPECT_TRUE(Shown(OrderPage()));
  EXPECT_TRUE(Plus(0)->GetComponent<platform::Button>()->interactable);
  EXPECT_TRUE(Minus(0)->GetComponent<platform::Button>()->interactable);
  EXPECT_FALSE(Shown(Child(OrderPage(), 8))) << "no order-accepted label";
}

// Two clients of one name: the reply belongs to the one whose chat is open.
TEST_F(ClientChat, AReplyIsWrittenBackToTheChatsOwnClient) {
  Put(S::Storage, {Line(D::Marijuana, 10)});
  int first = AddClient("Mia", Status::ClosedOrder, {});
  // The first Mia has a history and no order, so a reply written back by name would show as a
  // second exchange or a changed status.
  cm->AllClients[first].chat = {Talk{"old request", "old reply"}};
  int second = AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 4)});
  SignIn();
  // A lookup by name cannot tell the two apart, so the rows are walked in listed order and the
  // first visible match is taken. If none matches, the null row fails inside Tap.
  Obj* row = nullptr;
  for (platform::Transform* t : Contacts()->transform().children())
    if (t->object().activeSelf() && TextOf(Child(&t->object(), 0)) == "Mia") {
      row = &t->object();
      break;  // new orders are listed first
    }
  Tap(row);
  Wait(0.35);
  Tap(GotIt());
  EXPECT_EQ(cm->AllClients[second].clientOrderStatus, Status::ActiveOrder);
  EXPECT_EQ(cm->AllClients[second].chat.size(), 1u);
  EXPECT_EQ(cm->AllClients[first].clientOrderStatus, Status::ClosedOrder);
  ASSERT_EQ(cm->AllClients[first].chat.size(), 1u);
  EXPECT_EQ(cm->AllClients[first].chat[0].oponent, "old request");
  EXPECT_TRUE(cm->AllClients[first].placedOrder.empty());
}

TEST_F(ClientChat, AnAcceptedGoldChatShowsItsHistoryTheGoldMarkAndNoRequest) {
  int gold = AddClient("Zoe", Status::ActiveOrder, {Line(D::Marijuana, 4)}, ClientType::Gold);
  cm->AllClients[gold].chat = {Talk{"I need 4g", "Deal."}};
  AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 4)});
  SignIn();
  // The normal client is opened first, so the gold mark has to appear on the change to Zoe, and
  // the replies that Mia's request brought up have to go away.
  OpenChat("Mia");
  EXPECT_FALSE(Shown(Child(Child(ChatPage(), 3), 1))) << "no gold mark for a normal client";
  OpenChat("Zoe");
  EXPECT_TRUE(Shown(Child(Child(ChatPage(), 3), 1)));
  // The accepted order is not repeated as a request below its history, so the last row is also the
  // first.
  EXPECT_EQ(RequestRow(), ChatRowAt(0)) << "one row: the earlier exchange";
  EXPECT_EQ(Bubble(ChatRowAt(0), 1), "I need 4g");
  EXPECT_EQ(Bubble(ChatRowAt(0), 2), "Deal.");
  EXPECT_EQ(StatusLine(), cm->orderActiveText[1]);
  EXPECT_FALSE(Shown(Child(ChatPage(), 0))) << "no text bar for an answered order";
  EXPECT_FLOAT_EQ(RepliesY(), -100);
  // The bar is hidden and cannot be tapped, so its handler is called directly; even then the
  // replies must stay down.
  lm->OnTapHereTextEditBarClickFromDarkWebChatPanel();
  Wait(0.35);
  EXPECT_FLOAT_EQ(RepliesY(), -100) << "nothing to answer";
  EXPECT_EQ(SpriteOf(ContactRow("Zoe")), "chat_box_selected");
  EXPECT_EQ(SpriteOf(ContactRow("Mia")), "chat_box");
  OpenChat("Mia");
  EXPECT_EQ(SpriteOf(ContactRow("Zoe")), "chat_box_gold") << "a gold client keeps its look when not selected";
}

// Level 2 with 8 g Marijuana in the drawer: the first order is accepted, the second then lacks Marijuana.
TEST_F(ClientChat, AnUncoveredRequestGoesToTheCartAndIsBoughtOnItsSuppliersPage) {
  NoRewardedVideos();
  // Mia's 4 g leave 8 - 4 = 4 g unreserved, too little for Zoe's 6 g, and no Bath Salts are held
  // at all. The same stock covers the first request and not the second.
  Put(S::Storage, {Line(D::Marijuana, 8)});
  AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 4)});
  int zoe = AddClient("Zoe", Status::NewOrder, {Line(D::Marijuana, 6), Line(D::Bath_salts, 2)}, ClientType::Gold);
  lm->SetLevelNumber(2);
  SignIn();
  OpenChat("Mia");
  EXPECT_FALSE(Shown(CartButton())) << "covered: nothing to cart";
  Tap(GotIt());
  OpenChat("Zoe");
  Tap(GotIt());
  EXPECT_EQ(DialogMessage(), lm->textForInsufficientDrugs);
  CloseDialog();
  ASSERT_TRUE(Shown(CartButton()));
  Tap(CartButton());
  EXPECT_EQ(CartLabel(), "Added to Supplier Cart");
  EXPECT_FALSE(Shown(CartButton()));
  EXPECT_TRUE(cm->AllClients[zoe].isRequestForCart);
  EXPECT_EQ(Grams(0, D::Marijuana), 6) << "the whole line, though 4 g are had";
  EXPECT_EQ(Grams(0, D::Bath_salts), 2);
  // Marijuana costs 10 and Bath Salts 15 a gram: 60 + 30 = 90, the total that the supplier's page
  // must show as well.
  EXPECT_EQ(sm->suppliers[0].totalDrugMoney, 6 * 10 + 2 * 15);

  cm->newClientOrderList = {cm->AllClients[zoe]};
  // Opening the supplier's page must keep the carted grams, since the purchase is made from them.
  Tap(ContactRow("Smokey"));
  EXPECT_EQ(TotalText(), "Total: 90c");
  Tap(BuyButton());
  ASSERT_EQ(sm->suppliers[0].requestedDrugs.size(), 2u);
  EXPECT_EQ(sm->suppliers[0].requestedDrugs[0].drugType, D::Marijuana);
  EXPECT_EQ(sm->suppliers[0].requestedDrugs[0].quantity, 6);
  EXPECT_EQ(sm->suppliers[0].requestedDrugs[1].drugType, D::Bath_salts);
  EXPECT_EQ(sm->suppliers[0].requestedDrugs[1].quantity, 2);
}

TEST_F(ClientChat, TheCartMarkLastsUntilTheNextSignInAndUnboughtCartGramsAreDroppedOnLeaving) {
  int mia = AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 5)});
  // 3 g against a request for 5 g leaves it uncovered, which is what makes the cart button appear.
  Put(S::Storage, {Line(D::Marijuana, 3)});
  SignIn();
  OpenChat("Mia");
  Tap(CartButton());
  EXPECT_EQ(Grams(0, D::Marijuana), 5);
  // Going to the supplier and back draws the chat again, so the label has to come from the
  // client's mark and not from what was left on the screen.
  Tap(ContactRow("Smokey"));
  OpenChat("Mia");
  EXPECT_EQ(CartLabel(), "Added to Supplier Cart") << "reopened in the same visit";
  EXPECT_FALSE(Shown(CartButton()));
  Leave();
  // Leaving drops the grams, so the mark must go too at the next sign-in; otherwise the request
  // would read as carted with nothing in the cart.
  EXPECT_EQ(Grams(0, D::Marijuana), 0);
  SignIn();
  EXPECT_FALSE(cm->AllClients[mia].isRequestForCart);
  OpenChat("Mia");
  EXPECT_TRUE(Shown(CartButton()));
  EXPECT_EQ(CartLabel(), "");
}

TEST_F(ClientChat, TheCartButtonHidesWhileTheSuppliersOrderIsOnItsWayAndDuringTheTutorial) {
  AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 5)});
  // The order is for Bath Salts while Mia wants Marijuana: the whole supplier is blocked while his
  // order is on its way, not just the ordered drug.
  Order(0, {{D::Bath_salts, 2}});
  SignIn();  // the first supplier's row ships it
  ASSERT_TRUE(sm->suppliers[0].isOrderSent);
  OpenChat("Mia");
  EXPECT_FALSE(Shown(CartButton()));
  EXPECT_EQ(CartLabel(), "");
  Leave();

  // Both order flags are cleared first, so that the tutorial is the one reason left for the button
  // to hide.
  sm->suppliers[0].isOrderSent = false;
  sm->suppliers[0].isSupplierHaveDrugsForDelivery = false;
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  SignIn();
  OpenChat("Mia");
  EXPECT_FALSE(Shown(CartButton()));
}

// The cart puts a line where the drug is really sold, at that supplier's price, and skips what nobody sells.
TEST_F(ClientChat, TheCartUsesASupplierThatSellsTheDrug) {
  // Bath salts move from the first supplier to the second; nobody sells Heroin any more.
  auto& first = sm->suppliers[0].drugItemForSuply;
  // Everything but Marijuana is taken off the first supplier's rows. The lookup must follow the
  // rows as they are now, not a fixed pairing of drug and supplier.
  first.erase(std::remove_if(first.begin(), first.end(),
                             [](const DrugsForSuplier& r) { return r.drugType != D::Marijuana; }),
              first.end());
  sm->suppliers[1].drugItemForSuply.push_back(DrugsForSuplier{D::Bath_salts, 0, 0});
  lm->SetLevelNumber(4);
  AddClient("Mia", Status::NewOrder, {Line(D::Bath_salts, 3), Line(D::Heroin, 2), Line(D::Marijuana, 1)});
  SignIn();
  OpenChat("Mia");
  Tap(CartButton());
  EXPECT_EQ(Grams(1, D::Bath_salts), 3);
  EXPECT_EQ(Grams(1, D::Blue_ice), 0) << "not onto another drug's row";
  // The row was added with zeros, yet 3 g come to 45, so the price does not come from that row.
  EXPECT_EQ(sm->suppliers[1].totalDrugMoney, 3 * 15);
  EXPECT_EQ(Grams(0, D::Marijuana), 1);
  EXPECT_EQ(sm->suppliers[0].totalDrugMoney, 10);
  EXPECT_EQ(sm->suppliers[2].totalDrugMoney, 0);
  EXPECT_EQ(lm->getSupplierIndex(D::Bath_salts), 1);
  // Index 0 is also a real supplier, so this result alone does not prove that he sells the drug;
  // the cart has to check his rows before it adds anything.
  EXPECT_EQ(lm->getSupplierIndex(D::Heroin), 0) << "none sells it";
}

// The scene's offer page of the confirmation dialog: three slots (label, icon) and a close button.
class VideoOffer : public ClientChat {
 protected:
  // Labels of the visible slots in slot order. On the offer page, child 0 holds the slots and
  // child 1 is the close button.
  std::vector<std::string> Offers() {
    std::vector<std::string> out;
    Obj* slots = Child(Child(refs->ConfirmationDialog.get(), 1), 0);
    for (int i = 0; i < 3; ++i)
      if (Shown(Child(slots, i))) out.push_back(TextOf(Child(Child(slots, i), 0)));
    return out;
  }
};

TEST_F(VideoOffer, TheOfferHasASlotPerLevelUpToThreeWithTheOrdersOwnDrugsFirst) {
  Client one;
  one.placedOrder = {Line(D::Heroin, 3)};
  struct Case {
    int level;
    std::size_t slots;
  };
  // The slots number the smaller of the level and three, so level 6 still gives 3. The label shows
  // the 8 g passed in and not the 3 g of the order's line.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{6, 3}}) {
    SCOPED_TRACE(c.level);
    lm->SetLevelNumber(c.level);
    lm->InsufficientDrugsDialog(one, 8);
    auto offers = Offers();
    ASSERT_EQ(offers.size(), c.slots);
    EXPECT_EQ(offers[0], "GET 8G OF HEROIN");
    ASSERT_EQ(lm->randDrugIndexContain.size(), c.slots);
    // The check skips slot 0, which is there because the order asks for that drug; the slots after
    // it are fill-ins and must lie below the level.
    for (std::size_t i = 1; i < c.slots; ++i) EXPECT_LT(lm->randDrugIndexContain[i], c.level) << "unlocked only";
    std::vector<int> drugs = lm->randDrugIndexContain;
    // std::unique drops only neighbouring repeats, so the indices are sorted first, in a copy that
    // leaves the manager's slot order alone.
    std::sort(drugs.begin(), drugs.end());
    EXPECT_EQ(std::unique(drugs.begin(), drugs.end()), drugs.end()) << "distinct drugs";
    EXPECT_FALSE(Shown(Child(refs->ConfirmationDialog.get(), 0))) << "the offer page replaces the main page";
    Tap(Child(Child(refs->ConfirmationDialog.get(), 1), 1));
    EXPECT_FALSE(Shown(refs->ConfirmationDialog.get()));
  }
  Client two;
  // The order's own drugs come in the order of its lines, and each slot offers the full 14 g
  // passed in, even for the line of 2 g.
  two.placedOrder = {Line(D::Bath_salts, 12), Line(D::Marijuana, 2)};
  lm->SetLevelNumber(3);
  lm->InsufficientDrugsDialog(two, 14);
  auto offers = Offers();
  ASSERT_EQ(offers.size(), 3u);
  EXPECT_EQ(offers[0], "GET 14G OF BATH SALTS");
  EXPECT_EQ(offers[1], "GET 14G OF MARIJUANA");
  EXPECT_EQ(offers[2], "GET 14G OF HEROIN") << "the one drug left below level 3";
  Obj* slot = Child(Child(Child(refs->ConfirmationDialog.get(), 1), 0), 0);
  EXPECT_EQ(SpriteOf(Child(slot, 1)), lm->GetSelectedDrugItem(D::Bath_salts)->drugIcon)
      << "the slot shows its drug's icon";
  Tap(slot);
  EXPECT_FALSE(Shown(refs->ConfirmationDialog.get())) << "a slot closes the offer";
}

TEST_F(VideoOffer, TheRandomPickEndsWhenNoDrugIsLeftToOffer) {
  // Level 2 allows indices 0 and 1. With 0 taken the pick can only be 1; with both taken it must
  // give up with kMissingIndex, since drawing until a free drug turned up would never end.
  lm->SetLevelNumber(2);
  lm->randDrugIndexContain = {0};
  EXPECT_EQ(lm->getRandomDrugIndex(), 1);
  lm->randDrugIndexContain = {0, 1};
  EXPECT_EQ(lm->getRandomDrugIndex(), kMissingIndex);
  lm->SetLevelNumber(1);
  lm->randDrugIndexContain = {0};
  EXPECT_EQ(lm->getRandomDrugIndex(), kMissingIndex);
}

}  // namespace
