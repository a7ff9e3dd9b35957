/*
 * Appends each logged event as one line of JSON to the sink's file and, while recording is on,
 * keeps a copy in memory. LogEvent applies its gates first; Write then opens the file on first
 * use. After one failed open or write the sink stops writing for good, but recording goes on.
 */
#include "platform/analytics.h"

#include <stdexcept>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/json.h"
#include "platform/log.h"

namespace platform {
AnalyticsSink::AnalyticsSink(Engine& engine, std::string fileName) : engine_(engine), fileName_(std::move(fileName)) {}

void AnalyticsSink::LogEvent(std::string_view name, std::vector<AnalyticsParam> params) {
  // Tested before the collection switch, so a sink set to fail throws even while collection is
  // off.
  if (failure_) throw std::runtime_error(*failure_);
  if (!collecting_) return;
  AnalyticsEvent e{std::string(name), std::move(params)};
  // Must come before the push_back, which moves the event's contents away.
  Write(e);
  if (recording_) recorded_.push_back(std::move(e));
}

std::vector<std::string> AnalyticsSink::RecordedNames() const {
  std::vector<std::string> out;
  out.reserve(recorded_.size());
  for (auto& e : recorded_) out.push_back(e.name);
  return out;
}

void AnalyticsSink::Write(const AnalyticsEvent& e) {
  if (!engine_.HasFiles() || writeFailed_) return;
  if (!out_.is_open()) {
    std::filesystem::path path = engine_.files().PathOf(fileName_);
    if (!path.empty()) out_.open(path, std::ios::app | std::ios::binary);
    if (!out_.is_open()) {
      writeFailed_ = true;
      log::Warning("analytics: " + fileName_ + " cannot be opened; events are no longer written");
      return;
    }
  }
  Json line = Json::object();
  line["time"] = FormatStamp(engine_.clock().Now());
  line["event"] = e.name;
  Json params = Json::object();
  // Numbers stay JSON numbers and text stays text; if two parameters share a name, the later value
  // wins.
  for (const AnalyticsParam& p : e.params) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  line["params"] = std::move(params);
  // Text that is not UTF-8 is replaced rather than lost with the whole line.
  out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  // Flushing per event also brings a write error to light for the check below.
  out_.flush();
  if (!out_) {
    writeFailed_ = true;
    log::Warning("analytics: writing " + fileName_ + " failed; events are no longer written");
  }
}

Analytics::Analytics(Engine& engine) : events_(engine, "analytics.jsonl"), custom_(engine, "custom_events.jsonl") {}

}  // namespace platform
