// Scene switching and the asynchronous load with held activation.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace {

class Scenes : public testing_support::EngineTest {};

// Progress climbs 0.15 a frame, so the sixth Step reaches 0.9 (6 x 0.15), where it stays while
// activation is held.
TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  engine.RegisterScene(0, [](platform::Engine& e) { e.CreateObject("menu"); });
  engine.RegisterScene(1, [](platform::Engine& e) { e.CreateObject("city"); });
  engine.LoadScene(0);
  auto op = engine.LoadSceneAsync(1);
  // The hold has to be in place before progress reaches 0.9; set later, the new scene could
  // already have replaced the old one.
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 8; ++i) {
    engine.Step();
    progress.push_back(op->progress());
  }
  // Sample 0 is the first rise, sample 5 the frame that reaches 0.9, and sample 7 shows that two
  // further frames add nothing.
  EXPECT_NEAR(progress[0], 0.15f, 1e-5);
  EXPECT_NEAR(progress[5], 0.9f, 1e-5);
  EXPECT_NEAR(progress[7], 0.9f, 1e-5);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  op->allowSceneActivation = true;
  // One frame after the release is enough: progress goes from 0.9 to 1, "city" is built and the
  // old scene's "menu" is gone.
  engine.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_NE(engine.FindObject("city"), nullptr);
  EXPECT_EQ(engine.FindObject("menu"), nullptr);
}

TEST_F(Scenes, ReloadGivesFreshObjectsAndOldHandlesReadNone) {
  struct Manager : platform::Component {
    int money = 0;
  };
  engine.RegisterScene(1, [](platform::Engine& e) { e.CreateObject("managers").AddComponent<Manager>(); });
  engine.LoadScene(1);
  platform::Ref<Manager> first(engine.FindFirst<Manager>());
  // Marks the first Manager, so that a money of 0 after the reload can only come from a newly
  // built one.
  first->money = 5;
  // A scene is already active, so this is just a request. The Step below carries it out, even
  // though the index is the same as the current one.
  engine.LoadScene(1);
  engine.Step();
  // The Ref compares equal to null once its component is destroyed, whereas a plain pointer would
  // dangle here.
  EXPECT_EQ(first, nullptr);
  ASSERT_NE(engine.FindFirst<Manager>(), nullptr);
  EXPECT_EQ(engine.FindFirst<Manager>()->money, 0);
  EXPECT_EQ(engine.SceneLoadCount(), 2);
}

// What a scene's code saw of itself while it ran.
struct Witness : platform::Component {
  int built = 0;
  // The starting values are the failing ones: false here and -1 for sceneSeen, so the checks for
  // true and 0 also prove that both listeners ran.
  bool selfAlive = false;
  int sceneSeen = -1;
  int firstRuns = 0;
  void OnFirstRun() override { ++firstRuns; }
};

// A tap between frames, as the terminal front end makes it: the handler asks for two scenes and goes on using its
// own object, and the button's next listener runs after it.
TEST_F(Scenes, ARequestBetweenFramesSwitchesAtTheNextStepNeverInsideTheCaller) {
  // Static, so the builders can count without capturing. Statics outlive the test body, hence the
  // reset on the next line for repeated runs.
  static int builds[3];
  builds[0] = builds[1] = builds[2] = 0;
  engine.RegisterScene(0, [](platform::Engine& e) {
    ++builds[0];
    platform::Object& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::Object& go = e.CreateObject("Go", &canvas.transform());
    go.AddComponent<platform::RectTransform>();
    go.AddComponent<platform::Image>();
    Witness& w = go.AddComponent<Witness>();
    auto& button = go.AddComponent<platform::Button>();
    button.onClick.BindInScene(
        [&w] {
          // Two requests in a row: the second must replace the first, so scene 2 is never built
          // and builds[2] stays 0.
          platform::engine().LoadScene(2);
          platform::engine().LoadScene(1);
          w.built = builds[1] + builds[2];
          w.sceneSeen = platform::engine().ActiveSceneIndex();
        },
        "Go.Leave");
    // Reads false once the Witness is destroyed, which lets the second listener tell whether the
    // first one's requests tore down the scene under it.
    platform::Ref<Witness> ref(&w);
    button.onClick.BindInScene([ref, &w] { w.selfAlive = static_cast<bool>(ref); }, "Go.After");
  });
  engine.RegisterScene(1, [](platform::Engine& e) {
    ++builds[1];
    e.CreateObject("city").AddComponent<Witness>();
  });
  engine.RegisterScene(2, [](platform::Engine& e) {
    ++builds[2];
    e.CreateObject("other");
  });
  engine.LoadScene(0);
  ASSERT_NE(engine.FindObject("Go"), nullptr) << "the launch builds the first scene at once";
  engine.Step();
  // These references hold only until the next Step, which destroys the scene they point into.
  // Below that Step, objects are looked up anew.
  platform::Object& go = *engine.FindObject("Go");
  Witness& w = *go.GetComponent<Witness>();
  ASSERT_TRUE(platform::ui::Tap(go).clicked);
  EXPECT_EQ(w.built, 0) << "no scene built inside the handler";
  EXPECT_EQ(w.sceneSeen, 0);
  EXPECT_TRUE(w.selfAlive) << "the next listener still finds the button's scene";
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  EXPECT_EQ(engine.FindObject("Go"), &go);

  engine.Step();
  EXPECT_EQ(engine.ActiveSceneIndex(), 1) << "the last request wins";
  EXPECT_EQ(builds[1], 1);
  EXPECT_EQ(builds[2], 0);
  EXPECT_EQ(engine.FindObject("Go"), nullptr);
  ASSERT_NE(engine.FindFirst<Witness>(), nullptr);
  EXPECT_EQ(engine.FindFirst<Witness>()->firstRuns, 1) << "the new scene runs in the Step that switched to it";
}

// A scene whose set-up asks for another: the set-up ends first, then the switch follows.
TEST_F(Scenes, ARequestDuringASceneSetUpWaitsForTheSetUpToEnd) {
  // A member function of a local struct cannot use the test's automatic variables, so the record
  // is static and is cleared for each run.
  static std::vector<std::string> calls;
  calls.clear();
  struct Asker : platform::Component {
    std::string name;
    // The builder sets name after AddComponent returns, yet the recorded calls carry it. The hook
    // therefore runs once the builder has filled in the component, not inside AddComponent.
    void OnEnabled() override {
      calls.push_back(name + ".enabled");
      if (name == "first") platform::engine().LoadScene(1);
    }
    void OnDisabled() override { calls.push_back(name + ".disabled"); }
  };
  engine.RegisterScene(0, [](platform::Engine& e) { e.CreateObject("menu"); });
  engine.RegisterScene(1, [](platform::Engine& e) { e.CreateObject("city"); });
  engine.RegisterScene(2, [](platform::Engine& e) {
    e.CreateObject("first").AddComponent<Asker>().name = "first";
    e.CreateObject("second").AddComponent<Asker>().name = "second";
  });
  engine.LoadScene(0);
  engine.Step();
  engine.LoadScene(2);
  engine.Step();
  // "second.enabled" comes before "first.disabled": the request made by the first object does not
  // cut short the enabling of the second. Both are then disabled in creation order.
  EXPECT_EQ(calls, (std::vector<std::string>{"first.enabled", "second.enabled", "first.disabled", "second.disabled"}));
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_NE(engine.FindObject("city"), nullptr);
  // Scenes 0, 2 and 1 each count, including scene 2, which was replaced within the same Step that
  // built it.
  EXPECT_EQ(engine.SceneLoadCount(), 3);
}

TEST_F(Scenes, UnknownSceneIsAnError) {
  ExpectErrors();
  engine.LoadScene(7);
  EXPECT_TRUE(log_.ContainsError("7"));
}

// The exception must not leave LoadScene. Its text goes to the log, and what the builder made
// before the throw stays in the scene.
TEST_F(Scenes, BuilderExceptionIsLoggedAndPlayGoesOn) {
  ExpectErrors();
  engine.RegisterScene(0, [](platform::Engine& e) {
    e.CreateObject("half");
    throw std::runtime_error("bad table");
  });
  engine.LoadScene(0);
  engine.Step();
  EXPECT_TRUE(log_.ContainsError("bad table"));
  EXPECT_NE(engine.FindObject("half"), nullptr);
}

}  // namespace
