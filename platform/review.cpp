/*
 * Queues review requests and launches and works through them in call order in Advance. Each
 * successful request issues a token, and a launch counts only if it presents one that is still
 * unused.
 */
#include "platform/review.h"

#include <algorithm>

#include "platform/log.h"

namespace platform {

void Review::RequestFlow(RequestCallback done, Ref<Component> owner) {
  Pending p;
  p.request = std::move(done);
  p.hasOwner = static_cast<bool>(owner);
  p.owner = owner;
  pending_.push_back(std::move(p));
}

void Review::LaunchFlow(const ReviewInfo& info, std::function<void()> done, Ref<Component> owner) {
  Pending p;
  p.isLaunch = true;
  p.launched = std::move(done);
  p.info = info;
  p.hasOwner = static_cast<bool>(owner);
  p.owner = owner;
  pending_.push_back(std::move(p));
}

void Review::Advance() {
  if (pending_.empty()) return;
  std::vector<Pending> work;
  // Calls made from the callbacks land in the emptied queue, so a launch made in a request
  // callback runs in the next Advance.
  work.swap(pending_);
  for (auto& p : work) {
    bool alive = !p.hasOwner || p.owner;
    if (!p.isLaunch) {
      ++requests_;
      ReviewRequestResult result;
      if (requestError_) {
        result.error = *requestError_;
      } else {
        // Tokens start at 1, so a default ReviewInfo with token 0 never matches.
        result.info = ReviewInfo{++nextToken_};
        unusedTokens_.push_back(nextToken_);
      }
      if (alive && p.request) engine_.Guard("review request callback", [&] { p.request(result); });
      continue;
    }
    auto it = std::find(unusedTokens_.begin(), unusedTokens_.end(), p.info.token);
    if (it == unusedTokens_.end()) {
      log::Warning("review: launch without a fresh review request; nothing is shown");
    } else {
      unusedTokens_.erase(it);
      ++launches_;
      log::Info("review: the in-app review flow is launched");
    }
    // Runs even when the token was refused, so it doesn't prove that a flow was launched.
    if (alive && p.launched) engine_.Guard("review launch callback", p.launched);
  }
}

}  // namespace platform
