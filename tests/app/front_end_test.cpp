// The terminal front end: commands against a small scene, and a script run of the real game.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/front_end.h"
#include "platform/files.h"
#include "platform/fps_body.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

struct Crate : platform::Component {
  int used = 0;
  void PickUpItem() { ++used; }
  PLATFORM_METHODS(Crate, Component, {"PickUpItem", &Crate::PickUpItem})
};

class FrontEndTest : public testing_support::EngineTest {
 protected:
  FrontEndTest() {
    engine.RegisterScene(0, [this](platform::Engine& e) {
      platform::Object& places = e.CreateObject("Places");
      e.CreateObject("Shop", &places.transform()).transform().localPosition = {0, 0, 10};
      platform::Object& crate = e.CreateObject("Crate");
      crate.tag = "Usable";
      crate.transform().localPosition = {1.5f, 0.5f, 10};
      crate.AddComponent<platform::BoxCollider>();
      crate_ = &crate.AddComponent<Crate>();
      // A stall whose counter stands before its place, and a yard behind a wall.
      e.CreateObject("Stall", &places.transform()).transform().localPosition = {-10, 0, 0};
      platform::Object& counter = e.CreateObject("Counter");
      counter.transform().localPosition = {-8.5f, 1, 0};
      counter.AddComponent<platform::BoxCollider>().size = {1, 2, 2};
      e.CreateObject("Yard", &places.transform()).transform().localPosition = {0, 0, -20};
      platform::Object& wall = e.CreateObject("Wall");
      wall.transform().localPosition = {0, 1, -8};
      wall.AddComponent<platform::BoxCollider>().size = {6, 2, 1};
      platform::Object& ground = e.CreateObject("Ground");
      ground.transform().localPosition = {0, -0.5f, 0};
      ground.AddComponent<platform::BoxCollider>().size = {100, 1, 100};
      platform::Object& player = e.CreateObject("Player");
      player.AddComponent<platform::FirstPersonBody>();
      player.AddComponent<platform::CapsuleCollider>();
      platform::Object& canvas = build::Canvas(e, "Canvas");
      platform::Object& panel = build::Panel(e, "Panel", canvas);
      build::Label(e, "Hello", panel, "<b>Hello</b> <sprite=\"cash\" index=0>");
      build::Button(e, "Ok", panel, "Okay", [this] { ++clicks_; });
      build::Button(e, "Off", panel, "Later").GetComponent<platform::Button>()->interactable = false;
      build::Column(panel);
    });
    engine.LoadScene(0);
    engine.Step();
  }
  bool Run(const std::string& line) { return fe_.Run(line); }
  std::ostringstream out_;
  app::FrontEnd fe_{engine, out_};
  Crate* crate_ = nullptr;
  int clicks_ = 0;
};

TEST_F(FrontEndTest, ScreenListsPlainTextsAndNumberedButtonsThatTapByNumberOrLabel) {
  ASSERT_TRUE(Run("show"));
  EXPECT_EQ(out_.str(), "== Panel\n  Hello [cash]\n  [1] Okay\n  [2] Later (unavailable)\n");
  EXPECT_TRUE(Run("tap 1"));
  EXPECT_TRUE(Run("tap okay"));
  EXPECT_EQ(clicks_, 2);
  EXPECT_FALSE(Run("tap 2"));
  EXPECT_FALSE(Run("tap 9"));
  EXPECT_FALSE(Run("tap Nothing"));
}

TEST_F(FrontEndTest, GotoWalksToANamedPlaceAndUseReachesWhatStandsThere) {
  EXPECT_FALSE(Run("use"));
  EXPECT_TRUE(Run("goto shop"));
  auto* body = engine.FindFirst<platform::FirstPersonBody>();
  EXPECT_NEAR(body->position().z, 10, 0.3);
  EXPECT_TRUE(Run("use"));
  EXPECT_EQ(crate_->used, 1);
  EXPECT_FALSE(Run("goto moon"));
  EXPECT_NE(out_.str().find("places: Shop, Stall, Yard"), std::string::npos);
  EXPECT_TRUE(Run("turn 90"));
  EXPECT_TRUE(Run("wait 0.5"));
  EXPECT_FALSE(Run("wait soon"));
  EXPECT_FALSE(Run("fly"));
}

TEST_F(FrontEndTest, GotoStoppedWithinReachOfThePlaceHasArrivedButAWallOnTheWayBlocks) {
  auto* body = engine.FindFirst<platform::FirstPersonBody>();
  EXPECT_TRUE(Run("goto stall")) << out_.str();
  EXPECT_LT(body->position().x, -7);
  EXPECT_GT(body->position().x, -8.5f) << "stopped at the counter";
  body->transform().SetPosition({0, 0, 0});
  EXPECT_FALSE(Run("goto yard"));
  EXPECT_NE(out_.str().find("the way to Yard is blocked"), std::string::npos) << out_.str();
}

// The real game through the executable: a fresh data folder reaches the city's main menu.
TEST(FrontEndScript, AFreshStartShowsTheCityMainMenu) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  std::string cmd = "printf 'wait 2\\nshow\\n' | " + std::string(binary) + " --data-dir " + dir.path().string() +
                    " --script - 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  char buf[512];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  int status = pclose(p);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("== MainMenuPanel"), std::string::npos) << output;
  EXPECT_NE(output.find("] Play"), std::string::npos) << output;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FilesData.Quellar"));
}

}  // namespace
