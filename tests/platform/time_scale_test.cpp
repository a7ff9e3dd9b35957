// A frozen game (time scale 0): no fixed steps, no physics and no trigger callbacks, and all of them go on after.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class Counter : public Component {
 public:
  int fixedSteps = 0;
  int enters = 0;
  void OnFixedStep() override { ++fixedSteps; }
  void OnTriggerEnter(Collider&) override { ++enters; }
};

class StepCounter : public EngineSystem {
 public:
  explicit StepCounter(Engine&) {}
  int steps = 0;
  void FixedStep(float) override { ++steps; }
};

class TimeScale : public testing_support::EngineTest {};

TEST_F(TimeScale, NothingStepsWhileFrozenAndStepsResumeWithNoBacklog) {
  engine.GetSystem<PhysicsWorld>();
  StepCounter& system = engine.GetSystem<StepCounter>();
  Object& zone = engine.CreateObject("zone");
  zone.transform().SetPosition({5, 0, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  box.size = {2, 2, 2};
  box.isTrigger = true;
  Object& mover = engine.CreateObject("mover");
  mover.AddComponent<Rigidbody>().isKinematic = true;
  mover.AddComponent<SphereCollider>().radius = 0.5f;
  Counter& counter = mover.AddComponent<Counter>();
  Object& faller = engine.CreateObject("faller");
  faller.transform().SetPosition({0, 10, 20});
  faller.AddComponent<Rigidbody>();
  faller.AddComponent<SphereCollider>().radius = 0.5f;
  engine.StepSeconds(0.5);
  ASSERT_GT(counter.fixedSteps, 0);
  const int hooks = counter.fixedSteps, steps = system.steps;
  const float height = faller.transform().position().y;
  ASSERT_LT(height, 10.0f);

  engine.time().SetTimeScale(0);
  mover.transform().SetPosition({5, 0, 0});  // inside the trigger
  engine.StepSeconds(2);
  EXPECT_EQ(counter.fixedSteps, hooks);
  EXPECT_EQ(system.steps, steps);
  EXPECT_EQ(counter.enters, 0);
  EXPECT_EQ(faller.transform().position().y, height);

  engine.time().SetTimeScale(1);
  engine.Step();  // a frame is shorter than a fixed step: at most one is due, none owed from the frozen frames
  EXPECT_LE(counter.fixedSteps - hooks, 1);
  engine.StepSeconds(1);
  EXPECT_EQ(counter.enters, 1);
  EXPECT_NEAR(counter.fixedSteps - hooks, 50 + 1, 1);  // 0.02 s steps
  EXPECT_EQ(system.steps - steps, counter.fixedSteps - hooks);
  EXPECT_LT(faller.transform().position().y, height);
}

}  // namespace
