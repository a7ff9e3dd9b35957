#pragma once
// Remote configuration: values by key fetched from the JSON object named by the setting "remote_config_source",
// either an http(s) address or a file path (absolute, or relative to the repository's data folder). A fetch is
// answered on the frame thread in a later Advance; fetched values stay invisible until Activate.
//
// Every value is held as text, as the service would hand it out: a JSON string as it is, true/false as "true" and
// "false", a number as its JSON text, null as empty. A key that is not there reads as empty.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace platform {

class HttpClient;
class HttpRequest;

enum class RemoteFetchStatus { None, Pending, Success, Failure };
// Why the last fetch failed: the source throttled it (HTTP 429), or any other error.
enum class RemoteFetchFailureReason { None, Error, Throttled };
// The answer of the service's dependency check; 0 is available.
enum class RemoteDependencyStatus { Available = 0, UnavailableMissing, UnavailableOther };

struct RemoteFetchResult {
  bool ok = false;
  std::string error;  // why the fetch failed
};

class RemoteConfig : public EngineSystem {
 public:
  using FetchCallback = std::function<void(const RemoteFetchResult&)>;
  using DependencyCallback = std::function<void(RemoteDependencyStatus)>;

  explicit RemoteConfig(Engine& engine);

  // Whether a source is set at all; with none every fetch fails.
  bool configured() const;
  // Checks what the service needs on the device; answered in the next Advance (an owner given here drops the
  // callback once it is gone). Available here unless a test says otherwise.
  void CheckAndFixDependencies(DependencyCallback done, Ref<Component> owner = nullptr);
  void SetDependencyStatus(RemoteDependencyStatus status) { dependencyStatus_ = status; }

  // A fetch asked for while one is under way joins it. An owner given here drops the callback once it is gone.
  void Fetch(FetchCallback done = {}, Ref<Component> owner = nullptr);
  RemoteFetchStatus lastFetchStatus() const { return status_; }
  const std::string& lastFetchError() const { return error_; }
  RemoteFetchFailureReason lastFetchFailureReason() const { return reason_; }
  // Until when the source refuses fetches, after a throttled one (its Retry-After, else a minute).
  std::optional<LocalDateTime> throttledEndTime() const { return throttledEnd_; }
  // When the last successful fetch ended, by the engine's clock.
  std::optional<LocalDateTime> lastFetchTime() const { return fetchTime_; }

  // Makes the values of the last successful fetch the active ones; false when there was nothing new to activate.
  bool Activate();

  bool Has(const std::string& key) const { return active_.count(key) != 0; }
  std::string GetString(const std::string& key) const;
  // Decimal integer text only ("4", "-2"; not "4.5", " 4" or "+4"); none otherwise.
  std::optional<int> GetInt(const std::string& key) const;
  // Exactly "true" or "false"; none otherwise.
  std::optional<bool> GetBool(const std::string& key) const;
  // A finite decimal number ("0.5", "2", "1e3"); none otherwise.
  std::optional<double> GetFloat(const std::string& key) const;

  void Advance() override;

 private:
  struct Waiter {
    FetchCallback done;
    bool hasOwner = false;
    Ref<Component> owner;
  };
  void Finish(std::optional<std::string> body, std::string error,
              RemoteFetchFailureReason reason = RemoteFetchFailureReason::Error);

  Engine& engine_;
  HttpClient& http_;
  RemoteFetchStatus status_ = RemoteFetchStatus::None;
  RemoteFetchFailureReason reason_ = RemoteFetchFailureReason::None;
  std::optional<LocalDateTime> throttledEnd_;
  RemoteDependencyStatus dependencyStatus_ = RemoteDependencyStatus::Available;
  struct DependencyWaiter {
    DependencyCallback done;
    bool hasOwner = false;
    Ref<Component> owner;
  };
  std::vector<DependencyWaiter> dependencyWaiters_;
  std::string error_;
  std::optional<LocalDateTime> fetchTime_;
  std::vector<Waiter> waiters_;
  std::shared_ptr<HttpRequest> request_;
  std::optional<std::string> fileToRead_;
  std::optional<std::map<std::string, std::string>> fetched_;
  std::map<std::string, std::string> active_;
};

}  // namespace platform
