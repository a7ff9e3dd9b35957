// The story's cut-scenes: the opening call and its skips, the bartender's two scenes, the informer's capture and
// the mission call, each taking the controls while it runs and giving them back behind its fade.
#include "cutscene_fixture.h"
#include "platform/physics.h"
#include "shell/EventManager.h"
#include "story/QuestsManager.h"

namespace {

using story_testing::CutScenes;

class CutSceneFlow : public CutScenes {
 protected:
  bool ControlsStopped() { return Lm().stopAllPlayerContolres; }
  platform::Object& Player() { return *Refs().FirstPersonPlayer; }
};

// The skip control comes 3 s into the call; it jumps the call to its talk, which starts once however it is asked
// for, and during the talk Skip ends the call.
TEST_F(CutSceneFlow, TheOpeningCallSkipsToItsTalkOnceAndThenToItsEnd) {
  Cs().PlayStartCallCutScene();
  engine->Step();
  EXPECT_TRUE(Cs().isCutSceneRunning);
  EXPECT_TRUE(Cs().isStartCallCutSceneRuning);
  EXPECT_TRUE(ControlsStopped());
  platform::Object& skip = ChildOf(Cs().firstTalkCanvas, 4);
  EXPECT_FALSE(skip.activeInHierarchy());
  Cs().firstTalkCanvas->SetActive(true);
  engine->Step(60 * 3);
  ASSERT_TRUE(skip.activeInHierarchy());

  ASSERT_TRUE(platform::ui::Tap(skip));
  EXPECT_FLOAT_EQ(Cs().startCallCutScene->time(), CutSceneManager::kStartCallSkipTo);
  EXPECT_TRUE(Cs().once);
  EXPECT_FALSE(skip.activeSelf());
  MissionCallWriter& writer = CallWriter(Cs().firstTalkCanvas);
  ASSERT_TRUE(RunToPause(5));
  const std::string firstLine = writer.textForOtherWriting->text;
  EXPECT_EQ(firstLine, Cs().talkDuringCall[0]);
  // Asked again (the sequence's talk point, a second skip): the talk goes on where it is.
  const float paused = Cs().startCallCutScene->time();
  Cs().StartPlayerTalkingCutScene();
  engine->Step();
  EXPECT_FLOAT_EQ(Cs().startCallCutScene->time(), paused);
  EXPECT_EQ(writer.textForOtherWriting->text, firstLine);
  ASSERT_TRUE(PressNext(writer.nextButton));
  ASSERT_TRUE(skip.activeInHierarchy());
  ASSERT_TRUE(platform::ui::Tap(skip));
  engine->Step();
  EXPECT_FALSE(Cs().isCutSceneRunning);
  EXPECT_FALSE(Cs().isStartCallCutSceneRuning);
  EXPECT_FALSE(Cs().once);
  EXPECT_FALSE(ControlsStopped());
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(ChildOf(Cs().firstTalkCanvas, 2).activeSelf());
  EXPECT_FALSE(Cs().startCallCutScene->object().activeSelf());
}

// Past its talk point the call's time is left alone, and read to its end the call gives the controls back.
TEST_F(CutSceneFlow, TheOpeningCallReachesItsTalkPointAndEnds) {
  Cs().firstTalkCanvas->SetActive(true);
  Cs().PlayStartCallCutScene();
  for (int i = 0; i < 60 * 25 && !Cs().once; ++i) engine->Step();
  ASSERT_TRUE(Cs().once);
  const float at = Cs().startCallCutScene->time();
  EXPECT_GE(at, CutSceneManager::kStartCallTalkTime);
  Cs().StartPlayerTalkingCutScene();
  EXPECT_FLOAT_EQ(Cs().startCallCutScene->time(), at);
  MissionCallWriter& writer = CallWriter(Cs().firstTalkCanvas);
  EXPECT_EQ(PressNextThrough([&] { return writer.nextButton; }), static_cast<int>(Cs().talkDuringCall.size()));
  EXPECT_FALSE(Cs().isCutSceneRunning);
  EXPECT_FALSE(ControlsStopped());
}

class Hiring : public CutSceneFlow {
 protected:
  void SetUp() override {
    CutSceneFlow::SetUp();
    // The follower and the bar's arrival trigger belong to the bar; stand-ins of them where the city has none.
    if (!Refs().barTenderFollowing) Refs().barTenderFollowing = &Hidden("BarTenderFollowing");
    if (!Refs().barTenderPlayerDetection) {
      Refs().barTenderPlayerDetection = &engine->CreateObject("BarTenderPlayerDetection");
      Hidden("Arrival").transform().SetParent(&Refs().barTenderPlayerDetection->transform());
    }
    EventManager::BarTenderHeired.Add(this, "Spy", [this] { ++hired_; });
  }
  void TearDown() override {
    EventManager::BarTenderHeired.Remove(this, "Spy");
    CutSceneFlow::TearDown();
  }
  platform::Object& Hidden(const std::string& name) {
    platform::Object& o = engine->CreateObject(name);
    o.SetActive(false);
    return o;
  }
  // Through a scene's talk, Next at each line end, and its fade: how dark the cover grew while the scene was still
  // there behind it.
  float Talk(const platform::Ref<platform::Object>& canvas, const platform::Ref<platform::Object>& scene) {
    EXPECT_GE(PressNextThrough([&] { return SelfWriter(canvas).nextButton[0]; }), 1);
    auto* cover = ChildOf(canvas, 0).GetComponent<platform::Image>();
    float darkest = 0;
    for (int i = 0; i < 60 * 2; ++i) {
      if (scene->activeSelf()) darkest = std::max(darkest, cover->alpha());
      engine->Step();
    }
    return darkest;
  }
  int hired_ = 0;
};

// The hiring scene, then the follower, then the information scene at the bar, whose end hires the bartender.
TEST_F(Hiring, TheBartenderIsHiredInTwoScenes) {
  platform::Object& hiring = Cs().barTenderHeiringCutScene->object();
  Cs().MakeBarTenderReadyForCutScene();
  EXPECT_TRUE(hiring.activeSelf());
  EXPECT_TRUE(ChildOf(&hiring, 0).activeSelf());

  Cs().PlayBarTenderHeiringCutScene();
  EXPECT_TRUE(Cs().isHeiringBarTenderCutSceneRuning);
  EXPECT_TRUE(Cs().isCutSceneRunning);
  EXPECT_TRUE(ControlsStopped());
  ASSERT_TRUE(RunToPause(5));
  EXPECT_TRUE(Cs().BarTenderTalkCanvas->activeSelf());
  EXPECT_EQ(SelfWriter(Cs().BarTenderTalkCanvas).textForWriting->text, Cs().talkDuringHeiringBarTender[0]);
  EXPECT_GT(Talk(Cs().BarTenderTalkCanvas, &hiring), 0.9f);
  EXPECT_TRUE(Cs().isHeiringCutSceneShown);
  EXPECT_FALSE(Cs().isHeiringBarTenderCutSceneRuning);
  EXPECT_FALSE(Cs().isCutSceneRunning);
  EXPECT_FALSE(ControlsStopped());
  EXPECT_FALSE(hiring.activeSelf());
  EXPECT_FALSE(ChildOf(&hiring, 0).activeSelf());
  EXPECT_FALSE(Cs().BarTenderTalkCanvas->activeSelf());
  EXPECT_TRUE(Refs().barTenderFollowing->activeSelf());
  EXPECT_TRUE(ChildOf(Refs().barTenderPlayerDetection, 0).activeSelf());
  EXPECT_EQ(hired_, 0);

  Cs().ShiftTheCutSceneInBar();
  EXPECT_FALSE(Refs().barTenderFollowing->activeSelf());
  EXPECT_FALSE(Refs().barTenderPlayerDetection->activeSelf());
  Cs().PlayBarTenderInformationCutScene();
  EXPECT_TRUE(Cs().isBarInformationBarTenderCutSceneRuning);
  ASSERT_TRUE(RunToPause(5));
  EXPECT_TRUE(Cs().BarTenderTalkCanvasAtBar->activeSelf());
  EXPECT_EQ(SelfWriter(Cs().BarTenderTalkCanvasAtBar).textForWriting->text, Cs().talkDuringBarInformation[0]);
  EXPECT_GT(Talk(Cs().BarTenderTalkCanvasAtBar, &Cs().barTenderBarInformationCutScene->object()), 0.9f);
  EXPECT_EQ(hired_, 1);
  EXPECT_FALSE(Cs().isCutSceneRunning);
  EXPECT_FALSE(Cs().barTenderBarInformationCutScene->object().activeSelf());
  EXPECT_FALSE(Cs().BarTenderTalkCanvasAtBar->activeSelf());
}

// Walking into the marked spot starts the hiring; not while a pop-up is up.
TEST_F(Hiring, TheMarkedSpotStartsTheHiringUnlessAPopUpIsUp) {
  Cs().MakeBarTenderReadyForCutScene();
  Refs().pausePanel->SetActive(true);
  Cs().PlayBarTenderHeiringCutScene();
  EXPECT_FALSE(Cs().isCutSceneRunning);
  Refs().pausePanel->SetActive(false);
  Player().transform().SetPosition(ChildOf(&Cs().barTenderHeiringCutScene->object(), 0).transform().position());
  engine->Step(5);
  EXPECT_TRUE(Cs().isHeiringBarTenderCutSceneRuning);
}

// The capture is played where the player stands, at the height of the ground below him (0 with none within 5 m);
// at its end the dead informer lies at the scene's mark for 30 s.
TEST_F(CutSceneFlow, TheInformersCaptureIsPlayedOnTheGroundBelowThePlayer) {
  platform::Object& ground = engine->CreateObject("Roof");
  ground.AddComponent<platform::BoxCollider>().size = {4, 1, 4};
  ground.transform().SetPosition({30, 1.5f, 30});
  struct Case {
    platform::Vector3 player;
    float height;
  };
  for (const Case& c : {Case{{30, 4, 30}, 2}, Case{{10, 4, 10}, 0}, Case{{30, 8, 30}, 0}}) {
    SCOPED_TRACE(c.player.y);
    Player().transform().SetPosition(c.player);
    Cs().PlayInformerCutScene();
    platform::Vector3 at = Cs().informerCutScene->transform().parent()->position();
    EXPECT_FLOAT_EQ(at.x, c.player.x);
    EXPECT_FLOAT_EQ(at.z, c.player.z);
    EXPECT_NEAR(at.y, c.height, 1e-4);
    EXPECT_TRUE(Cs().isInformerCutSceneRunning);
    EXPECT_TRUE(Cs().isCutSceneRunning);
    EXPECT_TRUE(Logged("T_M1_InformerCaptured"));
    for (int i = 0; i < 60 * 10 && Cs().isInformerCutSceneRunning; ++i) engine->Step();
    EXPECT_FALSE(Cs().isCutSceneRunning);
    EXPECT_FALSE(ControlsStopped());
    EXPECT_FALSE(Cs().informerCutScene->object().activeSelf());
    platform::Object& dead = *Refs().deadInformer;
    EXPECT_TRUE(dead.activeSelf());
    platform::Vector3 mark = ChildOf(&Cs().informerCutScene->object(), 2).transform().position();
    EXPECT_NEAR(dead.transform().position().y, mark.y + 0.5f, 1e-4);
  }
  engine->Step(60 * 29);
  EXPECT_TRUE(Refs().deadInformer->activeSelf());
  engine->Step(60 * 2);
  EXPECT_FALSE(Refs().deadInformer->activeSelf());
}

// A policeman who sees the player holds the capture; the scene plays it on again.
TEST_F(CutSceneFlow, ThePoliceHoldTheCapture) {
  Cs().PauseInformarCutScene();
  EXPECT_FALSE(Cs().informerCutScene->isPaused());
  Cs().PlayInformerCutScene();
  engine->Step(30);
  Cs().PauseInformarCutScene();
  const float at = Cs().informerCutScene->time();
  engine->Step(60 * 10);
  EXPECT_TRUE(Cs().isInformerCutSceneRunning);
  EXPECT_FLOAT_EQ(Cs().informerCutScene->time(), at);
  Cs().CheckIsCutScenePlaying();
  for (int i = 0; i < 60 * 10 && Cs().isInformerCutSceneRunning; ++i) engine->Step();
  EXPECT_FALSE(Cs().isInformerCutSceneRunning);
}

// The quests' two scenes take the controls and the minimap while they play; Tonny's moves the quest on to its next
// objective.
TEST_F(CutSceneFlow, TheQuestScenesHideTheMinimapWhileTheyPlay) {
  struct Case {
    const char* name;
    void (CutSceneManager::*play)();
    CutSceneManager::SequenceRef CutSceneManager::*scene;
    int objective;
  };
  for (const Case& c : {Case{"Tonny", &CutSceneManager::PlayTonnyLeaveApartmentCutScene,
                              &CutSceneManager::TonnyLeaveApartment, 43},
                        Case{"agent", &CutSceneManager::PlayAgentDeathCutScene, &CutSceneManager::AgentCutScene, 0}}) {
    SCOPED_TRACE(c.name);
    QuestsManager::Instance()->_instructionIndex = 0;
    (Cs().*c.play)();
    platform::Object& scene = (Cs().*c.scene)->object();
    EXPECT_TRUE(scene.activeSelf());
    EXPECT_TRUE(Cs().isCutSceneRunning);
    EXPECT_TRUE(Lm().isMiniMapHide);
    EXPECT_TRUE(ControlsStopped());
    for (int i = 0; i < 60 * 10 && Cs().isCutSceneRunning; ++i) engine->Step();
    EXPECT_FALSE(Cs().isCutSceneRunning);
    EXPECT_FALSE(Lm().isMiniMapHide);
    EXPECT_FALSE(ControlsStopped());
    EXPECT_FALSE(scene.activeSelf());
    EXPECT_EQ(QuestsManager::Instance()->_instructionIndex, c.objective);
  }
}

// The mission call pauses the city while it plays; its end lets the unlock panel offer the mission.
TEST_F(CutSceneFlow, TheMissionCallPausesTheCityAndEndsInTheUnlockPanel) {
  if (Refs().missionIngredients.empty()) Refs().missionIngredients.emplace_back();
  Refs().missionIngredients[0].talkMissionCall = {"Got a job for you.", "What kind?", "Documents. Meet me."};
  Cs().PlayMissionStartCallCutScene(0);
  EXPECT_TRUE(Refs().missionIngredients[0].isMissionCallShown);
  EXPECT_TRUE(Cs().isMissionStartCallCutSceneRunning);
  EXPECT_TRUE(Lm().isGamePaused);
  EXPECT_TRUE(Cs().tommyMissionCallCutScene->object().activeSelf());
  EXPECT_TRUE(Cs().jeoMissionCallCutScene->object().activeSelf());
  Cs().missionTalkCanvas->SetActive(true);
  MissionCallWriter& writer = CallWriter(Cs().missionTalkCanvas);
  EXPECT_EQ(PressNextThrough([&] { return writer.nextButton; }), 3);
  EXPECT_FALSE(Cs().isMissionStartCallCutSceneRunning);
  EXPECT_FALSE(Lm().isGamePaused);
  EXPECT_FALSE(ControlsStopped());
  EXPECT_TRUE(Missions().isMissionCallRun);
  EXPECT_FALSE(Cs().tommyMissionCallCutScene->object().activeSelf());
  EXPECT_FALSE(ChildOf(Cs().missionTalkCanvas, 2).activeSelf());
}

}  // namespace
