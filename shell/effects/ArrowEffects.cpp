/*
 * Starts looping tweens on position or scale. The two pausable components go through StartBob,
 * which records the starting coordinate and tags the tween with a name built from tweenId. Pausing
 * and resuming look the tween up by that name, so they reach a bob only after StartBob has set the
 * id.
 */
#include "shell/effects/ArrowEffects.h"

#include "platform/ui.h"

namespace {
using platform::tween::LoopType;
constexpr int kEndless = -1;
// One way only: out and back takes 1 s.
constexpr float kBobSeconds = 0.5f;
}  // namespace

// The string must match the name registered in PLATFORM_METHODS.
void LeftArrowEffect::OnFirstRun() { CallLater("PlayOnDelay", delayTime); }

void LeftArrowEffect::PlayOnDelay() {
  if (auto* rect = object().GetComponent<platform::RectTransform>())
    platform::tween::AnchorPosX(*rect, Xpos, kBobSeconds)
        .SetEase(platform::tween::Ease::InOutSine)
        .SetLoops(kEndless, LoopType::PingPong);
}

void ArrowEffect::OnFirstRun() {
  platform::tween::Scale(transform(), {1, transform().lossyScale().y, 0}, 0.4f)
      .SetEase(platform::tween::Ease::Linear)
      .SetLoops(kEndless, LoopType::PingPong);
}

void DownArrowEffect::OnFirstRun() {
  if (auto* rect = object().GetComponent<platform::RectTransform>()) _defaultYPos = rect->anchoredPosition.y;
  if (autoPlayEffect) StartBob();
}

void DownArrowEffect::PlayEffect() {
  // In automatic mode OnFirstRun starts the bob; a second one would drive the same y.
  if (autoPlayEffect) return;
  StartBob();
}

void DownArrowEffect::StartBob() {
  auto* rect = object().GetComponent<platform::RectTransform>();
  if (!rect) return;
  _defaultYPos = rect->anchoredPosition.y;
  // The mask keeps the low 31 bits, so the cast never goes negative: an id of 0x80000005 gives 5.
  tweenId = static_cast<int>(id() & INT_MAX);
  platform::tween::AnchorPosY(*rect, yPosition, kBobSeconds).SetLoops(kEndless, LoopType::PingPong).SetId(TweenName());
}

void DownArrowEffect::PauseTween() { platform::tween::Pause(TweenName()); }

void DownArrowEffect::ResumeTween() { platform::tween::Resume(TweenName()); }

void DownArrowEffectOnSceneObject::OnEnabled() {
  if (autoPlayEffect) StartBob();
}

void DownArrowEffectOnSceneObject::PlayEffect() {
  if (autoPlayEffect) return;
  StartBob();
}

void DownArrowEffectOnSceneObject::StartBob() {
  platform::Transform& t = transform();
  tweenId = static_cast<int>(id() & INT_MAX);
  platform::tween::Tween bob;
  if (angleAlong == "x" || angleAlong == "X") {
    // Holds the start on the chosen axis, here x and not y.
    _defaultYPos = t.localPosition->x;
    bob = platform::tween::LocalMoveX(t, value, kBobSeconds);
  } else if (angleAlong == "y" || angleAlong == "Y") {
    _defaultYPos = t.localPosition->y;
    bob = platform::tween::LocalMoveY(t, value, kBobSeconds);
  } else if (angleAlong == "z" || angleAlong == "Z") {
    _defaultYPos = t.localPosition->z;
    bob = platform::tween::LocalMoveZ(t, value, kBobSeconds);
  } else {
    // Leaves before the empty tween is given loops or a name.
    return;
  }
  bob.SetLoops(kEndless, LoopType::PingPong).SetId(TweenName());
}

void DownArrowEffectOnSceneObject::PauseTween() { platform::tween::Pause(TweenName()); }

void DownArrowEffectOnSceneObject::ResumeTween() { platform::tween::Resume(TweenName()); }

void WhipeEffect::OnFirstRun() { StartRoutine(Play()); }

platform::Routine WhipeEffect::Play() {
  // With the defaults the first wipe runs from 2 s to 3 s, then x jumps back to its start and
  // wipes again.
  co_await platform::Seconds{delay};
  if (auto* rect = object().GetComponent<platform::RectTransform>())
    platform::tween::AnchorPosX(*rect, endPos.x, time).SetLoops(kEndless, LoopType::Restart);
}
