// The motorbike: following a guide agent, driving by input, crashing, and hitting things.
#include "platform/bike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
  Vector3 d = a - b;
  d.y = 0;
  return d.Length();
}

class BikeTest : public testing_support::EngineTest {
 protected:
  BikeController& Bike(Vector3 pos, float yaw = 0) {
    Object& o = engine.CreateObject("bike");
    o.transform().SetPosition(pos);
    o.transform().SetEulerAngles({0, yaw, 0});
    o.AddComponent<Rigidbody>();
    o.AddComponent<BoxCollider>().size = {0.6f, 1.2f, 2};
    return o.AddComponent<BikeController>();
  }
};

TEST_F(BikeTest, APoliceBikeFollowsItsGuideAroundTheCornersAndHoldsBack) {
  NavGraph route;
  route.AddNode({0, 0, 6});
  route.AddNode({0, 0, 40});
  route.AddNode({40, 0, 40});
  route.AddEdge(0, 1);
  route.AddEdge(1, 2);
  engine.GetSystem<NavWorld>().SetGraph(std::move(route));
  Object& guideObj = engine.CreateObject("guide");
  guideObj.transform().SetPosition({0, 0, 6});
  NavAgent& guide = guideObj.AddComponent<NavAgent>();
  guide.speed = 8;
  ASSERT_TRUE(guide.SetDestination({40, 0, 40}));

  BikeController& bike = Bike({0, 0, 0});
  bike.topSpeed = 12;
  bike.followDistance = 3;
  bike.turnSpeed = 180;
  bike.SetGuide(&guide);
  Rigidbody& rb = *bike.object().GetComponent<Rigidbody>();

  float nearest = 1e9f, fastest = 0, widest = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    engine.Step();
    Vector3 p = bike.transform().position();
    nearest = std::min(nearest, FlatDistance(p, guide.transform().position()));
    fastest = std::max(fastest, bike.speed());
    // How far the bike strays from the guide's L-shaped street.
    widest = std::max(widest, std::min(std::fabs(p.x), std::fabs(p.z - 40)));
    ASSERT_NEAR(rb.velocity.Length(), bike.speed(), 1e-3);
  }
  EXPECT_TRUE(guide.arrived());
  EXPECT_GE(nearest, bike.followDistance - 1e-3f);
  EXPECT_LE(fastest, bike.topSpeed + 1e-4f);
  EXPECT_GT(fastest, guide.speed) << "it caught up first";
  EXPECT_LT(widest, 5.0f);
  EXPECT_NEAR(FlatDistance(bike.transform().position(), guide.transform().position()), 3, 0.5f);
  EXPECT_NEAR(bike.speed(), 0, 1e-3);
  EXPECT_TRUE(rb.isKinematic);
}

TEST_F(BikeTest, InputDrivesUpToTopSpeedAndSteersWhileMoving) {
  BikeController& bike = Bike({0, 0, 0});
  bike.topSpeed = 16;
  bike.acceleration = 8;
  bike.SetSteering(1, 0);
  engine.StepSeconds(1);
  EXPECT_NEAR(bike.transform().eulerAngles().y, 0, 1e-3) << "no turning on the spot";
  bike.SetSteering(0, 1);
  engine.StepSeconds(1);
  EXPECT_NEAR(bike.speed(), 8, 0.2f);
  engine.StepSeconds(2);
  EXPECT_NEAR(bike.speed(), 16, 1e-3);
  float yaw = bike.transform().eulerAngles().y;
  bike.SetSteering(0.5f, 1);
  engine.StepSeconds(0.5);
  EXPECT_NEAR(bike.transform().eulerAngles().y, yaw + 0.5f * bike.turnSpeed * 0.5f, 0.5f);

  CameraPose behind = bike.cameraPose();
  Vector3 toBike = bike.transform().position() - behind.position;
  toBike.y = 0;
  EXPECT_GT(Vector3::Dot(toBike.Normalized(), bike.transform().forward()), 0.99f);
  EXPECT_NEAR(behind.position.y, bike.cameraHeight, 1e-4);
  bike.cameraViewSwitch = true;
  EXPECT_NEAR(Vector3::Distance(bike.cameraPose().position, bike.transform().position()), bike.riderEyeHeight, 1e-4);

  bike.SetSteering(0, -1);
  engine.StepSeconds(2);
  EXPECT_EQ(bike.speed(), 0);
}

TEST_F(BikeTest, CrashingStopsTheBikeUntilItRecoversAndTheSwitchesHoldIt) {
  BikeController& bike = Bike({0, 0, 0});
  int crashes = 0;
  bike.onCrash = [&] { ++crashes; };
  bike.SetSteering(0, 1);
  engine.StepSeconds(1);
  bike.Crash();
  bike.Crash();
  EXPECT_EQ(crashes, 1);
  EXPECT_TRUE(bike.crashed());
  Vector3 at = bike.transform().position();
  engine.StepSeconds(1);
  EXPECT_EQ(bike.transform().position(), at);
  EXPECT_EQ(bike.object().GetComponent<Rigidbody>()->velocity, Vector3{});
  bike.Recover();
  engine.StepSeconds(1);
  EXPECT_GT(bike.speed(), 0);

  bike.canDrive = false;  // brakes at its braking rate
  float before = bike.speed();
  engine.StepSeconds(0.25);
  EXPECT_NEAR(bike.speed(), std::max(0.0f, before - bike.braking * 0.25f), 0.3f);
  engine.StepSeconds(1);
  EXPECT_EQ(bike.speed(), 0);

  bike.canDrive = true;
  bike.active = false;
  at = bike.transform().position();
  engine.StepSeconds(1);
  EXPECT_EQ(bike.transform().position(), at);
  EXPECT_EQ(bike.speed(), 0);
}

TEST_F(BikeTest, ABikeThatRunsIntoSomeoneReportsTheHitWithItsSpeedAndStops) {
  Object& person = engine.CreateObject("person");
  person.transform().SetPosition({0, 0, 30});
  person.AddComponent<Rigidbody>().isKinematic = true;
  person.AddComponent<CapsuleCollider>().center = {0, 1, 0};
  BikeController& bike = Bike({0, 0, 0});
  bike.topSpeed = 15;
  bike.acceleration = 100;
  std::vector<float> hits;
  bike.onHit = [&](const Collision& c) {
    EXPECT_EQ(&c.object(), &person);
    hits.push_back(c.relativeSpeed);
  };
  bike.SetSteering(0, 1);
  engine.StepSeconds(4);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0], 15, 1e-3);
  EXPECT_NEAR(bike.transform().position().z, 30 - 0.5f - 1, 0.01f);
  EXPECT_LT(bike.speed(), 0.5f);
}

}  // namespace
