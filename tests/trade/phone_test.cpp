// The phone: notices on the strip by state and priority, the okay button's order summary, the tablet, and the
// story-mission call.
#include <functional>

#include "darkweb_fixture.h"
#include "shell/SoundManager.h"
#include "story/CutSceneManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"

namespace {

using trade_testing::DarkWebCity;
using D = DrugType;
using Status = ClientOrderStatus;
using V = MobileVisibility;

// Binds the phone for each test and reads the screen through fixed child positions of two objects:
// the strip, which shows a notice's short text, and the phone, whose child 0 is the notice page
// and child 1 the call page. The tests work by the clock: visibility changes at once, while
// sliding and putting away need a Wait before they can be checked.
class Phone : public DarkWebCity {
 protected:
  void SetUp() override {
    DarkWebCity::SetUp();
    phone = MobileManager::Instance();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use phone without a
    // null check of their own.
    ASSERT_NE(phone, nullptr);
    // The objective hints push a notice of their priority aside; carrying nothing they wait for the tablet guide.
    TutorialManager::Instance()->isTableRVTutorialRunning = true;
    Wait(1);  // past the phone's own first run
  }
  Obj* Strip() { return refs->mobileNotify.get(); }
  Obj* Mobile() { return refs->mobile.get(); }
  std::string StripText() { return TextOf(Child(Child(Child(Strip(), 0), 0), 0)); }
  std::string PhoneText() { return TextOf(Child(Child(Child(Mobile(), 0), 1), 0)); }
  bool GoldMarker() { return Child(Child(Strip(), 0), 1)->activeSelf(); }
  std::string BarPicture() { return SpriteOf(Child(Strip(), 0)); }
  // The slide has ended when this equals the shown or hidden position kept in refs, so callers
  // wait about 0.6 s before they compare.
  float StripY() { return Strip()->GetComponent<platform::RectTransform>()->anchoredPosition.y; }
  float PhoneY() { return Mobile()->GetComponent<platform::RectTransform>()->anchoredPosition.y; }
  // Collects the text of the active rows in screen order. A hidden row leaves no gap, so a summary
  // without active orders gives two strings and not an empty one between them. It reads each row's
  // own flag, not whether its parents are shown.
  std::vector<std::string> SummaryRows() {
    std::vector<std::string> out;
    Obj* rows = Child(Child(Mobile(), 0), 3);
    for (int i = 0; i < 3; ++i)
      if (Child(rows, i)->activeSelf()) out.push_back(TextOf(Child(Child(rows, i), 0)));
    return out;
  }
  // Takes the overload without a priority number. Tests about priority pass the number to the
  // other overload or write lastPriority themselves.
  void Notice(const std::string& strip, const std::string& onPhone) {
    phone->ShowMobileNotificationPhone(strip, onPhone, false);
  }
  // Sets the type alone, because the new-orders notice is checked just for whether a gold client
  // is among those it counts.
  static Client Of(ClientType type) {
    Client c;
    c.clientType = type;
    return c;
  }
  bool Ringing() { return SoundManager::Instance()->phoneRinging->isPlaying(); }

  MobileManager* phone = nullptr;
};

// One phone serves all the cases, so each pass sets a state, sends a notice, checks it and then
// undoes everything for the next pass.
TEST_F(Phone, ANoticeShowsOnTheStripOnlyWhenNothingIsUpAndNothingBlocksIt) {
  // The two results are separate because a notice that is already up leaves the strip shown while
  // the new text is refused: after is notifyShown and onStrip is false.
  struct Case {
    const char* what;
    std::function<void()> before;
    V after;
    bool onStrip;
  };
  const std::vector<Case> cases = {
      {"nothing up", [] {}, V::notifyShown, true},
      {"a notice already up", [&] { Notice("First", "first"); }, V::notifyShown, false},
      {"an inventory panel open", [&] { lm->isInventoryPanelOpen = true; }, V::Hide, false},
      {"a quest running", [] { QuestsManager::Instance()->isQuestStarted = true; }, V::Hide, false},
      {"a tablet call open", [&] { lm->isIpadCallOpen = true; }, V::Hide, false},
      {"the full tutorial", [] { TutorialManager::Instance()->isFullTutorialIsRunning = true; }, V::Hide, false},
      {"a cut-scene", [] { CutSceneManager::Instance()->isCutSceneRunning = true; }, V::Hide, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the strip first, so that text left by an earlier case cannot pass for this one's.
    Child(Child(Child(Strip(), 0), 0), 0)->GetComponent<platform::Text>()->SetText("");
    c.before();
    Notice("Collect Order", "drug supplier waits");
    EXPECT_EQ(phone->mobileVisibility, c.after);
    Wait(0.6);
    // Compares two truths: the strip rests at its shown position exactly when the case expects a
    // shown notice, so a refused notice must not have moved it there.
    EXPECT_EQ(StripY() == refs->mobileNotifyDefultPosition.y, c.after == V::notifyShown);
    if (c.onStrip) {
      EXPECT_EQ(StripText(), "Collect Order");
    }
    if (c.after == V::notifyShown && !c.onStrip) {
      EXPECT_EQ(StripText(), "First") << "the first notice stays";
    }
    // The pending call is the timed hide. A refused notice must not start one.
    EXPECT_EQ(phone->IsCallPending("HideMobileView"), c.after == V::notifyShown);
    // A case lasts about 3.1 s (0.6 + 2.5), so a 10 s hide left over from the first would come due
    // during the fourth. It is cancelled before the strip is hidden by hand.
    phone->CancelCall("HideMobileView");
    phone->HideMobileView();
    lm->isInventoryPanelOpen = false;
    lm->isIpadCallOpen = false;
    QuestsManager::Instance()->isQuestStarted = false;
    TutorialManager::Instance()->isFullTutorialIsRunning = false;
    CutSceneManager::Instance()->isCutSceneRunning = false;
    // Lets the hide run to its end before the next notice, which needs a strip that is down.
    Wait(2.5);
  }
}

// The strip hides itself 10 s after a notice; the phone's own flag sends notices to the phone instead.
TEST_F(Phone, TheStripHidesAfterTenSecondsAndThePhoneFlagUsesThePhone) {
  int sounds = Plays("massageNotificationSound");
  Notice("Collect Order", "drug supplier waits");
  EXPECT_TRUE(phone->isMobileNotificationisShowing);
  EXPECT_EQ(Plays("massageNotificationSound"), sounds + 1);
  // 9.9 s and then 0.7 s more bracket the 10 s limit: still up just before it, and at 10.6 s
  // hidden with the slide back finished.
  Wait(9.9);
  EXPECT_EQ(phone->mobileVisibility, V::notifyShown);
  Wait(0.7);
  EXPECT_EQ(phone->mobileVisibility, V::Hide);
  EXPECT_FALSE(phone->isMobileNotificationisShowing);
  EXPECT_FLOAT_EQ(StripY(), refs->mobileNotifyHidePosition.y);

  // With this flag the same call fills the phone with its second text, and the strip's showing
  // flag stays false.
  phone->canShowMobile = true;
  Notice("Collect Order", "drug supplier waits");
  EXPECT_FALSE(phone->isMobileNotificationisShowing);
  EXPECT_TRUE(Mobile()->activeSelf());
  Wait(0.6);
  EXPECT_EQ(PhoneText(), "drug supplier waits");
  EXPECT_FLOAT_EQ(PhoneY(), refs->mobileDefultPosition.y);
  EXPECT_TRUE(Sent("GS_Mobile_opened"));
}

// A smaller number is more urgent. A check hides the shown notice when its number is equal or
// smaller: 49 against a shown 50 hides it, 50 against a shown 49 does not, and 50 against 50 does.
TEST_F(Phone, APriorityCheckHidesAShownNoticeWhoseNumberIsNotSmaller) {
  struct Case {
    int last, check;
    bool hides;
  };
  const std::vector<Case> cases = {{100, 0, true}, {100, 49, true}, {100, 50, true}, {49, 50, false},
                                   {49, 49, true},  {49, 0, true},   {50, 50, true},  {50, 49, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.last) + " vs " + std::to_string(c.check));
    Notice("Collect Order", "x");
    // Written after the notice, so that the comparison uses the case's number and not one the
    // notice itself left behind.
    phone->lastPriority = c.last;
    phone->NotificationPeriorityCheck(c.check);
    EXPECT_EQ(phone->mobileVisibility, c.hides ? V::Hide : V::notifyShown);
    // Hiding early must also drop the timed hide, or it could later cut short the notice that
    // takes the place.
    EXPECT_EQ(phone->IsCallPending("HideMobileView"), !c.hides);
    phone->HideMobileView();
    Wait(2.5);
  }
}

// A supplier notice; 3 s later a new-orders notice is dropped; at 12 s it shows the gold bar; an order-declined
// notice (49) then hides it at once and shows 1 s later.
TEST_F(Phone, NoticesPreEmptByPriorityAndHideAfterTenSeconds) {
  // The gold client stands second, so the marker appears only if the scan looks past the first
  // entry.
  cm->newClientOrderList = {Of(ClientType::Normal), Of(ClientType::Gold), Of(ClientType::Normal)};
  Notice("Collect Order", "drug supplier Smokey is waiting for you.");
  Wait(3);
  phone->ShowMobileClientNotification(3, "3 new orders");
  EXPECT_EQ(StripText(), "Collect Order") << "dropped while the first is up";
  EXPECT_FALSE(GoldMarker());
  // 3 s and 9 s make 12 s since the first notice: its hide at 10 s has run and the strip is free
  // again.
  Wait(9);
  phone->ShowMobileClientNotification(3, "3 new orders");
  EXPECT_EQ(StripText(), "3 new orders from clients!");
  EXPECT_EQ(BarPicture(), "notify_bar_gold");
  EXPECT_TRUE(GoldMarker());
  // The strip builds its sentence from the count, while the text argument is kept for the phone.
  EXPECT_EQ(phone->massageForMobile, "3 new orders");

  phone->ShowMobileNotificationPhone("Order Declined", "you haven't deliver the order,client has canceled it.", 49,
                                     false);
  EXPECT_EQ(phone->mobileVisibility, V::Hide) << "pre-empted at once";
  Wait(1.1);
  EXPECT_EQ(phone->mobileVisibility, V::notifyShown);
  EXPECT_EQ(StripText(), "Order Declined");
  EXPECT_EQ(BarPicture(), "notify_bar");
  EXPECT_FALSE(GoldMarker()) << "a plain notice has no gold marker";
  EXPECT_EQ(phone->lastPriority, 49);
  // The declined notice came up about 1 s after its call, so its hide is due near 11 s. The waits
  // add up to 11.2 s.
  Wait(10.1);
  EXPECT_EQ(phone->mobileVisibility, V::Hide);
  // A left-over number therefore does not mean that a notice is up; mobileVisibility tells that.
  EXPECT_EQ(phone->lastPriority, 49) << "kept after the hide";
}

// Asked for more clients than the list holds, the scan stops at the end of the list.
TEST_F(Phone, TheNewOrdersNoticeReadsOnlyTheEntriesThatExist) {
  cm->newClientOrderList = {Of(ClientType::Normal), Of(ClientType::Normal)};
  // Asks for the spare capacity to be given up, so that a read past the second entry would leave
  // the allocation, where a memory checker can see it.
  cm->newClientOrderList.shrink_to_fit();
  phone->ShowMobileClientNotification(5, "5 new orders");
  // The number in the text is the argument, 5, not the two entries in the list.
  EXPECT_EQ(StripText(), "5 new orders from clients!");
  EXPECT_FALSE(GoldMarker());
  phone->HideMobileView();
  Wait(2.5);
  cm->newClientOrderList.clear();
  phone->ShowMobileClientNotification(2, "2 new orders");
  EXPECT_EQ(phone->mobileVisibility, V::notifyShown);
}

// The roster announces the orders it created on the phone.
TEST_F(Phone, TheRosterAnnouncesNewOrdersOnTheStrip) {
  dm->isPlayerReceiveItsFirstOrderFromSupplier = true;
  // Looks twice a second for at most 30 s and stops at the first notice. The assertion after the
  // loop catches the case where none came.
  for (int i = 0; i < 60 && phone->mobileVisibility == V::Hide; ++i) Wait(0.5);
  ASSERT_EQ(phone->mobileVisibility, V::notifyShown);
  std::string text = StripText();
  std::size_t space = text.find(' ');
  // Stops here when there is no space, since the substr calls below rely on a real position.
  ASSERT_NE(space, std::string::npos);
  std::string count = text.substr(0, space);
  // The size of the batch is not fixed by the test, so it is read back from the strip and compared
  // with the phone's text.
  EXPECT_GT(std::stoi(count), 0);
  EXPECT_EQ(text.substr(space), " new orders from clients!");
  EXPECT_EQ(phone->massageForMobile, count + " " + cm->textOnPhoneForClient);
}

TEST_F(Phone, TheOkayButtonShowsTheOrderSummaryOnThePhone) {
  // Gives the summary words known values; a row is then the count, a space and the word.
  phone->massageForNewOrders = "new orders";
  phone->massageForActiveOrders = "active orders";
  phone->massageForClosedOrders = "closed orders";
  Notice("Collect Order", "supplier waits");
  Wait(0.6);
  Tap(Child(Strip(), 1));
  EXPECT_EQ(phone->mobileVisibility, V::FullShown);
  EXPECT_EQ(PhoneText(), "supplier waits");
  // A row with a count of 0 is normally left out, as the second half shows, but with no orders at
  // all the active row stays so that the summary is not blank.
  EXPECT_EQ(SummaryRows(), (std::vector<std::string>{"0 active orders"})) << "no orders at all";
  Wait(0.6);
  EXPECT_FLOAT_EQ(PhoneY(), refs->mobileFullViewPosition.y);
  // The hide that made room ran first; the phone must stay up for the whole 10 s.
  Wait(2);
  EXPECT_TRUE(Mobile()->activeSelf());
  // 0.6 + 2 + 7.5 s is 10.1 s after the tap, just past the phone's own timed hide.
  Wait(7.5);
  EXPECT_EQ(phone->mobileVisibility, V::Hide);
  Wait(2.1);
  EXPECT_FALSE(Mobile()->activeSelf()) << "put away after its hide";

  AddClient("Mia", Status::NewOrder, {Line(D::Marijuana, 2)});
  AddClient("Zoe", Status::NewOrder, {Line(D::Marijuana, 2)});
  AddClient("Rico", Status::ClosedOrder, {});
  Notice("Collect Order", "supplier waits");
  Wait(0.6);
  Tap(Child(Strip(), 1));
  // No client has an active order, so that row is hidden and the closed row follows the new one.
  EXPECT_EQ(SummaryRows(), (std::vector<std::string>{"2 new orders", "1 closed orders"}));

  // A tap on the phone's okay while it is up hides it.
  phone->ShowMobileOnNotification();
  EXPECT_EQ(phone->mobileVisibility, V::Hide);
}

TEST_F(Phone, TheOkayButtonTakesTheStopWordTheTabletTheWeaponAndTheQuestIntoAccount) {
  int stops = 0;
  phone->actionOnMobileStop = [&] { ++stops; };
  // The second text acts as a command here: okay hides the strip and runs the stop action once,
  // and the phone does not open.
  Notice("Stop", "STOP_MOBILE_SHOW");
  phone->OnOkayNotifierButtonClick();
  EXPECT_EQ(phone->mobileVisibility, V::Hide);
  EXPECT_EQ(stops, 1);
  Wait(2.5);

  lm->isPlayerHoldWeapon = true;
  Notice("Collect Order", "x");
  phone->OnOkayNotifierButtonClick();
  EXPECT_EQ(phone->mobileVisibility, V::Hide) << "no phone in a hand that holds a weapon";
  lm->isPlayerHoldWeapon = false;
  Wait(2.5);

  QuestsManager::Instance()->isQuestStarted = true;
  // Called directly, because a running quest would refuse the notice and leave no okay button to
  // press.
  phone->ShowMobileOnNotification();
  EXPECT_EQ(DialogMessage(), "Complete Quest first.");
  CloseDialog();
  QuestsManager::Instance()->isQuestStarted = false;

  // Comes last because this path leaves the tablet and its dark-web screen open.
  phone->mobileCategory = MobileCategory::Ipad;
  Notice("Collect Order", "x");
  phone->OnOkayNotifierButtonClick();
  EXPECT_TRUE(lm->isIpadPanelOpen) << "the tablet opens its dark-web screen";
  EXPECT_TRUE(lm->isDarkWebPanelOpen);
  EXPECT_NE(phone->mobileVisibility, V::FullShown);
}

// A refused notice leaves the phone text of the notice on screen alone.
TEST_F(Phone, ADroppedNoticeDoesNotChangeThePhoneTextOfTheOneShown) {
  // The strip and the phone must speak of the same notice. If the refused one stored its text,
  // okay on Smokey's notice would open a phone that names Frost.
  Notice("Collect Order", "drug supplier Smokey is waiting");
  Notice("Collect Order", "drug supplier Frost is waiting");
  EXPECT_EQ(phone->massageForMobile, "drug supplier Smokey is waiting");
  phone->OnOkayNotifierButtonClick();
  EXPECT_EQ(PhoneText(), "drug supplier Smokey is waiting");
}

TEST_F(Phone, TheFourthRejectedCallIsAccepted) {
  // The counter goes 1, 2, 3 and then stays at 3, because the fourth press of reject is handled as
  // an acceptance.
  for (int call = 1; call <= 4; ++call) {
    SCOPED_TRACE(call);
    // A rejection closes the call, so each pass has to open it again before it can ring.
    lm->isIpadCallOpen = true;
    phone->ShowMobileOnMissionCall();
    EXPECT_EQ(phone->mobileVisibility, V::FullShown);
    EXPECT_TRUE(Ringing());
    EXPECT_TRUE(Shown(Child(Mobile(), 1))) << "the call page";
    EXPECT_FALSE(Shown(Child(Mobile(), 0)));
    Wait(0.6);
    Tap(Child(Child(Mobile(), 1), 2));  // reject
    EXPECT_FALSE(lm->isIpadCallOpen);
    EXPECT_FALSE(Ringing());
    EXPECT_EQ(phone->mobileVisibility, V::Hide);
    EXPECT_EQ(lm->missionCallCount, std::min(call, 3)) << "the fourth rejection accepts";
    Wait(2.5);
    EXPECT_FALSE(Mobile()->activeSelf());
  }
}

// While the call stays open, every hide rings it again 1.5 s later; the ringing phone stays answerable.
TEST_F(Phone, ACallThatRingsAgainAfterAHideStaysUpAndAnswerable) {
  lm->isIpadCallOpen = true;
  lm->isPlayerHoldWeapon = true;
  phone->ShowMobileOnMissionCall();
  EXPECT_EQ(phone->mobileVisibility, V::Hide) << "no ring while a weapon is held";
  EXPECT_FALSE(Ringing());
  // A hide is what starts the next ring while the call is open. Here that ring comes due with the
  // weapon still in hand and must stay silent.
  phone->HideMobileView();
  Wait(1.6);
  EXPECT_FALSE(Ringing()) << "still holding it";

  lm->isPlayerHoldWeapon = false;
  phone->HideMobileView();
  // 1.4 s is silent and 1.6 s rings, which brackets the 1.5 s delay.
  Wait(1.4);
  EXPECT_FALSE(Ringing());
  Wait(0.2);
  EXPECT_TRUE(Ringing());
  EXPECT_EQ(phone->mobileVisibility, V::FullShown);
  // The phone rang before the hide's put-away was due, so this wait runs past that moment. A
  // put-away that still fired would switch off a ringing phone.
  Wait(1.5);
  EXPECT_TRUE(Mobile()->activeSelf()) << "the hide's own put-away must not take the ringing phone";
  Tap(Child(Child(Mobile(), 1), 1));  // accept
  EXPECT_FALSE(lm->isIpadCallOpen);
  EXPECT_FALSE(Ringing());
  // Accepting closes the call, so the hide that follows finds nothing to ring again; 2 s is past
  // the 1.5 s delay.
  Wait(2);
  EXPECT_FALSE(Ringing()) << "an accepted call does not ring again";
}

}  // namespace
