// The dark-web screen: opening it on the laptop and the tablet, signing in, the contact list and the stock summary,
// and what leaving the screen does.
#include <functional>

#include "darkweb_fixture.h"
#include "platform/tween.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"

namespace {

using trade_testing::DarkWebCity;
using D = DrugType;
using S = StorageType;
using Status = ClientOrderStatus;

// Opens, signs in to and leaves the dark-web screen in simulated time and checks what is visible,
// pending and changed after each step. Laptop and tablet show the same panels in one shared frame;
// the tablet adds its art, another scale and a slide, so much here concerns handing the frame
// back. A visit runs from the opener through a delayed sign-in press to the home page 2 s later,
// and leaving it ships, ages and clears orders. Waits are chosen to fall just before or just after
// these delays.
class DarkWebScreen : public DarkWebCity {
 protected:
  Obj* Frame() { return refs->iPadPanel.get(); }
  // The frame's first child is the tablet art and its second this holder, whose own first child is
  // the backdrop. These helpers go by child position, so reordering the layout breaks them.
  Obj* Holder() { return Child(Frame(), 1); }
  Obj* Backdrop() { return Child(Holder(), 0); }
  float FrameY() { return Frame()->GetComponent<platform::RectTransform>()->anchoredPosition.y; }
  bool Pressed() { return Shown(refs->darkWebSignInPressedButton.get()); }
  // Looks among the panel's direct children only and returns null if none has the name.
  Obj* ExitButton() {
    for (platform::Transform* t : refs->darkWebPanel->transform().children())
      if (t->object().name == "ExitButton") return &t->object();
    return nullptr;
  }
};

TEST_F(DarkWebScreen, TheSignInIsPressedATenthOfASecondAfterTheLaptopAndHalfASecondAfterTheTablet) {
  struct Case {
    const char* opener;
    float delay;
  };
  for (Case c : {Case{"laptop", 0.1f}, Case{"tablet", 0.5f}}) {
    SCOPED_TRACE(c.opener);
    // Sounds are counted as a difference, since the count runs on from one case to the next.
    int sounds = Plays("laptopOnSound");
    // Made a string first because comparing two char pointers would compare addresses, not text.
    if (std::string(c.opener) == "laptop")
      lm->OnLaptopClickFromPlayerHouse();
    else
      lm->OpenIpad();
    EXPECT_TRUE(lm->isDarkWebPanelOpen);
    EXPECT_TRUE(Shown(refs->darkWebPanel.get()));
    EXPECT_FALSE(refs->PlayerContol->activeSelf()) << "the controls are hidden meanwhile";
    EXPECT_TRUE(lm->isGamePaused);
    EXPECT_EQ(Plays("laptopOnSound"), sounds + 1);
    // Brackets the press: for the laptop the checks fall at 0.05 s and 0.15 s around 0.1, for the
    // tablet at 0.45 s and 0.55 s around 0.5. The last wait ends at 2.15 s or 2.55 s, just past
    // the press plus its 2 s.
    Wait(c.delay - 0.05);
    EXPECT_FALSE(Pressed());
    Wait(0.1);
    EXPECT_TRUE(Pressed());
    EXPECT_FALSE(Shown(refs->darkWebHomePanel.get())) << "the pressed look lasts 2 s";
    Wait(2.0);
    EXPECT_TRUE(Shown(refs->darkWebHomePanel.get()));
    EXPECT_FALSE(Shown(refs->darkWebSignInPanel.get()));
    Leave();
    EXPECT_TRUE(refs->PlayerContol->activeSelf());
    EXPECT_FALSE(lm->isGamePaused);
    Wait(1);
  }
}

TEST_F(DarkWebScreen, UsingThePhoneButtonTwiceQuicklyOpensTheTabletOnce) {
  int sounds = Plays("laptopOnSound");
  lm->OpenIpad();
  Wait(0.1);
  lm->OpenIpad();
  EXPECT_EQ(Plays("laptopOnSound"), sounds + 1);
  // This is 0.55 s after the first opening and 0.45 s after the second. The first press came at
  // 0.5 s; had the second opening booked its own, it would still be pending until 0.6 s.
  Wait(0.45);
  EXPECT_FALSE(lm->IsCallPending("PressSignButtonFromDarweb")) << "one sign-in press, already made";
  EXPECT_TRUE(Pressed());
}

TEST_F(DarkWebScreen, AQuestOrAMissionRefusesTheLaptopWithItsAlertAndChangesNothingElse) {
  struct Case {
    const char* what;
    bool* flag;
    std::string message;
  };
  // Pointers to the live flags let one loop raise and lower each in turn. A flag is lowered at the
  // end of its round, so one case's refusal cannot stand in for the next.
  const std::vector<Case> cases = {
      {"quest", &QuestsManager::Instance()->isQuestStarted, "Complete Quest first."},
      {"story mission", &MissionManager::Instance()->isMissionStarted, "Complete Mission first."},
      {"gangster job", &GangstersManager::Instance()->isMissionStarted, "Complete Mission first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *c.flag = true;
    // Taken before the attempt, because the refusal must leave these as they were, whatever they
    // were.
    bool controls = refs->PlayerContol->activeSelf();
    bool paused = lm->isGamePaused;
    int errors = Plays("errorSound");
    lm->OnLaptopClickFromPlayerHouse("Supplier");
    EXPECT_EQ(DialogMessage(), c.message);
    EXPECT_EQ(Plays("errorSound"), errors + 1);
    EXPECT_FALSE(lm->isDarkWebPanelOpen);
    EXPECT_FALSE(Shown(refs->darkWebPanel.get()));
    EXPECT_EQ(refs->PlayerContol->activeSelf(), controls);
    EXPECT_EQ(lm->isGamePaused, paused);
    EXPECT_FALSE(lm->IsCallPending("PressSignButtonFromDarweb"));
    EXPECT_EQ(lm->nameForPressButton, "Supplier") << "the named press is kept for a later sign-in";
    EXPECT_TRUE(static_cast<bool>(lm->actionOnDarkWebSignInCall));
    // The alert's only button closes it.
    Tap(Child(Child(Child(Child(refs->ConfirmationDialog.get(), 0), 0), 1), 1));
    EXPECT_EQ(DialogMessage(), "");
    *c.flag = false;
  }
}

TEST_F(DarkWebScreen, LeavingTheTabletRestoresTheLaptopViewOnlyWhenTheFrameIsAway) {
  lm->OpenIpad();
  // The tablet's press comes at 0.5 s and the home page 2 s after it, so 2.6 s is just past the
  // whole opening.
  Wait(2.6);
  EXPECT_EQ(Holder()->transform().localScale, refs->darkwebScaleInIpadView);
  EXPECT_EQ(Backdrop()->transform().localScale, refs->blackOverlayIpadView);
  EXPECT_TRUE(Holder()->GetComponent<platform::Image>()->enabled());
  EXPECT_TRUE(Shown(Child(Frame(), 0))) << "the tablet art";
  EXPECT_FLOAT_EQ(FrameY(), refs->ipadViewVerticaleShowPosition);

  Leave();
  // Leaving starts a slide of half a second. At 0.3 s the frame is moving and still has the
  // tablet's scale, because switching to the laptop view now would show a jump. The open flag
  // stays set until the slide ends, and that is what turns the second opening away.
  Wait(0.3);
  EXPECT_FALSE(Shown(Child(Frame(), 0)));
  EXPECT_LT(FrameY(), refs->ipadViewVerticaleShowPosition) << "sliding away";
  EXPECT_EQ(Holder()->transform().localScale, refs->darkwebScaleInIpadView);
  EXPECT_TRUE(Holder()->GetComponent<platform::Image>()->enabled());
  EXPECT_TRUE(lm->isIpadPanelOpen);
  lm->OpenIpad();
  EXPECT_FALSE(lm->isDarkWebPanelOpen) << "still up: a second opening does nothing";

  // Now 0.6 s after leaving: the slide is over and its end has restored the scales, the image and
  // the flag.
  Wait(0.3);
  EXPECT_FALSE(lm->isIpadPanelOpen);
  EXPECT_EQ(Holder()->transform().localScale, refs->darkwebScaleNormal);
  EXPECT_EQ(Backdrop()->transform().localScale, refs->blackOverlayNormalView);
  EXPECT_FALSE(Holder()->GetComponent<platform::Image>()->enabled());
  for (int i : {0, 1, 2, 3}) EXPECT_FALSE(Child(Holder(), i)->activeSelf()) << i;
  Wait(0.1);
  EXPECT_FLOAT_EQ(FrameY(), refs->ipadViewVerticaleShowPosition) << "back in place for the laptop";
}

// Within the half second in which the tablet slides away after leaving it (its hide ends then), the laptop opened
// gets the laptop view back at once and a working screen; neither that nor a second exit leaves a hide behind that
// takes down the screen opened next.
TEST_F(DarkWebScreen, WhileTheTabletSlidesAwayTheNextScreenOpensAndWorks) {
  // Opens the laptop during the slide and checks without any wait, so the view must be switched
  // inside the call itself and not when the slide would have ended.
  auto laptop = [this] {
    lm->OnLaptopClickFromPlayerHouse();
    EXPECT_FALSE(lm->isIpadPanelOpen);
    EXPECT_EQ(Holder()->transform().localScale, refs->darkwebScaleNormal);
    EXPECT_EQ(Backdrop()->transform().localScale, refs->blackOverlayNormalView);
    EXPECT_FALSE(Holder()->GetComponent<platform::Image>()->enabled());
    EXPECT_FALSE(Shown(Child(Frame(), 0)));
    EXPECT_FLOAT_EQ(FrameY(), refs->ipadViewVerticaleShowPosition) << "the frame in place at once";
  };
  struct Case {
    const char* what;
    std::function<void()> withinTheSlide;  // from 0.1 s after leaving the tablet
    bool tablet;                           // the screen then open is the tablet's
  };
  const std::vector<Case> cases = {
      {"the laptop opened", laptop, false},
      {"the laptop opened and left, then the tablet",
       [&] {
         // Counted from leaving the tablet: the laptop opens at 0.1 s, is left at 0.2 s, and the
         // tablet opens at 0.6 s. A hide wrongly started by the second leaving would end at 0.7 s
         // and take this tablet down.
         laptop();
         Wait(0.1);
         Leave();
         Wait(0.4);
         lm->OpenIpad();
       },
       true},
      {"a second exit, then the tablet",
       [&] {
         // The second exit comes at 0.1 s and the tablet opens at 0.55 s, after the first slide
         // has ended at 0.5 s. If the second exit had booked another hide, it would strike at 0.6
         // s, when the new screen is up.
         Leave();
         Wait(0.45);
         lm->OpenIpad();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm->OpenIpad();
    Wait(2.6);
    Leave();
    Wait(0.1);
    c.withinTheSlide();
    // Long enough for the sign-in, which takes up to 2.5 s, and for a leftover hide to do its
    // damage before the checks.
    Wait(3);
    EXPECT_TRUE(lm->isDarkWebPanelOpen);
    EXPECT_TRUE(Shown(refs->darkWebHomePanel.get()));
    EXPECT_TRUE(Shown(Backdrop()));
    EXPECT_EQ(lm->isIpadPanelOpen, c.tablet);
    EXPECT_EQ(Holder()->transform().localScale, c.tablet ? refs->darkwebScaleInIpadView : refs->darkwebScaleNormal);
    EXPECT_FALSE(refs->PlayerContol->activeSelf()) << "the controls as for an open screen";
    EXPECT_TRUE(lm->isGamePaused);
    EXPECT_TRUE(lm->stopAllPlayerContolres);
    // Leaves by touching the button, unlike Leave(), which calls the code directly; this also
    // shows that the button can be reached in whichever view is up.
    Tap(ExitButton());
    EXPECT_FALSE(lm->isDarkWebPanelOpen);
    EXPECT_FALSE(Shown(refs->darkWebPanel.get()));
    EXPECT_TRUE(refs->PlayerContol->activeSelf());
    EXPECT_FALSE(lm->isGamePaused);
    EXPECT_FALSE(lm->stopAllPlayerContolres);
    Wait(1);
    EXPECT_FALSE(lm->isIpadPanelOpen);
    EXPECT_EQ(Holder()->transform().localScale, refs->darkwebScaleNormal);
    EXPECT_FLOAT_EQ(FrameY(), refs->ipadViewVerticaleShowPosition);
    Wait(3);  // past the calls after leaving
  }
}

// Leaving before the opening's sign-in press came: the press must not sign a closed screen in.
TEST_F(DarkWebScreen, LeavingBeforeTheSignInPressCancelsItAndALatePressDoesNothing) {
  struct Case {
    const char* opener;
    double leaveAfter;
  };
  // Both exits fall before their press, 0.3 s against 0.5 s and 0.05 s against 0.1 s, so a press
  // is pending when the screen closes.
  for (Case c : {Case{"tablet", 0.3}, Case{"laptop", 0.05}}) {
    SCOPED_TRACE(c.opener);
    if (std::string(c.opener) == "tablet")
      lm->OpenIpad();
    else
      lm->OnLaptopClickFromPlayerHouse();
    Wait(c.leaveAfter);
    Leave();
    Order(0, {{D::Marijuana, 4}});  // would ship at once if a late press came
    Wait(3);
    EXPECT_FALSE(sm->suppliers[0].isOrderSent);
    EXPECT_FALSE(Shown(Backdrop()));
    EXPECT_FALSE(Shown(OrderPage())) << "no supplier page was opened";
    EXPECT_EQ(lm->_darkWebButtonPressCount, 0);
    EXPECT_FALSE(Pressed());
    EXPECT_TRUE(refs->darkWebSignInPanel->activeSelf()) << "the next opening starts at sign-in";
    EXPECT_FALSE(refs->darkWebHomePanel->activeSelf());
    EXPECT_FLOAT_EQ(FrameY(), refs->ipadViewVerticaleShowPosition);
    EXPECT_EQ(Holder()->transform().localScale, refs->darkwebScaleNormal);
    // Takes the order back by hand so that the second case starts without one and its shipping
    // check means something.
    sm->suppliers[0].requestedDrugs.clear();
    sm->suppliers[0].isSupplierHaveDrugsForDelivery = false;
  }

  // A press on the closed screen, from code, does nothing either.
  int children = Contacts()->transform().childCount();
  lm->OnDarkWebSignInButtonClick();
  Wait(2.5);
  EXPECT_FALSE(Pressed());
  EXPECT_FALSE(refs->darkWebHomePanel->activeSelf());
  EXPECT_EQ(Contacts()->transform().childCount(), children);

  lm->OpenIpad();
  Wait(0.6);
  EXPECT_TRUE(Pressed()) << "the next tablet opening works";
  Wait(2);
  EXPECT_TRUE(Shown(refs->darkWebHomePanel.get()));
  EXPECT_TRUE(Shown(OrderPage()));
}

TEST_F(DarkWebScreen, TheListShowsSellingSuppliersThenNewAcceptedAndClosedOrders) {
  // The closed order goes in first and the list still ends with it, which shows that clients are
  // grouped by status and not by roster order. Dante has no order and gets no row; Marco's new
  // order has no lines and loses its status.
  AddClient("Rico", Status::ClosedOrder, {});
  AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 4)});
  AddClient("Dante", Status::None, {});
  AddClient("Zoe", Status::ActiveOrder, {Line(D::Marijuana, 2)});
  int broken = AddClient("Marco", Status::NewOrder, {});
  AddClient("Lena", Status::NewOrder, {Line(D::Marijuana, 2), Line(D::Marijuana, 4)}, ClientType::Gold);
  AddClient("", Status::NewOrder, {Line(D::Marijuana, 2)});
  SignIn();

  // Level 1 unlocks only Marijuana, which only the first supplier sells.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"SUPPLIERS", "Smokey", "CLIENTS", "Mia", "Lena", "", "Zoe", "Rico"}));
  EXPECT_EQ(cm->AllClients[broken].clientOrderStatus, Status::None) << "a new order without lines is repaired";
  Obj* list = Contacts();
  int suppliers = static_cast<int>(sm->suppliers.size());
  // The list's layout by position: the supplier header at 0, the suppliers from 1, a hidden spare,
  // the client header, then the clients. With n suppliers the client header is therefore child n +
  // 2.
  Obj* header = Child(list, suppliers + 2);
  EXPECT_EQ(header->tag, "ClientNameUI");
  EXPECT_FALSE(Child(list, suppliers + 1)->activeSelf()) << "the spare child between suppliers and clients";
  for (int i = 1; i <= suppliers; ++i) {
    EXPECT_EQ(Child(list, i)->name, "Supplier");
    EXPECT_EQ(Child(list, i)->tag, "Supplier_DarkWeb");
  }
  Obj* lena = ContactRow("Lena");
  EXPECT_EQ(lena->name, "Client");
  EXPECT_EQ(lena->tag, "Client_DarkWeb");
  EXPECT_EQ(TextOf(Child(lena, 1)), "<sprite=\"ProIcon\" index=0>") << "gold clients wear the icon";
  EXPECT_EQ(TextOf(Child(ContactRow("Mia"), 1)), "M");
  EXPECT_EQ(TextOf(Child(ContactRow(""), 1)), "?") << "a client without a name";
  EXPECT_EQ(TextOf(Child(ContactRow("Smokey"), 1)), "S");
  EXPECT_EQ(SpriteOf(Child(ContactRow("Mia"), 2)), "order_new");
  EXPECT_EQ(SpriteOf(Child(ContactRow("Zoe"), 2)), "order_active");
  EXPECT_EQ(SpriteOf(Child(ContactRow("Rico"), 2)), "order_closed");
  EXPECT_FALSE(Shown(Child(ContactRow("Smokey"), 2))) << "suppliers have no status icon";
  EXPECT_EQ(SpriteOf(lena), "chat_box_gold") << "the first supplier's page opened, the rows took their looks";
  EXPECT_EQ(SpriteOf(ContactRow("Smokey")), "chat_box_selected");

  // The list grows as needed and never shrinks.
  int children = list->transform().childCount();
  // Five client rows, and three children besides the suppliers: two headers and the spare.
  EXPECT_GE(children, suppliers + 5 + 3);
  Leave();
  // Keeps just Rico, the first entry. The rows no longer needed are hidden and not destroyed, so
  // the child count holds while Listed(), which skips inactive children, gets shorter.
  cm->AllClients.resize(1);
  SignIn();
  EXPECT_EQ(list->transform().childCount(), children);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"SUPPLIERS", "Smokey", "CLIENTS", "Rico"}));
  Leave();
  cm->AllClients.clear();
  Wait(1);
  SignIn();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"SUPPLIERS", "Smokey", "CLIENTS"})) << "no clients";
}

TEST_F(DarkWebScreen, TheTabletAndTheLaptopShowTheSameListForTheSameRoster) {
  // At level 4 the second supplier sells too, so the comparison covers a list with more than one
  // supplier.
  lm->SetLevelNumber(4);
  AddClient("Mia", Status::NewOrder, {Line(D::Blue_ice, 4)});
  AddClient("Zoe", Status::ActiveOrder, {Line(D::Heroin, 2)});
  lm->OpenIpad();
  Wait(2.6);
  auto onTablet = Listed();
  Leave();
  Wait(1);
  SignIn();
  EXPECT_EQ(Listed(), onTablet);
  EXPECT_EQ(onTablet, (std::vector<std::string>{"SUPPLIERS", "Smokey", "Frost", "CLIENTS", "Mia", "Zoe"}));
}

TEST_F(DarkWebScreen, SignInPressesAPendingNamedRowOnceOrElseTheFirstSupplier) {
  AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 4)});
  AddClient("Zoe", Status::NewOrder, {Line(D::Marijuana, 2)});

  SignIn();
  EXPECT_TRUE(Shown(OrderPage()));
  EXPECT_EQ(TextOf(Child(OrderPage(), 1)), "Smokey");
  EXPECT_EQ(lm->_darkWebButtonPressCount, 1);
  Leave();

  // Every row of that name is pressed in list order; the page opened last stays.
  lm->OnLaptopClickFromPlayerHouse("Client");
  Wait(2.3);
  EXPECT_TRUE(Shown(ChatPage()));
  EXPECT_EQ(TextOf(Child(RequestRow(), 0)), "Zoe");
  EXPECT_FALSE(static_cast<bool>(lm->actionOnDarkWebSignInCall)) << "run once";
  // The stored action, not the name, decides whether a press is due. That is why the next sign-in,
  // with the name still "Client", opens the first supplier.
  EXPECT_EQ(lm->nameForPressButton, "Client") << "the name stays";
  Leave();
  SignIn();
  EXPECT_TRUE(Shown(OrderPage())) << "back to the first supplier";
  Leave();

  // Hidden rows too: configured at level 7, two of the three supplier rows are hidden back at level 1 and keep
  // what they did; all three are pressed, in order.
  lm->SetLevelNumber(7);
  SignIn();
  Leave();
  lm->SetLevelNumber(1);
  lm->OnLaptopClickFromPlayerHouse("Supplier");
  Wait(2.3);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"SUPPLIERS", "Smokey", "CLIENTS", "Mia", "Zoe"}));
  EXPECT_EQ(TextOf(Child(OrderPage(), 1)), "Baron");
  EXPECT_EQ(lm->_darkWebButtonPressCount, 3);
  Leave();

  // During the full tutorial nothing is pressed and the press waits.
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  lm->OnLaptopClickFromPlayerHouse("Client");
  Wait(2.3);
  EXPECT_EQ(TextOf(Child(OrderPage(), 1)), "Baron") << "the page left open stays as it was";
  // The count starts again with a sign-in; it was 3 after the previous visit.
  EXPECT_EQ(lm->_darkWebButtonPressCount, 0);
  EXPECT_FALSE(Shown(ChatPage()));
  EXPECT_TRUE(static_cast<bool>(lm->actionOnDarkWebSignInCall));
  Leave();
  TutorialManager::Instance()->isFullTutorialIsRunning = false;
  // Opened without a name, so a chat page can come only from the action still stored from the
  // tutorial visit.
  lm->OnLaptopClickFromPlayerHouse();
  Wait(2.3);
  EXPECT_TRUE(Shown(ChatPage())) << "the press left pending runs at the first sign-in after the tutorial";
  EXPECT_FALSE(static_cast<bool>(lm->actionOnDarkWebSignInCall));
}

TEST_F(DarkWebScreen, TheStockSummaryListsEachDrugOnceInFirstSeenOrderAndReservationsSumAcceptedOrders) {
  // Places are read in the order storage, bag, pockets, and a drug keeps the position where it was
  // first met. Marijuana is 10 + 2 = 12, heroin 4 + 1 = 5; bath salts and molly follow as new
  // drugs.
  Put(S::Storage, {Line(D::Marijuana, 10), Line(D::Heroin, 4)});
  Put(S::Bag, {Line(D::Bath_salts, 3), Line(D::Marijuana, 2)});
  Put(S::Pocket_1, {Line(D::Heroin, 1)});
  Put(S::Pocket_2, {Line(D::Molly, 2)});
  AddClient("Mia", Status::ActiveOrder, {Line(D::Marijuana, 4), Line(D::Heroin, 1)});
  AddClient("Zoe", Status::ActiveOrder, {Line(D::Marijuana, 3)});
  AddClient("Lena", Status::NewOrder, {Line(D::Marijuana, 9)});
  // A closed order normally has no lines. These 9 g are there to show that the status decides what
  // is reserved, not the presence of lines.
  int closed = AddClient("Rico", Status::ClosedOrder, {Line(D::Marijuana, 9)});
  SignIn();

  // Copied into a plain vector so that the order of the entries is compared along with the grams.
  std::vector<std::pair<D, int>> stock;
  for (auto& [drug, grams] : dm->allPlayerDrugs) stock.emplace_back(drug, grams);
  EXPECT_EQ(stock, (std::vector<std::pair<D, int>>{{D::Marijuana, 12}, {D::Heroin, 5}, {D::Bath_salts, 3}, {D::Molly, 2}}));
  Obj* pages = &OrderPage()->transform().parent()->object();
  Obj* slots = Child(Child(Child(pages, 2), 0), 0);
  ASSERT_NE(slots, nullptr);
  std::vector<std::string> shown;
  for (platform::Transform* t : slots->transform().children())
    if (t->object().activeSelf()) shown.push_back(SpriteOf(&t->object()) + " " + TextOf(Child(&t->object(), 0)));
  EXPECT_EQ(shown, (std::vector<std::string>{"drug_marijuana 12g", "drug_heroin 5g", "drug_bathsalts 3g", "drug_molly 2g"}));

  ASSERT_NE(dm->soldDrugsPlayerDrugs.Find(D::Marijuana), nullptr);
  // Mia's 4 and Zoe's 3. Counting Lena's new order or Rico's closed one would add 9 for either.
  EXPECT_EQ(*dm->soldDrugsPlayerDrugs.Find(D::Marijuana), 7) << "accepted orders only";
  EXPECT_EQ(*dm->soldDrugsPlayerDrugs.Find(D::Heroin), 1);
  EXPECT_EQ(dm->soldDrugsPlayerDrugs.size(), 2);

  cm->AllClients[closed].isRequestForCart = true;
  // Index 2 is Lena, whose order is new. Her mark must survive the recalculation that clears the
  // closed order's.
  cm->AllClients[2].isRequestForCart = true;
  lm->CalculateAcceptedClientDrugs();
  EXPECT_FALSE(cm->AllClients[closed].isRequestForCart) << "a closed order forgets its cart mark";
  EXPECT_TRUE(cm->AllClients[2].isRequestForCart);
}

TEST_F(DarkWebScreen, LeavingShipsAgesDropsUnboughtGramsAndRingsAPendingCallThreeSecondsLater) {
  Order(1, {{D::Blue_ice, 4}});
  SignIn();
  // Two grams chosen and not bought, the counterpart to the order placed with the other supplier:
  // leaving drops the first and keeps the second.
  Tap(Plus(0));
  Tap(Plus(0));
  ASSERT_EQ(Grams(0, D::Marijuana), 2);
  int exits = cm->_darkWebExitButtonClickCount;
  lm->isIpadCallOpen = true;
  Leave();
  EXPECT_FALSE(lm->isDarkWebPanelOpen);
  EXPECT_FALSE(Shown(refs->darkWebPanel.get()));
  EXPECT_FALSE(Shown(Child(Child(refs->iPadPanel.get(), 1), 0))) << "the backdrop";
  EXPECT_TRUE(sm->suppliers[1].isOrderSent) << "the placed order shipped";
  EXPECT_TRUE(AgentObject(1).activeSelf());
  EXPECT_EQ(cm->_darkWebExitButtonClickCount, exits + 1);
  EXPECT_EQ(Grams(0, D::Marijuana), 0) << "grams chosen but not bought are dropped";
  EXPECT_EQ(sm->suppliers[0].totalDrugMoney, 0);
  EXPECT_FALSE(sm->suppliers[1].requestedDrugs.empty()) << "placed orders stay";
  EXPECT_TRUE(refs->PlayerContol->activeSelf());
  EXPECT_TRUE(refs->darkWebSignInPanel->activeSelf());

  MobileManager* phone = MobileManager::Instance();
  // Checks at 2.9 s and 3.1 s enclose the 3 s delay after which the pending call rings.
  Wait(2.9);
  EXPECT_NE(phone->mobileVisibility, MobileVisibility::FullShown);
  Wait(0.2);
  EXPECT_EQ(phone->mobileVisibility, MobileVisibility::FullShown) << "the pending call rings";
  EXPECT_TRUE(Shown(Child(refs->mobile.get(), 1)));
  phone->AcceptMissionCall();

  // A second visit with the call already answered: its flag is down after 1 s, and 3.5 s after
  // leaving, past the time of the first ring, the phone has not come up again.
  SignIn();
  Leave();
  Wait(1);
  EXPECT_FALSE(lm->isIpadCallOpen);
  Wait(2.5);
  EXPECT_NE(phone->mobileVisibility, MobileVisibility::FullShown) << "no call is pending any more";
}

TEST_F(DarkWebScreen, AClosedOrderStaysListedUntilTheFifthExitRetiresIt) {
  AddClient("Rico", Status::ClosedOrder, {});
  // An opening is followed by one exit, so the row is still there at opening 5, exit 5 retires the
  // order, and opening 6 finds it gone.
  for (int opening = 1; opening <= 6; ++opening) {
    SCOPED_TRACE(opening);
    SignIn();
    bool listed = ContactRow("Rico") != nullptr;
    EXPECT_EQ(listed, opening <= 5);
    Leave();
  }
}

TEST_F(DarkWebScreen, UnboughtGramsAreGoneAtTheNextVisitAndAShippedOrderLocksItsSuppliersRows) {
  SignIn();
  // One gram a tap at 10c a gram here, so five taps make 5g and 50c.
  for (int i = 0; i < 5; ++i) Tap(Plus(0));
  EXPECT_EQ(TextOf(Child(OrderRow(0), 1)), "5g");
  EXPECT_EQ(TotalText(), "Total: 50c");
  Leave();
  SignIn();
  EXPECT_EQ(TextOf(Child(OrderRow(0), 1)), "0g");
  EXPECT_EQ(TotalText(), "") << "the running total is hidden";

  Tap(Plus(0));
  Tap(BuyButton());
  EXPECT_TRUE(sm->suppliers[0].isSupplierHaveDrugsForDelivery);
  // The order ships while the screen is still open, so shipping does not depend on leaving it.
  Wait(0.2);
  EXPECT_TRUE(sm->suppliers[0].isOrderSent) << "the reopened screen's sign-in shipped it";
  CloseDialog();
  Leave();
  SignIn();
  // The rows of a shipped order stay visible but locked. Their buttons let touches through, so a
  // tap lands on the row itself and brings up the message telling the player to collect first.
  EXPECT_TRUE(Shown(OrderRow(0)));
  EXPECT_FALSE(Plus(0)->GetComponent<platform::Button>()->interactable);
  EXPECT_FALSE(Minus(0)->GetComponent<platform::Image>()->raycastTarget) << "locked rows catch no touches";
  EXPECT_TRUE(Shown(Child(OrderPage(), 8)));
  EXPECT_EQ(TextOf(Child(OrderPage(), 8)), sm->textOnOrderAccepted);
  EXPECT_FALSE(Shown(BuyButton()));
  Tap(OrderRow(0));
  EXPECT_EQ(OrderMessage(), lm->OrderPlacedCollectItFirstText);
  Wait(5.1);
  EXPECT_EQ(OrderMessage(), "") << "the message line hides after 5 s";
}

}  // namespace

namespace {

// The HUD is hidden while the screen is up, so the screen carries its own wallet, and both count the same.
TEST_F(DarkWebScreen, TheScreenShowsTheWalletAsTheHudDoes) {
  SignIn();
  // Starts from the 1000 the fixture gives, so both counters should come to read 1,250.
  lm->AddRemoveMoney(250, false, false);
  Wait(3);
  // Picks the first label that is set, shown and inside the dark-web panel, or null. The money
  // labels of the HUD and of the screen share one list, so a plain index would not say which of
  // them was found.
  auto onScreen = [&](const std::vector<platform::Ref<Obj>>& labels) -> Obj* {
    for (const auto& label : labels)
      if (label && Shown(label.get()) && label->transform().IsChildOf(refs->darkWebPanel->transform()))
        return label.get();
    return nullptr;
  };
  ASSERT_NE(onScreen(refs->playerMoney), nullptr);
  EXPECT_EQ(TextOf(onScreen(refs->playerMoney)), "1,250");
  EXPECT_EQ(TextOf(onScreen(refs->playerMoney)), TextOf(refs->playerMoney[0].get()));
  EXPECT_NE(onScreen(refs->playerGems), nullptr);
  EXPECT_NE(onScreen(refs->playerRp), nullptr);
  // The comparison above takes entry 0 for the HUD's counter. If the screen's own label came
  // first, it would be compared with itself and prove nothing.
  EXPECT_FALSE(refs->playerMoney[0]->transform().IsChildOf(refs->darkWebPanel->transform()))
      << "the HUD's counter stays first";
}

}  // namespace
