/*
 * Asks the store for its review flow and, when the answer carries the flow's info, launches the
 * flow with it.
 */
#include "services/AndroidReviewManager.h"

#include "platform/log.h"
#include "platform/review.h"

void AndroidReviewManager::ReviewRequest() { StartRoutine(RequestReviewManager()); }

platform::Routine AndroidReviewManager::RequestReviewManager() {
  platform::log::Info("Review Manager");
  auto& review = engine().GetSystem<platform::Review>();
  platform::Ref<AndroidReviewManager> self(this);
  // The flow's own outcome is never told to the game.
  review.RequestFlow(
      [self](const platform::ReviewRequestResult& r) {
        // The answer can come after this component is gone, so the reference is tested before use.
        if (!self) return;
        if (!r.info) {
          platform::log::Warning("Error");
          return;
        }
        self->engine().GetSystem<platform::Review>().LaunchFlow(*r.info, {}, platform::Ref<platform::Component>(self));
      },
      platform::Ref<platform::Component>(self));
  // Nothing is awaited, but this statement is what makes the body a coroutine.
  co_return;
}
