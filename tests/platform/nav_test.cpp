// Navigation agents: how they walk, when they stop, and what their path state reads on the way.
#include "platform/nav.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Length of one frame in seconds; the distance expected after a single Step() is a speed times
// this.
constexpr float kDt = 1.0f / 60.0f;

class NavTest : public testing_support::EngineTest {
 protected:
  // Places the object before the agent is added, so the agent starts at pos. At the default 2 m/s
  // it covers 1 m in 30 frames, which several tests count on.
  NavAgent& Agent(Vector3 pos, float speed = 2) {
    Object& o = engine.CreateObject("agent");
    o.transform().SetPosition(pos);
    NavAgent& a = o.AddComponent<NavAgent>();
    a.speed = speed;
    return a;
  }
  static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
  NavWorld& nav = engine.GetSystem<NavWorld>();
};

TEST_F(NavTest, AnAgentStopsWithinItsStoppingDistanceAndKeepsItsPath) {
  NavAgent& a = Agent({0, 0, 0});
  a.stoppingDistance = 1;
  // The path can be read as soon as the request returns, while pathPending stays true until the
  // agents next advance.
  ASSERT_TRUE(a.SetDestination({10, 0, 0}));
  EXPECT_TRUE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  EXPECT_FLOAT_EQ(a.remainingDistance(), 10);

  engine.Step();
  EXPECT_FALSE(a.pathPending());
  EXPECT_NEAR(a.transform().position().x, 2 * kDt, 1e-5);
  EXPECT_NEAR(a.velocity().x, 2, 1e-3);
  // With the step above this makes 60 frames, one second, so 2 m at 2 m/s.
  engine.Step(59);
  EXPECT_NEAR(a.transform().position().x, 2, 1e-3);  // its speed, frame by frame

  // Five more seconds would carry it 10 m further, past the goal; it halts at x = 10 - 1 = 9
  // because of the stopping distance.
  engine.StepSeconds(5);
  ExpectNear(a.transform().position(), {9, 0, 0});
  EXPECT_NEAR(a.remainingDistance(), 1, 1e-4);
  EXPECT_TRUE(a.hasPath()) << "arrival keeps the path";
  EXPECT_TRUE(a.arrived());
  EXPECT_EQ(a.velocity(), Vector3{});
  // Yaw 0 looks along +z, so walking along +x is a yaw of 90 degrees.
  EXPECT_NEAR(a.transform().eulerAngles().y, 90, 0.01);  // faces the way it went

  a.ResetPath();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0);
  EXPECT_TRUE(a.corners().empty());
}

// Requests made from a component's frame hook: the agents advance later in the same frame.
class Requester : public Component {
 public:
  // Must be set before the first step: both hooks use it, and OnAfterFrame does so without a
  // check.
  NavAgent* agent = nullptr;
  // One-shot: OnFrame clears it, so a later frame does not ask again and make the path pending
  // anew.
  bool request = false;
  // Starts as true so that the test fails if the after-frame hook does not run.
  bool pendingAfterFrame = true;
  void OnFrame() override {
    if (request) agent->SetDestination({5, 0, 0});
    request = false;
  }
  void OnAfterFrame() override { pendingAfterFrame = agent->pathPending(); }
};

TEST_F(NavTest, PathPendingLastsOnlyUntilTheAgentsAdvance) {
  NavAgent& a = Agent({0, 0, 0});
  auto& req = engine.CreateObject("req").AddComponent<Requester>();
  req.agent = &a;
  req.request = true;
  engine.Step();
  EXPECT_FALSE(req.pendingAfterFrame);
  EXPECT_GT(a.transform().position().x, 0) << "it already moved in the frame of the request";
}

TEST_F(NavTest, AStoppedAgentKeepsItsPathAndGoesOnWhenResumed) {
  NavAgent& a = Agent({0, 0, 0});
  a.SetDestination({0, 0, 10});
  engine.Step(30);
  float z = a.transform().position().z;
  a.isStopped = true;
  engine.Step(30);
  // Exact equality on purpose: a stopped agent must not drift even by a rounding error.
  EXPECT_EQ(a.transform().position().z, z);
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.velocity(), Vector3{});
  a.isStopped = false;
  engine.Step(30);
  // Thirty frames at 2 m/s are 1 m, so it resumes at full speed on the path it kept.
  EXPECT_NEAR(a.transform().position().z, z + 1, 1e-3);
}

TEST_F(NavTest, ADisabledOrInactiveAgentRefusesDestinationsAndLosesItsPath) {
  NavAgent& a = Agent({0, 0, 0});
  a.SetDestination({10, 0, 0});
  engine.Step(10);
  a.SetEnabled(false);
  // The path is dropped by the disabling itself, before another step runs.
  EXPECT_FALSE(a.hasPath());
  Vector3 at = a.transform().position();
  EXPECT_FALSE(a.SetDestination({0, 0, 10}));
  EXPECT_FALSE(a.Warp({3, 0, 3}));
  engine.Step(10);
  EXPECT_EQ(a.transform().position(), at);

  // The component is enabled again first, so the next refusal can come only from the inactive
  // object.
  a.SetEnabled(true);
  a.object().SetActive(false);
  EXPECT_FALSE(a.SetDestination({0, 0, 10}));
  a.object().SetActive(true);
  EXPECT_TRUE(a.SetDestination({0, 0, 10}));
}

TEST_F(NavTest, WarpPlacesTheAgentAndDropsItsPath) {
  NavAgent& a = Agent({0, 0, 0});
  a.SetDestination({10, 0, 0});
  ASSERT_TRUE(a.Warp({50, 0, 50}));
  EXPECT_FALSE(a.hasPath());
  // Had the old path survived, ten frames would pull the agent about 0.33 m back towards it.
  engine.Step(10);
  ExpectNear(a.transform().position(), {50, 0, 50});
}

TEST_F(NavTest, AccelerationRampsUpToSpeedAndTimeScaleZeroHoldsAgentsStill) {
  NavAgent& a = Agent({0, 0, 0});
  a.acceleration = 4;  // 2 m/s after half a second: 0.5 m covered by then
  a.SetDestination({10, 0, 0});
  engine.StepSeconds(0.5);
  // The wide tolerance leaves room for moving in frame steps: adding speed before moving would
  // give 4 / 3600 * (30 * 31 / 2) = 0.517 m, not exactly 0.5.
  EXPECT_NEAR(a.transform().position().x, 0.5f, 0.05f);
  EXPECT_NEAR(a.velocity().Length(), 2, 1e-3);
  engine.time().SetTimeScale(0);
  // At 2 m/s these frames would add 1 m if the time scale did not hold the agent.
  engine.Step(30);
  EXPECT_NEAR(a.transform().position().x, 0.5f, 0.05f);
}

// A square block: the way round by the north is shorter than by the south.
NavGraph Block(bool withNorth = true) {
  NavGraph g;
  int west = g.AddNode({0, 0, 0});
  int east = g.AddNode({10, 0, 0});
  int north = g.AddNode({5, 0, 3});
  int south1 = g.AddNode({0, 0, -5});
  int south2 = g.AddNode({10, 0, -5});
  // The north node is added either way and just loses its links, so node numbers are the same in
  // both graphs. The way by the north is 2 * sqrt(34), about 11.66 m; by the south it is 5 + 10 +
  // 5 = 20 m.
  if (withNorth) {
    g.AddEdge(west, north);
    g.AddEdge(north, east);
  }
  g.AddEdge(west, south1);
  g.AddEdge(south1, south2);
  g.AddEdge(south2, east);
  return g;
}

TEST(NavGraphTest, ShortestPathTakesTheShorterWayNotTheFewerLinks) {
  NavGraph g;
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{3, 0, 1}, Vector3{7, 0, 1}, Vector3{5, 0, 20}})
    g.AddNode(p);
  g.AddEdge(0, 4);  // two links, 40 m
  g.AddEdge(4, 1);
  g.AddEdge(0, 2);  // three links, about 10.3 m
  g.AddEdge(2, 3);
  g.AddEdge(3, 1);
  std::vector<int> path;
  ASSERT_TRUE(g.ShortestPath(0, 1, path));
  EXPECT_EQ(path, (std::vector<int>{0, 2, 3, 1}));
  // Node 3 at (7, 0, 1) is 0.5 m away; the next nearest, node 2, is 3.5 m away.
  EXPECT_EQ(g.NearestNode({6.5f, 0, 1}), 3);
  EXPECT_THROW(g.AddEdge(0, 9), std::out_of_range);
  // This becomes node 5 and has no links. The vector still holds the previous route, so the check
  // below shows that a failed search clears it.
  g.AddNode({50, 0, 50});
  EXPECT_FALSE(g.ShortestPath(0, 5, path));
  EXPECT_TRUE(path.empty());
}

TEST_F(NavTest, WithAGraphTheAgentWalksItsNodesAndItsPathGoesStaleWhenTheGraphChanges) {
  nav.SetGraph(Block());
  // Start and goal lie half a metre off the graph, so the corners hold both of them as well as the
  // nodes between.
  NavAgent& a = Agent({0, 0, 0.5f}, 4);
  ASSERT_TRUE(a.SetDestination({10, 0, 0.5f}));
  const std::vector<Vector3> expected{{0, 0, 0.5f}, {0, 0, 0}, {5, 0, 3}, {10, 0, 0}, {10, 0, 0.5f}};
  ASSERT_EQ(a.corners().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ExpectNear(a.corners()[i], expected[i]);
  float length = a.remainingDistance();
  EXPECT_NEAR(length, 0.5f + 2 * std::sqrt(25.0f + 9.0f) + 0.5f, 1e-4);

  // Half-way it is on the second leg, and its first corner is where it stands.
  engine.StepSeconds(length / 2 / 4);
  // Half of the 12.66 m is 6.33 m: 0.5 to the west node and 5.83 up the slope, which is close to
  // the north node at z 3.
  Vector3 p = a.transform().position();
  EXPECT_GT(p.z, 1.0f);
  ExpectNear(a.corners().front(), p);
  EXPECT_NEAR(a.remainingDistance(), length / 2, 0.1f);

  EXPECT_FALSE(a.isPathStale());
  // The new graph has no northern links, yet the corners already worked out stay in use until the
  // next SetDestination.
  nav.SetGraph(Block(false));
  EXPECT_TRUE(a.isPathStale());
  engine.StepSeconds(5);
  ExpectNear(a.transform().position(), {10, 0, 0.5f});  // a stale path is still walked

  ASSERT_TRUE(a.SetDestination({0, 0, 0.5f}));
  EXPECT_FALSE(a.isPathStale());
  EXPECT_NEAR(a.remainingDistance(), 0.5f + 5 + 10 + 5 + 0.5f, 1e-4);  // the long way round now
}

TEST_F(NavTest, AnUnreachableDestinationGivesNoPath) {
  NavGraph g = Block(false);
  g.AddNode({100, 0, 100});  // an island
  nav.SetGraph(std::move(g));
  NavAgent& a = Agent({0, 0, 0});
  // A good path is set first, so that the refused request below is seen to drop it as well.
  ASSERT_TRUE(a.SetDestination({10, 0, 0}));
  EXPECT_FALSE(a.SetDestination({99, 0, 99}));
  EXPECT_FALSE(a.hasPath());
  EXPECT_FALSE(a.pathPending());
}

// "Walkers" are kinematic: the agent hands its velocity to its body, so bumping into someone reports a speed.
class Bumped : public Component {
 public:
  // Negative until a collision is reported, so a missed callback cannot pass for a slow one.
  float speed = -1;
  void OnCollisionEnter(const Collision& c) override { speed = c.relativeSpeed; }
};

TEST_F(NavTest, AnAgentWithAKinematicBodyBumpsIntoABodyWithItsSpeed) {
  NavAgent& a = Agent({0, 0, 0}, 3);
  a.object().AddComponent<Rigidbody>().isKinematic = true;
  a.object().AddComponent<CapsuleCollider>().center = {0, 1, 0};
  Object& standing = engine.CreateObject("standing");
  standing.transform().SetPosition({5, 0, 0});
  standing.AddComponent<Rigidbody>().isKinematic = true;
  standing.AddComponent<CapsuleCollider>().center = {0, 1, 0};
  Bumped& bumped = standing.AddComponent<Bumped>();
  a.SetDestination({10, 0, 0});
  // Two seconds at 3 m/s cover 6 m, enough to reach the body standing 5 m away.
  engine.StepSeconds(2);
  EXPECT_NEAR(bumped.speed, 3, 1e-3);
}

}  // namespace
