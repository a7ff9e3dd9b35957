#pragma once
// The app store's in-app review flow: request the flow, then launch it with what the request gave. Both answer on
// the frame thread in the next Advance; the flow's outcome is never told to the game, as with the real service.
// Nothing is shown here: each launch is recorded and logged. Tests can make requests fail.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace platform {

struct ReviewInfo {
  std::uint64_t token = 0;  // good for one launch
};

struct ReviewRequestResult {
  std::optional<ReviewInfo> info;
  std::string error;  // set when info is none
};

class Review : public EngineSystem {
 public:
  using RequestCallback = std::function<void(const ReviewRequestResult&)>;

  explicit Review(Engine& engine) : engine_(engine) {}

  // Owners given here drop the callbacks once they are gone.
  void RequestFlow(RequestCallback done, Ref<Component> owner = nullptr);
  void LaunchFlow(const ReviewInfo& info, std::function<void()> done = {}, Ref<Component> owner = nullptr);

  // For tests: requests fail with this error until it is cleared with none.
  void SetRequestError(std::optional<std::string> error) { requestError_ = std::move(error); }
  int requestCount() const { return requests_; }
  // Flows actually launched (with a fresh token).
  int launchCount() const { return launches_; }

  void Advance() override;

 private:
  struct Pending {
    bool isLaunch = false;
    RequestCallback request;
    std::function<void()> launched;
    ReviewInfo info;
    bool hasOwner = false;
    Ref<Component> owner;
  };

  Engine& engine_;
  std::optional<std::string> requestError_;
  std::vector<Pending> pending_;
  std::vector<std::uint64_t> unusedTokens_;
  std::uint64_t nextToken_ = 0;
  int requests_ = 0;
  int launches_ = 0;
};

}  // namespace platform
