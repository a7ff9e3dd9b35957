// Remote configuration: fetch from a file or over HTTP, activation, typed readings and failed fetches.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/local_server.h"
#include "platform/remote_config.h"
#include "platform/settings.h"
#include "support/engine_fixture.h"

using platform::RemoteConfig;
using platform::RemoteFetchResult;
using platform::RemoteFetchStatus;

namespace {

// Mixes JSON strings, numbers and a boolean on purpose: the typed getters go by the text of a
// value, so "0" in quotes and a bare 5 both read as integers.
const char* kValues = R"({"Unlock_FreeSpin_Starting_At_Delivery_No": "0",
                          "Unlock_FreeSpin_Interval_In_Delivery_No": 5,
                          "FreeTablet_On_Tutorial_Reward": true,
                          "Restrict_Area_In_Level2_Till_Delivery_No": "4.5",
                          "empty": ""})";

// Gives each test the engine's own RemoteConfig, a temporary folder for file sources and a local
// HTTP server. A test picks the source through the engine settings, fetches, and steps the engine
// to receive the answer.
class RemoteConfigTest : public testing_support::EngineTest {
 protected:
  RemoteConfig& rc = engine.GetSystem<RemoteConfig>();
  platform::TempDir dir;
  testing_support::LocalServer server;

  // Each call writes the same remote.json, so a later call replaces the text of an earlier one; a
  // test that needs two file sources at once needs another name.
  std::string WriteSource(const std::string& text) {
    auto path = dir.path() / "remote.json";
    std::ofstream(path) << text;
    return path.string();
  }
  // Takes a file path or a URL. Tests change it between fetches on the same RemoteConfig, so the
  // setting has to be picked up anew for each fetch.
  void UseSource(const std::string& source) { engine.settings().Set("remote_config_source", source); }

  // Fetches and steps until the answer; the worker gets real time between frames.
  RemoteFetchResult FetchNow() {
    RemoteFetchResult got;
    bool answered = false;
    rc.Fetch([&](const RemoteFetchResult& r) {
      got = r;
      answered = true;
    });
    // A real-time limit, so an answer that does not come fails the test after ten seconds and does
    // not hang it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      // Answers are delivered while the engine steps, so sleeping alone would not end this loop.
      engine.Step(1);
      if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(answered);
    // After a timeout this is a default-constructed result, and the expectation above has already
    // recorded the failure.
    return got;
  }
};

TEST_F(RemoteConfigTest, FetchedValuesShowOnlyAfterActivation) {
  UseSource(WriteSource(kValues));
  bool answered = false;
  rc.Fetch([&](const RemoteFetchResult&) { answered = true; });
  EXPECT_FALSE(answered) << "a fetch is never answered inside the call";
  EXPECT_EQ(rc.lastFetchStatus(), RemoteFetchStatus::Pending);
  // A file source is answered within a single frame; HTTP sources go through FetchNow, which steps
  // as often as it takes.
  engine.Step(1);
  ASSERT_TRUE(answered);
  EXPECT_EQ(rc.lastFetchStatus(), RemoteFetchStatus::Success);
  EXPECT_TRUE(rc.lastFetchTime().has_value());
  // The fetch has succeeded, yet its values stay hidden from Has and the getters until Activate is
  // called.
  EXPECT_FALSE(rc.Has("Unlock_FreeSpin_Interval_In_Delivery_No"));
  EXPECT_EQ(rc.GetInt("Unlock_FreeSpin_Interval_In_Delivery_No"), std::nullopt);

  EXPECT_TRUE(rc.Activate());
  EXPECT_EQ(rc.GetInt("Unlock_FreeSpin_Starting_At_Delivery_No"), 0);
  EXPECT_EQ(rc.GetInt("Unlock_FreeSpin_Interval_In_Delivery_No"), 5);
  EXPECT_EQ(rc.GetBool("FreeTablet_On_Tutorial_Reward"), true);
  EXPECT_EQ(rc.GetString("Restrict_Area_In_Level2_Till_Delivery_No"), "4.5");
  // The text "4.5" is no whole number, so the integer reading is absent rather than cut down to 4.
  EXPECT_EQ(rc.GetInt("Restrict_Area_In_Level2_Till_Delivery_No"), std::nullopt);
  EXPECT_EQ(rc.GetString("never published"), "");
  EXPECT_FALSE(rc.Activate()) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, FetchesOverHttp) {
  server.Route("/config.json", {200, R"({"freeSpinGap": "7"})"});
  // From here on only the source string differs from the file tests; the same Fetch and Activate
  // calls serve both.
  UseSource(server.Url("/config.json"));
  RemoteFetchResult r = FetchNow();
  ASSERT_TRUE(r.ok) << r.error;
  rc.Activate();
  EXPECT_EQ(rc.GetInt("freeSpinGap"), 7);
}

// Publishes the whole table as one document, fetches it once and asks for each value in all three
// types. A nullopt in the table means that the value has no reading of that type.
TEST_F(RemoteConfigTest, TypedReadingsAreExact) {
  struct Case {
    const char* json;  // the published value
    std::optional<int> asInt;
    std::optional<bool> asBool;
    std::optional<double> asFloat;
  };
  // A reading must use the entire text, so a leading space or plus sign rules out every type.
  // "99999999999" is too big for an int but fits a double, "1e3" reads as a float only, and "1" is
  // not a boolean: just the lowercase words true and false are.
  const Case cases[] = {
      {R"("4")", 4, std::nullopt, 4.0},
      {"4", 4, std::nullopt, 4.0},
      {R"("-2")", -2, std::nullopt, -2.0},
      {R"("4.5")", std::nullopt, std::nullopt, 4.5},
      {R"(" 4")", std::nullopt, std::nullopt, std::nullopt},
      {R"("+4")", std::nullopt, std::nullopt, std::nullopt},
      {R"("99999999999")", std::nullopt, std::nullopt, 99999999999.0},
      {R"("true")", std::nullopt, true, std::nullopt},
      {"false", std::nullopt, false, std::nullopt},
      {R"("True")", std::nullopt, std::nullopt, std::nullopt},
      {R"("1")", 1, std::nullopt, 1.0},
      {R"("")", std::nullopt, std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt, std::nullopt},
      {R"("1e3")", std::nullopt, std::nullopt, 1000.0},
      {R"("nan")", std::nullopt, std::nullopt, std::nullopt},
  };
  std::string doc = "{";
  // Builds {"k0":"4","k1":4, and so on, with the comma placed before each entry except the first.
  // The parentheses make the key a std::string before the leading literal is added to it.
  for (size_t i = 0; i < std::size(cases); ++i) doc += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":") + cases[i].json;
  UseSource(WriteSource(doc + "}"));
  ASSERT_TRUE(FetchNow().ok);
  rc.Activate();
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string key = "k" + std::to_string(i);
    EXPECT_EQ(rc.GetInt(key), cases[i].asInt) << cases[i].json;
    EXPECT_EQ(rc.GetBool(key), cases[i].asBool) << cases[i].json;
    EXPECT_EQ(rc.GetFloat(key), cases[i].asFloat) << cases[i].json;
  }
}

TEST_F(RemoteConfigTest, FailedFetchIsReportedAndKeepsTheActiveValues) {
  // Sets the baseline: 16 is active before the failures start, and each case below must leave it
  // in place.
  UseSource(WriteSource(R"({"freeSpinGap": "16"})"));
  ASSERT_TRUE(FetchNow().ok);
  rc.Activate();

  server.Route("/array.json", {200, "[1, 2]"});
  server.Route("/gone.json", {404, "{}"});
  struct Case {
    const char* name;
    std::string source;
    std::string error;
  };
  // Building this table already overwrites remote.json with text that is not JSON; the active 16
  // is unaffected because it was loaded before.
  const Case cases[] = {
      {"no source", "", "no remote configuration source is set"},
      {"missing file", (dir.path() / "nope.json").string(), "cannot read " + (dir.path() / "nope.json").string()},
      {"not json", WriteSource("freeSpinGap=3"), "the source is not valid JSON"},
      {"not an object", server.Url("/array.json"), "the source is not a JSON object"},
      {"http error", server.Url("/gone.json"), "the source answered HTTP 404"},
      {"no http answer", server.Url("/config.json", "https"), ""},
  };
  for (const Case& c : cases) {
    UseSource(c.source);
    RemoteFetchResult r = FetchNow();
    EXPECT_FALSE(r.ok) << c.name;
    // An empty expected error means that the wording is not pinned; the check below still demands
    // some message.
    if (!c.error.empty()) {
      EXPECT_EQ(r.error, c.error) << c.name;
    }
    EXPECT_FALSE(r.error.empty()) << c.name;
    EXPECT_EQ(rc.lastFetchStatus(), RemoteFetchStatus::Failure) << c.name;
    EXPECT_EQ(rc.lastFetchError(), r.error) << c.name;
    // A failed fetch leaves nothing to activate, not even a partial result.
    EXPECT_FALSE(rc.Activate()) << c.name;
    EXPECT_EQ(rc.GetInt("freeSpinGap"), 16) << c.name;
  }
}

TEST_F(RemoteConfigTest, AFetchAskedForDuringAnotherJoinsIt) {
  server.Route("/config.json", {200, R"({"a": "1"})"});
  UseSource(server.Url("/config.json"));
  int answers = 0;
  rc.Fetch([&](const RemoteFetchResult& r) { answers += r.ok; });
  // No frame has been stepped since the first Fetch, so that one is still pending here. Both
  // callbacks get the answer while the server sees a single request.
  RemoteFetchResult second = FetchNow();
  EXPECT_TRUE(second.ok);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(server.requests(), 1);
}

// A source that answers 429 throttles: the failure says so, with the end of the wait it asked for (a minute when it
// names none); any other failure is an error.
TEST_F(RemoteConfigTest, AThrottledFetchSaysUntilWhen) {
  server.Route("/slow.json", {429, "{}"});
  // Only this route names a wait; /busy.json answers 429 without the header and so falls back to
  // 60 seconds.
  server.Headers("/slow.json", {{"Retry-After", "120"}});
  server.Route("/busy.json", {429, "{}"});
  server.Route("/gone.json", {404, "{}"});
  struct Case {
    const char* path;
    platform::RemoteFetchFailureReason reason;
    long long wait;
  };
  const Case cases[] = {
      {"/slow.json", platform::RemoteFetchFailureReason::Throttled, 120},
      {"/busy.json", platform::RemoteFetchFailureReason::Throttled, 60},
      {"/gone.json", platform::RemoteFetchFailureReason::Error, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    UseSource(server.Url(c.path));
    // The answer arrives at some moment between before and after, so the end of the wait lies
    // between the two plus c.wait. With before 1000, after 1001 and a wait of 120, both 1120 and
    // 1121 pass.
    long long before = platform::ToEpochSeconds(engine.clock().Now());
    FetchNow();
    long long after = platform::ToEpochSeconds(engine.clock().Now());
    EXPECT_EQ(rc.lastFetchFailureReason(), c.reason);
    // A zero wait marks the case that is not throttled, which has no end time to compare.
    if (c.wait == 0) continue;
    ASSERT_TRUE(rc.throttledEndTime());
    long long until = platform::ToEpochSeconds(*rc.throttledEndTime());
    EXPECT_GE(until, before + c.wait);
    EXPECT_LE(until, after + c.wait);
  }
}

TEST_F(RemoteConfigTest, TheDependencyCheckAnswersInTheNextFrame) {
  std::vector<platform::RemoteDependencyStatus> answers;
  rc.CheckAndFixDependencies([&](platform::RemoteDependencyStatus s) { answers.push_back(s); });
  EXPECT_TRUE(answers.empty());
  engine.Step();
  // Changed only after the first answer was delivered, so the two answers show the default status
  // and then the one set here.
  rc.SetDependencyStatus(platform::RemoteDependencyStatus::UnavailableOther);
  rc.CheckAndFixDependencies([&](platform::RemoteDependencyStatus s) { answers.push_back(s); });
  engine.Step();
  EXPECT_EQ(answers, (std::vector<platform::RemoteDependencyStatus>{platform::RemoteDependencyStatus::Available,
                                                                     platform::RemoteDependencyStatus::UnavailableOther}));
  // UseSource was not called in this test, and an Available answer alone does not make the system
  // configured.
  EXPECT_FALSE(rc.configured());
}

}  // namespace
