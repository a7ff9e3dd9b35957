/*
 * Plays the completion banner as one timed routine: title and band are put at their start
 * positions, the panel is shown, both slide in, hold and shrink, and the panel is hidden again.
 * Without a registry it ends at once.
 */
#include "story/MissionCompleteBanner.h"

#include "platform/tween.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/Widgets.h"

platform::Routine MissionCompleteBanner::Play() const {
  namespace tween = platform::tween;
  using widgets::Child;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) co_return;
  platform::Ref<platform::Object> panel = refs->missionCompletePanel;
  platform::Ref<platform::Object> title(Child(panel.get(), 0)), banner(Child(panel.get(), 1));
  if (auto* image = title ? title->GetComponent<platform::Image>() : nullptr) {
    image->sprite = refs->MissionCompleteTxt;
    image->SetNativeSize();
  }
  // These 0.1 s moves have a full second to finish before the panel appears.
  widgets::MoveY(title.get(), 0, 0.1f);
  widgets::MoveY(banner.get(), -1200, 0.1f);
  co_await platform::Seconds{1};
  if (LevelManager* lm = LevelManager::Instance()) lm->isAddShowPanding = true;
  widgets::Show(panel.get(), true);
  if (banner) tween::Scale(banner->transform(), {0.8f, 0.8f, 0.8f}, 0.1f);
  co_await platform::Seconds{0.8f};
  widgets::MoveY(banner.get(), 0, 0.2f);
  co_await platform::Seconds{0.1f};
  widgets::MoveY(title.get(), 160, 0.3f, tween::Ease::OutBack);
  co_await platform::Seconds{2};
  for (const auto* o : {&title, &banner})
    if (*o) tween::Scale((*o)->transform(), {0, 0, 0}, 0.2f).SetEase(tween::Ease::InBack);
  // Longer than the 0.2 s shrink, so the panel is hidden only after it ends.
  co_await platform::Seconds{0.3f};
  widgets::Show(panel.get(), false);
}
