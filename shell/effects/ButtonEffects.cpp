/*
 * Drives button and panel scale through tweens, and moves a marker onto a button. The endless
 * pulse runs under a name so that it can be killed with its component, while the panel and press
 * tweens run once towards a fixed size. The marker works across frames: OnAfterFrame queues
 * SetPos, which either moves or searches, so a button found in one pass is followed from the next.
 */
#include "shell/effects/ButtonEffects.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/GameMainThread.h"

namespace {
using platform::tween::LoopType;
constexpr int kEndless = -1;
}  // namespace

void ScaleBtnEffect::OnFirstRun() {
  scale = transform().localScale;
  // The field hides the base class's id(), hence the qualified call.
  id = static_cast<int>(Component::id() & 0x7fffffff);
  started_ = true;
  platform::tween::Scale(transform(), {scale.x + scaleOffset, scale.y + scaleOffset, 0}, 0.5f)
      .SetEase(easetype)
      .SetLoops(kEndless, LoopType::PingPong)
      .SetId(TweenName());
}

void ScaleBtnEffect::OnDestroyed() {
  // Without a first run, scale still holds its default of 1, which would overwrite the real size.
  if (!started_) return;
  transform().localScale = scale;
  platform::tween::Kill(TweenName());
}

platform::Object* CoustomScaleEffect::Target() {
  if (!target) target = &object();
  return target.get();  // none while the object is being destroyed
}

void CoustomScaleEffect::OnEnabled() {
  if (!isScaleUpAndDownOnToggle || !Target()) return;
  Target()->transform().localScale = {0, 0, 0};
  ScaleUp();
}

void CoustomScaleEffect::OnDisabled() {
  if (isScaleUpAndDownOnToggle) ScaleDown();
}

void CoustomScaleEffect::ScaleUp() {
  if (platform::Object* t = Target()) platform::tween::Scale(t->transform(), maxScaleUp, upTime).SetEase(easeType);
}

void CoustomScaleEffect::ScaleDown() {
  if (platform::Object* t = Target())
    platform::tween::Scale(t->transform(), minScaleDown, downTime).SetEase(easeType);
}

void PressEffect::OnFirstRun() {
  if (object().GetComponent<platform::PointerTrigger>()) return;
  auto& trigger = object().AddComponent<platform::PointerTrigger>();
  // The trigger belongs to the object and can outlive this component, so the listeners test the
  // reference first.
  platform::Ref<PressEffect> self(this);
  auto press = [self](const platform::PointerData&) {
    if (self) self->PlayPressEffect();
  };
  auto release = [self](const platform::PointerData&) {
    if (self) self->PlayUnPressEffect();
  };
  trigger.onDown.AddListener(press);
  // Leaving the button counts as a release, so a press dragged off it does not stay shrunk.
  trigger.onExit.AddListener(release);
  trigger.onUp.AddListener(release);
}

void PressEffect::PlayPressEffect() {
  platform::tween::Scale(transform(), {minScale.x, minScale.y, 0}, 0.3f).SetEase(platform::tween::Ease::OutBack);
}

void PressEffect::PlayUnPressEffect() {
  platform::tween::Scale(transform(), {maxScale.x, maxScale.y, 0}, 0.3f).SetEase(platform::tween::Ease::OutBack);
}

void AdjustButton::OnAfterFrame() {
  platform::Ref<AdjustButton> self(this);
  GameMainThread::Queue([self] {
    if (self) self->SetPos();
  });
}

bool AdjustButton::Matches(const platform::Object& candidate) const {
  if (candidate.tag != ClientTag) return false;
  platform::Transform* first = candidate.transform().ChildOrNull(0);
  auto* text = first ? first->object().GetComponent<platform::Text>() : nullptr;
  return text && platform::ToLower(platform::Trim(text->Plain())) == platform::ToLower(platform::Trim(ClientName));
}

void AdjustButton::SetPos() {
  if (button && !isClient) {
    transform().SetPosition(button->transform().position());
    return;
  }
  if (button && isClient && Matches(*button)) {
    transform().SetPosition(button->transform().position());
    return;
  }
  // Reached when no button is held yet or the held one no longer matches; this pass only searches,
  // and the marker stays put.
  if (isClient) FindObject();
}

void AdjustButton::FindObject() {
  if (!isClient) return;
  // With several matches the last one wins; with none, the old reference stays.
  for (platform::Object* candidate : engine().FindAllWithTag(ClientTag))
    if (Matches(*candidate)) button = candidate;
}
