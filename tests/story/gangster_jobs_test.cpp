// The gangster jobs of the city: unlocking, the bar's start with its price, the sub-missions with their guards,
// cameras, hostage, items and bomb, completion and failure, and the unlock announcement.
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "story/Destroyable.h"
#include "story/GangsterNpc.h"
#include "story/GangstersManager.h"
#include "story/Hostage.h"
#include "story/MissionStartPanel.h"
#include "story/Pickable.h"
#include "world/BikeManager.h"
#include "story_fixture.h"

namespace testing_support {
namespace {

// The helpers split in two: those that act as a player would, through the start button, hits and
// pick-ups, and those that read the state back. The death test and the panels run on engine time,
// so a test must step the engine between an action and most checks.
class GangsterJobs : public StoryTest {
 protected:
  // These are row numbers in the manager's Gangsters list. The same number goes to the start
  // button, to CompleteSubMission and to activeMissionIndex.
  static constexpr int kGoagi = 0, kPetie = 1;

  // A continued game with story mission 1's prerequisites done, a gun bought and this wallet.
  void Ready(int gems = 100, int rp = 500, bool gun = true) {
    InPlay(10000, gems, rp);
    Row(0).missionStatus.isMissionCompleted = true;
    if (gun) OwnGun();
    // It has to run last: it reads the mission flag and the RP set above and unlocks the bosses
    // from them. The default 500 RP is well over the 20 a boss needs to exceed.
    G().CheckForMissions();
  }
  void OwnGun() {
    ShopManager& shop = *ShopManager::Instance();
    // The list grows so that index 1 exists before it is written. A longer list keeps its size and
    // its entries.
    if (shop.weaponItems.size() < 2) shop.weaponItems.resize(2);
    shop.weaponItems[1].isBaughted = true;
  }
  GangstersManager& G() { return *GangstersManager::Instance(); }
  Gangster& Boss(int i) { return G().Gangsters.at(i); }
  // The job of that row started from the bar, paid or not.
  void Start(int i) {
    // Going through the button means the requirement test and the gem price apply, so the wallet
    // must satisfy both unless the row is already paid. A failed ASSERT below leaves just this
    // helper; the calling test carries on.
    Lm().OnGangsterMissionStartButtonCilck(i);
    ASSERT_TRUE(G().isMissionStarted);
  }
  // A snapshot of whoever can still fight: the dead and the hidden are left out. Since the list is
  // a copy of pointers, KillAll can kill its members while it walks them. Take a fresh one after a
  // new sub-mission spawns guards.
  std::vector<GangsterNpc*> Guards() {
    std::vector<GangsterNpc*> out;
    for (GangsterNpc* n : engine->FindAll<GangsterNpc>())
      if (!n->dead && n->object().activeInHierarchy()) out.push_back(n);
    return out;
  }
  void KillAll() {
    // Die is called without damage or a shooter. The sub-mission does not close in the same call,
    // which is why callers step about 2 s before they read CurrentSub.
    for (GangsterNpc* n : Guards()) n->Die();
  }
  Destroyable& TargetNamed(const std::string& name) { return *Obj(name).GetComponent<Destroyable>(); }
  std::string PanelText(int child) { return TextOf(&Refs().gangsterSubMissionPanel->transform().GetChild(child).object()); }
  // The first sub-mission that is active and not completed, or -1 if there is none. With 0 to 3
  // completed and 4 active, as at Petie's bomb, it gives 4.
  int CurrentSub(int i) {
    for (int s = 0; s < static_cast<int>(Boss(i).Sub_Missions.size()); ++s)
      if (Boss(i).Sub_Missions[s].isActive && !Boss(i).Sub_Missions[s].isCompleted) return s;
    return -1;
  }
  // The wrecks standing: the template is hidden, its copies shown.
  int WreckCount() { return static_cast<int>(engine->FindAllWithTag("Wreck").size()); }
};

TEST_F(GangsterJobs, BothBossesUnlockAboveTwentyRpOnceStoryMissionOnesPrerequisitesAreDone) {
  InPlay(0, 0, 20);
  Row(0).missionStatus.isMissionCompleted = true;
  G().CheckForMissions();
  EXPECT_FALSE(Boss(kGoagi).gangsterStatus.isUnLocked) << "20 RP is not enough";
  // One condition is broken at a time. At 20 RP the prerequisite is done, at 21 RP it is taken
  // away, and the unlock comes when both hold, so neither can stand in for the other.
  Wallet().totalPlayerRP = 21;
  Row(0).missionStatus.isMissionCompleted = false;
  G().CheckForMissions();
  EXPECT_FALSE(Boss(kGoagi).gangsterStatus.isUnLocked) << "the prerequisite of story mission 1 is not done";
  Row(0).missionStatus.isMissionCompleted = true;
  G().CheckForMissions();
  EXPECT_TRUE(Boss(kGoagi).gangsterStatus.isUnLocked);
  EXPECT_TRUE(Boss(kPetie).gangsterStatus.isUnLocked);
}

// Each case writes the wallet, the gun and the row list afresh, so no case leans on the one before
// it. CheckRequirments is asked directly and no job is started.
TEST_F(GangsterJobs, TheRequirementTestWalksTheRowsUpToTheFirstGun) {
  Ready();
  struct Case {
    const char* what;
    int gems, rp;
    bool gun;
    std::vector<GangsterRequirement> rows;
    bool ready;
  };
  // The third value is the amount asked for. The cases sit on its edge: 50 RP and 10 gems pass, 49
  // RP or 9 gems do not.
  const GangsterRequirement rp50{"RP", {}, 50, 0, RequirementType::RP}, gun{"Gun", {}, 1, 1, RequirementType::Gun},
      gems10{"Gems", {}, 10, 0, RequirementType::Gems}, rp900{"RP", {}, 900, 0, RequirementType::RP};
  // The gun ends the walk, yet a gem row behind it at position 2 still counts: 9 gems against 10
  // refuse the start. An RP row behind the gun does not: 500 RP against 900 is still ready.
  // Without a gun row the walk finds nothing to end on and the answer is no, even with every
  // amount met.
  const std::vector<Case> cases = {
      {"all met", 10, 50, true, {rp50, gun, gems10}, true},
      {"gems below the price at position 2", 9, 500, true, {rp50, gun, gems10}, false},
      {"RP short", 100, 49, true, {rp50, gun, gems10}, false},
      {"no gun owned", 100, 500, false, {rp50, gun, gems10}, false},
      {"rows after the gun are not tested", 100, 500, true, {gun, rp900, gems10}, true},
      {"no gun row", 100, 500, true, {rp50, gems10, gems10}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wallet().totalPlayerGems = c.gems;
    Wallet().totalPlayerRP = c.rp;
    ShopManager::Instance()->weaponItems[1].isBaughted = c.gun;
    Boss(kGoagi).RequirementForAttack = c.rows;
    EXPECT_EQ(G().CheckRequirments(kGoagi), c.ready);
  }
}

// Goagi's row comes first and is unfinished, so a manager that took the first unfinished row
// instead of the tapped one would fail here. Both bosses' flags are checked to show that nothing
// leaked across.
TEST_F(GangsterJobs, StartingPetiesJobRunsPetiesSubMissionsWhileGoagisIsUnfinished) {
  Ready();
  Start(kPetie);
  EXPECT_TRUE(G().isPetieMissionRunning);
  EXPECT_FALSE(G().isGoagiMissionRunning);
  EXPECT_EQ(G().activeMissionIndex, kPetie);
  EXPECT_TRUE(Boss(kPetie).Sub_Missions[0].isActive);
  EXPECT_FALSE(Boss(kGoagi).Sub_Missions[0].isActive);
  EXPECT_TRUE(Boss(kPetie).gangsterStatus.isStarted);
  EXPECT_FALSE(Boss(kGoagi).gangsterStatus.isStarted);
}

TEST_F(GangsterJobs, ThePriceIsTakenAtOnceEvenWhileAnotherRewardCounts) {
  Ready(100);
  // Read before the start, so that the expected balance does not depend on anything the start
  // changes.
  int price = Boss(kGoagi).GemPrice();
  // Another grant is counting up when the start button is tapped.
  Lm().GiveRewardToPlayer(500, 0, 0, false);
  Start(kGoagi);
  // No frame has passed since the tap, so the price must come off in the call itself. The same
  // balance is checked again after the counters settle, because a count-up still in progress could
  // otherwise write an older total over it.
  EXPECT_EQ(Wallet().totalPlayerGems, 100 - price);
  EXPECT_TRUE(Boss(kGoagi).gangsterStatus.isActive);
  SettleCounters();
  EXPECT_EQ(Wallet().totalPlayerGems, 100 - price);
  // A paid row starts again for nothing.
  G().SetFlagAfterMissionFailed();
  // With no gems, a start that tested or took the price again would be refused. It goes through
  // because failing a job clears its started flag but leaves isActive, the mark of a paid row.
  Wallet().totalPlayerGems = 0;
  Start(kGoagi);
  EXPECT_EQ(Wallet().totalPlayerGems, 0);
}

TEST_F(GangsterJobs, TheStartIsRefusedWithTheFirstUnmetRequirementsDialog) {
  struct Case {
    const char* what;
    int gems, rp;
    bool gun;
    std::string message;
  };
  // Each row leaves one requirement unmet, so the dialog can have just one cause. The texts are
  // compared whole, including the space that ends the gems message.
  const std::vector<Case> cases = {
      {"gems", 0, 500, true, "Insufficient Gems! "},
      {"RP", 100, 10, true, "Insufficient RP!\n\nIncrease your RP by buying and selling more drugs!"},
      {"gun", 100, 500, false, "You have to buy ammunition from store!"},
  };
  Ready();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wallet().totalPlayerGems = c.gems;
    Wallet().totalPlayerRP = c.rp;
    ShopManager::Instance()->weaponItems[1].isBaughted = c.gun;
    // The button is pressed directly because the Start helper asserts that a job began, and here
    // none may.
    Lm().OnGangsterMissionStartButtonCilck(kGoagi);
    EXPECT_FALSE(G().isMissionStarted);
    EXPECT_FALSE(Boss(kGoagi).gangsterStatus.isActive);
    EXPECT_EQ(MapDialogMessage(), c.message);
    // The dialog is closed so that the next case reads its own message and not one left standing.
    Lm().HideConfirmationPanelOnMapStore();
  }
}

TEST_F(GangsterJobs, GoagisYardClosesOnlyWhenTheGuardsAreDeadAndTheCameraIsDown) {
  Ready();
  Start(kGoagi);
  engine->StepSeconds(6);  // the sub-mission panel of the paid start
  ASSERT_EQ(G().GuardSpawnCount, 2);
  ASSERT_EQ(Guards().size(), 2u);
  KillAll();
  // Time for the test that follows a guard's death. It has run by now, so the sub-mission staying
  // at 0 is down to the camera and not to a test still pending.
  engine->StepSeconds(2);
  EXPECT_EQ(CurrentSub(kGoagi), 0) << "the camera still stands";
  // One hit of 100 brings the camera down, and its test runs inside the call: the next sub-mission
  // is current with no frame stepped.
  TargetNamed("GoagiCamera").Take_Damage(100);
  EXPECT_EQ(CurrentSub(kGoagi), 1);
  // Goagi has three sub-missions, so one is worth 33 points and 100 becomes 67. The panel below
  // shows both sides of that: 67% influence left and 33% done.
  EXPECT_FLOAT_EQ(Boss(kGoagi).influence, 67);
  engine->StepSeconds(3);
  EXPECT_TRUE(Refs().gangsterSubMissionPanel->activeSelf());
  EXPECT_EQ(PanelText(0), "MISSION PROGRESS");
  EXPECT_EQ(PanelText(2), "67%");
  EXPECT_EQ(PanelText(3), "33%");
  float fill = Refs().gangsterSubMissionPanel->transform().GetChild(4).object().GetComponent<platform::Image>()->fillAmount();
  // The tolerance accepts a bar filled to 0.33, to a third or to 0.34, so it does not depend on
  // how the step was rounded.
  EXPECT_NEAR(fill, 0.34f, 0.011f);
}

TEST_F(GangsterJobs, InfluenceFallsByTheWholeStepPerSubMission) {
  Ready();
  struct Case {
    int row;
    std::vector<float> steps;
  };
  // The step is 100 divided by the number of sub-missions with the fraction dropped. Three give
  // 33, so Goagi ends at 1 and not 0; five give 20, so Petie ends at exactly 0.
  for (const Case& c : {Case{kGoagi, {67, 34, 1}}, Case{kPetie, {80, 60, 40, 20, 0}}}) {
    Gangster& g = Boss(c.row);
    g.influence = 100;
    for (float expected : c.steps) {
      // Called directly, which skips guards and targets, so the arithmetic is tested without
      // playing the job.
      G().CompleteSubMission(c.row);
      EXPECT_FLOAT_EQ(g.influence, expected) << "row " << c.row;
    }
  }
}

TEST_F(GangsterJobs, TheLastSubMissionPaysTheRewardAndCompletesTheRow) {
  Ready(100, 500);
  Start(kGoagi);
  engine->StepSeconds(6);
  KillAll();
  TargetNamed("GoagiCamera").Take_Damage(100);
  engine->StepSeconds(5);
  // The briefcase, then the boss.
  Obj("GoagiBriefcase").GetComponent<Pickable>()->PickUpItem();
  EXPECT_EQ(CurrentSub(kGoagi), 2);
  engine->StepSeconds(5);
  // Taken just before the boss dies, so the difference at the end is the job's reward alone,
  // whatever the start cost.
  int gems = Wallet().totalPlayerGems, rp = Wallet().totalPlayerRP;
  KillAll();
  engine->StepSeconds(2);
  // The sub-missions are done before the row is: isCompleted and the payout follow some seconds
  // later, so the two are checked at different times.
  EXPECT_TRUE(Boss(kGoagi).AllSubMissionsDone());
  engine->StepSeconds(8);
  // The payout's own reward panel counts the amounts in.
  for (int i = 0; i < 30 && Lm()._isRespectAnimationRunning; ++i) engine->StepSeconds(1);
  EXPECT_TRUE(Boss(kGoagi).gangsterStatus.isCompleted);
  EXPECT_FALSE(G().isGoagiMissionRunning);
  EXPECT_EQ(PanelText(0), "MISSION COMPLETED");
  SettleCounters();
  EXPECT_FALSE(G().isMissionStarted);
  EXPECT_EQ(Wallet().totalPlayerGems, gems + Boss(kGoagi).RewardOf(RequirementType::Gems));
  EXPECT_EQ(Wallet().totalPlayerRP, rp + Boss(kGoagi).RewardOf(RequirementType::RP));
  engine->StepSeconds(3);
  EXPECT_FALSE(Refs().gangsterSubMissionPanel->activeSelf()) << "the panel closes itself 2.5 s after the payout";
}

TEST_F(GangsterJobs, AJobStartedFromTheMissionsListEndsOnThePauseMenu) {
  Ready(100, 500);
  // This must be set before the start, which is when the job is marked as coming from the list.
  // That mark picks the event names and where the player lands at the end.
  Lm().missionQuestIndex = 0;  // the in-city missions list is open
  Start(kGoagi);
  EXPECT_TRUE(Lm().isMissionFromHome);
  EXPECT_EQ(Count("Mission_3_started_MainMenu"), 1);
  engine->StepSeconds(6);
  // One sub-mission after another, each with its progress panel, as play finishes them.
  for (int s = 0; s < 3; ++s) {
    G().CompleteSubMission(kGoagi);
    // Long enough for one progress panel to come and go before the next completion.
    engine->StepSeconds(5);
  }
  engine->StepSeconds(3);
  for (int i = 0; i < 30 && Lm()._isRespectAnimationRunning; ++i) engine->StepSeconds(1);
  engine->StepSeconds(3);
  EXPECT_EQ(Count("Mission_3_completed_MainMenu"), 1);
  EXPECT_FALSE(Refs().gangsterSubMissionPanel->activeSelf());
  EXPECT_FALSE(Lm().isMissionFromHome);
  EXPECT_TRUE(Lm().isGamePaused) << "the pause menu opens for the missions list";
  EXPECT_TRUE(Refs().missionsQuestPanel->activeSelf()) << "the missions list opens again";
  EXPECT_EQ(Lm().missionQuestIndex, 0) << "the list's missions page is the open one";
}

// Four hits of 60 land without a frame between them. The second brings the total to 120 and
// explodes the camera; the object still exists for the other two, which must not leave a second
// wreck.
TEST_F(GangsterJobs, ATargetExplodesOnceWhateverHitsFollow) {
  Ready();
  Start(kGoagi);
  Destroyable& camera = TargetNamed("GoagiCamera");
  platform::Object& wreck = engine->CreateObject("CameraWreck");
  // The tag goes on the template so that its copies carry it and can be counted. The template is
  // hidden next, which keeps it out of the count of standing wrecks.
  wreck.tag = "Wreck";
  wreck.SetActive(false);
  camera.wrecks = {&wreck};
  G().GuardKillCount = 0;
  camera.Take_Damage(60);
  EXPECT_FALSE(camera.exploded()) << "hits add up";
  camera.Take_Damage(60);
  camera.Take_Damage(60);
  camera.Take_Damage(60);
  EXPECT_EQ(WreckCount(), 1);
  engine->Step(2);
  EXPECT_EQ(engine->FindObject("GoagiCamera", true), nullptr);
}

// The other boss's camera is shown by hand and destroyed. It keeps its SecurityCam tag, so it was
// not taken out of the count, and Petie's sub-mission does not move.
TEST_F(GangsterJobs, ACameraShotInPetiesJobLeavesTheJobsTestAlone) {
  Ready();
  Start(kPetie);
  Obj("GoagiCamera").SetActive(true);
  TargetNamed("GoagiCamera").Take_Damage(100);
  EXPECT_EQ(Obj("GoagiCamera").tag, "SecurityCam");
  EXPECT_EQ(CurrentSub(kPetie), 0);
}

TEST_F(GangsterJobs, ABarrelRunsTheJobsTestFiveSecondsLaterAndACarNever) {
  Ready();
  Start(kGoagi);
  KillAll();
  engine->StepSeconds(2);
  ASSERT_EQ(CurrentSub(kGoagi), 0);
  // The camera is out of the count without a test of its own: only the wrecks' tests can close the yard now.
  Obj("GoagiCamera").tag = "Untagged";
  // Both targets get the same tag and the same damage, so the kind is the one thing that can make
  // their outcomes differ. The engine owns the object, so the returned reference outlives the
  // lambda.
  auto target = [this](const std::string& name, Destroyable::ObejctType kind) -> Destroyable& {
    platform::Object& o = engine->CreateObject(name);
    o.tag = "Barrel_explode";
    auto& d = o.AddComponent<Destroyable>();
    d.DestroyableThing = kind;
    return d;
  };
  target("Car", Destroyable::ObejctType::Car).Take_Damage(100);
  // Six seconds is past the barrel's delay of five, so a car that ran a late test would have been
  // caught.
  engine->StepSeconds(6);
  EXPECT_EQ(CurrentSub(kGoagi), 0) << "a car does no bookkeeping";
  target("Barrel", Destroyable::ObejctType::Barrel).Take_Damage(100);
  // The two steps straddle the delay: 4.9 s after the hit nothing has closed, and at 5.1 s the
  // yard has.
  engine->StepSeconds(4.9);
  EXPECT_EQ(CurrentSub(kGoagi), 0);
  engine->StepSeconds(0.2);
  EXPECT_EQ(CurrentSub(kGoagi), 1);
}

TEST_F(GangsterJobs, RidingIntoGoagisYardDuringHisJobSaysToGetOffTheBike) {
  Ready();
  ASSERT_FALSE(Refs().playerBikes.empty());
  BikeManager& bikes = *BikeManager::Instance();
  platform::Object& volume = Obj("GoagiYardAlert");
  // One whole ride, from mounting to getting off, so it can be repeated with and without a job.
  // The bike starts 20 units to the side and is then moved in, because the alert answers to an
  // entry and not to a bike already inside.
  auto rideIn = [&] {
    bikes.StartBikeDriving(0);
    ASSERT_TRUE(bikes.isPlayeronBike);
    platform::Object& bike = *bikes.CurrentDrivenBike.driveableBike;
    bike.transform().SetPosition(volume.transform().position() + platform::Vector3{-20, 0, 0});
    engine->Step(3);
    bike.transform().SetPosition(volume.transform().position());
    engine->Step(3);
    bikes.PlayerGetoutFromBike();
    engine->StepSeconds(1);  // the objective panel swaps its text
  };
  rideIn();
  EXPECT_NE(Objectives().lastInstructionIndex, 34) << "no job runs";
  Start(kGoagi);
  engine->StepSeconds(1.5);
  // The job's own text must be in place first. Seeing 31 here proves that the 34 after the second
  // ride came from the ride.
  ASSERT_EQ(Objectives().lastInstructionIndex, 31);
  rideIn();
  EXPECT_EQ(Objectives().lastInstructionIndex, 34);
}

class GangsterBomb : public GangsterJobs {
 protected:
  // Petie's job at its bomb, with no guards left.
  void AtTheBomb() {
    Ready();
    Start(kPetie);
    for (int s = 0; s < 4; ++s) {
      // The first four sub-missions are marked done by hand, and the counter below is set to
      // match. GangsterSubMissionsActive then sets up index 4, the bomb, as if they had been
      // played.
      Boss(kPetie).Sub_Missions[s].isActive = true;
      Boss(kPetie).Sub_Missions[s].isCompleted = true;
    }
    Boss(kPetie).SubMissionCompleteCount = 4;
    G().GangsterSubMissionsActive(kPetie);
    // The first guards leave without a death, whose late test would judge the bomb's sub-mission.
    for (GangsterNpc* n : Guards()) platform::Destroy(n->object());
    // Both counts are cleared together, because the destroyed guards would otherwise remain as
    // spawned but not killed and hold the sub-mission open.
    G().GuardKillCount = G().GuardSpawnCount = 0;
    ASSERT_EQ(CurrentSub(kPetie), 4);
    ASSERT_FALSE(Lm().isGamePaused);
  }
  std::string TimerText() { return TextOf(&Refs().bombTimer->transform().GetChild(1).object()); }
};

TEST_F(GangsterBomb, ArmedAwayFromItTheBombCountsDownThenFinishesTheJob) {
  AtTheBomb();
  Obj("PetieBomb").GetComponent<Pickable>()->PickUpItem();
  EXPECT_EQ(Obj("PetieBomb").tag, "Untagged") << "it cannot be armed twice";
  std::vector<std::string> shown;
  // The display is sampled once a second. It reads 00:04 after the first second and 00:00 after
  // the fifth, so the arming itself takes no extra second.
  for (int s = 0; s < 5; ++s) {
    engine->StepSeconds(1.0);
    shown.push_back(TimerText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"00:04", "00:03", "00:02", "00:01", "00:00"}));
  engine->StepSeconds(1.1);
  EXPECT_EQ(engine->FindObject("PetieBomb", true), nullptr);
  EXPECT_EQ(CurrentSub(kPetie), 4) << "the test waits 3 s";
  // The completion test starts with the blast, not with the arming. The blast lies behind us, so
  // 3.1 s more is sure to cover its 3 s wait.
  engine->StepSeconds(3.1);
  EXPECT_TRUE(Boss(kPetie).AllSubMissionsDone());
}

TEST_F(GangsterBomb, ABombThatKillsThePlayerCanBeArmedAgainAfterTheRevive) {
  AtTheBomb();
  platform::Object& bomb = Obj("PetieBomb");
  // The range flag is set by hand instead of moving the player. It decides whether the blast kills
  // him, and it is cleared before the second arming so that he survives that one.
  bomb.GetComponent<Destroyable>()->SetPlayerInRange(true);
  bomb.GetComponent<Pickable>()->PickUpItem();
  engine->StepSeconds(6.5);
  platform::FirstPersonBody& body = *Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
  EXPECT_TRUE(body.dead());
  EXPECT_TRUE(Lm().isGameOver);
  EXPECT_TRUE(G().isMissionStarted) << "a revive goes on with the job";
  // Usable is what lets the bomb be armed again; arming had turned it to Untagged. The bomb itself
  // must outlive this blast, unlike the one that goes off with the player away.
  EXPECT_EQ(bomb.tag, "Usable");
  EXPECT_FLOAT_EQ(bomb.GetComponent<Destroyable>()->bombTimer, 15);
  EXPECT_FALSE(Refs().bombTimer->activeSelf());
  Lm().RevivePlayer();
  bomb.GetComponent<Destroyable>()->SetPlayerInRange(false);
  bomb.GetComponent<Pickable>()->PickUpItem();
  // The countdown now starts from 15, so 20 s covers it together with the 3 s wait before the
  // completion test.
  engine->StepSeconds(20);
  EXPECT_TRUE(Boss(kPetie).AllSubMissionsDone());
}

TEST_F(GangsterJobs, TheHostageIsReleasedByTheTestAndLeavesBeforeTheLastPoint) {
  Ready();
  Start(kPetie);
  for (int s = 0; s < 2; ++s) G().CompleteSubMission(kPetie);
  ASSERT_EQ(CurrentSub(kPetie), 2);
  platform::Object& girl = Obj("Hostage");
  ASSERT_TRUE(girl.activeInHierarchy());
  // Her captor falls; the test starts her release but she still holds the sub-mission open.
  KillAll();
  engine->StepSeconds(2);
  EXPECT_TRUE(girl.GetComponent<platform::Animator>()->GetBool("isReleased"));
  EXPECT_EQ(CurrentSub(kPetie), 2);
  // EndAction is called by hand in place of the end of her release animation. Until it runs she
  // keeps her tag and counts as unfinished; afterwards the sub-mission closes in the same call.
  girl.GetComponent<Hostage>()->EndAction();
  EXPECT_EQ(girl.tag, "Untagged");
  EXPECT_EQ(CurrentSub(kPetie), 3) << "freed, she no longer counts";
  // She walks off toward the first of two points by herself and is gone on reaching it.
  platform::Vector3 from = girl.transform().position();
  engine->StepSeconds(1);
  // She must still exist at this point, since the reference to her is read on the next line and
  // would dangle once she is destroyed.
  ASSERT_NE(engine->FindObject("Hostage", true), nullptr);
  EXPECT_GT((girl.transform().position() - from).Length(), 0.5f);
  engine->StepSeconds(5);
  EXPECT_EQ(engine->FindObject("Hostage", true), nullptr);
}

TEST_F(GangsterJobs, DyingInAJobEndsTheGameButKeepsTheJobAndCalmsTheGuards) {
  Ready();
  Start(kGoagi);
  ASSERT_FALSE(Guards().empty());
  // One guard is given the player as target, so that finding no target after the death shows it
  // was cleared and not merely never set.
  Guards()[0]->currentTarget = Refs().FirstPersonPlayer;
  Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()->ApplyDamage(1000);
  EXPECT_TRUE(Lm().isGameOver);
  EXPECT_TRUE(G().isMissionStarted);
  for (GangsterNpc* n : Guards()) {
    // Faction 1 is the calm state, and the revive puts the guards back to 0. Both the faction and
    // the target have to change, or a guard could go on with the fight he was in.
    EXPECT_EQ(n->faction, 1);
    EXPECT_FALSE(n->currentTarget);
  }
  // Going home fails the job: the row is paid but no longer started.
  G().SetFlagAfterMissionFailed();
  EXPECT_FALSE(G().isMissionStarted);
  EXPECT_FALSE(Boss(kGoagi).gangsterStatus.isStarted);
  EXPECT_TRUE(Boss(kGoagi).gangsterStatus.isActive);
}

TEST_F(GangsterJobs, ARevivedPlayerGoesOnWithTheJobFromItsRevivePosition) {
  Ready();
  Start(kPetie);
  platform::FirstPersonBody& body = *Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
  body.ApplyDamage(1000);
  ASSERT_TRUE(Lm().isGameOver);
  GameManager::Instance().CityIndex = 2;
  Lm().RevivePlayer();
  EXPECT_TRUE(G().isMissionStarted);
  EXPECT_TRUE(G().isPetieMissionRunning);
  platform::Vector3 at = body.position(), want = Boss(kPetie).playerRevivePosition;
  // Height is left out of the comparison; the revive position is held to x and z.
  EXPECT_NEAR(at.x, want.x, 0.01f);
  EXPECT_NEAR(at.z, want.z, 0.01f);
  // Without this check an empty list would let the loop below pass without testing anyone.
  ASSERT_FALSE(Guards().empty());
  for (GangsterNpc* n : Guards()) EXPECT_EQ(n->faction, 0);
}

// Petie's texts follow his sub-missions one for one, 35 for the first and 36 for the second. The
// steps give the checker time to notice the change, as completing a sub-mission does not set the
// text itself.
TEST_F(GangsterJobs, TheCheckerAsksForTheTextOfTheCurrentSubMission) {
  Ready();
  Start(kPetie);
  engine->StepSeconds(1.5);
  EXPECT_EQ(G().missionInstructionIndex, 35);
  EXPECT_EQ(ObjectiveText(), "Enter the Pistol Petie area, kill his guards");
  G().CompleteSubMission(kPetie);
  engine->StepSeconds(1.1);
  EXPECT_EQ(G().missionInstructionIndex, 36);
  EXPECT_TRUE(G().canShowInstruction(36));
  EXPECT_FALSE(G().canShowInstruction(31)) << "Goagi's texts stay out of Petie's job";
}

class GangsterAnnouncement : public GangsterJobs {
 protected:
  MissionStartPanel& Panel() { return *Refs().missionUnlockPanel->GetComponent<MissionStartPanel>(); }
  platform::Button& PanelButton(int b) {
    return *Refs().missionUnlockPanel->transform().GetChild(0).GetChild(b).object().GetComponent<platform::Button>();
  }
  // The short step lets the panel open. It is far below the cool-down, so several calls in a test
  // hardly add to the time between announcements.
  void Announce() {
    G().CheckForMissionUnlockPanel();
    engine->StepSeconds(0.1);
  }
};

TEST_F(GangsterAnnouncement, EachRowIsAnnouncedOnceAndNotTwiceWithin150Seconds) {
  Ready();
  // The story missions' own offers stay out of the way.
  for (Mission& m : Refs().missionIngredients) m.missionStatus.isMissionStartPanelShown = true;
  Refs().missionIngredients[0].missionStatus.isMissionCompleted = true;
  Announce();
  ASSERT_TRUE(Refs().missionUnlockPanel->activeSelf());
  EXPECT_EQ(Panel().info, Boss(kGoagi).Missiontitle);
  EXPECT_EQ(Panel().rp, Boss(kGoagi).RewardOf(RequirementType::RP));
  EXPECT_EQ(Panel().gems, Boss(kGoagi).RewardOf(RequirementType::Gems));
  EXPECT_TRUE(Boss(kGoagi).gangsterStatus.isStartPanelShown);
  PanelButton(2).onClick.Invoke();
  Refs().missionUnlockPanel->SetActive(false);
  // Ten seconds is inside the cool-down, so Petie's row is held back and stays unmarked. The later
  // 150 s bring the gap since the first announcement to 160 s, and the row is still due.
  engine->StepSeconds(10);
  Announce();
  EXPECT_FALSE(Refs().missionUnlockPanel->activeSelf()) << "the cool-down runs";
  EXPECT_FALSE(Boss(kPetie).gangsterStatus.isStartPanelShown);
  engine->StepSeconds(150);
  Announce();
  EXPECT_TRUE(Refs().missionUnlockPanel->activeSelf());
  EXPECT_EQ(Panel().info, Boss(kPetie).Missiontitle);
  // Every announcement replaces its run-time listener: one pause event per tap, however many were shown.
  int raised = 0;
  // The listener holds a reference to a local variable, so it is removed again before the test
  // ends. The panel has been shown twice by now: a listener left over from the first time would
  // make the count 2.
  EventManager::TogglePause.Add(this, "count", [&raised](bool) { ++raised; });
  PanelButton(1).onClick.Invoke();
  EventManager::TogglePause.Remove(this, "count");
  EXPECT_EQ(raised, 1);
}

TEST_F(GangsterAnnouncement, AnAnnouncementDueDuringAStoryMissionWaitsForItsEnd) {
  Ready();
  for (Mission& m : Refs().missionIngredients) m.missionStatus.isMissionStartPanelShown = true;
  Missions().isMissionStarted = true;
  Announce();
  engine->StepSeconds(5);
  EXPECT_FALSE(Refs().missionUnlockPanel->activeSelf());
  Missions().isMissionStarted = false;
  // Announce is not called again. The request made during the mission is still waiting and finds
  // the way free within 1.1 s.
  engine->StepSeconds(1.1);
  EXPECT_TRUE(Refs().missionUnlockPanel->activeSelf());
  EXPECT_EQ(Panel().info, Boss(kGoagi).Missiontitle);
}

TEST_F(GangsterAnnouncement, NothingIsAnnouncedWhileAJobRuns) {
  Ready();
  for (Mission& m : Refs().missionIngredients) m.missionStatus.isMissionStartPanelShown = true;
  // The flag is enough to stand for a running job. The row must stay unmarked as well, or its
  // announcement would be lost instead of put off.
  G().isMissionStarted = true;
  Announce();
  engine->StepSeconds(2);
  EXPECT_FALSE(Refs().missionUnlockPanel->activeSelf());
  EXPECT_FALSE(Boss(kGoagi).gangsterStatus.isStartPanelShown);
}

TEST_F(GangsterJobs, AnOverlayThatNeverMakesAnIconStopsItsShowRoutine) {
  Ready();
  platform::Object& bare = engine->CreateObject("BareOverlay");
  // The map item is told not to show and is then removed, so the routine that waits for its icon
  // has nothing to find.
  bare.AddComponent<platform::MapItem>().ShowIcon(false);
  bare.GetComponent<platform::MapItem>()->Remove();
  Boss(kGoagi).OverlayIconObjectOnMap = &bare;
  std::size_t before = engine->RoutineCount();
  G().ToggleGangsterPointOnMap(true);
  // Ten frames beyond the limit, so the routine has given up by its frame count. The check allows
  // fewer routines than before, since others may have ended meanwhile.
  engine->Step(GangstersManager::kMaxIconFrames + 10);
  EXPECT_LE(engine->RoutineCount(), before);
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

class GangsterMap : public GangsterJobs {
 protected:
  platform::MapItem& Overlay(int i) { return *Boss(i).OverlayIconObjectOnMap->GetComponent<platform::MapItem>(); }
  // The icon is made some frames after its map item, so its absence is tested before it is asked
  // whether it is active.
  bool OverlayShown(int i) { return Overlay(i).icon() && Overlay(i).icon()->activeSelf(); }
  void Defeat(int i) {
    // The flag and the count are set together because the map reads both: a completed row whose
    // count is 0 is still drawn as held.
    Boss(i).gangsterStatus.isCompleted = true;
    Boss(i).SubMissionCompleteCount = static_cast<int>(Boss(i).Sub_Missions.size());
  }
};

TEST_F(GangsterMap, TheMapShowsTheTerritoriesOfBossesStillToBeatenOutsideTheFullTutorial) {
  Ready();
  engine->Step(2);  // the map items make their icons
  G().CheckForMissionOnMapVisibility(true);
  engine->StepSeconds(0.5);
  EXPECT_TRUE(OverlayShown(kGoagi));
  EXPECT_TRUE(OverlayShown(kPetie));
  Defeat(kGoagi);
  G().CheckForMissionOnMapVisibility(true);
  engine->StepSeconds(0.5);
  EXPECT_FALSE(OverlayShown(kGoagi)) << "a defeated boss leaves the map";
  EXPECT_TRUE(OverlayShown(kPetie));
  // The full tutorial leaves the icons as they are.
  TutorialManager::Instance()->isFullTutorialIsRunning = true;
  G().CheckForMissionOnMapVisibility(true);
  engine->StepSeconds(0.5);
  EXPECT_TRUE(OverlayShown(kPetie));
  // The tutorial flag has to be cleared first, or the request to hide the icons would be ignored
  // like the one before it.
  TutorialManager::Instance()->isFullTutorialIsRunning = false;
  G().CheckForMissionOnMapVisibility(false);
  engine->StepSeconds(0.5);
  EXPECT_FALSE(OverlayShown(kPetie));
}

TEST_F(GangsterMap, ATerritoryIsGreenOnlyWhileItsDefeatIsOfThisVisit) {
  Ready();
  engine->Step(2);
  const platform::Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
  struct Case {
    const char* what;
    bool completed;
    int finished;
    platform::Color colour;
    bool bossIconShown;
  };
  // Green needs the completed flag and a full count of 3. In the last case the flag alone is left,
  // and the territory looks exactly as it did while held, boss icon included.
  const std::vector<Case> cases = {
      {"held", false, 0, red, true},
      {"defeated in this visit", true, 3, green, false},
      {"defeated before a reload, the count back at 0", true, 0, red, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boss(kGoagi).gangsterStatus.isCompleted = c.completed;
    Boss(kGoagi).SubMissionCompleteCount = c.finished;
    // Shown again for each case, because the defeated case hides it and the case after it expects
    // it visible.
    Boss(kGoagi).IconObjectOnMap->SetActive(true);
    G().ActiveGangsterOnMap();
    EXPECT_EQ(Overlay(kGoagi).color.r, c.colour.r);
    EXPECT_EQ(Overlay(kGoagi).color.g, c.colour.g);
    EXPECT_EQ(Boss(kGoagi).IconObjectOnMap->activeSelf(), c.bossIconShown);
  }
}

TEST_F(GangsterMap, TheAppearEffectPlaysOnceForTheLastAnnouncedBoss) {
  Ready();
  engine->Step(2);
  // Goagi's effect counts as already played and Petie's as still due, so just one effect is left
  // to run.
  Boss(kGoagi).gangsterStatus.isStartPanelShown = true;
  Boss(kGoagi).gangsterStatus.isStartEffectShown = true;
  Boss(kPetie).gangsterStatus.isStartPanelShown = true;
  G().ToggleGangsterMissionsPoints(true);
  engine->StepSeconds(0.8);
  platform::Object& icon = *Boss(kPetie).IconObjectOnMap;
  EXPECT_FALSE(icon.activeSelf()) << "the boss icon pops in after 0.7 s";
  engine->StepSeconds(2);
  EXPECT_TRUE(icon.activeSelf());
  EXPECT_FLOAT_EQ(icon.transform().localScale->x, 1);
  EXPECT_TRUE(Boss(kPetie).gangsterStatus.isStartEffectShown);
  platform::Vector3 at = Refs().mapContent->transform().localPosition;
  // The map has one scroll position per device layout, and deviceIndex picks it. The effect must
  // leave the content there so that the boss is in view.
  platform::Vector3 want = Boss(kPetie).mapIndicatorPos[Refs().deviceIndex];
  EXPECT_NEAR(at.x, want.x, 0.01f);
  EXPECT_NEAR(at.y, want.y, 0.01f);
  // Once played, it does not play again.
  G().ToggleGangsterMissionsPoints(true);
  // The same 0.8 s at which the icon was still hidden in the first run. Seeing it here means the
  // effect did not hide it to start over.
  engine->StepSeconds(0.8);
  EXPECT_TRUE(icon.activeSelf());
}

}  // namespace
}  // namespace testing_support
