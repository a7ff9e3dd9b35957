// The country lookup against an HTTPS server on 127.0.0.1: the tiers and the event names, the retries after failed
// requests, and the once-per-installation record.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/analytics.h"
#include "platform/http.h"
#include "platform/local_server.h"
#include "platform/settings.h"
#include "services/Locating.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::LocalServer;

class CountryLookup : public testing_support::EngineTest {
 protected:
  LocalServer server{LocalServer::Tls::On};

  CountryLookup() {
    engine.settings().Set("http_ca_file", server.certificateFile().string());
    engine.settings().Set("country_lookup_server", server.Url(""));
    engine.RegisterScene(0, [](platform::Engine& e) { e.CreateObject("Lookup").AddComponent<Locating>(); });
    Sink().SetRecording(true);
  }
  platform::AnalyticsSink& Sink() { return engine.GetSystem<platform::Analytics>().events(); }
  int LookedUp() { return engine.prefs().GetInt(Locating::kLookedUpPref, 0); }
  // A start of the scene, run for this many seconds of game time. A request answers before the next frame, as if
  // the network were instant.
  void Run(double seconds) {
    engine.LoadScene(0);
    auto& http = engine.GetSystem<platform::HttpClient>();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.Step();
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (http.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http.Advance();
      }
    }
  }
  int ErrorLines() {
    int n = 0;
    for (const std::string& w : log_.Warnings()) n += w.rfind("QX--Error : ", 0) == 0;
    return n;
  }
};

TEST_F(CountryLookup, TheCountrysTierAndNameAreReported) {
  struct Case {
    std::string answer;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {R"({"country": "United States"})", {"B_C_T1", "B_C_T1_UnitedStates"}},
      {R"({"country": "united states"})", {"B_C_T4", "B_C_T4_unitedstates"}},
      {R"({"country": "United Arab Emirates"})", {"B_C_T2", "B_C_T2_UnitedArabEmirates"}},
      {R"({"country": "Trinidad and Tobago", "city": "Port of Spain"})", {"B_C_T3", "B_C_T3_TrinidadandTobago"}},
      // Only letters and digits reach an event name, which is at most 40 long.
      {R"({"country": "Côte d'Ivoire"})", {"B_C_T4", "B_C_T4_CtedIvoire"}},
      {R"({"country": "<script>alert(1)</script>"})", {"B_C_T4", "B_C_T4_scriptalert1script"}},
      {R"({"country": "Republic of the Very Long Name Indeed Far Past Any Limit"})",
       {"B_C_T4", "B_C_T4_RepublicoftheVeryLongNameIndeedFa"}},
      // No country: nothing reported, and the lookup is made again at a later start.
      {R"({"country": ""})", {}},
      {R"({"city": "Paris"})", {}},
      {R"({"country": 7})", {}},
      {R"(["France"])", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    server.Route("/json/", {200, c.answer});
    engine.prefs().DeleteKey(Locating::kLookedUpPref);
    Sink().ClearRecorded();
    int before = server.requests("/json/");
    Run(1.5);
    ASSERT_EQ(server.requests("/json/"), before + 1);
    EXPECT_EQ(Sink().RecordedNames(), c.events);
    EXPECT_EQ(LookedUp(), c.events.empty() ? 0 : 1);
  }
  Locating tiers;
  EXPECT_EQ(tiers.tier1.size(), 19u);
  EXPECT_EQ(tiers.tier2.size(), 63u);
  EXPECT_EQ(tiers.tier3.size(), 64u);
}

// The first run of the app cannot reach the service: three tries and no more. The next run finds the country, and
// the run after that asks nothing.
TEST_F(CountryLookup, FailedRequestsAreTriedTwiceMorePerRunUntilOneSucceeds) {
  std::string refused;
  {
    LocalServer gone(LocalServer::Tls::On);
    refused = gone.Url("");
  }
  engine.settings().Set("country_lookup_server", refused);
  Run(12);
  EXPECT_EQ(ErrorLines(), 3);
  EXPECT_TRUE(Sink().recorded().empty());
  EXPECT_EQ(LookedUp(), 0);

  platform::ProcessState::Reset();  // the app runs again
  Sink().SetRecording(true);
  engine.settings().Set("country_lookup_server", server.Url(""));
  server.Route("/json/", {200, R"({"country": "United Arab Emirates"})"});
  Run(1.5);
  EXPECT_EQ(Sink().RecordedNames(), (std::vector<std::string>{"B_C_T2", "B_C_T2_UnitedArabEmirates"}));
  EXPECT_EQ(LookedUp(), 1);

  Run(3);
  EXPECT_EQ(server.requests("/json/"), 1);
}

TEST_F(CountryLookup, AnErrorPageIsNotTriedAgain) {
  server.Route("/json/", {500, "<html><body>Internal error</body></html>"});
  Run(8);
  EXPECT_EQ(server.requests("/json/"), 1);
  EXPECT_EQ(ErrorLines(), 0);
  EXPECT_TRUE(Sink().recorded().empty());
  EXPECT_EQ(LookedUp(), 0);
}

TEST_F(CountryLookup, NoRequestOnceLookedUpOrWithoutAVerifiedService) {
  server.Route("/json/", {200, R"({"country": "France"})"});
  engine.prefs().SetInt(Locating::kLookedUpPref, 1);
  Run(3);
  engine.prefs().DeleteKey(Locating::kLookedUpPref);
  engine.settings().Set("country_lookup_server", server.Url("", "http"));
  Run(3);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_TRUE(Sink().recorded().empty());
}

}  // namespace
