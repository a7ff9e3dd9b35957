/*
 * Keeps a table of text values loaded from an HTTP address or a file. Fetch only queues the caller
 * and starts or notes the source; Advance later collects the body or an error and hands it to
 * Finish, which parses it into fetched_, sets the status and answers the waiters. Activate moves
 * fetched_ into active_, the one map the getters read. A failed fetch leaves both maps as they
 * were, so earlier values stay usable.
 */
#include "platform/remote_config.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/http.h"
#include "platform/json.h"
#include "platform/settings.h"

namespace platform {
namespace {

constexpr std::size_t kMaxSourceBytes = 1024 * 1024;

// Searching backwards from position 0 can only match at the very start, so this is a prefix test.
bool IsHttpAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// Arrays and objects come out as compact JSON, so [1, 2] becomes "[1,2]". The replace handler
// swaps invalid UTF-8 for a replacement character, where the default handler would throw.
std::string AsText(const ParsedJson& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump(-1, ' ', false, ParsedJson::error_handler_t::replace);
}

}  // namespace

RemoteConfig::RemoteConfig(Engine& engine) : engine_(engine), http_(engine.GetSystem<HttpClient>()) {}

bool RemoteConfig::configured() const { return !engine_.settings().GetString("remote_config_source").empty(); }

void RemoteConfig::CheckAndFixDependencies(DependencyCallback done, Ref<Component> owner) {
  // The flag is stored beside the Ref because an empty Ref alone can't tell "no owner was given"
  // from "the owner is gone".
  dependencyWaiters_.push_back({std::move(done), static_cast<bool>(owner), owner});
}

void RemoteConfig::Fetch(FetchCallback done, Ref<Component> owner) {
  waiters_.push_back({std::move(done), static_cast<bool>(owner), owner});
  // The waiter is queued before this check, so a call during a running fetch shares its answer
  // without starting a second request.
  if (status_ == RemoteFetchStatus::Pending) return;
  status_ = RemoteFetchStatus::Pending;
  reason_ = RemoteFetchFailureReason::None;
  error_.clear();
  std::string source = engine_.settings().GetString("remote_config_source");
  if (IsHttpAddress(source)) {
    HttpOptions options;
    options.timeoutSeconds = 10;
    options.maxBytes = kMaxSourceBytes;
    request_ = http_.Get(source, options);
  } else {
    // Read in the next Advance, so a file source answers as late as any other.
    fileToRead_ = source;
  }
}

void RemoteConfig::Advance() {
  if (!dependencyWaiters_.empty()) {
    std::vector<DependencyWaiter> waiters;
    // Swapped out first, so a callback that asks for another check adds to the emptied member, not
    // to the vector being walked, and is answered in the next Advance.
    waiters.swap(dependencyWaiters_);
    for (auto& w : waiters)
      if (w.done && (!w.hasOwner || w.owner))
        engine_.Guard("remote configuration dependency check", [&] { w.done(dependencyStatus_); });
  }
  if (status_ != RemoteFetchStatus::Pending) return;
  if (request_) {
    if (!request_->done()) return;
    HttpResult r = request_->result();
    // Released before Finish, whose callbacks may call Fetch and store a new request here; a reset
    // afterwards would drop that one.
    request_.reset();
    if (!r.error.empty()) return Finish(std::nullopt, r.error);
    if (r.status == 429) {
      // A Retry-After of 120 gives an end two minutes from now; zero or a negative number falls
      // back to 60 seconds.
      long long wait = r.retryAfterSeconds > 0 ? r.retryAfterSeconds : 60;
      throttledEnd_ = FromEpochSeconds(ToEpochSeconds(engine_.clock().Now()) + wait);
      return Finish(std::nullopt, "the source throttled the fetch", RemoteFetchFailureReason::Throttled);
    }
    if (!r.ok()) return Finish(std::nullopt, "the source answered HTTP " + std::to_string(r.status));
    return Finish(std::move(r.body), "");
  }
  if (!fileToRead_) return;
  std::string source = std::move(*fileToRead_);
  fileToRead_.reset();
  // An unset source also arrives here, as an empty string in fileToRead_, so that failure too is
  // reported through Finish and not from inside Fetch.
  if (source.empty()) return Finish(std::nullopt, "no remote configuration source is set");
  std::filesystem::path path(source);
  if (path.is_relative()) path = SourceDataFolder() / path;
  std::error_code ec;
  // The error_code overload turns a missing path into a failed fetch instead of an exception.
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return Finish(std::nullopt, "cannot read " + path.string());
  if (size > kMaxSourceBytes) return Finish(std::nullopt, path.string() + " is larger than 1 MiB");
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that can't be opened sets the fail bit without the end-of-file bit, so it is caught
  // here and not taken for an empty body.
  if (!in && !in.eof()) return Finish(std::nullopt, "cannot read " + path.string());
  Finish(std::move(text), "");
}

// Callers pass either a body with an empty error, or no body with a message. Parsing can still
// turn the first case into a failure, which then carries the default reason, Error.
void RemoteConfig::Finish(std::optional<std::string> body, std::string error, RemoteFetchFailureReason reason) {
  if (body) {
    std::optional<ParsedJson> doc = ParseJson(*body);
    if (!doc) {
      error = "the source is not valid JSON";
    } else if (!doc->is_object()) {
      error = "the source is not a JSON object";
    } else {
      std::map<std::string, std::string> values;
      for (auto& [key, value] : doc->items()) values[key] = AsText(value);
      // Replaces the whole map, so keys from an earlier fetch that was never activated don't
      // linger.
      fetched_ = std::move(values);
      fetchTime_ = engine_.clock().Now();
    }
  }
  status_ = error.empty() ? RemoteFetchStatus::Success : RemoteFetchStatus::Failure;
  reason_ = error.empty() ? RemoteFetchFailureReason::None : reason;
  error_ = error;
  // The outcome is stored before the callbacks run, so one that calls Fetch starts a new fetch
  // instead of joining this one. They get this local copy because such a Fetch clears error_.
  RemoteFetchResult result{error.empty(), error};
  std::vector<Waiter> waiters;
  waiters.swap(waiters_);
  for (auto& w : waiters)
    if (w.done && (!w.hasOwner || w.owner)) engine_.Guard("remote configuration callback", [&] { w.done(result); });
}

bool RemoteConfig::Activate() {
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  // Moving out of an optional leaves it engaged, so without the reset a second Activate would
  // succeed and overwrite the active values with the moved-from map.
  fetched_.reset();
  return true;
}

std::string RemoteConfig::GetString(const std::string& key) const {
  auto it = active_.find(key);
  return it == active_.end() ? std::string() : it->second;
}

std::optional<int> RemoteConfig::GetInt(const std::string& key) const {
  std::string text = GetString(key);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it can't use, so "4.5" leaves ptr at the dot and is
  // refused. "3000000000" is refused through ec, as it doesn't fit a 32-bit int.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<bool> RemoteConfig::GetBool(const std::string& key) const {
  std::string text = GetString(key);
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<double> RemoteConfig::GetFloat(const std::string& key) const {
  std::string text = GetString(key);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also accepts "inf" and "nan", which is why the finite check is needed; "1e999"
  // already fails through ec.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace platform
