// The lifecycle rules the game relies on, as expected call orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/engine_fixture.h"

using platform::Component;
using platform::Object;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;

namespace {

// Where the helper components write their calls. Lifecycle points it at its own list for the
// length of one test; Recorder skips writing when it is null, but Later and AppListener do not
// check, so they belong in Lifecycle tests only.
std::vector<std::string>* g_calls = nullptr;

// Records every hook as "<tag>.<hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void OnCreated() override { Log("created"); }
  void OnEnabled() override { Log("enabled"); }
  void OnDisabled() override { Log("disabled"); }
  void OnFirstRun() override { Log("first"); }
  void OnFrame() override {
    if (logFrames) Log("frame");
  }
  void OnAfterFrame() override {
    if (logFrames) Log("after");
  }
  void OnFixedStep() override {
    if (logFixed) Log("fixed");
  }
  void OnDestroyed() override { Log("destroyed"); }
  // Per-frame hooks are off by default, so that the expected lists of other tests hold only the
  // transitions.
  bool logFrames = false;
  bool logFixed = false;
  std::string tag_;

 private:
  void Log(const std::string& hook) {
    if (g_calls) g_calls->push_back(tag_ + "." + hook);
  }
};

class Lifecycle : public testing_support::EngineTest {
 protected:
  Lifecycle() { g_calls = &calls; }
  // This body runs before calls is destroyed and before the base class, which holds the engine, is
  // torn down. Hooks that fire during that teardown therefore find null instead of a list that is
  // gone.
  ~Lifecycle() override { g_calls = nullptr; }
  // Hands out the calls since the last Take and clears the list, so each check covers only the
  // steps just before it. A bare Take() drops calls that do not matter.
  std::vector<std::string> Take() {
    auto out = calls;
    calls.clear();
    return out;
  }
  std::vector<std::string> calls;
};

using V = std::vector<std::string>;

// A component that reads another manager's authored value in its enabled handler.
class Reader : public Component {
 public:
  Recorder* other = nullptr;
  std::string seen;
  void OnEnabled() override { seen = other->tag_; }
};

TEST_F(Lifecycle, SceneBuildConstructsEverythingBeforeAnyHook) {
  Reader* reader = nullptr;
  engine.RegisterScene(0, [&](platform::Engine& e) {
    Object& a = e.CreateObject("a");
    reader = &a.AddComponent<Reader>();
    Object& b = e.CreateObject("b");
    // Linked only after AddComponent, and to an object made later. This works because hooks wait
    // until the whole scene is built; run at once, OnEnabled would read through a null pointer.
    reader->other = &b.AddComponent<Recorder>("b");
    Object& hidden = e.CreateObject("hidden");
    hidden.AddComponent<Recorder>("hidden");
    hidden.SetActive(false);
    e.CreateObject("c", &b.transform()).AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty());
  });
  engine.LoadScene(0);
  EXPECT_EQ(reader->seen, "b");
  // Hooks go object by object, created then enabled, with nothing for the hidden one. The first
  // run is left for the first frame.
  EXPECT_EQ(Take(), (V{"b.created", "b.enabled", "c.created", "c.enabled"}));
  engine.Step();
  EXPECT_EQ(Take(), (V{"b.first", "c.first"}));
  engine.Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, TransitionsCallTheRightHooks) {
  struct Case {
    const char* name;
    std::function<void(Object&, Recorder&)> act;
    V expected;
  };
  // Each expected list holds only what act causes at once. Repeating a state calls nothing, and a
  // component disabled by itself stays silent while its object is switched off and on. Destroy
  // shows just the disabled hook, because destroyed follows in the next Step.
  std::vector<Case> cases = {
      {"deactivate", [](Object& o, Recorder&) { o.SetActive(false); }, {"r.disabled"}},
      {"deactivate twice", [](Object& o, Recorder&) { o.SetActive(false); o.SetActive(false); }, {"r.disabled"}},
      {"deactivate and back", [](Object& o, Recorder&) { o.SetActive(false); o.SetActive(true); },
       {"r.disabled", "r.enabled"}},
      {"disable component", [](Object&, Recorder& r) { r.SetEnabled(false); }, {"r.disabled"}},
      {"disabled component, object cycled",
       [](Object& o, Recorder& r) { r.SetEnabled(false); o.SetActive(false); o.SetActive(true); },
       {"r.disabled"}},
      {"parent deactivated", [](Object& o, Recorder&) { o.transform().parent()->object().SetActive(false); },
       {"r.disabled"}},
      {"destroy", [](Object& o, Recorder&) { platform::Destroy(o); }, {"r.disabled"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object& parent = engine.CreateObject("parent");
    Object& o = engine.CreateObject("o", &parent.transform());
    Recorder& r = o.AddComponent<Recorder>("r");
    EXPECT_EQ(Take(), (V{"r.created", "r.enabled"})) << "added at run time: set up at once";
    engine.Step();
    Take();
    c.act(o, r);
    EXPECT_EQ(Take(), c.expected);
    // Takes the child along, and the Step frees both, so the next case starts fresh with the same
    // names.
    platform::Destroy(parent);
    engine.Step();
    Take();
  }
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstActivatedAndFirstRunWaitsForEnable) {
  Object& o = engine.CreateObject("o");
  o.SetActive(false);
  Recorder& r = o.AddComponent<Recorder>("r");
  engine.Step();
  EXPECT_TRUE(Take().empty());
  r.SetEnabled(false);
  o.SetActive(true);
  // Created depends on the object being active, enabled on the component as well, so activation
  // with a disabled component gives only the first of the two.
  EXPECT_EQ(Take(), (V{"r.created"}));
  engine.Step();
  EXPECT_TRUE(Take().empty()) << "no first run while disabled";
  r.SetEnabled(true);
  engine.Step();
  EXPECT_EQ(Take(), (V{"r.enabled", "r.first"}));
  r.SetEnabled(false);
  r.SetEnabled(true);
  engine.Step();
  EXPECT_EQ(Take(), (V{"r.disabled", "r.enabled"})) << "first run only once";
}

TEST_F(Lifecycle, FrameOrderAndDestroyFreesAtEndOfFrame) {
  Object& o = engine.CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>("r");
  r.logFrames = true;
  struct Later : Component {
    void Ping() { g_calls->push_back("call"); }
    PLATFORM_METHODS(Later, Component, {"Ping", &Later::Ping})
  };
  Later& later = o.AddComponent<Later>();
  // A delay of 0 still waits for a frame: the call comes after OnFrame and before OnAfterFrame.
  later.CallLater("Ping", 0);
  Take();
  engine.Step();
  EXPECT_EQ(Take(), (V{"r.first", "r.frame", "call", "r.after"}));

  platform::Ref<Object> ref(&o);
  platform::Ref<Recorder> rref(&r);
  // Destroy takes effect in two stages. At once the component is disabled, Ref values turn null
  // and lookups no longer find the object; the end of the next Step calls destroyed and frees the
  // memory. Reading r in between is valid only for that reason.
  platform::Destroy(o);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(rref, nullptr);
  EXPECT_EQ(engine.FindObject("o"), nullptr);
  EXPECT_EQ(engine.FindFirst<Recorder>(), nullptr);
  EXPECT_EQ(r.tag_, "r") << "memory stays valid until the frame ends";
  EXPECT_EQ(Take(), (V{"r.disabled"}));
  engine.Step();
  EXPECT_EQ(Take(), (V{"r.destroyed"}));
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(Lifecycle, HookExceptionIsLoggedAndEndsOnlyThatCall) {
  ExpectErrors();
  struct Thrower : Component {
    int frames = 0;
    void OnFrame() override {
      // Counted before the throw, so 2 shows that a throwing hook is called again in the next
      // frame.
      ++frames;
      throw std::runtime_error("boom");
    }
  };
  Object& o = engine.CreateObject("o");
  Thrower& t = o.AddComponent<Thrower>();
  Recorder& r = engine.CreateObject("p").AddComponent<Recorder>("p");
  r.logFrames = true;
  Take();
  engine.Step(2);
  EXPECT_EQ(t.frames, 2);
  // One entry for each frame: the error is caught per call, and p gets its full set of hooks
  // although its object comes after the failing one.
  EXPECT_EQ(log_.Errors().size(), 2u);
  EXPECT_TRUE(log_.ContainsError("boom"));
  EXPECT_TRUE(log_.ContainsError("'o'"));
  EXPECT_EQ(Take(), (V{"p.first", "p.frame", "p.after", "p.frame", "p.after"}));
}

TEST_F(Lifecycle, SceneSwitchDestroysOldSceneButKeptObjectsAndLastRequestWins) {
  // A local struct cannot use the test's ordinary locals, so the flag is static. It is reset here
  // because it outlives the test and the run may be repeated.
  static bool loaded;
  loaded = false;
  struct Keeper : Component {
    void OnCreated() override {
      if (loaded) {
        // Destroy does not stop this function, so the return keeps a second keeper from being
        // marked as kept.
        platform::Destroy(object());
        return;
      }
      object().KeepAcrossSceneLoads();
      loaded = true;
    }
  };
  engine.RegisterScene(0, [](platform::Engine& e) {
    e.CreateObject("keeper").AddComponent<Keeper>();
    e.CreateObject("menu").AddComponent<Recorder>("menu");
  });
  engine.RegisterScene(1, [](platform::Engine& e) { e.CreateObject("city").AddComponent<Recorder>("city"); });
  engine.RegisterScene(2, [](platform::Engine& e) { e.CreateObject("other").AddComponent<Recorder>("other"); });
  engine.LoadScene(0);
  engine.Step();
  Take();
  struct Switcher : Component {
    void OnFrame() override {
      // Inside a frame a scene request only waits for the frame to end, and a later one replaces
      // it: scene 2 is never built and no call tagged other appears.
      engine().LoadScene(2);
      engine().LoadScene(1);
      Destroy(*this);
    }
  };
  engine.CreateObject("switcher").AddComponent<Switcher>();
  engine.Step();
  // The old scene's hooks are done before those of the new one begin. city.first is absent because
  // the first run comes with the next frame.
  EXPECT_EQ(Take(), (V{"menu.disabled", "menu.destroyed", "city.created", "city.enabled"}));
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_NE(engine.FindObject("keeper"), nullptr);

  engine.LoadScene(0);  // back to the menu: a second keeper destroys itself
  engine.Step();
  EXPECT_EQ(engine.ActiveSceneIndex(), 0);
  EXPECT_EQ(engine.FindAll<Keeper>().size(), 1u);
  engine.Step();
  EXPECT_EQ(engine.FindAll<Keeper>(true).size(), 1u);
}

// Enabled in the middle of a frame, from whichever step of it: no per-frame hook before the first run.
TEST_F(Lifecycle, ComponentEnabledDuringAFrameGetsItsFirstRunBeforeAnyPerFrameHook) {
  struct Activator : Component {
    std::string when;
    Object* target = nullptr;
    void Fire(const std::string& hook) {
      // activeSelf makes this fire once: the target stays active afterwards, so later frames
      // change nothing.
      if (hook == when && !target->activeSelf()) target->SetActive(true);
    }
    void OnFirstRun() override { Fire("first run"); }
    void OnFixedStep() override { Fire("fixed step"); }
    void OnFrame() override { Fire("frame"); }
    void OnAfterFrame() override { Fire("after frame"); }
  };
  for (std::string when : {"first run", "fixed step", "frame", "delayed call", "after frame"}) {
    SCOPED_TRACE(when);
    Object& a = engine.CreateObject("a");
    Activator& act = a.AddComponent<Activator>();
    Object& b = engine.CreateObject("b");
    b.SetActive(false);
    Recorder& r = b.AddComponent<Recorder>("b");
    r.logFrames = r.logFixed = true;
    act.when = when;
    act.target = &b;
    // A delayed call is a step of the frame but no hook of a component, so it is scheduled on the
    // engine instead of going through Fire.
    if (when == "delayed call") engine.CallDelayed(0, [&b] { b.SetActive(true); });
    Take();
    std::vector<V> frames;
    // The frame that enables b can differ by case, as a fixed step may not fall in the first
    // frame, so it is searched for among four.
    for (int i = 0; i < 4; ++i) {
      engine.Step();
      frames.push_back(Take());
    }
    auto enabledIn = std::find_if(frames.begin(), frames.end(), [](const V& f) {
      return std::find(f.begin(), f.end(), "b.enabled") != f.end();
    });
    // Below 3 leaves at least one recorded frame after it, which enabledIn[1] reads.
    ASSERT_LT(enabledIn - frames.begin(), 3);
    EXPECT_EQ(enabledIn->back(), "b.enabled") << "nothing more of it in the frame that enabled it";
    ASSERT_FALSE(enabledIn[1].empty());
    // The first run has to precede even a fixed step, which is logged here as well.
    EXPECT_EQ(enabledIn[1].front(), "b.first");
    EXPECT_NE(std::find(enabledIn[1].begin(), enabledIn[1].end(), "b.frame"), enabledIn[1].end())
        << "and its per-frame hooks from then on";
    platform::Destroy(a);
    platform::Destroy(b);
    engine.Step();
    Take();
  }
}

// A run of the per-frame hooks reaches a component that goes live again during it only if it comes later in the
// run; one that comes earlier waits for the next frame.
TEST_F(Lifecycle, AComponentEnabledAgainDuringAFrameRunIsReachedOnlyAheadOfIt) {
  struct Enabler : Component {
    std::vector<Object*> targets;
    bool armed = false;
    void OnFrame() override {
      if (g_calls) g_calls->push_back("enabler.frame");
      if (!armed) return;
      armed = false;
      for (Object* t : targets) t->SetActive(true);
    }
  };
  Object& before = engine.CreateObject("before");
  Object& middle = engine.CreateObject("middle");
  Object& after = engine.CreateObject("after");
  before.AddComponent<Recorder>("before").logFrames = true;
  Enabler& enabler = middle.AddComponent<Enabler>();
  after.AddComponent<Recorder>("after").logFrames = true;
  engine.Step(2);
  before.SetActive(false);
  after.SetActive(false);
  engine.Step(2);
  Take();
  enabler.targets = {&before, &after};
  enabler.armed = true;
  engine.Step();
  // The OnFrame run goes in creation order and has already passed the object named before when
  // that is enabled, so it misses this run, while after is still ahead. The OnAfterFrame run
  // starts later and reaches both.
  EXPECT_EQ(Take(), (V{"enabler.frame", "before.enabled", "after.enabled", "after.frame", "before.after", "after.after"}));
  engine.Step();
  EXPECT_EQ(Take(), (V{"before.frame", "enabler.frame", "after.frame", "before.after", "after.after"}));
}

TEST_F(Lifecycle, LookupsSearchSceneThenKeptObjectsAndChildren) {
  struct Mark : Component {
    int n = 0;
  };
  Object& kept = engine.CreateObject("kept");
  kept.AddComponent<Mark>().n = 1;
  kept.KeepAcrossSceneLoads();
  Object& root = engine.CreateObject("root");
  Object& child = engine.CreateObject("child", &root.transform());
  Object& grandchild = engine.CreateObject("grandchild", &child.transform());
  grandchild.AddComponent<Mark>().n = 2;
  child.SetActive(false);
  EXPECT_EQ(engine.FindFirst<Mark>()->n, 1) << "inactive scene object skipped";
  EXPECT_EQ(engine.FindFirst<Mark>(true)->n, 2) << "scene before kept objects";
  EXPECT_EQ(root.GetComponentInChildren<Mark>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Mark>(true)->n, 2);
  EXPECT_EQ(grandchild.transform().root().object().name, "root");
  EXPECT_EQ(root.transform().Find("child/grandchild"), &grandchild.transform());
}

TEST_F(Lifecycle, TransformHierarchyOrderAndPose) {
  Object& p = engine.CreateObject("p");
  std::vector<Object*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(&engine.CreateObject("k" + std::to_string(i), &p.transform()));
  // Moves k2 to the front, which shifts the others back: k2, k0, k1.
  kids[2]->transform().SetSiblingIndex(0);
  EXPECT_EQ(p.transform().GetChild(0).object().name, "k2");
  EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 1);
  EXPECT_THROW(p.transform().GetChild(3), std::out_of_range);

  p.transform().localPosition = {10, 0, 0};
  p.transform().SetLocalEulerAngles({0, 90, 0});
  kids[0]->transform().localPosition = {0, 0, 1};
  // The parent's turn of 90 degrees about y takes (0, 0, 1) to (1, 0, 0), and its position adds
  // 10, hence x = 11 and z = 0.
  platform::Vector3 w = kids[0]->transform().position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  kids[0]->transform().SetParent(nullptr);
  EXPECT_NEAR(kids[0]->transform().position().x, 11, 1e-4) << "world pose kept";
  EXPECT_NEAR(kids[0]->transform().eulerAngles().y, 90, 1e-3);
  // k1 sits at its parent's origin, world (10, 0, 0), so the target is straight ahead along z and
  // the world angle is 0 even though the parent is turned by 90.
  kids[1]->transform().LookAt({10, 0, 5});
  EXPECT_NEAR(kids[1]->transform().eulerAngles().y, 0, 1e-3);
}

// The world pose a transform keeps, and its maps of points to the world and back, follow every write at or above
// it, as working them out from the local poses does.
TEST_F(Lifecycle, KeptWorldPosesFollowEveryWriteAboveThem) {
  Object& root = engine.CreateObject("root");
  Object& mid = engine.CreateObject("mid", &root.transform());
  Object& leaf = engine.CreateObject("leaf", &mid.transform());
  Object& other = engine.CreateObject("other");
  other.transform().localPosition = {0, 5, 0};
  other.transform().SetLocalEulerAngles({0, 0, 30});
  leaf.transform().localPosition = {0.5f, 1, 2};
  leaf.transform().SetLocalEulerAngles({10, 20, 0});
  // A point of the transform's own space taken to the world through each local pose in turn, and back.
  auto toWorld = [](const Transform& t, Vector3 p) {
    // From the inside out: each level scales, then rotates, then moves the point, and hands it to
    // its parent.
    for (const Transform* a = &t; a; a = a->parent())
      p = a->localRotation * Vector3::Scale(p, a->localScale) + a->localPosition;
    return p;
  };
  // The reverse of toWorld: the outermost parent is undone first, and at each level the move, then
  // the rotation, then the scale. It is a std::function because a lambda cannot call itself by
  // name.
  std::function<Vector3(const Transform&, Vector3)> fromWorld = [&](const Transform& t, Vector3 p) {
    if (t.parent()) p = fromWorld(*t.parent(), p);
    p = t.localRotation->Inverse() * (p - t.localPosition);
    // A scale of zero has no inverse, so that axis is left undivided; the case with scale (2, 0,
    // 2) depends on it.
    auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    return Vector3{div(p.x, t.localScale->x), div(p.y, t.localScale->y), div(p.z, t.localScale->z)};
  };
  // The rotation and scale as the parent's times the local one.
  std::function<std::pair<Quaternion, Vector3>(const Transform&)> expected = [&](const Transform& t) {
    if (!t.parent()) return std::pair{t.localRotation.get(), t.localScale.get()};
    auto [pr, ps] = expected(*t.parent());
    return std::pair{pr * t.localRotation, Vector3::Scale(ps, t.localScale)};
  };
  auto near = [](Vector3 a, Vector3 b) { return (a - b).Length() <= 1e-4f * (1 + b.Length()); };
  const Vector3 probe{0.3f, -2, 1.5f};
  auto check = [&](const char* after) {
    for (Object* o : {&leaf, &mid}) {
      const Transform& t = o->transform();
      Vector3 p = t.parent() ? toWorld(*t.parent(), t.localPosition) : t.localPosition.get();
      EXPECT_TRUE(near(t.position(), p)) << o->name << " after " << after;
      EXPECT_TRUE(near(t.TransformPoint(probe), toWorld(t, probe))) << o->name << " after " << after;
      EXPECT_TRUE(near(t.InverseTransformPoint(probe), fromWorld(t, probe))) << o->name << " after " << after;
      auto [r, s] = expected(t);
      Quaternion got = t.rotation();
      // Compared exactly, not with near, so the kept rotation has to be the same product in the
      // same order, parent times local. The scale below is held to that as well.
      EXPECT_TRUE(got.x == r.x && got.y == r.y && got.z == r.z && got.w == r.w) << o->name << " after " << after;
      EXPECT_EQ(t.lossyScale(), s) << o->name << " after " << after;
    }
  };
  struct Write {
    const char* name;
    std::function<void()> apply;
  };
  // The writes add up: each is applied on top of those before it, so their order is part of the
  // test.
  const Write writes[] = {
      {"the root moved", [&] { root.transform().localPosition = {3, 0, -1}; }},
      {"the middle turned", [&] { mid.transform().SetLocalEulerAngles({0, 45, 0}); }},
      {"the root scaled", [&] { root.transform().localScale = {2, 2, 2}; }},
      // Unequal axes under a turn: a point goes through each scale in its own frame.
      {"the middle stretched", [&] { mid.transform().localScale = {1, 3, 0.5f}; }},
      {"the root flattened to nothing on one axis", [&] { root.transform().localScale = {2, 0, 2}; }},
      {"the leaf moved", [&] { leaf.transform().localPosition = {1, 0, 0}; }},
      {"the middle under another parent", [&] { mid.transform().SetParent(&other.transform()); }},
      {"that parent turned", [&] { other.transform().SetLocalEulerAngles({0, 90, 0}); }},
  };
  // Besides checking the start, this reads the poses once, so the first write has to replace
  // values that may already be kept.
  check("nothing");
  for (const Write& w : writes) {
    w.apply();
    check(w.name);
  }
  // Only the leaf's position read since the last write: a write two levels up still reaches it.
  root.transform().localPosition = {7, 7, 7};
  // other is now two levels above leaf, since mid was moved under it; root is no longer in that
  // chain.
  other.transform().localPosition = {1, 2, 3};
  (void)leaf.transform().position();
  other.transform().localPosition = {-4, 0, 0};
  check("a write above a partly read chain");
}

TEST_F(Lifecycle, InstantiateCopiesTreeAndRunsHooksOnce) {
  Object& templ = engine.CreateObject("row");
  templ.SetActive(false);
  templ.AddComponent<Recorder>("row");
  engine.CreateObject("label", &templ.transform()).AddComponent<Recorder>("label");
  Object& list = engine.CreateObject("list");
  Object& copy = engine.Instantiate(templ, &list.transform());
  EXPECT_TRUE(Take().empty()) << "copy of an inactive template stays inactive";
  copy.SetActive(true);
  // Both copies get their hooks on activation, parent before child. The template adds none, as it
  // stays inactive.
  EXPECT_EQ(Take(), (V{"row.created", "row.enabled", "label.created", "label.enabled"}));
  EXPECT_EQ(copy.name, "row(Clone)");
  EXPECT_EQ(copy.transform().GetChild(0).object().name, "label");
  EXPECT_EQ(list.transform().childCount(), 1);

  engine.RegisterResource("DrugClients/Ann", [](platform::Engine& e, platform::Transform* parent) -> Object& {
    Object& o = e.CreateObject("Ann", parent);
    o.AddComponent<Recorder>("ann");
    return o;
  });
  ASSERT_NE(engine.InstantiateResource("DrugClients/Ann"), nullptr);
  EXPECT_EQ(Take(), (V{"ann.created", "ann.enabled"}));
  ExpectErrors();
  // An unknown name gives null and a logged error that holds the name, not an exception.
  EXPECT_EQ(engine.InstantiateResource("DrugClients/Nobody"), nullptr);
  EXPECT_TRUE(log_.ContainsError("DrugClients/Nobody"));
}

TEST_F(Lifecycle, UseActionReachesObjectAndParents) {
  struct Usable : Component {
    int used = 0;
    void PickUpItem() { ++used; }
    PLATFORM_METHODS(Usable, Component, {"PickUpItem", &Usable::PickUpItem})
  };
  Object& parent = engine.CreateObject("crate");
  Usable& top = parent.AddComponent<Usable>();
  Object& lid = engine.CreateObject("lid", &parent.transform());
  Usable& low = lid.AddComponent<Usable>();
  // The message goes to lid and on to its parent even after lid has handled it; the result tells
  // whether anyone did.
  EXPECT_TRUE(lid.SendMessageUpwards("PickUpItem"));
  EXPECT_EQ(top.used, 1);
  EXPECT_EQ(low.used, 1);
  EXPECT_FALSE(lid.SendMessageUpwards("Nothing"));
}

// Writes "<tag>.pause", "<tag>.resume" and "<tag>.quit".
class AppListener : public Component {
 public:
  explicit AppListener(std::string tag) : tag_(std::move(tag)) {}
  void OnAppPause(bool paused) override { g_calls->push_back(tag_ + (paused ? ".pause" : ".resume")); }
  void OnAppQuit() override { g_calls->push_back(tag_ + ".quit"); }

 private:
  std::string tag_;
};

class AppThrower : public Component {
 public:
  // An int has no what(), so the log can only say unknown exception; the other hook throws a
  // standard exception whose text is logged.
  void OnAppPause(bool) override { throw 42; }
  void OnAppQuit() override { throw std::runtime_error("quit failed"); }
};

TEST_F(Lifecycle, AppPauseAndQuitReachEveryLiveComponentInCreationOrder) {
  ExpectErrors();
  engine.CreateObject("a").AddComponent<AppListener>("a");
  engine.CreateObject("thrower").AddComponent<AppThrower>();
  Object& b = engine.CreateObject("b");
  b.AddComponent<AppListener>("b");
  engine.CreateObject("disabled").AddComponent<AppListener>("disabled").SetEnabled(false);
  Object& inactive = engine.CreateObject("inactive");
  inactive.AddComponent<AppListener>("inactive");
  inactive.SetActive(false);
  Object& child = engine.CreateObject("child", &b.transform());
  child.AddComponent<AppListener>("child");
  platform::Destroy(engine.CreateObject("destroyed").AddComponent<AppListener>("destroyed").object());
  // Before any frame: components are live as soon as they are enabled.
  engine.SendAppPause(true);
  // Disabled, inactive and destroyed listeners get nothing, and the exception from thrower does
  // not keep the call from b and child.
  EXPECT_EQ(Take(), (V{"a.pause", "b.pause", "child.pause"}));
  engine.Step();
  engine.SendAppPause(false);
  engine.SendAppQuit();
  EXPECT_EQ(Take(), (V{"a.resume", "b.resume", "child.resume", "a.quit", "b.quit", "child.quit"}));
  auto errors = log_.Errors();
  ASSERT_EQ(errors.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(errors[i].rfind("OnAppPause() of "), 0u) << errors[i];
    EXPECT_NE(errors[i].find("AppThrower on 'thrower': unknown exception"), std::string::npos) << errors[i];
  }
  EXPECT_NE(errors[2].find("OnAppQuit() of "), std::string::npos) << errors[2];
  EXPECT_NE(errors[2].find("AppThrower on 'thrower': quit failed"), std::string::npos) << errors[2];
}

TEST_F(Lifecycle, ProcessStateResetRunsRegisteredResets) {
  // Static because the registered reset lives on after the test and still writes to it.
  static int value = 0;
  static bool registered = false;
  // Keeps the reset from being added again when the test is repeated in one process.
  if (!registered) {
    platform::ProcessState::OnReset([] { value = 0; });
    registered = true;
  }
  value = 5;
  platform::ProcessState::Reset();
  EXPECT_EQ(value, 0);
}

}  // namespace
