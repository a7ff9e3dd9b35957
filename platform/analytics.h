#pragma once
// The analytics events service and the second custom-event sink. Each writes one JSON line per event into its
// file in the data folder ("analytics.jsonl", "custom_events.jsonl"):
//   {"time":"2024-05-06T10:00:00","event":"User_Spend_Cash","params":{"value":250,"Reason":"Bike"}}
// Without a data folder events go nowhere but to the recorder. Tests can record events in memory and make a sink
// throw, so that the game's own guard around each send is exercised.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/scene.h"

namespace platform {

struct AnalyticsParam {
  using Value = std::variant<std::string, std::int64_t, double>;
  AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParam(std::string n, int v) : name(std::move(n)), value(static_cast<std::int64_t>(v)) {}
  AnalyticsParam(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParam(std::string n, double v) : name(std::move(n)), value(v) {}
  std::string name;
  Value value;
  bool operator==(const AnalyticsParam&) const = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParam> params;
  bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsSink {
 public:
  AnalyticsSink(Engine& engine, std::string fileName);

  // Throws std::runtime_error while set to fail (see FailWith); otherwise never.
  void LogEvent(std::string_view name, std::vector<AnalyticsParam> params = {});

  // While off, events are dropped: neither written nor recorded.
  void SetCollectionEnabled(bool on) { collecting_ = on; }
  bool collectionEnabled() const { return collecting_; }

  // For tests: every LogEvent throws std::runtime_error(message) until cleared with none.
  void FailWith(std::optional<std::string> message) { failure_ = std::move(message); }
  // For tests: keep every collected event in memory.
  void SetRecording(bool on) { recording_ = on; }
  const std::vector<AnalyticsEvent>& recorded() const { return recorded_; }
  // The names of the recorded events, in order.
  std::vector<std::string> RecordedNames() const;
  void ClearRecorded() { recorded_.clear(); }

  const std::string& fileName() const { return fileName_; }

 private:
  void Write(const AnalyticsEvent& e);

  Engine& engine_;
  std::string fileName_;
  bool collecting_ = true;
  bool recording_ = false;
  bool writeFailed_ = false;
  std::optional<std::string> failure_;
  std::vector<AnalyticsEvent> recorded_;
  std::ofstream out_;
};

class Analytics : public EngineSystem {
 public:
  explicit Analytics(Engine& engine);
  // The analytics events service ("analytics.jsonl").
  AnalyticsSink& events() { return events_; }
  // The second custom-event sink ("custom_events.jsonl").
  AnalyticsSink& custom() { return custom_; }

 private:
  AnalyticsSink events_;
  AnalyticsSink custom_;
};

}  // namespace platform
