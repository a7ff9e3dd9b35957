// Quests: starting one from its list across the reload of the city, its scripts, its three endings, and the lists.
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/fps_body.h"
#include "shell/GameManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/ActionReceiver.h"
#include "story/GangstersManager.h"
#include "story/QuestScripts.h"
#include "story/CutSceneManager.h"
#include "story/QuestsManager.h"
#include "shell/effects/AnimateGlow.h"
#include "world/ArmedPedestrians.h"
#include "world/PoliceManager.h"
#include "story_fixture.h"

namespace {

using testing_support::StoryTest;

// Shared ground for the quest tests. A quest is started from its list, the city reloads, and play
// goes on in the new city, so the helpers below look up managers and scene objects at each call
// instead of keeping them. A pointer or reference taken before StartAndReload belongs to the old
// city and must be fetched again after it.
class QuestsTest : public StoryTest {
 protected:
  // The unlock pass runs after the game is in play, so that the quest rows have their opening
  // state before a test changes them. InPlay has cleared the recorded analytics by then, and event
  // counts start from zero.
  void SetUp() override {
    StoryTest::SetUp();
    InPlay(1000, 50, 500);
    Quests().CheckQuestIsUnlocked();
  }
  QuestsManager& Quests() { return *QuestsManager::Instance(); }
  ::Quests& QRow(int i) { return Quests().Quests.at(i); }
  platform::FirstPersonBody& Body() { return *Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>(); }
  // Index 1 of questContent is the quest list, which openQuestsPanel(1) shows; index 0 holds the
  // story missions. Rows are addressed by child position, so their order must match that of the
  // Quests vector.
  platform::Object* QuestRow(int i) { return &Refs().questContent[1]->transform().GetChild(i).object(); }
  platform::Object* Button(platform::Object* row) { return &row->transform().GetChild(5).object(); }
  std::string Caption(platform::Object* row) { return TextOf(&Button(row)->transform().GetChild(1).object()); }
  bool Pressable(platform::Object* row) { return Button(row)->GetComponent<platform::Button>()->interactable; }
  // Marks the first n rows active, started and completed. Since indices start at zero, n is also
  // the index of the quest this opens: CompleteUpTo(3) finishes rows 0 to 2 and lets row 3, quest
  // 4, start.
  void CompleteUpTo(int n) {
    for (int i = 0; i < n; ++i) QRow(i).questStatus = {true, true, true};
  }
  // Presses START of quest i and plays on through the reload and the set-up.
  void StartAndReload(int i) {
    Lm().openQuestsPanel(1);
    Quests().StartQuest(i);
    // The pending start is held by GameManager until the reloaded city picks it up and clears it.
    // A fatal assertion here ends this helper, not the test that called it.
    ASSERT_TRUE(GameManager::Instance().isQuestReadyToStart);
    engine->StepSeconds(QuestsManager::kRestartDelay + 0.2);
    // Officers of the west give their one-time warning to a player who arrives there; it has been read.
    if (PoliceManager* police = PoliceManager::Instance()) police->canShowConfigrationDialog = false;
    // The set-up of the quest follows the reload and takes time of its own; isQuestStarted is read
    // from the new manager only after it.
    engine->StepSeconds(1.5);
    ASSERT_TRUE(QuestsManager::Instance()->isQuestStarted);
  }
};

// All cases share one city, so each round sets both running flags and must undo the rest itself.
// The field completed counts finished rows while index is zero-based. In the second case quest 3
// is asked for with nothing completed, so both refusals would fit, and the running job's message
// has to win.
TEST_F(QuestsTest, ARefusedStartSaysWhyAndLeavesTheButtonToPressAgain) {
  struct Case {
    const char* what;
    bool missionRuns, jobRuns;
    int completed, index;
    const char* message;
  } cases[] = {
      {"a story mission runs", true, false, 0, 0, "Complete mission first."},
      {"a gangster job runs, earlier quests open too", false, true, 0, 2, "Complete mission first."},
      {"quest 2 is not complete", false, false, 1, 2, "Complete Previous Quest first."},
      {"quest 1 is not complete", false, false, 0, 1, "Complete Previous Quest first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Missions().isMissionStarted = c.missionRuns;
    GangstersManager::Instance()->isMissionStarted = c.jobRuns;
    CompleteUpTo(c.completed);
    Lm().openQuestsPanel(1);
    Quests().StartQuest(c.index);
    EXPECT_EQ(MapDialogMessage(), c.message);
    EXPECT_TRUE(Button(QuestRow(c.index))->activeSelf());
    EXPECT_FALSE(GameManager::Instance().isQuestReadyToStart);
    // The dialog is shut and the five rows go back to active only; otherwise the next case could
    // read the old message or inherit completed quests.
    Lm().HideConfirmationPanelOnMapStore();
    for (int i = 0; i < 5; ++i) QRow(i).questStatus = {true, false, false};
  }
}

TEST_F(QuestsTest, StartingSavesReloadsAndOpensTheQuestWithItsFirstObjective) {
  Body().SetPosition({3, 0, 4});
  Lm().openQuestsPanel(1);
  Quests().StartQuest(0);
  EXPECT_FALSE(Button(QuestRow(0))->activeSelf());
  // The position is recorded at the press, before the reload, because completion later returns the
  // player to it.
  EXPECT_EQ(Quests().mainPlayerPosition.x, 3);
  engine->StepSeconds(3.0);
  EXPECT_EQ(Count("Quest1_Direct_Started"), 1);
  engine->StepSeconds(0.7);
  engine->StepSeconds(1.5);
  // Taken only now: the manager that StartQuest was called on went with the old city.
  QuestsManager& q = *QuestsManager::Instance();
  EXPECT_TRUE(q.isQuestStarted);
  EXPECT_FALSE(GameManager::Instance().isQuestReadyToStart);
  EXPECT_TRUE(q.Quests[0].questStatus.isStarted);
  EXPECT_EQ(ObjectiveText(), Objectives().GetInstruction(40));
  EXPECT_TRUE(Obj("Quest1Poster").activeSelf());
  EXPECT_FALSE(Obj("Quest5Poster").activeSelf());
  // Only the quest's own texts show while it runs.
  EXPECT_TRUE(q.canShowInstruction(40));
  EXPECT_FALSE(q.canShowInstruction(1));
}

// The player's position is set before the start, so that it is the one remembered, and is then
// changed along with the health, so that the return to x = 3 and to 100 hit points can be told
// from nothing having happened.
TEST_F(QuestsTest, CompletionPaysTheLastCashAndRpRowsAndPutsThePlayerBack) {
  CompleteUpTo(3);
  Body().SetPosition({3, 0, 4});
  StartAndReload(3);
  QuestsManager& q = Quests();
  EXPECT_EQ(GameManager::Instance().CityIndex, 1);
  EXPECT_TRUE(Refs().Patch_2->activeSelf()) << "quest 4 plays in the west";
  // Two cash rows show that the later one replaces the earlier: the wallet gains 700, not 800. The
  // gems row pays nothing, and the RP row pays its 30.
  q.Quests[3].questRewards = {{100, RequirementType::Cash}, {700, RequirementType::Cash}, {9, RequirementType::Gems},
                              {30, RequirementType::RP}};
  Body().SetPosition({50, 0, 50});
  Body().ApplyDamage(40);
  // Read after the start, so that the differences checked below come from the completion alone.
  int cash = Wallet().totalPlayerMoney, rp = Wallet().totalPlayerRP, gems = Wallet().totalPlayerGems;
  q.QuestCompleted();
  engine->StepSeconds(6);
  // The respect animation has no fixed length here, so it is polled a second at a time; the limit
  // of 20 keeps a stuck animation from hanging the test.
  for (int i = 0; i < 20 && Lm()._isRespectAnimationRunning; ++i) engine->StepSeconds(1);
  SettleCounters();
  EXPECT_TRUE(q.Quests[3].questStatus.isCompleted);
  EXPECT_FALSE(q.isQuestStarted);
  EXPECT_EQ(Wallet().totalPlayerMoney, cash + 700);
  EXPECT_EQ(Wallet().totalPlayerRP, rp + 30);
  EXPECT_EQ(Wallet().totalPlayerGems, gems);
  EXPECT_EQ(Body().position().x, 3);
  EXPECT_EQ(Body().hitPoints(), 100);
  EXPECT_TRUE(Refs().Patch_1->activeSelf());
  EXPECT_TRUE(Refs().missionsQuestPanel->activeSelf());
  EXPECT_EQ(Caption(QuestRow(3)), "COMPLETED");
  EXPECT_EQ(Count("Quest4_Completed"), 1);
}

// Both endings run one after the other in the same game. Recorded events are not cleared between
// the rounds, but the two endings use different event names, so each count is still 1.
TEST_F(QuestsTest, FailureAndLeavingReopenTheRowAndPayNothing) {
  for (bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "left" : "failed");
    StartAndReload(0);
    int cash = Wallet().totalPlayerMoney;
    if (leave)
      Quests().LeaveQuest();
    else
      Lm().GameOver(false);
    engine->StepSeconds(1.5);
    if (leave) engine->Step();
    QuestsManager& q = *QuestsManager::Instance();
    // The unlock pass runs before the flags are read, since an ended quest must come out of it
    // active, neither started nor completed, and so ready to start again.
    q.CheckQuestIsUnlocked();
    EXPECT_FALSE(q.isQuestStarted);
    EXPECT_TRUE(q.Quests[0].questStatus.isActive);
    EXPECT_FALSE(q.Quests[0].questStatus.isStarted);
    EXPECT_FALSE(q.Quests[0].questStatus.isCompleted);
    EXPECT_EQ(Wallet().totalPlayerMoney, cash);
    EXPECT_EQ(Count(leave ? "Quest1_Left_Uncompleted" : "Quest1_Failed"), 1);
    if (!leave) {
      EXPECT_TRUE(Refs().gameoverPanel->activeSelf());
      // Brings the player back from the game over, so that the second round can start the same
      // quest from play.
      Lm().RevivePlayer();
    }
  }
}

TEST_F(QuestsTest, SixPostersCompleteTheirQuestAndAWeaponInHandStopsTheSpray) {
  StartAndReload(0);
  // Looks the poster up by name at each call, with k from 1 to 6.
  auto poster = [&](int k) { return Obj("Quest1Poster_" + std::to_string(k)).GetComponent<Quest1>(); };
  Lm().isPlayerHoldWeapon = true;
  poster(1)->PickUpItem();
  // The tag is what shows whether the poster was taken: it stays Usable when a weapon blocks the
  // spray and turns Untagged as soon as spraying begins, before the two seconds of the animation
  // are over.
  EXPECT_EQ(poster(1)->_miniMapItem->tag, "Usable");
  Lm().isPlayerHoldWeapon = false;
  for (int k = 1; k <= 6; ++k) {
    poster(k)->PickUpItem();
    EXPECT_EQ(poster(k)->_miniMapItem->tag, "Untagged");
    EXPECT_TRUE(poster(k)->sprayBottle->GetComponent<platform::Animator>()->GetBool("spray"));
    engine->StepSeconds(2);
    EXPECT_NEAR(poster(k)->alpha(), 0.92f, 0.001f);
    EXPECT_FALSE(poster(k)->sprayBottle->GetComponent<platform::Animator>()->GetBool("spray"));
    // Answering no to the bribe sets the static poster count back to zero. The test then restores
    // 3, so that posters 4 to 6 still bring the count to six and complete the quest.
    if (k == 3) {
      Lm().NoBribeButtonClick();
      EXPECT_EQ(Quest1::posterCount, 0);
      Quest1::posterCount = 3;
    }
  }
  // Quest 5 has a poster counter of its own, which spraying quest 1's posters must not raise.
  EXPECT_EQ(Quest5::posterCount, 0);
  engine->StepSeconds(6);
  EXPECT_TRUE(Quests().Quests[0].questStatus.isCompleted);
}

TEST_F(QuestsTest, TheEscapeCountdownCountsDownPausesAndARevivePlaysOnlyOneAgain) {
  CompleteUpTo(1);
  StartAndReload(1);
  Quest2& q2 = *Quest2::Instance();
  platform::Object* label = &Refs().bombTimer->transform().GetChild(1).object();
  // Ends the scene directly, without walking to the door, because the end of the scene is what
  // starts the countdown. The first second comes off within 0.6 s, hence 00:59.
  q2.FinishTonnyCutScene();
  engine->StepSeconds(0.6);
  EXPECT_EQ(TextOf(label), "00:59");
  Lm().isGamePaused = true;
  engine->StepSeconds(5);
  EXPECT_EQ(TextOf(label), "00:59");
  Lm().isGamePaused = false;
  engine->StepSeconds(10);
  EXPECT_EQ(TextOf(label), "00:49");
  // A revive while the first countdown still runs: one second still takes one off.
  Lm().RevivePlayer();
  engine->StepSeconds(0.6);
  float left = q2.escapeTimer;
  engine->StepSeconds(10);
  // If the revive had added a second countdown beside the first, ten seconds would take off twenty
  // and leave left - 20.
  EXPECT_EQ(q2.escapeTimer, left - 10);
  EXPECT_FALSE(q2.once);
  q2.CheckForQuestComplete();
  EXPECT_FALSE(Refs().bombTimer->activeSelf());
  q2.CheckForQuestFailed();  // a time-out after the exit does nothing
  engine->StepSeconds(6);
  EXPECT_TRUE(Quests().Quests[1].questStatus.isCompleted);
}

TEST_F(QuestsTest, TheApartmentShowsQuestTwosDrugAndTheStolenDrugOpensTheExit) {
  CompleteUpTo(1);
  StartAndReload(1);
  Quest2& q2 = *Quest2::Instance();
  const auto& drugs = Refs().drugItems;
  ASSERT_GE(drugs.size(), 5u);
  // Set on the reloaded row and before the scene ends. Of the two entries the last decides, so
  // only the object at index 4 may show, not the one at index 2.
  QRow(1).questDrug = {{5, drugs[2].drugType}, {5, drugs[4].drugType}};
  q2.FinishTonnyCutScene();
  for (std::size_t i = 0; i < q2._Drugs.size(); ++i) EXPECT_EQ(q2._Drugs[i]->activeSelf(), i == 4) << i;
  // Using the quest object only moves the objective on to 44. The exit stays shut until the drug
  // itself is taken through its own ActionReceiver.
  q2.PickUpItem();
  EXPECT_EQ(Quests()._instructionIndex, 44);
  EXPECT_FALSE(q2.completeCollider->activeSelf());
  q2._Drugs[4]->GetComponent<ActionReceiver>()->PickUpItem();
  EXPECT_FALSE(q2._Drugs[4]->activeSelf());
  EXPECT_EQ(q2._Drugs[4]->tag, "Untagged");
  EXPECT_TRUE(q2.completeCollider->activeSelf());
}

// CountdownText is static and needs no city. Whole minutes are split off first: 125 is 2 minutes
// and 5 seconds, giving 02:05, and 60 rolls over to 01:00 instead of 00:60.
TEST(QuestCountdown, TheLabelShowsMinutesAndTheSecondsLeftOverAMinute) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{59, "00:59"}, {0, "00:00"}, {60, "01:00"}, {125, "02:05"}};
  for (const Case& c : cases) EXPECT_EQ(Quest2::CountdownText(c.seconds), c.text) << c.seconds;
}

// Runs quest 4 from the meeting spot through the scene and the agents' deaths to the last
// briefcase, with the waits chosen around the delay of one and a half seconds.
TEST_F(QuestsTest, TheMeetingSpotPlaysTheAgentsSceneOnceAndTheQuestCompletesOneAndAHalfSecondsAfterTheLastBriefcase) {
  CompleteUpTo(3);
  StartAndReload(3);
  Quest4& q4 = *Quest4::Instance();
  ASSERT_FALSE(q4._Agents.empty());
  for (auto& agent : q4._Agents) EXPECT_FALSE(agent->activeSelf()) << "the agents come after their scene";
  platform::Object* spot = q4._miniMapItem.get();
  Body().SetPosition(spot->transform().position());
  engine->StepSeconds(0.2);
  CutSceneManager& cs = *CutSceneManager::Instance();
  EXPECT_TRUE(cs.isCutSceneRunning);
  EXPECT_FALSE(spot->activeSelf());
  engine->StepSeconds(7);
  EXPECT_FALSE(cs.isCutSceneRunning);
  EXPECT_EQ(Quests()._instructionIndex, 46);
  // Refs are kept instead of raw pointers because a taken briefcase is destroyed, and a Ref can
  // then be tested and found empty. They are collected before the damage, while the agents still
  // carry the briefcases.
  std::vector<platform::Ref<platform::Object>> bags;
  for (auto& agent : q4._Agents) {
    ASSERT_TRUE(agent->activeInHierarchy());
    bags.emplace_back(agent->GetComponent<AgentAI>()->Briefcase.get());
    agent->GetComponent<AgentAI>()->Take_Damage(agent->transform().position(), 1000);
  }
  // The street's armed pedestrians, who shoot at whoever stands there, keep out of the taking of the briefcases.
  for (ArmedPedestrian* p : engine->FindAll<ArmedPedestrian>())
    if (!p->object().GetComponent<AgentAI>()) p->object().SetActive(false);
  engine->StepSeconds(1);
  // Each dropped briefcase is taken with the use action (what it sends to the aimed object); the quest waits for
  // the last.
  for (std::size_t i = 0; i < bags.size(); ++i) {
    ASSERT_TRUE(bags[i]) << i;
    EXPECT_EQ(bags[i]->tag, "Usable") << "a dropped briefcase can be aimed at";
    bags[i]->SendMessageUpwards("PickUpItem");
    engine->StepSeconds(0.1);
    EXPECT_FALSE(bags[i]) << "a taken briefcase is gone";
    if (i + 1 < bags.size()) {
      // Two seconds is longer than the completion delay, so a quest that counted any single
      // briefcase as the last would already be complete here.
      engine->StepSeconds(2);
      EXPECT_FALSE(Quests().Quests[3].questStatus.isCompleted) << "after briefcase " << i;
    }
  }
  // With the 0.1 s stepped in the loop this makes 1.3 s since the last briefcase, just short of
  // the delay, so the quest must still be open; the next wait goes well past it.
  engine->StepSeconds(1.2);
  EXPECT_FALSE(Quests().Quests[3].questStatus.isCompleted);
  engine->StepSeconds(6);
  EXPECT_TRUE(Quests().Quests[3].questStatus.isCompleted);
}

TEST_F(QuestsTest, TonnysDoorPlaysHisSceneOnceAndItsEndStartsTheCountdown) {
  CompleteUpTo(1);
  StartAndReload(1);
  CutSceneManager& cs = *CutSceneManager::Instance();
  EXPECT_FALSE(cs.isCutSceneRunning) << "the quest starts away from the apartment";
  EXPECT_FALSE(Refs().bombTimer->activeSelf());
  platform::Object& entrance = Quest2::Instance()->transform().GetChild(0).object();
  // Kept so that the player can step out and come back in: only a fresh arrival at the entrance
  // can show that the scene does not play a second time.
  platform::Vector3 away = Body().position();
  Body().SetPosition(entrance.transform().position());
  engine->StepSeconds(0.2);
  EXPECT_TRUE(cs.isCutSceneRunning);
  EXPECT_TRUE(Lm().isMiniMapHide);
  engine->StepSeconds(7);
  EXPECT_FALSE(cs.isCutSceneRunning);
  EXPECT_EQ(Quests()._instructionIndex, 43);
  EXPECT_TRUE(Refs().bombTimer->activeSelf());
  Body().SetPosition(away);
  engine->StepSeconds(0.2);
  Body().SetPosition(entrance.transform().position());
  engine->StepSeconds(0.2);
  EXPECT_FALSE(cs.isCutSceneRunning) << "the scene plays once";
}

TEST_F(QuestsTest, TheCasinosCallOpensItsCounterWhereTheDrugIsHandedOverOnce) {
  CompleteUpTo(2);
  StartAndReload(2);
  Quest3& q3 = *Quest3::Instance();
  const auto& drugs = Refs().drugItems;
  ASSERT_GE(drugs.size(), 4u);
  // The drug is set on row 1, quest 2, although quest 3 is being played: what is handed over here
  // is the drug stolen in the quest before.
  QRow(1).questDrug = {{5, drugs[3].drugType}};
  platform::Object* counter = q3.detectColliders.at(0).get();
  EXPECT_FALSE(counter->activeSelf()) << "nothing to hand over before the call";
  Body().SetPosition(q3.transform().position());
  engine->StepSeconds(0.2);
  EXPECT_TRUE(counter->activeSelf());
  for (auto& door : q3.doorAnimateGlow) EXPECT_EQ(door->GetComponent<AnimateGlow>(), nullptr);
  platform::Object* delivery = q3.drugsAnimateGlow.get();
  // Use acts on the aimed object, so the player stands 1.2 in front of the delivery, faces it and
  // refreshes the aim before pressing.
  Body().SetPosition(delivery->transform().position() - platform::Vector3{0, 0, 1.2f});
  Body().LookAt(delivery->transform().position());
  Body().RefreshAim();
  ASSERT_TRUE(Body().Use());
  engine->Step();
  EXPECT_EQ(delivery->tag, "Untagged");
  for (std::size_t i = 0; i < q3.Drugs.size(); ++i) EXPECT_EQ(q3.Drugs[i]->activeSelf(), i == 3) << i;
  // Aims afresh, so that the refusal comes from the delivery having lost its tag and not from an
  // outdated aim.
  Body().RefreshAim();
  EXPECT_FALSE(Body().Use()) << "the delivery is made once";
  engine->StepSeconds(6);
  EXPECT_TRUE(Quests().Quests[2].questStatus.isCompleted);
}

// Row 2 is left as SetUp made it, active only, and is the one row that can be pressed. A running
// gangster job then blocks that row too once the list is opened again.
TEST_F(QuestsTest, TheQuestListShowsEachRowsState) {
  QRow(0).questStatus = {true, true, true};
  QRow(1).questStatus = {true, true, false};
  QRow(3).questStatus = {false, false, false};
  Lm().openQuestsPanel(1);
  EXPECT_EQ(Caption(QuestRow(0)), "COMPLETED");
  EXPECT_TRUE(QuestRow(0)->transform().GetChild(7).object().activeSelf());
  EXPECT_EQ(Caption(QuestRow(1)), "In Process");
  EXPECT_FALSE(Pressable(QuestRow(1)));
  EXPECT_EQ(Caption(QuestRow(2)), "START");
  EXPECT_TRUE(Pressable(QuestRow(2)));
  EXPECT_FALSE(Pressable(QuestRow(3)));
  GangstersManager::Instance()->isMissionStarted = true;
  Lm().openQuestsPanel(1);
  EXPECT_FALSE(Pressable(QuestRow(2)));
  EXPECT_EQ(Count("Nav_MM_Quests_Opened"), 2);
}

TEST_F(QuestsTest, AnUnlockedUnpaidMissionRowWaitsWhileAJobRuns) {
  auto row = [&](int i) { return &Refs().questContent[0]->transform().GetChild(i).object(); };
  // The list opens the map, whose opening runs the missions' unlock pass: the row's state is set after it.
  Lm().openQuestsPanel(0);
  MissionStatus& s = Row(1).missionStatus;
  s = {};
  s.isMissionUnLocked = true;
  GangstersManager::Instance()->isMissionStarted = true;
  // Opened again because the row is drawn from its flags at opening; the changes above do not show
  // until then.
  Lm().openQuestsPanel(0);
  EXPECT_EQ(Caption(row(1)), "Complete Previous\nMission First");
  EXPECT_FALSE(Pressable(row(1)));
  EXPECT_EQ(row(1)->GetComponent<platform::Image>()->sprite, Refs().questsBg[0]);
  // The job is still running, so this flag alone makes the row pressable and switches its
  // background from questsBg[0] to questsBg[1].
  s.isMissionReadyToStart = true;
  Lm().openQuestsPanel(0);
  EXPECT_TRUE(Pressable(row(1)));
  EXPECT_EQ(row(1)->GetComponent<platform::Image>()->sprite, Refs().questsBg[1]);
  EXPECT_TRUE(Button(row(1))->transform().GetChild(0).object().activeSelf()) << "the gems price shows";
}

// The changes are saved before the restart, and the row is fetched anew afterwards, so the values
// checked are those read back from the save.
TEST_F(QuestsTest, TheSavedRecordKeepsEachRowsFlagsAndItsGems) {
  QRow(0).questStatus = {true, true, true};
  QRow(2).RequirdGems = 7;
  Lm().saveGameInternally();
  Lm().OnRestartBtnClick();
  engine->Step();
  EXPECT_TRUE(Quests().Quests[0].questStatus.isCompleted);
  EXPECT_EQ(Quests().Quests[2].RequirdGems, 7);
}

}  // namespace
