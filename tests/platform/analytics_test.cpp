// Analytics: JSON lines in the data folder for both sinks, the recorder, and a sink set to throw.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/json.h"
#include "support/engine_fixture.h"

using platform::Analytics;
using platform::AnalyticsEvent;
using platform::AnalyticsParam;
using platform::Json;

namespace {

// Fixture with its own engine, app, which unlike the inherited one has a data folder and a fixed
// clock. The folder and clock outlive each app, so Launch acts as a restart over the same files.
// They are declared before app so that they are destroyed after it.
class AnalyticsTest : public testing_support::EngineTest {
 protected:
  AnalyticsTest() { Launch(); }
  void Launch() {
    // Destroys the old engine first; a plain assignment would build the new one while the old one
    // still used the folder.
    app.reset();
    platform::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    cfg.clock = &clock;
    app = std::make_unique<platform::Engine>(std::move(cfg));
  }
  Analytics& analytics() { return app->GetSystem<Analytics>(); }
  std::vector<Json> Lines(const std::string& file) {
    std::vector<Json> out;
    // A file that cannot be read counts as empty and yields no lines.
    std::istringstream in(platform::Files(dir.path()).ReadAll(file).value_or(""));
    for (std::string line; std::getline(in, line);) {
      // A line that is not valid JSON fails the test but does not stop the rest from being read.
      auto j = platform::ParseJson<Json>(line);
      EXPECT_TRUE(j.has_value()) << line;
      if (j) out.push_back(*j);
    }
    return out;
  }

  platform::TempDir dir;
  platform::FixedClock clock{2024, 5, 6, 10, 0, 0};
  std::unique_ptr<platform::Engine> app;
};

TEST_F(AnalyticsTest, EachSinkAppendsJsonLinesToItsFile) {
  analytics().events().LogEvent("User_Spend_Cash", {{"value", 250}, {"Reason", "Bike Buy From Store"}, {"ratio", 0.5}});
  analytics().custom().LogEvent("T_started");
  Launch();  // a later launch appends
  // 61 s takes 10:00:00 to 10:01:01, so both minutes and seconds have to change in the second
  // line's time.
  clock.AdvanceSeconds(61);
  analytics().events().LogEvent("Nav_GameLoading");

  std::vector<Json> events = Lines("analytics.jsonl");
  ASSERT_EQ(events.size(), 2u);
  // Compares the raw text, which fixes the key order and checks that numbers are written as
  // numbers, not strings.
  EXPECT_EQ(events[0].dump(),
            R"({"time":"2024-05-06T10:00:00","event":"User_Spend_Cash",)"
            R"("params":{"value":250,"Reason":"Bike Buy From Store","ratio":0.5}})");
  EXPECT_EQ(events[1]["event"], "Nav_GameLoading");
  EXPECT_EQ(events[1]["time"], "2024-05-06T10:01:01");
  std::vector<Json> custom = Lines("custom_events.jsonl");
  ASSERT_EQ(custom.size(), 1u);
  EXPECT_EQ(custom[0]["event"], "T_started");
}

TEST_F(AnalyticsTest, RecorderKeepsCollectedEventsOnly) {
  auto& sink = analytics().events();
  sink.SetRecording(true);
  sink.LogEvent("a");
  sink.SetCollectionEnabled(false);
  sink.LogEvent("dropped");
  sink.SetCollectionEnabled(true);
  sink.LogEvent("b", {{"Level", 3}});
  EXPECT_EQ(sink.RecordedNames(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(sink.recorded()[1], (AnalyticsEvent{"b", {{"Level", 3}}}));
  // Two lines, not three: switching collection off keeps an event out of the file as well as out
  // of the recorder.
  EXPECT_EQ(Lines("analytics.jsonl").size(), 2u);
  EXPECT_TRUE(analytics().custom().recorded().empty()) << "each sink records its own events";
}

TEST_F(AnalyticsTest, ASinkSetToFailThrowsAndTheOtherGoesOn) {
  auto& events = analytics().events();
  auto& custom = analytics().custom();
  events.SetRecording(true);
  custom.SetRecording(true);
  events.FailWith("service down");
  try {
    events.LogEvent("T_started");
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "service down");
  }
  custom.LogEvent("T_started");
  // Clears the failure, so the next event goes through. The event that threw was not recorded,
  // which is why only "T_completed" is listed below.
  events.FailWith(std::nullopt);
  events.LogEvent("T_completed");
  EXPECT_EQ(events.RecordedNames(), std::vector<std::string>{"T_completed"});
  EXPECT_EQ(custom.RecordedNames(), std::vector<std::string>{"T_started"});
}

TEST_F(AnalyticsTest, WithoutADataFolderOnlyTheRecorderSeesEvents) {
  auto& sink = engine.GetSystem<Analytics>().events();  // the fixture's engine has no data folder
  sink.SetRecording(true);
  sink.LogEvent("a");
  EXPECT_EQ(sink.RecordedNames(), std::vector<std::string>{"a"});
}

}  // namespace
