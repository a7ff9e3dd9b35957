// The broad phase and the cached lookups must answer exactly as testing every collider and walking every component
// would: colliders that were still for long and then move, grow, turn, change parent, go away or come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Writes what an object hears into the test's log, as "zone.enter(crate)". Triggers and solid
// contacts use different words, so the log also shows which kind of contact it was. The log is
// only pointed at and must outlive the listener.
class Listener : public Component {
 public:
  explicit Listener(Log* log) : log_(log) {}
  void OnTriggerEnter(Collider& o) override { Write("enter", o); }
  void OnTriggerExit(Collider& o) override { Write("exit", o); }
  void OnCollisionEnter(const Collision& c) override { Write("hit", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Write("unhit", *c.collider); }

 private:
  void Write(const char* what, Collider& o) { log_->push_back(object().name + "." + what + "(" + o.object().name + ")"); }
  Log* log_;
};

class BroadPhase : public testing_support::EngineTest {
 protected:
  // The log is a member of this class and would be gone before the base class frees the engine.
  // Resetting the engine here lets listeners that are called during its teardown still write to a
  // living log.
  ~BroadPhase() override { enginePtr_.reset(); }
  PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
  Log log;

  // The position is set after the parent and is a world position, so pos means the same with and
  // without a parent.
  Object& Make(const std::string& name, Vector3 pos, Transform* parent = nullptr) {
    Object& o = engine.CreateObject(name, parent);
    o.transform().SetPosition(pos);
    return o;
  }
  // Long enough for every collider that does not move to be filed as still.
  void KeepStill() { engine.StepSeconds(2); }
  // Empties the log as it hands it out, so each check sees only what happened since the last one.
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
};

// ---- queries against every collider, one by one

struct Hit {
  // Distances are compared exactly, without tolerance: the world must come to the very same number
  // as the plain test of each collider.
  const Collider* collider;
  float distance;
  bool operator==(const Hit&) const = default;
};
void PrintTo(const Hit& h, std::ostream* os) { *os << h.collider->object().name << "@" << h.distance; }

// Keeps the order, so comparing two lists also checks how the world sorts its hits.
std::vector<Hit> Hits(const std::vector<RaycastHit>& v) {
  std::vector<Hit> out;
  for (const RaycastHit& h : v) out.push_back({h.collider, h.distance});
  return out;
}

// The filter of a query: the collider's layer must be in the mask, and a trigger counts only in
// Collide mode. A trigger on layer 1 passes LayerBit(1) with Collide and fails with Ignore.
bool Takes(const Collider& c, LayerMask mask, TriggerMode triggers) {
  return (LayerBit(c.object().layer) & mask) != 0 && (triggers == TriggerMode::Collide || !c.isTrigger);
}

// What a ray meets, from the live shape of every collider in creation order.
std::vector<Hit> EveryColliderRay(const PhysicsWorld& w, Vector3 o, Vector3 dir, float length, LayerMask mask,
                                  TriggerMode triggers) {
  std::vector<Hit> out;
  // Made unit length first, so t and length are in world units however long the given direction
  // is.
  Vector3 d = dir.Normalized();
  for (Collider* c : w.colliders()) {
    float t = 0;
    Vector3 n;
    if (Takes(*c, mask, triggers) && c->shape().Raycast(o, d, length, t, n)) out.push_back({c, t});
  }
  // The stable sort leaves equal distances in creation order, the order that the world's own
  // answer has to match.
  std::stable_sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
  return out;
}

std::vector<const Collider*> EveryColliderSphere(const PhysicsWorld& w, Vector3 center, float radius) {
  WorldShape probe;
  // With both ends of its segment at the centre, the probe shape is a plain sphere. No mask or
  // trigger mode is applied, in line with the call to OverlapSphere it is compared with.
  probe.center = probe.a = probe.b = center;
  probe.radius = radius;
  std::vector<const Collider*> out;
  for (Collider* c : w.colliders())
    if (c->shape().Overlaps(probe)) out.push_back(c);
  return out;
}

// A town of boxes, balls and capsules, some in rotated and scaled groups, some large, triggers among them; changed in
// rounds while most of it keeps still, and asked after each change, before and after the world has refiled it.
TEST_F(BroadPhase, RaysAndOverlapsFindWhatTestingEveryColliderFinds) {
  // A fixed seed gives the same town and the same changes on each run, so a failure can be
  // repeated. One more draw anywhere shifts all that follow.
  std::mt19937 rng(7);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  // An index from 0 to n - 1; n must not be 0, as n - 1 would wrap around to a huge number.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  std::vector<Object*> groups;
  for (int g = 0; g < 4; ++g) {
    Object& group = Make("group" + std::to_string(g), {uni(-40, 40), 0, uni(-40, 40)});
    group.transform().SetEulerAngles({0, uni(0, 360), 0});
    // Uneven scale on a turned group, so colliders below it get their shapes through rotation and
    // scale together.
    group.transform().localScale = {uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)};
    groups.push_back(&group);
  }
  int made = 0;
  std::vector<Collider*> all;
  // Adds one collider with its own object, about one in three of them below a group. Also used
  // later, when the town grows.
  auto add = [&] {
    Transform* parent = pick(3) == 0 ? &groups[pick(groups.size())]->transform() : nullptr;
    Object& o = Make("c" + std::to_string(made), {uni(-60, 60), uni(0, 6), uni(-60, 60)}, parent);
    // Layers 0 to 2, so the queries masked to layer 1 leave out about two thirds of the town.
    o.layer = static_cast<int>(pick(3));
    Collider* c = nullptr;
    // Takes box, ball and capsule in turn. The counter goes up here, after the name was made from
    // it, so the first object is "c0" and a box.
    switch (made++ % 3) {
      case 0: {
        auto& b = o.AddComponent<BoxCollider>();
        // About one box in twenty is 150 long, longer than the whole area the objects are placed
        // in.
        b.size = pick(20) == 0 ? Vector3{150, 2, 3} : Vector3{uni(0.5f, 6), uni(0.5f, 6), uni(0.5f, 6)};
        c = &b;
        break;
      }
      case 1: c = &o.AddComponent<SphereCollider>(); static_cast<SphereCollider*>(c)->radius = uni(0.2f, 3); break;
      default: {
        auto& k = o.AddComponent<CapsuleCollider>();
        k.height = uni(1, 5);
        k.radius = uni(0.2f, 1);
        k.direction = static_cast<int>(pick(3));
        c = &k;
      }
    }
    c->isTrigger = pick(5) == 0;
    all.push_back(c);
  };
  for (int i = 0; i < 160; ++i) add();
  // From here on the world has filed the town as still, and the changes below have to undo that
  // where it no longer holds.
  KeepStill();

  // Sends 60 random queries and compares each with the plain answer. A failing ASSERT leaves only
  // this function, so the later changes are still tried, and the trace names the one that failed.
  auto check = [&](const std::string& when) {
    SCOPED_TRACE(when);
    for (int q = 0; q < 60; ++q) {
      // Most queries aim at a collider where it stands now, from a few metres off; the others anywhere.
      Collider* target = all[pick(all.size())];
      // Every fourth query looks at a random spot; otherwise random rays would rarely meet
      // anything and the lists would mostly be empty.
      Vector3 at = q % 4 == 3 ? Vector3{uni(-70, 70), uni(0, 5), uni(-70, 70)} : target->transform().position();
      Vector3 o = at + Vector3{uni(-8, 8), uni(-1, 1), uni(-8, 8)};
      // A start that falls on its target gives no direction to normalise, so +x stands in.
      Vector3 d = (at - o).SqrLength() > 1e-4f ? at - o : Vector3{1, 0, 0};
      // Every tenth ray has no end, which the world must handle as well as the short ones.
      float length = q % 10 == 0 ? kInfinity : uni(1, 20);
      LayerMask mask = q % 4 == 0 ? LayerBit(1) : kAllLayers;
      TriggerMode triggers = q % 3 == 0 ? TriggerMode::Ignore : TriggerMode::Collide;
      std::vector<Hit> expected = EveryColliderRay(world, o, d, length, mask, triggers);
      ASSERT_EQ(Hits(world.RaycastAll(o, d, length, mask, triggers)), expected) << "ray " << q;
      auto first = world.Raycast(o, d, length, mask, triggers);
      ASSERT_EQ(first.has_value(), !expected.empty()) << "ray " << q;
      if (first) {
        // The single ray must give the nearest hit, the front of the full list, including which
        // collider wins a tie.
        ASSERT_EQ((Hit{first->collider, first->distance}), expected.front()) << "ray " << q;
      }
      Vector3 center = at + Vector3{uni(-2, 2), 0, uni(-2, 2)};
      float radius = uni(0.5f, 6);
      auto found = world.OverlapSphere(center, radius);
      // The order counts here too: the world must list overlaps in creation order, as colliders()
      // does.
      ASSERT_EQ(std::vector<const Collider*>(found.begin(), found.end()), EveryColliderSphere(world, center, radius))
          << "sphere " << q;
    }
  };
  check("all still");

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // Applies a change to up to six random colliders. The same one may be drawn twice, and one
  // destroyed by an earlier draw is still in the list, so it is passed over.
  auto some = [&](auto&& fn) {
    for (int i = 0; i < 6; ++i) {
      Collider* c = all[pick(all.size())];
      if (!c->destroyed()) fn(*c);
    }
  };
  // The changes build on one another in this order: those that bring colliders back follow those
  // that took them away, and each starts from the town the last one left.
  const std::vector<Change> changes = {
      {"teleported", [&] { some([&](Collider& c) { c.transform().SetPosition({uni(-60, 60), uni(0, 6), uni(-60, 60)}); }); }},
      {"nudged in place",
       [&] { some([&](Collider& c) { c.transform().localPosition += Vector3{0.001f, 0, 0}; }); }},
      {"turned", [&] { some([&](Collider& c) { c.transform().Rotate({uni(0, 90), uni(0, 90), 0}); }); }},
      {"scaled", [&] { some([&](Collider& c) { c.transform().localScale = {uni(0.3f, 3), 1, uni(0.3f, 3)}; }); }},
      {"resized",
       [&] {
         // Plain writes to the fields, with no call that could tell the world about them; it has
         // to notice the new size by itself.
         some([&](Collider& c) {
           if (auto* b = dynamic_cast<BoxCollider*>(&c)) b->size = {uni(0.5f, 9), uni(0.5f, 9), uni(0.5f, 9)};
           if (auto* s = dynamic_cast<SphereCollider*>(&c)) s->radius = uni(0.2f, 5);
           if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) k->direction = (k->direction + 1) % 3;
         });
       }},
      {"centre moved", [&] { some([&](Collider& c) { c.center = {uni(-3, 3), 0, uni(-3, 3)}; }); }},
      {"a group moved and turned",
       [&] {
         // Only the parent is touched. The colliders below it move without a change to their own
         // local values.
         Transform& g = groups[pick(groups.size())]->transform();
         g.Translate({uni(-20, 20), 0, uni(-20, 20)});
         g.Rotate({0, uni(10, 90), 0});
       }},
      {"a group rescaled", [&] { groups[pick(groups.size())]->transform().localScale = {uni(0.5f, 3), 1, uni(0.5f, 3)}; }},
      {"moved to another group",
       [&] { some([&](Collider& c) { c.transform().SetParent(&groups[pick(groups.size())]->transform(), pick(2) == 0); }); }},
      {"taken out of its group", [&] { some([&](Collider& c) { c.transform().SetParent(nullptr); }); }},
      {"disabled", [&] { some([&](Collider& c) { c.SetEnabled(false); }); }},
      {"enabled again",
       [&] {
         // Goes over the whole list, as a few random draws would miss some of the disabled ones.
         for (Collider* c : all)
           if (!c->destroyed()) c->SetEnabled(true);
       }},
      {"objects deactivated", [&] { some([&](Collider& c) { c.object().SetActive(false); }); }},
      {"objects activated again",
       [&] {
         for (Collider* c : all)
           if (!c->destroyed()) c->object().SetActive(true);
       }},
      {"destroyed",
       [&] {
         // Destroyed colliders leave the list right away, so that check does not aim at them.
         some([&](Collider& c) { Destroy(c.object()); });
         std::erase_if(all, [](Collider* c) { return c->destroyed(); });  // freed at the end of the next frame
       }},
      {"added", [&] {
         for (int i = 0; i < 8; ++i) add();
       }}};
  for (const Change& change : changes) {
    change.apply();
    // Asked before any step, when the world may still hold the old places; then after one frame;
    // then when all is filed as still again.
    check(std::string(change.name) + ", at once");
    engine.Step();
    check(std::string(change.name) + ", a frame later");
    KeepStill();
    check(std::string(change.name) + ", still again");
  }
}

// The player body aims right after it moves: the ray sees the mover where it went, and what moved in between.
TEST_F(BroadPhase, ARayCastRightAfterAMoveSeesTheMoverWhereItWent) {
  Object& mover = Make("mover", {0, 0, 0});
  mover.AddComponent<CapsuleCollider>();
  Object& hand = Make("hand", {0, 1, 0.5f}, &mover.transform());
  // At height 1 and 0.6 high, the hand spans 0.7 to 1.3, so the rays at 1.2 pass through it.
  hand.AddComponent<BoxCollider>().size = {0.6f, 0.6f, 0.6f};
  Object& wall = Make("wall", {2, 1, 6});
  wall.AddComponent<BoxCollider>().size = {4, 4, 1};
  KeepStill();
  std::vector<RaycastHit> hits;
  auto cast = [&](Vector3 from, Vector3 to) {
    // Fills the same vector on each call, so the sizes checked below also show that hits of an
    // earlier cast do not remain in it.
    world.RaycastAll(from, to - from, 20, kAllLayers, TriggerMode::Collide, hits);
    return Hits(hits);
  };
  auto every = [&](Vector3 from, Vector3 to) {
    return EveryColliderRay(world, from, to - from, 20, kAllLayers, TriggerMode::Collide);
  };

  // No step runs between this move and the ray. The hand is only a child of the mover and must be
  // found at its new place too.
  world.Move(mover, {3, 0, 0});
  Vector3 eye{3, 1.2f, -3};  // above the mover's capsule, level with its hand
  EXPECT_EQ(cast(eye, {3, 1.2f, 6}), every(eye, {3, 1.2f, 6})) << "the hand and the wall, the hand where it went";
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->object().name, "hand");

  // Also without a step: the ball reaches from 0.5 to 1.5 in height and stands between the hand
  // and the wall, so it makes the third hit.
  Object& post = Make("post", {3, 1, 3});
  post.AddComponent<SphereCollider>();
  EXPECT_EQ(cast(eye, {3, 1.2f, 6}), every(eye, {3, 1.2f, 6})) << "a collider added since";
  ASSERT_EQ(hits.size(), 3u);

  // A different ray in between, with its result unused, so the next cast cannot pass just by
  // repeating what the last one left behind.
  world.Raycast(eye, {0, 0, 1});
  // The wall's near face comes to z = 1.5, behind the hand at 0.5 but now in front of the post.
  wall.transform().SetPosition({3, 1, 2});
  EXPECT_EQ(cast(eye, {3, 1.2f, 6}), every(eye, {3, 1.2f, 6})) << "another query, and the wall moved, since";
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].collider->object().name, "hand");
  EXPECT_EQ(hits[1].collider->object().name, "wall");
}

// ---- contacts of colliders that had been still

TEST_F(BroadPhase, AStillColliderThatMovesGrowsOrGoesAwayEntersAndExitsAStillTrigger) {
  Object& holder = Make("holder", {0, 0, 0});
  Object& zone = Make("zone", {0, 0, 0}, &holder.transform());
  auto& trigger = zone.AddComponent<SphereCollider>();
  trigger.radius = 2;
  trigger.isTrigger = true;
  // Only the zone listens, so each meeting appears in the log once.
  zone.AddComponent<Listener>(&log);
  Object& crate = Make("crate", {10, 0, 0});
  auto& box = crate.AddComponent<BoxCollider>();
  KeepStill();
  ASSERT_TRUE(Take().empty());

  struct Step {
    const char* name;
    std::function<void()> apply;
    Log expected;
  };
  // Each step starts where the last one ended. Grown to 17, the crate at 10 reaches back to 1.5,
  // inside the radius of 2. With the holder at 9 the zone reaches 11; scaled to a tenth it ends at
  // 9.2, short of the crate's side at 9.5. Leaving the parent without keeping the world place puts
  // the zone back at the origin, away from the crate.
  const std::vector<Step> steps = {
      {"teleported in", [&] { crate.transform().SetPosition({1, 0, 0}); }, {"zone.enter(crate)"}},
      {"teleported out", [&] { crate.transform().SetPosition({10, 0, 0}); }, {"zone.exit(crate)"}},
      {"grown to reach it", [&] { box.size = {17, 1, 1}; }, {"zone.enter(crate)"}},
      {"shrunk back", [&] { box.size = {1, 1, 1}; }, {"zone.exit(crate)"}},
      {"the zone's holder carried to it", [&] { holder.transform().SetPosition({9, 0, 0}); }, {"zone.enter(crate)"}},
      {"the zone scaled down", [&] { holder.transform().localScale = {0.1f, 0.1f, 0.1f}; }, {"zone.exit(crate)"}},
      {"the zone scaled up", [&] { holder.transform().localScale = {1, 1, 1}; }, {"zone.enter(crate)"}},
      {"the crate disabled", [&] { box.SetEnabled(false); }, {"zone.exit(crate)"}},
      {"the crate enabled", [&] { box.SetEnabled(true); }, {"zone.enter(crate)"}},
      {"the zone moved under another parent", [&] { zone.transform().SetParent(nullptr, false); }, {"zone.exit(crate)"}},
      {"the crate carried to it", [&] { crate.transform().SetPosition({0, 0, 1}); }, {"zone.enter(crate)"}},
      {"the crate destroyed", [&] { Destroy(crate); }, {"zone.exit(crate)"}},
  };
  for (const Step& s : steps) {
    s.apply();
    // Far shorter than the two seconds of KeepStill, so the change must show while the colliders
    // had just been filed as still.
    engine.StepSeconds(0.05);
    EXPECT_EQ(Take(), s.expected) << s.name;
    // Files all as still again, so that the next step also begins with colliders at rest.
    KeepStill();
    EXPECT_TRUE(Take().empty()) << s.name << ": no contact changes while all keeps still";
  }
}

TEST_F(BroadPhase, TwoStillSolidsMeetOnceOneOfThemGetsABodyAndPartWhenItGoesAway) {
  Object& wall = Make("wall", {0, 0, 0});
  wall.AddComponent<BoxCollider>().size = {1, 4, 4};
  wall.AddComponent<Listener>(&log);
  // The cart's side is at 0.4 and the wall's at 0.5: they overlap by 0.1 from the start, so only
  // the missing body keeps them from meeting.
  Object& cart = Make("cart", {0.9f, 0, 0});
  cart.AddComponent<BoxCollider>();
  KeepStill();
  ASSERT_TRUE(Take().empty()) << "solids without bodies do not meet";

  auto& body = cart.AddComponent<Rigidbody>();
  // Kinematic, so the cart stays where it is and the contact comes from having a body, not from
  // moving.
  body.isKinematic = true;
  engine.StepSeconds(0.05);
  EXPECT_EQ(Take(), (Log{"wall.hit(cart)"}));
  KeepStill();
  // Nothing moves here either: without an enabled body the pair is two plain solids again, and the
  // contact must end.
  body.SetEnabled(false);
  engine.StepSeconds(0.05);
  EXPECT_EQ(Take(), (Log{"wall.unhit(cart)"}));
  body.SetEnabled(true);
  engine.StepSeconds(0.05);
  EXPECT_EQ(Take(), (Log{"wall.hit(cart)"}));
  KeepStill();
  // Destroys only the component; the cart and its box stay in place, still overlapping the wall.
  Destroy(body);
  engine.StepSeconds(0.05);
  EXPECT_EQ(Take(), (Log{"wall.unhit(cart)"}));
}

// A pair of still colliders is kept between steps: ignoring it, or changing what layers either meets, still ends it.
TEST_F(BroadPhase, TwoStillCollidersInContactPartWhenIgnoredOrWhenTheirLayersStopMeeting) {
  Object& zone = Make("zone", {0, 0, 0});
  auto& volume = zone.AddComponent<SphereCollider>();
  volume.isTrigger = true;
  volume.radius = 3;
  // The zone meets layer 0 only, and the crate is on it until a change below moves it to another
  // layer.
  volume.contactLayers = LayerBit(0);
  zone.AddComponent<Listener>(&log);
  Object& crate = Make("crate", {1, 0, 0});
  auto& box = crate.AddComponent<BoxCollider>();
  KeepStill();
  ASSERT_EQ(Take(), (Log{"zone.enter(crate)"}));

  struct Change {
    const char* name;
    // part ends the contact and meet restores it, so each case starts with the two touching.
    std::function<void()> part, meet;
  };
  // Three ways to part without moving: the pair itself is ignored, the zone stops accepting layer
  // 0, or the crate moves to layer 5, which the zone does not accept.
  const Change changes[] = {
      {"ignored", [&] { world.IgnoreCollision(volume, box); }, [&] { world.IgnoreCollision(volume, box, false); }},
      {"the volume's contact layers", [&] { volume.contactLayers = LayerBit(3); },
       [&] { volume.contactLayers = LayerBit(0); }},
      {"the crate's layer", [&] { crate.layer = 5; }, [&] { crate.layer = 0; }},
  };
  for (const Change& c : changes) {
    c.part();
    engine.StepSeconds(0.05);
    EXPECT_EQ(Take(), (Log{"zone.exit(crate)"})) << c.name;
    // Lets the parted pair come to rest too, so meet also has to wake a pair that was filed as
    // still.
    KeepStill();
    c.meet();
    engine.StepSeconds(0.05);
    EXPECT_EQ(Take(), (Log{"zone.enter(crate)"})) << c.name;
    KeepStill();
    EXPECT_TRUE(Take().empty()) << c.name;
  }
}

// Equal distances go by creation, whichever of the two kept still.
TEST_F(BroadPhase, RaysMeetingTwoCollidersAtOneDistanceListTheEarlierCreatedFirst) {
  // One box spans -0.2 to 0.8 in height and the other -0.8 to 0.2, so the ray at height 0 meets
  // both at x = 5.
  Object& first = Make("first", {5.5f, 0.3f, 0});
  first.AddComponent<BoxCollider>();
  Object& second = Make("second", {5.5f, -0.3f, 0});
  second.AddComponent<BoxCollider>();
  auto names = [&] {
    Log out;
    for (const RaycastHit& h : world.RaycastAll({0, 0, 0}, {1, 0, 0})) out.push_back(h.object().name);
    // The single ray's answer is added as a third name, so one comparison covers both kinds of
    // query.
    out.push_back(world.Raycast({0, 0, 0}, {1, 0, 0})->object().name);
    return out;
  };
  const Log expected{"first", "second", "first"};
  EXPECT_EQ(names(), expected) << "both new";
  KeepStill();
  EXPECT_EQ(names(), expected) << "both still";
  // Moves the box only up, so its near face stays at x = 5 and the tie remains, now between a
  // moved box and a still one.
  first.transform().Translate({0, 0.1f, 0});
  EXPECT_EQ(names(), expected) << "the first moving";
  KeepStill();
  second.transform().Translate({0, -0.1f, 0});
  EXPECT_EQ(names(), expected) << "the second moving";
}

// ---- cached component lookups

TEST_F(BroadPhase, GetComponentFollowsComponentsAddedAndDestroyed) {
  Object& o = Make("o", {0, 0, 0});
  // Asked before there is a collider, so a remembered "none" would make the next lookup fail.
  EXPECT_EQ(o.GetComponent<Collider>(), nullptr);
  auto& box = o.AddComponent<BoxCollider>();
  EXPECT_EQ(o.GetComponent<Collider>(), &box);
  EXPECT_EQ(o.GetComponent<SphereCollider>(), nullptr);
  auto& ball = o.AddComponent<SphereCollider>();
  EXPECT_EQ(o.GetComponent<SphereCollider>(), &ball);
  // Asking for the base type finds either collider; the one added first must win, even after the
  // ball was asked for by its own type.
  EXPECT_EQ(o.GetComponent<Collider>(), &box) << "the first of its type";
  Destroy(box);
  EXPECT_EQ(o.GetComponent<Collider>(), &ball) << "a destroyed one is passed over at once";
  EXPECT_EQ(o.GetComponent<BoxCollider>(), nullptr);
  // The destroyed box is freed during this step, and the lookup must not hold on to it.
  engine.Step();
  EXPECT_EQ(o.GetComponent<Collider>(), &ball) << "after it was freed";
  Destroy(ball);
  engine.Step();
  EXPECT_EQ(o.GetComponent<Collider>(), nullptr);
  // Added after the last collider has gone, so again a remembered "none" must give way.
  auto& again = o.AddComponent<CapsuleCollider>();
  EXPECT_EQ(o.GetComponent<Collider>(), &again);
}

TEST_F(BroadPhase, AttachedRigidbodyFollowsBodiesAndParents) {
  Object& cart = Make("cart", {0, 0, 0});
  // The part has a collider but no body of its own, so the search has to go up through its
  // parents.
  Object& part = Make("part", {0, 0, 0}, &cart.transform());
  auto& c = part.AddComponent<BoxCollider>();
  EXPECT_EQ(c.attachedRigidbody(), nullptr);
  auto& body = cart.AddComponent<Rigidbody>();
  EXPECT_EQ(c.attachedRigidbody(), &body);
  // A disabled body counts as none, and must be found again once it is enabled.
  body.SetEnabled(false);
  EXPECT_EQ(c.attachedRigidbody(), nullptr);
  body.SetEnabled(true);
  EXPECT_EQ(c.attachedRigidbody(), &body);
  auto& own = part.AddComponent<Rigidbody>();
  EXPECT_EQ(c.attachedRigidbody(), &own) << "the nearest";
  Destroy(own);
  // With the nearer body destroyed, the search must go on to the cart's at once, without a step.
  EXPECT_EQ(c.attachedRigidbody(), &body);
  // Neither body changes here, only the parent, and that alone must change the answer.
  part.transform().SetParent(nullptr);
  EXPECT_EQ(c.attachedRigidbody(), nullptr);
  Object& truck = Make("truck", {0, 0, 0});
  auto& truckBody = truck.AddComponent<Rigidbody>();
  part.transform().SetParent(&truck.transform());
  EXPECT_EQ(c.attachedRigidbody(), &truckBody);
  // Off and on again without a step between; the link to the truck's body must come back.
  truck.SetActive(false);
  truck.SetActive(true);
  EXPECT_EQ(c.attachedRigidbody(), &truckBody);
  Destroy(truck);
  // The part hangs below the truck, so its collider is asked at once, before a step could free
  // what was destroyed.
  EXPECT_EQ(c.attachedRigidbody(), nullptr);
}

}  // namespace
