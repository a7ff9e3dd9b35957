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

struct RemoteFetchResult {
  bool ok = false;
  std::string error;  // why the fetch failed
};

class RemoteConfig : public EngineSystem {
 public:
  using FetchCallback = std::function<void(const RemoteFetchResult&)>;

  explicit RemoteConfig(Engine& engine);

  // A fetch asked for while one is under way joins it. An owner given here drops the callback once it is gone.
  void Fetch(FetchCallback done = {}, Ref<Component> owner = nullptr);
  RemoteFetchStatus lastFetchStatus() const { return status_; }
  const std::string& lastFetchError() const { return error_; }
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
  void Finish(std::optional<std::string> body, std::string error);

  Engine& engine_;
  HttpClient& http_;
  RemoteFetchStatus status_ = RemoteFetchStatus::None;
  std::string error_;
  std::optional<LocalDateTime> fetchTime_;
  std::vector<Waiter> waiters_;
  std::shared_ptr<HttpRequest> request_;
  std::optional<std::string> fileToRead_;
  std::optional<std::map<std::string, std::string>> fetched_;
  std::map<std::string, std::string> active_;
};

}  // namespace platform
