// The mission call on the tablet: it rings on the tablet's screen, three rejects put it off, the fourth accepts.
#include "cutscene_fixture.h"
#include "platform/tween.h"
#include "shell/MobileManager.h"

namespace {

using story_testing::CutScenes;

// Switches the device category to the tablet once the base set-up has run, so each ring shows in
// the iPad panel, and reaches that panel's parts by their place in the scene.
class TabletCall : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    MobileManager::Instance()->mobileCategory = MobileCategory::Ipad;
  }
  // What the unlock pass does for a waiting mission 0: the call is pending and the phone rings it.
  void Ring() {
    // The pending flag is raised before the phone is asked to ring, and the 60 steps let the panel
    // finish moving before a test reads its position.
    Lm().isIpadCallOpen = true;
    MobileManager::Instance()->ShowMobileOnMissionCall();
    engine->Step(60);
  }
  // Found by position, as the fourth child of the panel's second child, so reordering the scene's
  // hierarchy breaks this lookup.
  platform::Object& CallView() { return Refs().iPadPanel->transform().GetChild(1).GetChild(3).object(); }
  platform::Object& Button(const std::string& name) {
    for (platform::Transform* t : CallView().transform().children())
      if (t->object().name == name) return t->object();
    throw std::runtime_error("no " + name);
  }
  float PanelY() { return Refs().iPadPanel->GetComponent<platform::RectTransform>()->anchoredPosition.y; }
};

TEST_F(TabletCall, ThreeRejectsPutItOffAndTheFourthAccepts) {
  for (int reject = 0; reject < 3; ++reject) {
    SCOPED_TRACE(reject);
    Ring();
    ASSERT_TRUE(Lm().isIpadPanelOpen);
    ASSERT_TRUE(CallView().activeInHierarchy());
    EXPECT_FLOAT_EQ(PanelY(), Refs().ipadViewVerticaleShowPosition);
    EXPECT_TRUE(Lm().isGamePaused);
    // Rung again while it is up, nothing changes.
    Lm().OpenIpadForCall();
    ASSERT_TRUE(platform::ui::Tap(Button("RejectCallButton")));
    // The event carries the count from before the tap: the first reject logs 0 and leaves
    // missionCallCount at 1.
    EXPECT_TRUE(Logged("Mission_1_Call_" + std::to_string(reject) + "_Rejected"));
    EXPECT_FALSE(Lm().isIpadCallOpen);
    EXPECT_FALSE(Lm().isGamePaused);
    EXPECT_EQ(Lm().missionCallCount, reject + 1);
    engine->Step(60);
    EXPECT_FALSE(Lm().isIpadPanelOpen);
    EXPECT_FALSE(CallView().activeSelf());
    EXPECT_FALSE(Cs().isCutSceneRunning);
  }
  Ring();
  // With the count at 3, the same reject button logs an acceptance and starts the call scene.
  ASSERT_TRUE(platform::ui::Tap(Button("RejectCallButton")));
  EXPECT_TRUE(Logged("Mission_1_Call_3_Accepted"));
  EXPECT_FALSE(Lm().isIpadCallOpen);
  EXPECT_TRUE(Cs().isMissionStartCallCutSceneRunning);
  EXPECT_TRUE(Cs().isCutSceneRunning);
}

TEST_F(TabletCall, AcceptingPlaysTheCallToTheUnlockPanel) {
  if (Refs().missionIngredients.empty()) Refs().missionIngredients.emplace_back();
  Refs().missionIngredients[0].talkMissionCall = {"Got a job for you.", "Tell me."};
  Ring();
  ASSERT_TRUE(platform::ui::Tap(Button("AcceptCallButton")));
  EXPECT_TRUE(Logged("Mission_1_Call_0_Accepted"));
  Cs().missionTalkCanvas->SetActive(true);
  MissionCallWriter& writer = CallWriter(Cs().missionTalkCanvas);
  // Two lines of talk take two presses; the lambda reads the writer's nextButton afresh at each
  // call.
  EXPECT_EQ(PressNextThrough([&] { return writer.nextButton; }), 2);
  EXPECT_TRUE(Missions().isMissionCallRun);
  EXPECT_FALSE(Lm().isIpadPanelOpen);
}

}  // namespace
