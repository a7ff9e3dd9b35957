// Animator: transitions on each kind of condition, triggers, exit times, and clip events reaching components.
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using platform::Animator;
using platform::AnimatorCondition;
using platform::AnimatorController;
using platform::AnimatorParamType;
using platform::Component;
using platform::Object;

namespace {

// Receives the clip events by method name.
class Receiver : public Component {
 public:
  std::vector<std::string> got;
  void Attack() { got.push_back("Attack"); }
  void Footstep() { got.push_back("Footstep"); }
  // Maps the event names used in the clips to the methods above. A name with no entry here, such
  // as "Reload" in the last test, is logged as having no receiver.
  PLATFORM_METHODS(Receiver, Component, {"Attack", &Receiver::Attack}, {"Footstep", &Receiver::Footstep})
};

// Builds the controller shared by the tests. It has at least one transition for each kind of
// condition, one that leaves by exit time alone, and one that can be taken from any state.
std::shared_ptr<const AnimatorController> Soldier() {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"Walk", AnimatorParamType::Bool},
                   {"Speed", AnimatorParamType::Float},
                   {"Weapon", AnimatorParamType::Int},
                   {"Attack", AnimatorParamType::Trigger},
                   {"Die", AnimatorParamType::Trigger}};
  // Each state gives its name, clip length in seconds, whether it loops, and its events with their
  // times. Tests depend on these numbers: the attack event at 0.4 s of a 0.6 s clip, and the
  // footstep at 0.4 s of a 1 s loop.
  c->states = {{"Idle", 1, true, {}},
               {"Walk", 1, true, {{0.4f, "Footstep"}}},
               {"Run", 0.5f, true, {}},
               {"Aim", 1, true, {}},
               {"Attack", 0.6f, false, {{0.4f, "Attack"}}},
               {"Dead", 1, false, {}}};
  // Each transition gives source, target, conditions and an optional exit time. Attack returns to
  // Idle with no condition once its clip has played through, at 1.0 of its length. The gap between
  // above 3 and below 1 means a speed of 2 moves neither Idle nor Run.
  c->transitions = {{"Idle", "Walk", {AnimatorCondition::If("Walk")}, {}},
                    {"Walk", "Idle", {AnimatorCondition::If("Walk", false)}, {}},
                    {"Idle", "Run", {AnimatorCondition::Greater("Speed", 3)}, {}},
                    {"Run", "Idle", {AnimatorCondition::Less("Speed", 1)}, {}},
                    {"Idle", "Aim", {AnimatorCondition::Equals("Weapon", 2)}, {}},
                    {"Idle", "Attack", {AnimatorCondition::Trigger("Attack")}, {}},
                    {"Attack", "Idle", {}, 1.0f},
                    {"", "Dead", {AnimatorCondition::Trigger("Die")}, {}}};
  return c;
}

// The members are public because case lambdas reach them through an Animators reference, which
// protected access from a test's derived class would not allow. obj comes first since the two
// components are added to it.
class Animators : public testing_support::EngineTest {
 public:
  Object& obj = engine.CreateObject("soldier");
  Receiver& events = obj.AddComponent<Receiver>();
  Animator& anim = obj.AddComponent<Animator>(Soldier());
};

TEST_F(Animators, EachConditionKindTakesItsTransitionOnlyWhenItHolds) {
  struct Case {
    const char* name;
    const char* from;
    std::function<void(Animator&)> set;
    const char* expect;
  };
  const Case cases[] = {
      {"bool set", "Idle", [](Animator& a) { a.SetBool("Walk", true); }, "Walk"},
      {"bool cleared", "Walk", [](Animator& a) { a.SetBool("Walk", false); }, "Idle"},
      {"float above", "Idle", [](Animator& a) { a.SetFloat("Speed", 3.5f); }, "Run"},
      {"float at threshold is not above", "Idle", [](Animator& a) { a.SetFloat("Speed", 3); }, "Idle"},
      {"float below", "Run", [](Animator& a) { a.SetFloat("Speed", 0.5f); }, "Idle"},
      {"float at threshold is not below", "Run", [](Animator& a) { a.SetFloat("Speed", 1); }, "Run"},
      {"int equal", "Idle", [](Animator& a) { a.SetInteger("Weapon", 2); }, "Aim"},
      {"int other", "Idle", [](Animator& a) { a.SetInteger("Weapon", 1); }, "Idle"},
      {"trigger", "Idle", [](Animator& a) { a.SetTrigger("Attack"); }, "Attack"},
      {"trigger from another state's table", "Walk",
       [](Animator& a) {
         // Keeps Walk true, because otherwise the Walk to Idle transition would hold and the
         // soldier would leave before the trigger could be judged. The next case does the same.
         a.SetBool("Walk", true);
         a.SetTrigger("Attack");
       },
       "Walk"},
      {"any-state trigger", "Walk",
       [](Animator& a) {
         a.SetBool("Walk", true);
         a.SetTrigger("Die");
       },
       "Dead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so parameters and unused triggers do not reach the next one.
    Object& o = engine.CreateObject(c.name);
    auto& a = o.AddComponent<Animator>(Soldier());
    a.Play(c.from);
    a.SetFloat("Speed", 2);  // between the run thresholds, so only the case's change moves it
    c.set(a);
    engine.Step();
    EXPECT_EQ(a.currentState(), c.expect);
    EXPECT_TRUE(a.IsInState(c.expect));
  }
}

TEST_F(Animators, TriggerIsConsumedOnceAndTheClipEventFiresOnceBeforeTheExit) {
  anim.SetTrigger("Attack");
  engine.Step();
  ASSERT_TRUE(anim.IsInState("Attack"));
  // Taking the transition uses up the trigger. If it stayed set, the return to Idle would start a
  // second attack, which the 60 extra frames at the end would reveal.
  EXPECT_FALSE(anim.GetTrigger("Attack"));
  // Entered at the end of frame 1, so frame n shows (n - 1) / 60 s of the clip.
  engine.Step(23);  // 0.383 s
  EXPECT_TRUE(events.got.empty());
  engine.Step(2);  // 0.417 s: past the event at 0.4
  EXPECT_EQ(events.got, (std::vector<std::string>{"Attack"}));
  engine.Step(10);  // 0.583 s
  EXPECT_TRUE(anim.IsInState("Attack"));
  engine.Step(2);  // 0.617 s: the 0.6 s clip has ended
  EXPECT_TRUE(anim.IsInState("Idle"));
  engine.Step(60);
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_EQ(events.got.size(), 1u);
}

TEST_F(Animators, ALongFrameFiresEveryPassedEventOncePerLoop) {
  // Without this the state would leave Walk as soon as its conditions were checked.
  anim.SetBool("Walk", true);
  anim.Play("Walk");
  anim.speed = 150;  // 2.5 s of a 1 s looping clip in one frame: the 0.4 s event is passed three times
  engine.Step();
  EXPECT_EQ(events.got, (std::vector<std::string>{"Footstep", "Footstep", "Footstep"}));
  // The value counts whole loops and is not wrapped to the range 0 to 1. From 0 to 2.5 the event
  // is passed at 0.4, 1.4 and 2.4.
  EXPECT_NEAR(anim.normalizedTime(), 2.5f, 1e-3f);

  events.got.clear();
  // Leaves Idle with no transition that holds, so the soldier stays there after the attack exits.
  // The speed is still 150, so one frame far exceeds the 0.6 s clip.
  anim.SetBool("Walk", false);
  anim.Play("Attack");  // non-looping: the jump stops at the clip's end, the event fires once, the exit follows
  engine.Step();
  EXPECT_EQ(events.got, (std::vector<std::string>{"Attack"}));
  EXPECT_TRUE(anim.IsInState("Idle"));
}

TEST_F(Animators, PlayingFromAPointSkipsTheEventsBeforeIt) {
  anim.SetBool("Walk", true);
  // The second argument is a starting point as a fraction of the clip. Walk lasts 1 s, so here
  // fractions and seconds are the same.
  anim.Play("Walk", 0.5f);
  EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-6f);
  engine.StepSeconds(0.8);  // 0.5 -> 1.3: the next footstep is at 1.4
  EXPECT_TRUE(events.got.empty());
  // Goes from 1.3 to 1.5 and passes the footstep at 1.4 once.
  engine.StepSeconds(0.2);
  EXPECT_EQ(events.got.size(), 1u);
}

TEST_F(Animators, AdvancesInGameTimeTimesSpeedOnlyWhileLive) {
  struct Case {
    const char* name;
    std::function<void(Animators&)> set;
    float expect;
  };
  const Case cases[] = {
      {"plain", [](Animators&) {}, 0.25f},
      {"double speed", [](Animators& t) { t.anim.speed = 2; }, 0.5f},
      {"half time scale", [](Animators& t) { t.engine.time().SetTimeScale(0.5f); }, 0.125f},
      {"time scale 0", [](Animators& t) { t.engine.time().SetTimeScale(0); }, 0},
      {"animator disabled", [](Animators& t) { t.anim.SetEnabled(false); }, 0},
      {"object inactive", [](Animators& t) { t.obj.SetActive(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes whatever the previous case changed. Play then restarts Idle from 0 even though it is
    // already the current state, so each expected value counts from zero. Idle lasts 1 s, so 0.25
    // s of game time reads as 0.25, and double speed as 0.5.
    obj.SetActive(true);
    anim.SetEnabled(true);
    anim.speed = 1;
    engine.time().SetTimeScale(1);
    anim.Play("Idle");
    c.set(*this);
    engine.StepSeconds(0.25);
    EXPECT_NEAR(anim.normalizedTime(), c.expect, 1e-4f);
  }
}

TEST_F(Animators, TestHookFiresAnEventAndNamesThatMatchNothingAreErrors) {
  // Calls the receiver at once, without a step or a clip being played.
  anim.FireEvent("Attack");
  EXPECT_EQ(events.got, (std::vector<std::string>{"Attack"}));

  ExpectErrors();
  anim.FireEvent("Reload");
  EXPECT_TRUE(log_.ContainsError("animation event 'Reload' on 'soldier' has no receiver"));
  anim.SetBool("Wakl", true);
  EXPECT_TRUE(log_.ContainsError("has no parameter 'Wakl'"));
  anim.SetFloat("Walk", 1);
  EXPECT_TRUE(log_.ContainsError("parameter 'Walk' is a bool, used as a float"));
  // An unknown state is logged and the current state is kept.
  anim.Play("Fly");
  EXPECT_TRUE(anim.IsInState("Idle"));
  EXPECT_TRUE(log_.ContainsError("has no state 'Fly'"));

  // Works on a copy, since the shared controller is const. The added transition has two mistakes,
  // a missing target and a float test on a bool, and SetController reports both without any step
  // or attempt to take it.
  auto bad = std::make_shared<AnimatorController>(*Soldier());
  bad->transitions.push_back({"Idle", "Jump", {AnimatorCondition::Greater("Walk", 1)}, {}});
  anim.SetController(bad);
  EXPECT_TRUE(log_.ContainsError("no state 'Jump'"));
  EXPECT_TRUE(log_.ContainsError("'Walk' is a bool, tested as a float"));
}

}  // namespace
