// The officers' searches and their cut-scenes, and the bribe: its price, its offer and countdown, pay and refuse,
// and how a search ends when no one pays.
#include <gtest/gtest.h>

#include <algorithm>

#include "mapstore/ShopManager.h"
#include "platform/render.h"
#include "police_fixture.h"
#include "shell/ReferanceManager.h"
#include "story/CutSceneManager.h"
#include "story/InstructionManager.h"
#include "trade/DrugsManager.h"

namespace {

using platform::Vector3;
using testing_support::PoliceCity;

// Index of the one pair these tests use, both in policeGroup and in the fixture's helpers.
// OnlyPairs keeps that pair alone, so a search can be pinned to it.
constexpr int kPair = 2;

// The tests start from one scene: the player at kBase with 1000 in cash, one officer in sight of
// it, and the first-offer explanation switched off. A test states what the player carries with
// Carry, then either calls the bribe code directly or lets ReportCrimeAtThePlayer start a real
// search and steps time through it.
class Searches : public PoliceCity {
 protected:
  void SetUp() override {
    PoliceCity::SetUp();
    OnlyPairs({kPair});
    PlacePlayer(kBase);
    // Officer 0 three metres in front of the player, facing it (near enough to hold the crime point unchecked);
    // its partner a metre beside.
    PlacePair(kPair, kBase + Vector3{0, 0, 3}, 180);
    // With this flag set the first offer opens an explaining panel and holds the countdown back.
    // Clearing it lets the other tests meet the countdown at once; the first-offer test sets it
    // again.
    Lm().isPlayerBribeFirstTime = false;
    Wallet().totalPlayerMoney = 1000;
    // RenderersShown starts from true and looks for a disabled renderer, so an officer without one
    // would count as shown even during a cut-scene. The added child model gives it something to
    // find.
    for (auto& officer : Police().policeGroup[kPair].PoliceMan)
      engine->CreateObject("Model", &officer->transform()).AddComponent<platform::Renderer>();
    // Sight is worked out as time runs, so a quarter of a second passes before it is checked.
    // Asserting it here makes a badly placed officer fail in the setup and not later as a search
    // that does not start.
    engine->StepSeconds(0.25);
    ASSERT_TRUE(Officer(kPair, 0).View->IsPlayerInView);
  }
  CutSceneManager& Cuts() { return *CutSceneManager::Instance(); }
  DrugsManager& Drugs() { return *DrugsManager::Instance(); }
  // Replaces the first pocket with a single entry, so calls do not add up. Carry(0) still leaves
  // an entry, of zero grams, which is not the same as an empty pocket.
  void Carry(int grams) {
    SellableDrug d;
    d.quantity = grams;
    Drugs().drugsInPocket_1 = {d};
  }
  // A crime at the player makes the officer in front suspicious: within the checking distance it searches.
  void ReportCrimeAtThePlayer() {
    EventManager::CallCrimeHappen(kBase);
    engine->Step(2);
    ASSERT_FALSE(Police().isPeopleSearchComplete);
    ASSERT_EQ(Police().searchingGroupNumber, kPair);
  }
  platform::Object& BribeButton() { return *Refs().bribeTheCopButton; }
  // The parts are found by their place under the panel's first child: part 1 closes the first
  // offer's explanation and part 3 accepts the bribe in the confirmation. Reordering those
  // children breaks the tests that press them.
  platform::Object& BribePanelPart(int i) { return Refs().policeBribePanel->transform().GetChild(0).GetChild(i).object(); }
  // Invokes the click handler directly, so neither the pointer nor the layout takes part. The
  // interactable check matters because the handler would run on a disabled button too.
  void Press(platform::Object& o) {
    auto* b = o.GetComponent<platform::Button>();
    ASSERT_TRUE(b->interactable);
    b->onClick.Invoke();
  }
  // True when no renderer of the pair is off. A false result therefore means that at least one is
  // hidden, not that both officers are.
  bool RenderersShown() {
    bool all = true;
    for (auto& officer : Police().policeGroup[kPair].PoliceMan)
      for (auto* r : officer->GetComponentsInChildren<platform::Renderer>(true)) all = all && r->enabled();
    return all;
  }
  // Counts exact matches among the events recorded so far in the test. Expecting 1 late in a test
  // thus also shows that the event was not sent a second time.
  int Count(const std::string& event) {
    auto names = Events();
    return static_cast<int>(std::count(names.begin(), names.end(), event));
  }
};

struct PriceCase {
  int grams;         // of a drug bought at 10 a gram
  float percentage;
  bool gun;          // a gun priced 1500 held at the search
  int price;
};

TEST_F(Searches, TheBribeIsAShareOfTheCarriedValueAtLeastFiftyThenTheGun) {
  ShopManager& shop = *ShopManager::Instance();
  shop.weaponItems = {{.name = "Pistol", .itemPrice = 1500, .weaponIndex = 0}, {.name = "Rifle", .itemPrice = 4000, .weaponIndex = 1}};
  // 100 g is worth 1000, and 10% of that is 100. 30 g gives 30, which is raised to 50. The gun is
  // added after that floor, so the third price is 50 + 1500 = 1550 and not 1530. No drugs, or a
  // negative percentage (-200 here), also end at 50.
  for (const PriceCase& c : {PriceCase{100, 10, false, 100}, PriceCase{30, 10, false, 50},
                             PriceCase{30, 10, true, 1550}, PriceCase{0, 10, false, 50},
                             PriceCase{100, -20, false, 50}}) {
    SCOPED_TRACE(std::to_string(c.grams) + " g at " + std::to_string(c.percentage) + "%" + (c.gun ? " with a gun" : ""));
    Carry(c.grams);
    Lm().percentageOfMoney = c.percentage;
    Lm().isPlayerHaveGunAtTheTimeOfChecking = c.gun;
    // The index points at the pistol in the gunless cases as well, so the flag alone has to keep
    // its 1500 out of the price.
    Lm().isPlayerGunIndexAtTheTimeOfChecking = 0;
    EXPECT_EQ(Lm().BribePrice(), c.price);
  }
}

TEST_F(Searches, AnOfferNeedsTheCashForItAndCountsDownTenSeconds) {
  Carry(30);
  Lm().percentageOfMoney = 10;
  // 30 g at 10% comes to 30, so the price is the minimum of 50. 49 is one short of it, and the 50
  // set further down is exactly enough, which pins the comparison at the edge.
  Wallet().totalPlayerMoney = 49;
  Lm().ShowButtonForBribe();
  EXPECT_FALSE(BribeButton().activeSelf());
  EXPECT_EQ(Count("GS_police_bribe_option_not_available"), 1);

  Wallet().totalPlayerMoney = 50;
  Lm().ShowButtonForBribe();
  ASSERT_TRUE(BribeButton().activeSelf());
  EXPECT_EQ(Count("GS_police_bribe_option_available"), 1);
  engine->Step(2);
  // The button's child 1 is the countdown ring, and the ring's first child is the number. Child 0
  // is the part the player presses, as the search tests do.
  platform::Object& ring = BribeButton().transform().GetChild(1).object();
  EXPECT_EQ(TextOf(ring.transform().GetChild(0).object()), "9");
  EXPECT_LT(ring.GetComponent<platform::Image>()->fillAmount(), 1);
  // Half a second before the end the number already reads 0 and the ring is empty, yet the offer
  // still stands. The next 0.6 s carry the count past ten seconds and take the button away.
  engine->StepSeconds(9.5);
  EXPECT_TRUE(BribeButton().activeSelf());
  EXPECT_EQ(TextOf(ring.transform().GetChild(0).object()), "0");
  EXPECT_EQ(ring.GetComponent<platform::Image>()->fillAmount(), 0) << "the ring is empty before the count ends";
  engine->StepSeconds(0.6);
  EXPECT_FALSE(BribeButton().activeSelf());
}

TEST_F(Searches, TheFirstOfferOfAGameExplainsItselfBeforeTheCountdown) {
  Carry(30);
  Lm().isPlayerBribeFirstTime = true;
  Lm().ShowButtonForBribe();
  ASSERT_TRUE(Refs().policeBribePanel->activeSelf());
  EXPECT_FALSE(Lm().isPlayerBribeFirstTime);
  EXPECT_TRUE(BribePanelPart(1).activeSelf());
  EXPECT_FALSE(BribePanelPart(3).activeSelf());
  EXPECT_FALSE(BribePanelPart(1).GetComponent<platform::Button>()->interactable);
  // The two steps bracket the freeze: time still runs at 1.4 s and stands still at 1.6 s. The
  // button is disabled at first, and Press requires it to have become interactable by then.
  engine->StepSeconds(1.4);
  EXPECT_EQ(engine->time().timeScale(), 1);
  engine->StepSeconds(0.2);
  EXPECT_EQ(engine->time().timeScale(), 0);
  Press(BribePanelPart(1));
  EXPECT_EQ(engine->time().timeScale(), 1);
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf());
  // The number reads 9 although 1.6 s have gone by since the offer. A count begun with the offer
  // would be at 8.4 and read 8, so it starts when the explanation is closed.
  engine->Step(2);
  EXPECT_EQ(TextOf(BribeButton().transform().GetChild(1).GetChild(0).object()), "9");
}

TEST_F(Searches, ACleanPlayerIsLetGoAtTheEndOfTheCleanCutSceneAndThePairRestsNinetySeconds) {
  ReportCrimeAtThePlayer();
  engine->StepSeconds(1.6);
  ASSERT_TRUE(Cuts().isDealerCheckingNoDrugsCutSceneRunning);
  EXPECT_FALSE(RenderersShown());
  EXPECT_EQ(Cuts().dealerCheckingNoDrugsCutScene->transform().parent()->position(), kBase) << "where the player is";
  EXPECT_FALSE(BribeButton().activeSelf()) << "nothing to bribe for";
  engine->StepSeconds(5.2);
  EXPECT_FALSE(Cuts().isCutSceneRunning);
  EXPECT_TRUE(RenderersShown());
  EXPECT_TRUE(Refs().PlayerContol->activeSelf());
  engine->StepSeconds(2);
  EXPECT_EQ(InstructionManager::Instance()->lastInstructionIndex, 11) << "the panel swapped to the clean search's text";
  EXPECT_EQ(Count("GS_police_search_no_drug"), 1);
  EXPECT_EQ(Police().policeGroup[kPair].checkedPlayerCrimePoint, kBase);
  engine->StepSeconds(3.5);
  ASSERT_TRUE(Police().isPeopleSearchComplete);
  EXPECT_FALSE(Police().policeGroup[kPair].canStartSearching);
  // Despite its name, lastSearchTime lies in the future here: it holds the moment the rest ends.
  // The margin of 80 leaves room for the seconds of the ninety that have already passed.
  EXPECT_GT(Police().policeGroup[kPair].lastSearchTime, engine->time().time() + 80);
  // Drugs changing hands lift the rest at once.
  EventManager::CallDrugTransactionHappens();
  EXPECT_TRUE(Police().policeGroup[kPair].canStartSearching);
  EXPECT_EQ(Police().policeGroup[kPair].lastSearchTime, 0);
}

TEST_F(Searches, OneSearchAtATimeWhateverAsksAgain) {
  ReportCrimeAtThePlayer();
  PoliceMan& officer = Officer(kPair, 0);
  // The count is taken once the first search is running. Five more requests must leave it
  // unchanged, since each extra routine would bring its own cut-scene and verdict.
  std::size_t routines = engine->RoutineCount();
  for (int i = 0; i < 5; ++i) officer.StartSearching();
  EXPECT_EQ(engine->RoutineCount(), routines);
  engine->StepSeconds(1.6);
  ASSERT_TRUE(Cuts().isCutSceneRunning);
  engine->StepSeconds(12);
  EXPECT_EQ(Count("GS_police_search_no_drug"), 1) << "one verdict for the player";
}

TEST_F(Searches, AHeldGunWithoutAStoreRowShowsNoModelAndTheNextSearchForgetsTheGun) {
  ShopManager& shop = *ShopManager::Instance();
  shop.weaponItems = {{.name = "Pistol", .itemPrice = 1500, .weaponIndex = 3}};
  Lm().isPlayerHoldWeapon = true;
  // The only store row has weapon index 3, so looking up 7 finds nothing. The search still records
  // that a gun was held, but with kNoWeaponRow for its row, and the price must cope with that: it
  // stays at 50.
  Lm().selectedWeaponIndex = 7;  // no row
  Carry(30);
  Lm().percentageOfMoney = 10;
  ReportCrimeAtThePlayer();
  engine->StepSeconds(1.6);
  ASSERT_TRUE(Cuts().isDealerCheckingWithWeaponCutSceneRunning);
  EXPECT_TRUE(Lm().isPlayerHaveGunAtTheTimeOfChecking);
  EXPECT_EQ(Lm().isPlayerGunIndexAtTheTimeOfChecking, ShopManager::kNoWeaponRow);
  for (auto* parent : {&Refs().weaponObjectInPlayerHandParent, &Refs().weaponDropObjectParent})
    for (int i = 0; i < (*parent)->transform().childCount(); ++i)
      EXPECT_FALSE((*parent)->transform().GetChild(i).object().activeSelf());
  EXPECT_EQ(Lm().BribePrice(), 50);
  Press(BribeButton().transform().GetChild(0).object());
  engine->StepSeconds(1.4);
  Press(BribePanelPart(3));
  EXPECT_FALSE(Cuts().isCutSceneRunning);

  // A later search of the unarmed player prices no gun.
  Lm().isPlayerHoldWeapon = false;
  // Starts the cut-scene directly, with no drugs and no end action. The gun flag left by the first
  // search must be cleared by this call, or the unarmed player would still count as armed.
  Cuts().PlayDealerCheckingDrugsCutScene(kBase, {}, nullptr);
  EXPECT_TRUE(Cuts().isDealerCheckingWithDrugsCutSceneRunning);
  EXPECT_FALSE(Lm().isPlayerHaveGunAtTheTimeOfChecking);
}

TEST_F(Searches, AnUnpaidOfferEndsWithTheCutSceneAndCannotBePaidAfterTheGameOver) {
  Carry(30);
  Lm().percentageOfMoney = 10;
  ReportCrimeAtThePlayer();
  engine->StepSeconds(1.6);
  ASSERT_TRUE(Cuts().isDealerCheckingWithDrugsCutSceneRunning);
  Press(BribeButton().transform().GetChild(0).object());
  engine->StepSeconds(1.2);  // the confirmation is open, not yet frozen
  // A sequence that ends early finds the offer open.
  Cuts().FinishDealerCheckingWithDrugsCutScene();
  EXPECT_TRUE(Lm().isGameOver);
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf());
  EXPECT_FALSE(BribeButton().activeSelf());
  EXPECT_FALSE(engine->IsRoutineRunning(Lm()._startTimerForBribe));
  EXPECT_FALSE(engine->IsRoutineRunning(Lm()._startBar));
  EXPECT_EQ(Lm().playerBribeFails, 1);
  int cash = Wallet().totalPlayerMoney;
  // This brings the time since the press to 1.7 s. The first-offer test sees the panel stop time
  // between 1.4 and 1.6 s, so a freeze still pending from the closed offer would show here.
  engine->StepSeconds(0.5);
  EXPECT_EQ(engine->time().timeScale(), 1) << "the stale offer does not freeze the game over";
  // Both answers arrive after the offer has ended. Neither may take cash, raise its counter or
  // lift the game over.
  Lm().OnBribeButtonClick(50);
  Lm().NoBribeButtonClick();
  EXPECT_EQ(Wallet().totalPlayerMoney, cash);
  EXPECT_EQ(Lm().playerBribeSucess, 0);
  EXPECT_EQ(Lm().playerPressNoInBribe, 0);
  EXPECT_TRUE(Lm().isGameOver);
}

TEST_F(Searches, AnArrestWithoutACutSceneEndsTheSearchSoThePairSearchesAgainAfterAContinue) {
  Carry(30);
  ReportCrimeAtThePlayer();
  // The police may not act now: no cut-scene, the player is held and searched in place.
  Police()._timer = 100;
  engine->StepSeconds(1);
  EXPECT_FALSE(Refs().PlayerContol->activeSelf());
  EXPECT_FALSE(Cuts().isCutSceneRunning);
  engine->StepSeconds(3.5);
  ASSERT_TRUE(Lm().isGameOver);
  EXPECT_EQ(Count("GS_police_search_game_over"), 1);
  // The search state is held in two places, the group's flags and the officer's own. If one of
  // them stayed set, the pair could not start another search after the player continues.
  EXPECT_TRUE(Police().isPeopleSearchComplete);
  EXPECT_TRUE(Police().cantartPeopleSearching);
  EXPECT_FALSE(Officer(kPair, 0)._isSearchingSomeOne);
  EXPECT_EQ(Drugs().drugsInPocket_1.at(0).quantity, 30) << "an arrest in place takes nothing";

  // Continue with no search cut-scene to end: no end action to run. A set one runs once and is cleared.
  bool ran = false;
  Cuts().dealerCheckingDrugsCutSceneAction = nullptr;
  Lm().OnContinueBtnClick();
  EXPECT_FALSE(Lm().isGameOver);
  EXPECT_TRUE(Lm().isPoliceBribed);
  Cuts().dealerCheckingDrugsCutSceneAction = [&ran] { ran = true; };
  // The running flag is set by hand so that CheckForBribe acts as if at the end of a real
  // cut-scene. The second call must find the action already gone.
  Cuts().isDealerCheckingWithDrugsCutSceneRunning = true;
  Cuts().CheckForBribe();
  Cuts().CheckForBribe();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(Cuts().dealerCheckingDrugsCutSceneAction) << "run once, then cleared";

  EXPECT_FALSE(Police().policeGroup[kPair].canStartSearching);
  engine->StepSeconds(91);
  EXPECT_TRUE(Police().policeGroup[kPair].canStartSearching) << "the pair may search again after its rest";
}

}  // namespace
