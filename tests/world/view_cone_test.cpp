// The view cone: what it sees, what hides a target, which kind of person the last one seen makes it report, when it
// scans, and that a hidden cone neither keeps nor acts on what it saw before.
#include <gtest/gtest.h>

#include "police_fixture.h"
#include "trade/SupplierModel.h"

using GenralView::GenralFieldOfView;
using platform::Vector3;
using testing_support::PoliceCity;

namespace {

// Checks the field-of-view component in a stepped scene. The fixture puts a sensor at kBase with a
// 90 degree cone of radius 20; the tests place the player, other people and walls around it, then
// either call FindVisibleTargets directly or step game time until the component scans by itself.
// What it saw is read from its flags and from visibleTargets. The test of the hidden cone uses an
// officer's own cone instead of the sensor, because there the reports collected in told matter
// too.
class ViewCone : public PoliceCity {
 protected:
  void SetUp() override {
    PoliceCity::SetUp();
    OnlyPairs({});
    sensor = &engine->CreateObject("Sensor");
    sensor->transform().SetPosition(kBase);
    view = &sensor->AddComponent<GenralFieldOfView>();
    view->viewRadius = 20;
    view->viewAngle = 90;
    // Targets and obstacles share no layer, so no object can count as both.
    view->targetMask = platform::LayerBit(0) | platform::LayerBit(8);
    view->obstacleMask = platform::LayerBit(10);
    // Gives the component its first run before a test calls it.
    engine->Step();
  }
  platform::Object& Person(const char* name, Vector3 at, bool supplier) {
    platform::Object& o = engine->CreateObject(name);
    o.transform().SetPosition(at);
    o.tag = "Usable";
    auto& body = o.AddComponent<platform::CapsuleCollider>();
    // Half of the 1.8 height, so the capsule reaches from y 0 to 1.8 and stands on the object's
    // position.
    body.center = {0, 0.9f, 0};
    body.height = 1.8f;
    // Both kinds of person get the same tag and body; apart from the name, only this component
    // tells them apart.
    if (supplier) o.AddComponent<SupplierModel>();
    return o;
  }

  platform::Object* sensor = nullptr;
  GenralFieldOfView* view = nullptr;
};

TEST_F(ViewCone, SeesThePlayerOnlyInsideTheConeInTheOpenAndOutOfHouses) {
  struct Case {
    const char* name;
    Vector3 offset;
    bool wall, inHouse, seen;
  };
  // The half angle is 45 degrees. An offset of {6, 0, 10} lies about 31 degrees off the axis and
  // {12, 0, 10} about 50. The two cases at height 12 and -12 are also 50 degrees off, which shows
  // that the angle is measured in height as well as sideways. All four are within the radius of
  // 20, so the angle alone decides them.
  const std::vector<Case> cases = {
      {"straight ahead", {0, 0, 10}, false, false, true},
      {"inside the half angle", {6, 0, 10}, false, false, true},
      {"outside the half angle", {12, 0, 10}, false, false, false},
      {"ahead but high above", {0, 12, 10}, false, false, false},
      {"ahead but far below", {0, -12, 10}, false, false, false},
      {"beyond the radius", {0, 0, 21.5f}, false, false, false},
      {"behind", {0, 0, -5}, false, false, false},
      {"behind a wall", {0, 0, 10}, true, false, false},
      {"in a house", {0, 0, 10}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacePlayer(kBase + c.offset);
    // At z 5 the wall stands halfway between the sensor and the player at z 10.
    platform::Object* wall = c.wall ? &Wall(kBase + Vector3{0, 1, 5}, {4, 2, 0.3f}) : nullptr;
    Lm().isPlayerInHouse = c.inHouse;
    view->FindVisibleTargets();
    EXPECT_EQ(view->IsPlayerInView, c.seen);
    bool listed = false;
    for (auto& t : view->visibleTargets) listed = listed || t.get() == &Player();
    // Being in a house holds back only the flag: in that case the player is in the list while
    // IsPlayerInView stays false.
    EXPECT_EQ(listed, c.seen || c.inHouse) << "listed whenever it is in sight";
    if (wall) platform::Destroy(*wall);
    Lm().isPlayerInHouse = false;
    // Lets the removal of the wall take effect, so that the next case starts in the open.
    engine->Step();
  }
}

TEST_F(ViewCone, TheLastPersonSeenDecidesBetweenSupplierAndOtherPeople) {
  // Behind the sensor and beyond its radius, so the list can hold just the two people.
  PlacePlayer(kBase + Vector3{0, 0, -30});
  // Found in creation order: the client first here, the supplier first below.
  platform::Object& client = Person("Client", kBase + Vector3{1, 0, 8}, false);
  platform::Object& supplier = Person("Supplier", kBase + Vector3{-1, 0, 9}, true);
  view->FindVisibleTargets();
  EXPECT_TRUE(view->IsSupplierInView);
  EXPECT_FALSE(view->IsNpcInView);
  EXPECT_EQ(view->visibleTargets.size(), 2u);
  platform::Destroy(client);
  platform::Destroy(supplier);
  engine->Step();

  // The same two places as before with only the creation order turned round, so the changed answer
  // comes from the order and not from the distance.
  Person("Supplier2", kBase + Vector3{-1, 0, 9}, true);
  Person("Client2", kBase + Vector3{1, 0, 8}, false);
  view->FindVisibleTargets();
  EXPECT_FALSE(view->IsSupplierInView);
  EXPECT_TRUE(view->IsNpcInView);
  EXPECT_FALSE(view->IsPlayerInView);
}

TEST_F(ViewCone, ScansFiveTimesASecondOfGameTimeAndKeepsItsFlagsBetweenScans) {
  // Needs a cone of its own: the fixture's sensor has already had its first run, so its scan times
  // would not start here.
  platform::Object& fresh = engine->CreateObject("Fresh");
  fresh.transform().SetPosition(kBase);
  auto& cone = fresh.AddComponent<GenralFieldOfView>();
  cone.targetMask = view->targetMask;
  PlacePlayer(kBase + Vector3{0, 0, 5});
  engine->Step();  // first run
  engine->StepSeconds(0.18);
  EXPECT_FALSE(cone.IsPlayerInView) << "nothing before the first scan";
  // 0.18 + 0.04 = 0.22 s since the first run, just past the 0.2 s interval.
  engine->StepSeconds(0.04);
  EXPECT_TRUE(cone.IsPlayerInView) << "the first scan 0.2 s after the first run";
  PlacePlayer(kBase + Vector3{0, 0, -5});
  engine->Step();
  EXPECT_TRUE(cone.IsPlayerInView) << "kept until the next scan";
  engine->StepSeconds(0.2);
  EXPECT_FALSE(cone.IsPlayerInView);
  PlacePlayer(kBase + Vector3{0, 0, 5});
  engine->time().SetTimeScale(0);
  engine->StepSeconds(1);
  EXPECT_FALSE(cone.IsPlayerInView) << "no scan while the game stands still";
  engine->time().SetTimeScale(1);
  // Longer than one whole interval, so a scan falls within it however much of the wait was left
  // when time stopped.
  engine->StepSeconds(0.21);
  EXPECT_TRUE(cone.IsPlayerInView);
}

// An officer hidden with the police set and shown again while the player has gone behind a wall must not go on
// seeing the player, and must not act on what it saw before.
TEST_F(ViewCone, AHiddenConeForgetsAndScansAgainOnceShown) {
  OnlyPairs({2});
  Lm().SetLevelNumber(1);
  PlacePair(2, kBase + Vector3{0, 0, -6});
  PoliceMan& officer = Officer(2, 0);
  // It keeps facing the player while it walks.
  OfficerObject(2, 0).GetComponent<platform::NavAgent>()->angularSpeed = 0;
  PlacePlayer(kBase);
  engine->StepSeconds(0.25);
  // Must hold before going on: a cone that never saw the player would have nothing to forget.
  ASSERT_TRUE(officer.View->IsPlayerInView);

  Refs().EasternNPCs[2]->SetActive(false);
  EXPECT_FALSE(officer.View->IsPlayerInView) << "cleared when hidden";
  EXPECT_TRUE(officer.View->visibleTargets.empty());
  platform::Object& wall = Wall(kBase + Vector3{0, 1, -3}, {6, 2, 0.3f});
  Refs().EasternNPCs[2]->SetActive(true);
  // Restores the place and the fixed facing from the first look, so that the wall is the only
  // thing that differs.
  PlacePair(2, kBase + Vector3{0, 0, -6});
  OfficerObject(2, 0).GetComponent<platform::NavAgent>()->angularSpeed = 0;
  Lm().isPlayerDealingDrugs = true;
  // Emptied after the wall is up and the dealing has begun, so a report found later can only come
  // from the scans that follow.
  told.clear();
  engine->StepSeconds(0.25);
  EXPECT_TRUE(officer.View->IsScanning()) << "the scan runs again";
  EXPECT_FALSE(officer.View->IsPlayerInView);
  EXPECT_TRUE(told.empty()) << "no crime behind the wall";

  // And it scans on: once the wall is gone the player is seen dealing.
  platform::Destroy(wall);
  engine->StepSeconds(0.25);
  Lm().isPlayerDealingDrugs = false;
  EXPECT_TRUE(officer.View->IsPlayerInView);
  EXPECT_FALSE(told.empty()) << "the dealing in view is a crime";
}

TEST_F(ViewCone, TheDeveloperMeshFansOutToTheWalls) {
  view->viewAngle = 90;
  view->meshResolution = 0.1f;  // 9 rays
  Wall(kBase + Vector3{0, 0, 5}, {2, 2, 0.2f});
  view->DrawFieldOfView();
  // 90 * 0.1 = 9 rays, plus the centre vertex, gives at least 10.
  ASSERT_GE(view->viewMeshVertices.size(), 10u);
  EXPECT_EQ(view->viewMeshVertices[0], Vector3{});
  // Each pair of neighbouring edge points forms one triangle with the centre: 10 vertices have 9
  // edge points, hence 8 triangles and 24 indices.
  EXPECT_EQ(view->viewMeshTriangles.size(), 3 * (view->viewMeshVertices.size() - 2));
  // Vertex 0 is the origin of the mesh, so the length of any other vertex is its distance from the
  // sensor; the loop starts at 1 to leave out the zero.
  float nearest = 1e9f;
  for (std::size_t i = 1; i < view->viewMeshVertices.size(); ++i)
    nearest = std::min(nearest, view->viewMeshVertices[i].Length());
  EXPECT_LT(nearest, 5.5f) << "the ray straight ahead stops at the wall";
  // A cast well to the side of the wall; one that meets nothing reports the full view radius as
  // its distance.
  GenralView::ViewCastInfo open = view->ViewCast(90);
  EXPECT_FALSE(open.hit);
  EXPECT_FLOAT_EQ(open.dst, view->viewRadius);
}

}  // namespace
