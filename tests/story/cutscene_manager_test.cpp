// The story's cut-scenes: the opening call and its skips, the bartender's and the chemist's two scenes, the
// informer's capture, the quests' scenes and the mission call, each taking the controls while it runs and giving them
// back behind its fade.
#include <map>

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

// One person's scenes, flags, talk and what the bar or the chem lab gives them.
struct Person {
  const char* name;
  CutSceneManager::SequenceRef CutSceneManager::*heiring;
  CutSceneManager::SequenceRef CutSceneManager::*information;
  CutSceneManager::ObjRef CutSceneManager::*canvas;
  CutSceneManager::ObjRef CutSceneManager::*canvasAtPlace;
  bool CutSceneManager::*heiringRunning;
  bool CutSceneManager::*informationRunning;
  bool CutSceneManager::*shown;
  std::vector<std::string> CutSceneManager::*talk;
  std::vector<std::string> CutSceneManager::*talkAtPlace;
  void (CutSceneManager::*makeReady)();
  void (CutSceneManager::*play)();
  void (CutSceneManager::*shift)();
  void (CutSceneManager::*playInformation)();
  ReferanceManager::ObjRef ReferanceManagerTrade::*follower;
  ReferanceManager::ObjRef ReferanceManagerTrade::*arrival;
  platform::EventList<>* hiredEvent;
};

using CM = CutSceneManager;
const Person kPeople[] = {
    {"bartender", &CM::barTenderHeiringCutScene, &CM::barTenderBarInformationCutScene, &CM::BarTenderTalkCanvas,
     &CM::BarTenderTalkCanvasAtBar, &CM::isHeiringBarTenderCutSceneRuning, &CM::isBarInformationBarTenderCutSceneRuning,
     &CM::isHeiringCutSceneShown, &CM::talkDuringHeiringBarTender, &CM::talkDuringBarInformation,
     &CM::MakeBarTenderReadyForCutScene, &CM::PlayBarTenderHeiringCutScene, &CM::ShiftTheCutSceneInBar,
     &CM::PlayBarTenderInformationCutScene, &ReferanceManagerTrade::barTenderFollowing,
     &ReferanceManagerTrade::barTenderPlayerDetection, &EventManager::BarTenderHeired},
    {"chemist", &CM::chemistHeiringCutScene, &CM::chemistChemLabInformationCutScene, &CM::chemistTalkCanvas,
     &CM::chemistTalkCanvasAtChemLab, &CM::isHeiringChemistCutSceneRuning, &CM::isChemLabInformationChemistCutSceneRuning,
     &CM::isHeiringChemistCutSceneShown, &CM::talkDuringHeiringChemist, &CM::talkDuringChemLabInformation,
     &CM::MakeChemistReadyForCutScene, &CM::PlayChemistHeiringCutScene, &CM::ShiftTheChemistCutSceneChemlab,
     &CM::PlayChemistInformationCutScene, &ReferanceManagerTrade::chemistFollowing,
     &ReferanceManagerTrade::ChemistPlayerDetectionAtChemlab, &EventManager::ChemistHeired},
};

class Hiring : public CutSceneFlow {
 protected:
  void SetUp() override {
    CutSceneFlow::SetUp();
    // The followers and the arrival triggers belong to the bar and the chem lab; stand-ins where the city has none.
    for (const Person& p : kPeople) {
      if (!(Refs().*p.follower)) Refs().*p.follower = &Hidden(std::string(p.name) + "Following");
      if (!(Refs().*p.arrival)) Refs().*p.arrival = &engine->CreateObject(std::string(p.name) + "Arrival");
      if ((Refs().*p.arrival)->transform().childCount() == 0)
        Hidden("Trigger").transform().SetParent(&(Refs().*p.arrival)->transform());
      p.hiredEvent->Add(this, "Spy", [this, &p] { ++hired_[p.name]; });
    }
  }
  void TearDown() override {
    for (const Person& p : kPeople) p.hiredEvent->Remove(this, "Spy");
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
  std::map<std::string, int> hired_;
};

// The hiring scene, then the follower, then the information scene at the place, whose end hires the person.
TEST_F(Hiring, EachPersonIsHiredInTwoScenes) {
  for (const Person& p : kPeople) {
    SCOPED_TRACE(p.name);
    CutSceneManager& cs = Cs();
    platform::Object& hiring = (cs.*p.heiring)->object();
    platform::Object& information = (cs.*p.information)->object();
    const auto& canvas = cs.*p.canvas;
    const auto& canvasAtPlace = cs.*p.canvasAtPlace;
    (cs.*p.makeReady)();
    EXPECT_TRUE(hiring.activeSelf());
    EXPECT_TRUE(ChildOf(&hiring, 0).activeSelf());

    (cs.*p.play)();
    EXPECT_TRUE(cs.*p.heiringRunning);
    EXPECT_TRUE(cs.isCutSceneRunning);
    EXPECT_TRUE(ControlsStopped());
    ASSERT_TRUE(RunToPause(5));
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(SelfWriter(canvas).textForWriting->text, (cs.*p.talk)[0]);
    EXPECT_GT(Talk(canvas, &hiring), 0.9f);
    EXPECT_TRUE(cs.*p.shown);
    EXPECT_FALSE(cs.*p.heiringRunning);
    EXPECT_FALSE(cs.isCutSceneRunning);
    EXPECT_FALSE(ControlsStopped());
    EXPECT_FALSE(hiring.activeSelf());
    EXPECT_FALSE(ChildOf(&hiring, 0).activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE((Refs().*p.follower)->activeSelf());
    EXPECT_TRUE(ChildOf(Refs().*p.arrival, 0).activeSelf());
    EXPECT_EQ(hired_[p.name], 0);

    (cs.*p.shift)();
    EXPECT_TRUE(information.activeSelf());
    EXPECT_FALSE((Refs().*p.follower)->activeSelf());
    EXPECT_FALSE((Refs().*p.arrival)->activeSelf());
    (cs.*p.playInformation)();
    EXPECT_TRUE(cs.*p.informationRunning);
    ASSERT_TRUE(RunToPause(5));
    EXPECT_TRUE(canvasAtPlace->activeSelf());
    EXPECT_EQ(SelfWriter(canvasAtPlace).textForWriting->text, (cs.*p.talkAtPlace)[0]);
    EXPECT_GT(Talk(canvasAtPlace, &information), 0.9f);
    EXPECT_EQ(hired_[p.name], 1);
    EXPECT_FALSE(cs.*p.informationRunning);
    EXPECT_FALSE(cs.isCutSceneRunning);
    EXPECT_FALSE(information.activeSelf());
    EXPECT_FALSE(canvasAtPlace->activeSelf());
    // The hire completes the place's mission, whose effect shows on the full map; the player closes it.
    engine->StepSeconds(6);
    EXPECT_TRUE(Lm().IsMapZoomed());
    Lm().OnBackButtonClickOnMapInformationPanel();
    EXPECT_FALSE(Lm().IsMapZoomed());
  }
  EXPECT_EQ(hired_.size(), 2u);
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
    // The documents are taken and pinned at once, which opens the crime board.
    EXPECT_TRUE(Missions().isPaperSnatch);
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
