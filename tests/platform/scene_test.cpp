// Scene switching and the asynchronous load with held activation.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

class Scenes : public testing_support::EngineTest {};

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  engine.RegisterScene(0, [](platform::Engine& e) { e.CreateObject("menu"); });
  engine.RegisterScene(1, [](platform::Engine& e) { e.CreateObject("city"); });
  engine.LoadScene(0);
  auto op = engine.LoadSceneAsync(1);
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 8; ++i) {
    engine.Step();
    progress.push_back(op->progress());
  }
  EXPECT_NEAR(progress[0], 0.15f, 1e-5);
  EXPECT_NEAR(progress[5], 0.9f, 1e-5);
  EXPECT_NEAR(progress[7], 0.9f, 1e-5);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  op->allowSceneActivation = true;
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
  first->money = 5;
  engine.LoadScene(1);
  EXPECT_EQ(first, nullptr);
  ASSERT_NE(engine.FindFirst<Manager>(), nullptr);
  EXPECT_EQ(engine.FindFirst<Manager>()->money, 0);
  EXPECT_EQ(engine.SceneLoadCount(), 2);
}

TEST_F(Scenes, UnknownSceneIsAnError) {
  ExpectErrors();
  engine.LoadScene(7);
  EXPECT_TRUE(log_.ContainsError("7"));
}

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
