// Wall-clock stamps, name formatting, distances and the queue of jobs for the next frame.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui.h"
#include "shell/ExtentionMethods.h"
#include "shell/GameMainThread.h"
#include "shell/LocalTime.h"
#include "shell/TimeManager.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameTest;

// Checks time arithmetic, text formatting, distances and the job queue against a fixture whose
// clock_ is set by hand. The stamp tests build a CustomTime, move the clock and read back the span
// or the text. The queue tests need a live GameMainThread component as host, which
// GameMainThread::wkr points to while it exists. Jobs queued after one frame run in the next, and
// they are lost with their host.
class TimeUtilities : public GameTest {};

TEST_F(TimeUtilities, DaysPassedDropSecondsAndFollowTheClockEitherWay) {
  struct Case {
    const char* what;
    CustomTime stamp;
    int y, mo, d, h, mi, s;  // the clock at the check
    double days;
  };
  const double minute = 1.0 / 1440;
  // A day of 0 marks a stamp as empty and gives a span of 0. The other rows compare whole minutes:
  // 28 February 12:00 to 1 March 12:00 is 2 days because 2024 has a 29 February, and the clock at
  // 14:00:30 a day before its stamp gives exactly -1, since the 30 s are dropped.
  std::vector<Case> cases = {
      {"an empty stamp", CustomTime(2024, 6, 0, 10, 0), 2024, 6, 9, 10, 0, 0, 0},
      {"across midnight", CustomTime(2024, 6, 5, 23, 30), 2024, 6, 6, 0, 30, 0, 1.0 / 24},
      {"a day and a half", CustomTime(2024, 6, 5, 0, 0), 2024, 6, 6, 12, 0, 0, 1.5},
      {"seconds dropped", CustomTime(2024, 6, 5, 10, 0), 2024, 6, 5, 10, 1, 0, minute},
      {"over a month end and a leap day", CustomTime(2024, 2, 28, 12, 0), 2024, 3, 1, 12, 0, 0, 2},
      {"clock set back", CustomTime(2024, 6, 5, 14, 0), 2024, 6, 4, 14, 0, 30, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock_.Set(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_NEAR(TimeManager::TimePassedInDays(c.stamp), c.days, 1e-9);
    // Seconds come from the same span cut to minutes, so a day and a half is 129600 and one minute
    // is 60.
    EXPECT_NEAR(TimeManager::TimePassedInSeconds(c.stamp), c.days * 86400, 1e-6);
  }
}

TEST_F(TimeUtilities, AStampOfTwoDaysAndAnHourAgoCountsTwoWholeDays) {
  CustomTime collected = TimeManager::GetCurrentTime();
  // This is 49 hours and 42 seconds. The stamp holds no seconds and the span drops them, so 2 +
  // 1/24 days remain and the floor is 2.
  clock_.AdvanceSeconds((2 * 24 + 1) * 3600 + 42);
  double days = TimeManager::TimePassedInDays(collected);
  EXPECT_NEAR(days, 2 + 1.0 / 24, 1e-9);
  EXPECT_EQ(std::floor(days), 2);
}

TEST_F(TimeUtilities, ADamagedStampCountsAsNeverSetAndIsLogged) {
  // One field is out of range in each stamp: month 13, 31 February, 29 February in a year that is
  // not a leap year, hour 24, minute 60, year 0 and a negative day.
  for (CustomTime t : {CustomTime(2024, 13, 5, 10, 0), CustomTime(2024, 2, 31, 10, 0), CustomTime(2023, 2, 29, 1, 1),
                       CustomTime(2024, 6, 5, 24, 0), CustomTime(2024, 6, 5, 10, 60), CustomTime(0, 6, 5, 10, 0),
                       CustomTime(2024, 6, -3, 10, 0)}) {
    SCOPED_TRACE(TimeManager::ToString(t));
    // Cleared for each stamp, so that the single warning counted below belongs to this one.
    log_.Clear();
    EXPECT_EQ(TimeManager::TimePassedInDays(t), 0);
    EXPECT_EQ(log_.Warnings().size(), 1u);
  }
}

TEST_F(TimeUtilities, StampsAndClockTextsAreWrittenAsTheLabelsShowThem) {
  // The stamp text puts the day first and pads nothing, so five past two reads 14:5, while the
  // clock text pads both parts to 14:05.
  EXPECT_EQ(TimeManager::ToString(CustomTime(2024, 6, 5, 14, 5)), "5/6/2024    -14:5");
  EXPECT_EQ(TimeManager::ToString(CustomTime(2031, 12, 31, 0, 0)), "31/12/2031    -0:0");
  EXPECT_EQ(TimeManager::GetCurrentTimeInString(), "14:05");
  clock_.Set(2024, 6, 5, 9, 5, 59);
  EXPECT_EQ(TimeManager::GetCurrentTimeInString(), "09:05");
  CustomTime now = TimeManager::GetCurrentTime();
  EXPECT_EQ(TimeManager::ToString(now), "5/6/2024    -9:5");

  platform::Object& label = engine->CreateObject("Clock");
  // The label stays inactive until its Text is in place and the clock is set, because LocalTime
  // writes the time when it is enabled.
  label.SetActive(false);
  auto& text = label.AddComponent<platform::Text>();
  label.AddComponent<LocalTime>();
  clock_.Set(2024, 6, 5, 21, 40);
  label.SetActive(true);
  EXPECT_EQ(text.text, "21:40");
  clock_.Set(2024, 6, 5, 22, 0);
  engine->Step();
  EXPECT_EQ(text.text, "21:40") << "the time at which it was last enabled";
}

TEST(CapitalizeName, SplitsAtTheSeparatorAndCapitalisesEachPart) {
  struct Case {
    const char* in;
    const char* out;
  };
  // In a name with a separator the rest of each part is lowered, so DMT becomes Dmt, but HEROIN
  // has no separator and keeps its capitals. Empty parts vanish: a__b gets one space, and a lone
  // separator leaves nothing.
  for (Case c : std::vector<Case>{{"Bath_salts", "Bath Salts"},
                                  {"DMT_Powder", "Dmt Powder"},
                                  {"Blue_ice", "Blue Ice"},
                                  {"Heroin", "Heroin"},
                                  {"HEROIN", "HEROIN"},
                                  {"a__b", "A B"},
                                  {"_lead_", "Lead"},
                                  {"_", ""},
                                  {"", ""}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ExtentionMethods::CapitalizeName(c.in, '_'), c.out);
  }
}

TEST_F(TimeUtilities, DistanceUsesWorldOrLocalPositions) {
  platform::Object& parent = engine->CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  platform::Object& a = engine->CreateObject("A", &parent.transform());
  a.transform().localPosition = {3, 0, 0};
  platform::Object& b = engine->CreateObject("B");
  b.transform().SetPosition({13, 4, 0});
  EXPECT_FLOAT_EQ(ExtentionMethods::Distance(a, b, false), 4);
  // In world space a is at (13, 0, 0), 4 below b. By local positions a is at (3, 0, 0), while b
  // has no parent and keeps (13, 4, 0), so the gap is 10 across and 4 up.
  EXPECT_FLOAT_EQ(ExtentionMethods::Distance(a, b, true), std::sqrt(100.0f + 16.0f));
  EXPECT_FLOAT_EQ(ExtentionMethods::Distance(a, platform::Vector3{3, 0, 4}, true), 4);
  EXPECT_FLOAT_EQ(ExtentionMethods::Distance(a, platform::Vector3{13, 0, 4}, false), 4);
}

// Queues jobs from its after-frame step, as the staff follower and the button adjuster do.
class AfterFrameProducer : public platform::Component {
 public:
  std::vector<std::string>* log = nullptr;
  int frames = 0;
  void OnAfterFrame() override {
    // Jobs are queued after the first frame alone, so the log stays short enough to compare whole.
    if (frames++ != 0) return;
    for (const char* name : {"a", "b"})
      GameMainThread::Queue([this, name] {
        log->push_back(std::string(name) + "@" + std::to_string(engine().time().frameCount()));
        // Queued while the queue is being worked off, this job goes behind b but still runs in the
        // same frame.
        if (std::string(name) == "a") GameMainThread::Queue([this] { log->push_back("queued by a"); });
      });
  }
};

TEST_F(TimeUtilities, JobsQueuedAfterAFrameRunInOrderInTheNextOneWithThoseTheyQueue) {
  platform::Object& host = engine->CreateObject("GameMainThread");
  host.AddComponent<GameMainThread>();
  std::vector<std::string> log;
  engine->CreateObject("Producer").AddComponent<AfterFrameProducer>().log = &log;
  engine->Step();
  EXPECT_TRUE(log.empty());
  // Read between the two steps: the first has only queued the jobs, and the second must run them
  // under this frame number.
  std::uint64_t next = engine->time().frameCount() + 1;
  engine->Step();
  std::string f = std::to_string(next);
  EXPECT_EQ(log, (std::vector<std::string>{"a@" + f, "b@" + f, "queued by a"}));
}

TEST_F(TimeUtilities, AJobOnAHostThatIsGoneIsDroppedNotRun) {
  ExpectErrors();
  platform::Object& host = engine->CreateObject("GameMainThread");
  host.AddComponent<GameMainThread>();
  int ran = 0;
  // Queue answers whether the job was taken: true with a host, false once the host is destroyed
  // and wkr reads null.
  EXPECT_TRUE(GameMainThread::Queue([&] { ++ran; }));
  platform::Destroy(host);
  EXPECT_EQ(GameMainThread::wkr, nullptr);
  EXPECT_FALSE(GameMainThread::Queue([&] { ++ran; }));
  engine->Step(3);
  EXPECT_EQ(ran, 0);

  // A new host does not inherit the old job. Two jobs go to it and the first throws, so ran must
  // be 1; a job carried over would make it 2.
  platform::Object& next = engine->CreateObject("GameMainThread");
  next.AddComponent<GameMainThread>();
  GameMainThread::Queue([] { throw std::runtime_error("broken job"); });
  GameMainThread::Queue([&] { ++ran; });
  engine->Step();
  EXPECT_EQ(ran, 1) << "a throwing job does not hold back the next";
  EXPECT_TRUE(log_.ContainsError("broken job"));
}

TEST_F(TimeUtilities, ReloadingTheCityWithAJobQueuedDropsTheJob) {
  StartToCity();
  ASSERT_EQ(Scene(), 1);
  ASSERT_TRUE(GameMainThread::wkr);
  // This reference keeps pointing at the old host, so it reads null after the reload while wkr
  // already names the new one.
  platform::Ref<GameMainThread> first = GameMainThread::wkr;
  int ran = 0;
  GameMainThread::Queue([&] { ++ran; });
  engine->LoadScene(1);
  engine->Step(3);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(first, nullptr);
  EXPECT_TRUE(GameMainThread::wkr) << "the new city's host";
}

}  // namespace
