// Routines and delayed calls: when they resume, in which order, and when they stop.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using platform::Component;
using platform::Frames;
using platform::NextFrame;
using platform::Object;
using platform::RealSeconds;
using platform::Routine;
using platform::Seconds;

namespace {

// Records which method ran and in which frame, as in "A@6", so that one list can prove both order
// and timing.
class Host : public Component {
 public:
  std::vector<std::string> log;
  void A() { log.push_back("A@" + std::to_string(engine().time().frameCount())); }
  void B() { log.push_back("B@" + std::to_string(engine().time().frameCount())); }
  // Registers the methods under the strings that CallLater, CallRepeating and CancelCall take; a
  // name not listed here cannot be called that way.
  PLATFORM_METHODS(Host, Component, {"A", &Host::A}, {"B", &Host::B})
};

class Routines : public testing_support::EngineTest {
 protected:
  // The next three members depend on each other in this order: the component is added to obj, and
  // log refers to the component's vector. Routines and delayed calls thus write into one list. The
  // engine's captured log is a different object, log_.
  Object& obj = engine.CreateObject("host");
  Host& host = obj.AddComponent<Host>();
  std::vector<std::string>& log = host.log;
  std::string Frame() const { return std::to_string(engine.time().frameCount()); }
};

Routine Steps(Routines* t, std::vector<std::string>* log) {
  log->push_back("start");
  // Even a wait of zero seconds gives up control, so the routine goes on in the next frame and not
  // inside StartRoutine.
  co_await Seconds{0};
  log->push_back("after0@" + std::to_string(t->engine.time().frameCount()));
  co_await NextFrame{};
  log->push_back("next@" + std::to_string(t->engine.time().frameCount()));
  co_await Frames{3};
  log->push_back("frames3@" + std::to_string(t->engine.time().frameCount()));
  co_await Seconds{0.1f};  // 6 frames at 60 per second
  log->push_back("sec@" + std::to_string(t->engine.time().frameCount()));
}

TEST_F(Routines, FirstSegmentRunsInsideStartAndWaitsResumeLater) {
  host.StartRoutine(Steps(this, &log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  engine.Step(20);
  // Starting from frame 0, the waits add up as 1, then 1 + 1 = 2, then 2 + 3 = 5, then 5 + 6 = 11.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "after0@1", "next@2", "frames3@5", "sec@11"}));
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

Routine WaitGameAndReal(std::vector<std::string>* log, bool real) {
  if (real)
    co_await RealSeconds{0.5f};
  else
    co_await Seconds{0.5f};
  log->push_back(real ? "real" : "game");
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeOnly) {
  host.StartRoutine(WaitGameAndReal(&log, false));
  host.StartRoutine(WaitGameAndReal(&log, true));
  host.CallLater("A", 0.25f);
  engine.time().SetTimeScale(0);
  // Two seconds of frames pass, but at time scale 0 the game clock stands still, so only the half
  // second of real time runs out.
  engine.StepSeconds(2);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  engine.time().SetTimeScale(1);
  // Covers both game-time waits, the call at 0.25 and the routine at 0.5, which fixes their order
  // in the log.
  engine.StepSeconds(0.6);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].substr(0, 2), "A@");
  EXPECT_EQ(log[2], "game");
}

Routine Child(std::vector<std::string>* log, bool fail) {
  log->push_back("child-start");
  co_await NextFrame{};
  if (fail) throw std::runtime_error("child failed");
  log->push_back("child-end");
}

Routine Parent(std::vector<std::string>* log, bool fail) {
  log->push_back("parent-start");
  // Awaiting a routine starts the child at once, in the same call, and holds the parent until the
  // child has ended.
  co_await Child(log, fail);
  log->push_back("parent-end");
}

TEST_F(Routines, NestedRoutineRunsToEndBeforeParentGoesOn) {
  host.StartRoutine(Parent(&log, false));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  // A single frame is enough for both endings: the parent resumes in the frame in which its child
  // finishes, with no extra frame in between.
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(Routines, ExceptionInChildEndsTheRoutineAndIsLogged) {
  ExpectErrors();
  host.StartRoutine(Parent(&log, true));
  engine.Step(2);
  // The exception also passes through the parent, which does not catch it, so neither "child-end"
  // nor "parent-end" is written.
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  EXPECT_TRUE(log_.ContainsError("child failed"));
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

// Counts once inside StartRoutine and once in each frame after it, so n frames give n + 1 ticks.
Routine Loop(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

TEST_F(Routines, DeactivatingStopsRoutinesAndCallsButDisablingTheComponentDoesNot) {
  int ticks = 0;
  host.StartRoutine(Loop(&ticks));
  host.CallLater("A", 0.5f);
  host.SetEnabled(false);
  engine.Step(3);
  // One tick at the start plus three frames, all with the component disabled.
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(host.IsCallPending("A"));
  host.SetEnabled(true);
  obj.SetActive(false);
  EXPECT_FALSE(host.IsCallPending("A"));
  // Forty frames are about 0.67 seconds, past the 0.5 at which the call would have been due.
  engine.Step(40);
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(log.empty());
  obj.SetActive(true);
  ExpectErrors();
  engine.CreateObject("off").SetActive(false);
  Host& off = engine.FindObject("off", true)->AddComponent<Host>();
  // On an inactive object the start is refused: the returned handle tests false, and an error is
  // logged.
  EXPECT_FALSE(off.StartRoutine(Loop(&ticks)));
  EXPECT_TRUE(log_.ContainsError("inactive"));
}

// Takes a pointer to the handle because the handle exists only once StartRoutine has returned. The
// first wait is needed for that reason: it lets the caller store the handle before it is read
// here.
Routine StopsItself(Host* host, platform::RoutineHandle* self, std::vector<std::string>* log) {
  co_await NextFrame{};
  host->StopRoutine(*self);
  log->push_back("rest of segment runs");
  co_await NextFrame{};
  log->push_back("never");
}

// Stops itself indirectly, by deactivating the object it runs on; the code up to the next wait
// still has to finish.
Routine HidesOwnObject(Host* host, std::vector<std::string>* log) {
  co_await NextFrame{};
  host->object().SetActive(false);
  log->push_back("segment finished");
  co_await NextFrame{};
  log->push_back("never");
}

TEST_F(Routines, RoutineStoppedFromInsideFinishesOnlyItsSegment) {
  platform::RoutineHandle h;
  h = host.StartRoutine(StopsItself(&host, &h, &log));
  host.StartRoutine(HidesOwnObject(&host, &log));
  engine.Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"rest of segment runs", "segment finished"}));
  EXPECT_FALSE(host.IsRoutineRunning(h));
  engine.Step();
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(Routines, StopByHandleAndStopAll) {
  int a = 0, b = 0;
  auto ha = host.StartRoutine(Loop(&a));
  host.StartRoutine(Loop(&b));
  engine.Step();
  host.StopRoutine(ha);
  engine.Step();
  // The first loop ticks at its start and in one frame, which makes 2; the second gets one frame
  // more before StopAllRoutines, which makes 3.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  host.StopAllRoutines();
  engine.Step();
  EXPECT_EQ(b, 3);
}

TEST_F(Routines, DelayedCallsInDueOrderWithEqualTimesInCallOrder) {
  host.CallLater("B", 0.1f);
  host.CallLater("A", 0.1f);
  host.CallLater("A", 0.05f);
  engine.Step(10);
  // At 60 frames per second, 0.05 seconds is 3 frames and 0.1 is 6. The two calls due in frame 6
  // run in the order they were set, B before A.
  EXPECT_EQ(log, (std::vector<std::string>{"A@3", "B@6", "A@6"}));
}

// The name is taken by value because the routine outlives the call that creates it; a reference to
// a temporary string would dangle after the first wait.
Routine After(float seconds, std::string name, std::vector<std::string>* log) {
  co_await Seconds{seconds};
  log->push_back(name);
}

Routine AfterAFrame(std::string name, std::vector<std::string>* log) {
  co_await NextFrame{};
  log->push_back(name);
}

TEST_F(Routines, RoutinesAndCallsDueInOneFrameRunEarliestDueFirstThenInTheOrderTheyWereSet) {
  engine.time().SetTimeScale(60);  // one game second a frame: every wait below falls due in frame 1
  host.CallLater("A", 0.5f);
  host.StartRoutine(After(0.8f, "r0.8", &log));
  host.CallLater("B", 0.2f);
  host.StartRoutine(After(0.5f, "r0.5", &log));
  host.StartRoutine(AfterAFrame("next", &log));
  host.StartRoutine(After(0.2f, "r0.2", &log));
  engine.Step();
  // Due times decide first: 0.2, 0.5, 0.8. Ties go to the one set earlier, so B comes before r0.2
  // and A before r0.5, whether call or routine. The NextFrame wait comes after all timed ones,
  // although it was set before r0.2.
  EXPECT_EQ(log, (std::vector<std::string>{"B@1", "r0.2", "A@1", "r0.5", "r0.8", "next"}));
}

class Thrower : public Component {
 public:
  void Boom() { throw std::runtime_error("boom"); }
  PLATFORM_METHODS(Thrower, Component, {"Boom", &Thrower::Boom})
};

TEST_F(Routines, AThrowingDelayedCallIsLoggedAndEndsOnlyThatCall) {
  ExpectErrors();
  // Due at 0.1 and 0.2 seconds, which is frames 6 and 12, so the twelve steps below see it throw
  // twice.
  obj.AddComponent<Thrower>().CallRepeating("Boom", 0.1f, 0.1f);
  // An int is no std::exception and carries no message, hence the "unknown exception" text
  // expected below.
  engine.CallDelayed(0.1f, [] { throw 42; });
  host.CallLater("A", 0.1f);
  engine.Step(12);
  EXPECT_EQ(log, (std::vector<std::string>{"A@6"})) << "a call due after the throwing ones still runs";
  EXPECT_EQ(log_.Errors(), (std::vector<std::string>{"delayed call Boom on 'host': boom",
                                                      "delayed action: unknown exception",
                                                      "delayed call Boom on 'host': boom"}))
      << "the repeating call keeps its schedule";
}

Routine ThrowsInItsCondition(std::vector<std::string>* log) {
  co_await platform::Until{[]() -> bool { throw 42; }};
  log->push_back("never");
}

TEST_F(Routines, ANonStandardThrowInAWaitConditionEndsOnlyThatRoutine) {
  ExpectErrors();
  int ticks = 0;
  host.StartRoutine(ThrowsInItsCondition(&log));
  host.StartRoutine(Loop(&ticks));
  EXPECT_NO_THROW(engine.Step(3));
  EXPECT_TRUE(log.empty());
  // One tick at the start plus three frames: the loop beside the failing routine misses none, and
  // it is the one routine still counted below.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(log_.Errors(), (std::vector<std::string>{"wait condition of a routine on 'host': unknown exception"}));
  EXPECT_EQ(engine.RoutineCount(), 1u);
}

TEST_F(Routines, CancelPendingRepeatAndUnknownName) {
  host.CallLater("A", 0.1f);
  EXPECT_TRUE(host.IsCallPending("A"));
  EXPECT_FALSE(host.IsCallPending("B"));
  host.CancelCall("A");
  EXPECT_FALSE(host.IsCallPending("A"));
  host.CallRepeating("B", 0, 0.5f);
  engine.StepSeconds(1.05);
  // Repeats are due at 0, 0.5 and 1.0 seconds, counted from the schedule and not from the frame of
  // the last run; otherwise the later ones would land in frames 31 and 61.
  EXPECT_EQ(log, (std::vector<std::string>{"B@1", "B@30", "B@60"}));
  host.CancelAllCalls();
  ExpectErrors();
  // An unregistered name is reported at once, within the call, and nothing is queued. The cancel
  // above matters here, since IsCallPending without a name looks at all calls.
  host.CallLater("Missing", 1);
  EXPECT_TRUE(log_.ContainsError("Missing"));
  EXPECT_FALSE(host.IsCallPending());
}

TEST_F(Routines, DelayedActionIsSkippedWhenOwnerIsGone) {
  int ran = 0;
  Object& owner = engine.CreateObject("owner");
  // Tied to the owner, which is destroyed before the call is due. The call without an owner still
  // runs, so the total is 10 and not 11.
  engine.CallDelayed(platform::Ref<Object>(&owner), 0.1f, [&] { ++ran; });
  engine.CallDelayed(0.1f, [&] { ran += 10; });
  platform::Destroy(owner);
  engine.Step(10);
  EXPECT_EQ(ran, 10);
}

TEST_F(Routines, DestroyAfterDelay) {
  Object& o = engine.CreateObject("temp");
  platform::Ref<Object> ref(&o);
  platform::Destroy(o, 0.5f);
  // The checks lie on either side of the 0.5 second delay, at 0.4 and 0.6. They go through ref
  // because the plain reference o must not be used once the object is gone.
  engine.StepSeconds(0.4);
  EXPECT_TRUE(ref);
  engine.StepSeconds(0.2);
  EXPECT_FALSE(ref);
}

Routine UntilFlag(bool* flag, std::vector<std::string>* log) {
  co_await platform::Until{[flag] { return *flag; }};
  log->push_back("until");
  co_await platform::While{[flag] { return *flag; }};
  log->push_back("while");
}

TEST_F(Routines, UntilAndWhileCheckEachLaterFrame) {
  bool flag = true;
  host.StartRoutine(UntilFlag(&flag, &log));
  EXPECT_TRUE(log.empty()) << "a true condition still waits for the next frame";
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"until"}));
  // The flag stays true, so the While wait holds through these three frames; it lets go in the
  // first frame that finds the flag false.
  engine.Step(3);
  EXPECT_EQ(log.size(), 1u);
  flag = false;
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"until", "while"}));
}

Routine EndOfFrameRoutine(Host* host, std::vector<std::string>* log) {
  co_await platform::EndOfFrame{};
  log->push_back("eof@" + std::to_string(host->engine().time().frameCount()));
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterTheAfterFrameHooks) {
  struct Starter : Component {
    Host* host;
    std::vector<std::string>* log;
    void OnFrame() override {
      // Starts the routine early in frame 2, so that its wait can end in the same frame and be
      // compared with the hook below.
      if (engine().time().frameCount() == 2) host->StartRoutine(EndOfFrameRoutine(host, log));
    }
    void OnAfterFrame() override {
      if (engine().time().frameCount() == 2) log->push_back("after@2");
    }
  };
  // The pointers are unset until the two assignments below, which must come before the first step
  // calls the hooks.
  auto& s = obj.AddComponent<Starter>();
  s.host = &host;
  s.log = &log;
  engine.Step(3);
  // Both entries carry frame 2: the routine began before the hook ran, yet it resumes after it and
  // within the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"after@2", "eof@2"}));
}

}  // namespace
