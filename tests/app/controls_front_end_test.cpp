// No play behind a panel: walking, turning and using are refused while the city's main menu, the pause, a cut-scene
// or a panel stands between the finger and the player's controls.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/front_end.h"
#include "platform/fps_body.h"
#include "scenes/ui_builder.h"
#include "shell/ReferanceManager.h"
#include "story/CutSceneManager.h"
#include "support/game_fixture.h"
#include "support/leave_tutorial.h"

namespace {

class ControlsFrontEnd : public testing_support::GameTest {
 protected:
  bool Run(const std::string& line) {
    out_.str("");
    return fe_.Run(line);
  }
  platform::FirstPersonBody& Body() { return *engine->FindFirst<platform::FirstPersonBody>(); }
  std::ostringstream out_;
  app::FrontEnd fe_{*engine, out_};
};

TEST_F(ControlsFrontEnd, WalkingTurningAndUsingAreRefusedWhileSomethingCoversTheControls) {
  StartToCity();
  ASSERT_EQ(Scene(), 1);
  ReferanceManager& refs = *ReferanceManager::Instance();
  ASSERT_TRUE(Run("timeout 0.25"));
  platform::Object& pause = build::Panel(*engine, "PausePanel", *engine->FindObject("OverlayCanvas"), false);
  refs.pausePanel = &pause;
  struct Case {
    const char* what;
    std::function<void(bool)> cover;  // on, then off again
    const char* answer;
  };
  std::vector<Case> cases = {
      {"the city's main menu", [&](bool on) { refs.mainMenuPanel->SetActive(on); },
       "the city's main menu is open: tap Play to play"},
      {"the pause", [&](bool on) { pause.SetActive(on); }, "the game is paused"},
      {"a cut-scene", [](bool on) { CutSceneManager::Instance()->isCutSceneRunning = on; }, "a cut-scene is playing"},
      {"a full-screen panel", [&](bool on) { refs.inventoryPanel->SetActive(on); },
       "the player's controls are not shown: Inventory panel is open"},
      {"a dialog over the HUD", [&](bool on) { refs.ConfirmationDialog->SetActive(on); },
       "the player's controls are covered by Confirmation dialog"},
  };
  // The main menu stands over the city as it starts; Play takes it away, and the other covers come and go.
  ASSERT_TRUE(refs.mainMenuPanel->activeInHierarchy());
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) c.cover(true);
    engine->Step();
    platform::Vector3 at = Body().position();
    float yaw = Body().yaw();
    for (const char* command : {"goto Laptop", "turn 90", "use"}) {
      EXPECT_FALSE(Run(command)) << command;
      EXPECT_EQ(out_.str(), std::string(c.answer) + "\n") << command;
    }
    EXPECT_EQ(Body().position(), at);
    EXPECT_NEAR(Body().yaw(), yaw, 1e-3);
    if (first) {
      ASSERT_TRUE(Run("tap Play")) << out_.str();
      // Play starts the tutorial's call; these covers are about anything else.
      testing_support::LeaveTutorial();
    } else
      c.cover(false);
    first = false;
    engine->Step();
    EXPECT_TRUE(Run("turn 10")) << out_.str();
  }
  EXPECT_TRUE(Run("goto Laptop")) << out_.str();
  EXPECT_TRUE(Run("use")) << out_.str();
}

}  // namespace
