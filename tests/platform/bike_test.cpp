// The motorbike: riding a guide agent's path, driving by input, crashing and recovering, hitting things, the follow
// camera and the light bar.
#include "platform/bike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Height is dropped, so only the distance over the ground counts.
float FlatDistance(Vector3 a, Vector3 b) {
  Vector3 d = a - b;
  d.y = 0;
  return d.Length();
}

class BikeTest : public testing_support::EngineTest {
 protected:
  // Position and yaw are set before the components are added. The box is 2 long in z, so the
  // bike's front lies 1 ahead of its position; the hit test below counts on that.
  BikeController& Bike(Vector3 pos, float yaw = 0) {
    Object& o = engine.CreateObject("bike");
    o.transform().SetPosition(pos);
    o.transform().SetEulerAngles({0, yaw, 0});
    o.AddComponent<Rigidbody>();
    o.AddComponent<BoxCollider>().size = {0.6f, 1.2f, 2};
    return o.AddComponent<BikeController>();
  }
};

// A police bike: its guide is a child held in front of it, and the bike rides the guide's path around the corners of
// the street, stopping short of the end by the guide's stopping distance.
class GuidedBike : public BikeTest {
 protected:
  void SetUp() override {
    // An L of two legs: up z along x = 0, then along x at z = 40. The bike starts at the origin, 6
    // short of the first node, so it also has to reach the street by itself.
    NavGraph street;
    street.AddNode({0, 0, 6});
    street.AddNode({0, 0, 40});
    street.AddNode({40, 0, 40});
    street.AddEdge(0, 1);
    street.AddEdge(1, 2);
    engine.GetSystem<NavWorld>().SetGraph(std::move(street));
    bike = &Bike({0, 0, 0});
    bike->topSpeed = 12;
    bike->turnSpeed = 180;
    // As a child, the guide moves and turns with the bike and stays 2 ahead of it in the bike's
    // own axes.
    Object& guideObj = engine.CreateObject("guide", &bike->transform());
    guideObj.transform().localPosition = {0, 0, 2};
    guide = &guideObj.AddComponent<NavAgent>();
    guide->isStopped = true;  // it finds the way; the bike carries it
    guide->stoppingDistance = 3;
    bike->SetGuide(guide);
  }
  // Both are filled by SetUp and point at components of objects made by the engine.
  BikeController* bike = nullptr;
  NavAgent* guide = nullptr;
};

TEST_F(GuidedBike, ItRidesTheGuidesPathAroundTheCornerAndStopsShortOfTheEnd) {
  ASSERT_TRUE(guide->SetDestination({40, 0, 40}));
  Rigidbody& rb = *bike->object().GetComponent<Rigidbody>();
  // widest measures against the nearer leg, taken as an endless line, so it would not show a bike
  // that rode on past the end of a leg. The checks after the loop cover the end.
  float fastest = 0, widest = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    engine.Step();
    Vector3 p = bike->transform().position();
    fastest = std::max(fastest, bike->speed());
    // How far the bike strays from the L-shaped street.
    widest = std::max(widest, std::min(std::fabs(p.x), std::fabs(p.z - 40)));
    // Checked in each frame, since a body velocity that differs from the bike's speed might show
    // only in the turn or while stopping. ASSERT leaves at the first mismatch instead of reporting
    // hundreds.
    ASSERT_NEAR(rb.velocity.Length(), bike->speed(), 1e-3);
  }
  EXPECT_NEAR(fastest, bike->topSpeed, 0.1f);
  EXPECT_LT(widest, 4.0f);
  Vector3 p = bike->transform().position();
  EXPECT_NEAR(p.z, 40, 4.0f) << "on the second leg";
  // The guide is measured, not the bike: with the guide 3 from the end, the bike itself is about 5
  // from it.
  EXPECT_NEAR(FlatDistance(guide->transform().position(), {40, 0, 40}), guide->stoppingDistance, 1.0f)
      << "the guide in front of the bike stops short of the end";
  EXPECT_NEAR(bike->speed(), 0, 1e-3);
  // Neither the fixture nor this test sets the flag, so this pins the state in which the bike is
  // left once it has stopped.
  EXPECT_TRUE(rb.isKinematic);
}

TEST_F(GuidedBike, ADestinationBehindTurnsTheBikeAroundAndNoPathStopsIt) {
  // Neither destination below lies on the street, so the graph is removed and the guide gets
  // straight paths.
  engine.GetSystem<NavWorld>().ClearGraph();
  ASSERT_TRUE(guide->SetDestination({0, 0, 60}));
  engine.StepSeconds(3);
  // The turn back must start from a moving bike, or it would prove little.
  ASSERT_GT(bike->speed(), 5);
  // Sent back the way it came: the guide's straight path lies behind the bike, which turns to it.
  ASSERT_TRUE(guide->SetDestination({0, 0, -30}));
  engine.StepSeconds(8);
  // The remainder folds the yaw into -180 to 180: 200 becomes -160, which passes, and 359 becomes
  // -1, which fails. The absolute value accepts a turn to either side.
  EXPECT_GT(std::fabs(std::remainder(bike->transform().eulerAngles().y, 360.0f)), 150);
  EXPECT_LT(bike->transform().position().z, 0);
  guide->ResetPath();
  engine.StepSeconds(2);
  // Exactly zero: without a path the bike must come to rest, not creep on.
  EXPECT_EQ(bike->speed(), 0);
}

TEST_F(BikeTest, InputDrivesUpToTopSpeedAndSteersWhileMoving) {
  BikeController& bike = Bike({0, 0, 0});
  bike.topSpeed = 16;
  bike.acceleration = 8;
  // The first argument steers, the second is the throttle: here full steering without throttle.
  bike.SetSteering(1, 0);
  engine.StepSeconds(1);
  EXPECT_NEAR(bike.transform().eulerAngles().y, 0, 1e-3) << "no turning on the spot";
  bike.SetSteering(0, 1);
  engine.StepSeconds(1);
  // One second at 8 gives 8. The tolerance leaves room for about one frame of acceleration.
  EXPECT_NEAR(bike.speed(), 8, 0.2f);
  engine.StepSeconds(2);
  // Three seconds at 8 would give 24, so the top speed of 16 has to cap it.
  EXPECT_NEAR(bike.speed(), 16, 1e-3);
  float yaw = bike.transform().eulerAngles().y;
  bike.SetSteering(0.5f, 1);
  engine.StepSeconds(0.5);
  // Half steering for half a second turns by a quarter of turnSpeed: 45 degrees if turnSpeed were
  // 180.
  EXPECT_NEAR(bike.transform().eulerAngles().y, yaw + 0.5f * bike.turnSpeed * 0.5f, 0.5f);

  CameraPose behind = bike.cameraPose();
  Vector3 toBike = bike.transform().position() - behind.position;
  toBike.y = 0;
  // A dot product above 0.99 puts the camera behind the bike to within about 8 degrees.
  EXPECT_GT(Vector3::Dot(toBike.Normalized(), bike.transform().forward()), 0.99f);
  EXPECT_NEAR(behind.position.y, bike.cameraHeight, 1e-4);
  bike.cameraViewSwitch = true;
  // No riderModel is set here, so the rider's view is measured from the bike's own position.
  EXPECT_NEAR(Vector3::Distance(bike.cameraPose().position, bike.transform().position()), bike.riderEyeHeight, 1e-4);

  bike.SetSteering(0, -1);
  engine.StepSeconds(2);
  // Full reverse throttle brakes to exactly zero and must not push the bike backwards.
  EXPECT_EQ(bike.speed(), 0);
}

TEST_F(BikeTest, CrashingStopsTheBikeUntilItRecoversAndTheSwitchesHoldIt) {
  BikeController& bike = Bike({0, 0, 0});
  int crashes = 0;
  bike.onCrash = [&] { ++crashes; };
  bike.SetSteering(0, 1);
  engine.StepSeconds(1);
  bike.Crash();
  // A second crash while the bike is down must not call onCrash again.
  bike.Crash();
  EXPECT_EQ(crashes, 1);
  EXPECT_TRUE(bike.crashed());
  // Taken after the crash and compared exactly: the bike may not coast, although the throttle is
  // still held.
  Vector3 at = bike.transform().position();
  engine.StepSeconds(1);
  EXPECT_EQ(bike.transform().position(), at);
  EXPECT_EQ(bike.object().GetComponent<Rigidbody>()->velocity, Vector3{});
  bike.Recover();
  engine.StepSeconds(1);
  // No new input is given; the throttle set before the crash drives the bike again.
  EXPECT_GT(bike.speed(), 0);

  bike.canDrive = false;  // brakes at its braking rate
  float before = bike.speed();
  engine.StepSeconds(0.25);
  // The maximum covers a bike that comes to rest within the quarter second: from 8 with a braking
  // rate of 40 it would otherwise give -2.
  EXPECT_NEAR(bike.speed(), std::max(0.0f, before - bike.braking * 0.25f), 0.3f);
  engine.StepSeconds(1);
  EXPECT_EQ(bike.speed(), 0);

  bike.canDrive = true;
  // The throttle is still full and canDrive is on again, so only active can hold the bike here.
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
  // At 100 the bike reaches 15 after 0.15 seconds, long before it meets the person. It covers the
  // 28.5 units in about two seconds, so for the rest of the four it pushes against the person, and
  // that must not report more hits.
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
  // The person's capsule takes 0.5 and half the bike's length takes 1, so the bike stops at 28.5,
  // touching but not overlapping.
  EXPECT_NEAR(bike.transform().position().z, 30 - 0.5f - 1, 0.01f);
  EXPECT_LT(bike.speed(), 0.5f);
}

TEST_F(BikeTest, AThrownRiderRestsThenTheBikeRecoversByItself) {
  BikeController& bike = Bike({0, 0, 0});
  // The checks at 1.9 and 2.1 seconds after the crash enclose this time.
  bike.crashRestTime = 2;
  int recovered = 0;
  bike.onRecovered = [&] { ++recovered; };
  bike.SetSteering(0, 1);
  engine.StepSeconds(1);
  bike.Crash();
  engine.StepSeconds(1.9);
  EXPECT_TRUE(bike.crashed());
  EXPECT_EQ(recovered, 0);
  engine.StepSeconds(0.2);
  EXPECT_FALSE(bike.crashed());
  EXPECT_EQ(recovered, 1);
  engine.StepSeconds(1);
  EXPECT_GT(bike.speed(), 0);
}

TEST_F(BikeTest, TheFollowCameraKeepsToTheBikesPoseAfterItMoves) {
  BikeController& bike = Bike({0, 0, 0});
  Object& rider = engine.CreateObject("rider", &bike.transform());
  rider.transform().localPosition = {0, 0.5f, -0.3f};
  bike.riderModel = &rider;
  Object& camera = engine.CreateObject("camera");
  auto& follow = camera.AddComponent<BikeFollowCamera>();
  follow.Follow(&bike);
  bike.SetSteering(0.3f, 1);
  engine.StepSeconds(2);
  CameraPose pose = bike.cameraPose();
  // The camera has to be placed after the bike has moved in the same frame. One frame behind, at a
  // speed of several units a second, it would be off by far more than this tolerance.
  EXPECT_LT(Vector3::Distance(camera.transform().position(), pose.position), 1e-4f);
  EXPECT_GT(Vector3::Distance(camera.transform().position(), bike.transform().position()), 4) << "behind and above";
  bike.cameraViewSwitch = true;
  engine.Step();
  // Measured from the rider's object, which sits 0.5 up and 0.3 back on the bike, not from the
  // bike.
  EXPECT_LT(Vector3::Distance(camera.transform().position(), rider.transform().position() + Vector3{0, 1.5f, 0}), 1e-3f)
      << "the rider's own view looks from its eyes";
  follow.target = nullptr;
  Vector3 at = camera.transform().position();
  engine.StepSeconds(1);
  EXPECT_EQ(camera.transform().position(), at);
}

TEST_F(BikeTest, TheLightBarFlashesAndTheSirenPlaysOnlyWhileOn) {
  // The clip lasts 1.5 seconds and the siren is checked about four seconds after switching on, so
  // it can only still play if it loops.
  AudioClips::Register("PoliceSiren", 1.5f);
  Object& o = engine.CreateObject("police bike");
  AudioSource& siren = o.AddComponent<AudioSource>();
  LightBar& bar = o.AddComponent<LightBar>();
  bar.flashInterval = 0.25f;
  engine.Step();
  EXPECT_EQ(bar.litLamp(), -1);
  EXPECT_FALSE(siren.isPlaying());
  bar.SetOn(true);
  std::vector<int> lamps;
  for (int i = 0; i < 4; ++i) {
    // The lamp is read before the step, so the first entry is the one lit by SetOn itself; each
    // later one follows after one flash interval.
    lamps.push_back(bar.litLamp());
    engine.StepSeconds(0.25);
  }
  EXPECT_EQ(lamps, (std::vector<int>{0, 1, 0, 1}));
  engine.StepSeconds(3);
  EXPECT_TRUE(siren.isPlaying()) << "the siren loops";
  EXPECT_EQ(siren.clip, "PoliceSiren");
  bar.SetOn(true);
  EXPECT_EQ(AudioRecorder::Count("PoliceSiren"), 1) << "switching on again does not restart it";
  bar.SetOn(false);
  EXPECT_EQ(bar.litLamp(), -1);
  EXPECT_FALSE(siren.isPlaying());
  bar.SetOn(true);
  // Hiding the object must switch the bar off, not just pause it: on() itself turns false.
  o.SetActive(false);
  EXPECT_FALSE(bar.on()) << "a hidden bike goes dark";
  EXPECT_FALSE(siren.isPlaying());
}

}  // namespace
