// Trigger, use-action and animation-event relays raising the listeners that the scene wires.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "shell/effects/ActionReceiver.h"
#include "shell/effects/AnimationEvents.h"
#include "shell/effects/TriggerEventsExtended.h"
#include "shell/effects/TrrigerEvents.h"
#include "support/engine_fixture.h"

namespace {

using platform::Object;
using platform::Vector3;

// Moves tagged bodies in and out of trigger boxes, sends use actions and animation indices, and
// checks which listeners the relays raise. The listeners made by Note write into one shared log,
// so a test reads both what was raised and in what order. Timed checks step the engine until that
// log grows and compare the clock with the moment of entry.
class Relays : public testing_support::EngineTest {
 protected:
  // Sets the physics up before any collider is made, so the volumes and bodies of the tests have a
  // world to meet in.
  Relays() { engine.GetSystem<platform::PhysicsWorld>(); }
  // The listeners hold a pointer to this fixture and write to its log. Dropping the engine here,
  // before the members are destroyed, keeps a late event from reaching a log that is gone.
  ~Relays() override { enginePtr_.reset(); }

  Object& Volume(const std::string& name) {
    Object& o = engine.CreateObject(name);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.size = {4, 4, 4};
    box.isTrigger = true;
    return o;
  }
  // Starts 100 units off by default, well outside a box 4 units wide, so entering is a step the
  // test takes itself.
  Object& Body(const std::string& tag, Vector3 at = {100, 0, 0}) {
    Object& o = engine.CreateObject(tag + "Body");
    o.tag = tag;
    o.transform().SetPosition(at);
    o.AddComponent<platform::SphereCollider>().radius = 0.5f;
    return o;
  }
  // Game seconds until the next time `log` grows, stepping at most `limit` seconds.
  double RunUntilMore(const std::vector<std::string>& log, double limit) {
    std::size_t n = log.size();
    double start = engine.time().time();
    while (engine.time().time() - start < limit) {
      engine.Step();
      // This is the clock's reading, so callers subtract their own start. The limit runs in game
      // time, so the clock must not be stopped while waiting.
      if (log.size() > n) return engine.time().time();
    }
    return -1;
  }
  std::vector<std::string> log;
  auto Note(const std::string& what) {
    return [this, what] { log.push_back(what); };
  }
};

struct TagCase {
  const char* tag;
  bool enter, exit, stay;  // the relay's flags
  std::vector<std::string> expected;
};

class TrrigerTags : public Relays, public testing::WithParamInterface<TagCase> {};

TEST_P(TrrigerTags, OnlyThePlayerBodyIsRelayedAndOnlyForTheFlagsSet) {
  const TagCase& c = GetParam();
  Object& volume = Volume("Zone");
  auto& relay = volume.AddComponent<TrrigerEvents>();
  relay.triggerEnter = c.enter;
  relay.triggerExit = c.exit;
  relay.triggerStay = c.stay;
  relay.TriggerEnterEvent.BindInScene(Note("enter"), "Zone.Enter");
  relay.TriggerExitEvent.BindInScene(Note("exit"), "Zone.Exit");
  relay.TriggerStayEvent.BindInScene(Note("stay"), "Zone.Stay");
  Object& body = Body(c.tag);
  // Steps with the body outside first, so the enter comes from the move and not from the start.
  engine.Step(3);
  body.transform().SetPosition({0, 0, 0});
  engine.Step(4);
  body.transform().SetPosition({100, 0, 0});
  engine.Step(3);
  // A stay can be raised on several frames in a row, so repeats next to each other are folded into
  // one: enter, stay, stay, exit reads as enter, stay, exit.
  std::vector<std::string> distinct;
  for (auto& l : log)
    if (distinct.empty() || distinct.back() != l) distinct.push_back(l);
  EXPECT_EQ(distinct, c.expected);
}

// The flags work separately: a stay is relayed without an enter. With another tag nothing is
// raised even when all three are set.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrrigerTags,
    testing::Values(TagCase{"Player", true, true, false, {"enter", "exit"}},
                    TagCase{"Player", true, true, true, {"enter", "stay", "exit"}},
                    TagCase{"Player", false, false, true, {"stay"}},
                    TagCase{"Player", false, false, false, {}},
                    TagCase{"Untagged", true, true, true, {}},
                    TagCase{"Police", true, true, true, {}}));

// The members are built in the order they are written, so the volume must stand above the relay
// that is added to it.
class Extended : public Relays {
 protected:
  Object& volume = Volume("Range");
  TriggerEventsExtended& relay = volume.AddComponent<TriggerEventsExtended>();
  Object& player = Body("Player");
  Extended() {
    relay.TriggerEnterEvent.BindInScene(Note("enter"), "Range.Enter");
    relay.TriggerExitEvent.BindInScene(Note("exit"), "Range.Exit");
    relay.EventCallOnStayTime.BindInScene(Note("stayed"), "Officer.PlayerStayForSpecificTime");
    engine.Step();
  }
  // Returns the time just after the enter was logged, which the tests use as the start of the
  // stay.
  double Enter() {
    player.transform().SetPosition({0, 0, 0});
    RunUntilMore(log, 1);
    return engine.time().time();
  }
};

TEST_F(Extended, StayingTwentySecondsRaisesTheStayEventAtTenAndAboutThirteenThenNeverAgain) {
  double t0 = Enter();
  EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
  EXPECT_NEAR(RunUntilMore(log, 12) - t0, 10, 0.1);
  EXPECT_NEAR(RunUntilMore(log, 12) - t0, 13, 0.1);
  // Seven more seconds bring the stay to about twenty without a third event.
  EXPECT_EQ(RunUntilMore(log, 7), -1);
  player.transform().SetPosition({100, 0, 0});
  RunUntilMore(log, 1);
  Enter();
  // Leaving and coming back does not arm the timer again: thirty seconds inside add nothing after
  // the second enter.
  engine.StepSeconds(30);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "stayed", "stayed", "exit", "enter"}));
}

TEST_F(Extended, LeavingBeforeTheIntervalCheckCancelsTheStayTimer) {
  double t0 = Enter();
  engine.StepSeconds(2);
  player.transform().SetPosition({100, 0, 0});
  // Now at 2.8 seconds: the flag has been cleared by the exit, but the check due at about 3 is
  // still waiting. When it runs it finds the flag down and schedules nothing more.
  engine.StepSeconds(0.8);
  EXPECT_FALSE(relay.isTriggerStay);
  EXPECT_TRUE(relay.IsCallPending("callStayMethod"));
  while (engine.time().time() - t0 < 3.1) engine.Step();
  EXPECT_FALSE(relay.IsCallPending("callStayMethod"));
  engine.StepSeconds(10);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(Extended, AnyStayingBodyKeepsTheFlagButOnlyTheTaggedOneEntersAndLeaves) {
  Object& walker = Body("Pedestrian", {0, 0, 0});
  engine.Step(2);
  EXPECT_TRUE(relay.isTriggerStay) << "set by any body staying inside";
  EXPECT_TRUE(log.empty());
  walker.transform().SetPosition({100, 0, 0});
  engine.Step(2);
  EXPECT_TRUE(relay.isTriggerStay) << "cleared only by a tagged body leaving";
}

TEST_F(Extended, TheOfficerHearsTheStayOnceAtTenSecondsOfGameTimeAndAStoppedClockDelaysIt) {
  double t0 = Enter();
  EXPECT_NEAR(RunUntilMore(log, 11) - t0, 10, 0.1);
  while (engine.time().time() - t0 < 11) engine.Step();
  // Left after 11 seconds, before the second event that a longer stay brings at about 13.
  player.transform().SetPosition({100, 0, 0});
  engine.Step(3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "stayed"), 1);

  log.clear();
  Object& second = Volume("Range2");
  // A fresh relay, because the first has already raised its stay. It has no enter listener, so the
  // first entry in the log is the stay.
  auto& other = second.AddComponent<TriggerEventsExtended>();
  other.EventCallOnStayTime.BindInScene(Note("stayed"), "Officer.PlayerStayForSpecificTime");
  second.transform().SetPosition({50, 0, 0});
  player.transform().SetPosition({50, 0, 0});
  engine.Step(2);
  t0 = engine.time().unscaledTime();
  engine.StepSeconds(4);
  engine.time().SetTimeScale(0);
  engine.StepSeconds(5);
  engine.time().SetTimeScale(1);
  double at = -1;
  for (int i = 0; i < 60 * 10 && at < 0; ++i) {
    engine.Step();
    if (!log.empty()) at = engine.time().unscaledTime() - t0;
  }
  // Real time: 4 seconds running, 5 stopped and 6 more running make 15, of which 10 are game time.
  EXPECT_NEAR(at, 15, 0.1);
}

TEST_F(Relays, TheUseActionReachesTheReceiverAboveTheAimedPartAndItsListenersInOrder) {
  Object& prop = engine.CreateObject("Documents");
  Object& part = engine.CreateObject("Sheet", &prop.transform());
  auto& receiver = prop.AddComponent<ActionReceiver>();
  receiver.Event.BindInScene(Note("scene"), "Board.Pin");
  receiver.Event.AddListener(Note("added by code"));
  // The part has no receiver of its own, so the message has to climb to the parent. The listener
  // wired in the scene runs before the one added by code.
  EXPECT_TRUE(part.SendMessageUpwards("PickUpItem"));
  EXPECT_EQ(log, (std::vector<std::string>{"scene", "added by code"}));
}

TEST_F(Relays, AReceiverWithoutListenersAndABadAnimationIndexAreLogged) {
  ExpectErrors();
  Object& o = engine.CreateObject("Prop");
  o.AddComponent<ActionReceiver>().PickUpItem();
  EXPECT_TRUE(log_.ContainsError("ActionReceiver is Not Configured"));

  auto& anim = o.AddComponent<AnimationEvents>();
  anim.Event.resize(3);
  for (int i = 0; i < 3; ++i) anim.Event[i].AddListener(Note("event " + std::to_string(i)));
  // Of three events 0 and 2 exist, while -1 and 3 lie just past either end and must be logged and
  // not looked up.
  for (int i : {0, 2, -1, 3}) anim.Send_Event(i);
  EXPECT_EQ(log, (std::vector<std::string>{"event 0", "event 2"}));
  // One from the receiver without listeners and two from the wrong indices.
  EXPECT_EQ(log_.Errors().size(), 3u);
  EXPECT_TRUE(log_.ContainsError("animation sent wrong index"));
}

}  // namespace
