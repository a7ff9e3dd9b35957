// LevelManager, story part: the mission call on the tablet, its ringing, accept and reject.
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "story/CutSceneManager.h"
#include "story/LevelManagerStory.h"

namespace {

// Rings the tablet for a mission call and handles the answer. OpenIpadForCall starts the routine
// that puts the tablet at its hidden position, hides the phone's own views, starts the ringing and
// slides the call view in. Accept and reject both report the call count, stop the ringing and take
// the tablet down, but only accept plays the cut scene. missionCallCount links the two: it grows
// with each rejection until a further reject is handled as an accept.
constexpr int kCallAcceptedEvent = 138;
constexpr int kCallRejectedEvent = 139;
constexpr int kRejectsBeforeAccept = 2;
constexpr int kCallView = 3;

platform::Object* Child(const platform::Ref<platform::Object>& o, int i) {
  platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
  return t ? &t->object() : nullptr;
}
// Takes a raw pointer so that lookups can be chained on the result of either overload; a null
// parent or a missing child gives nullptr.
platform::Object* Child(platform::Object* o, int i) {
  platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
  return t ? &t->object() : nullptr;
}
void Show(platform::Object* o, bool show) {
  if (o) o->SetActive(show);
}
platform::RectTransform* Rect(platform::Object* o) { return o ? o->GetComponent<platform::RectTransform>() : nullptr; }

void Analytics(int index, int value) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index, value);
}
void Ringing(bool on) {
  SoundManager* s = SoundManager::Instance();
  if (!s || !s->phoneRinging) return;
  if (on)
    s->phoneRinging->Play();
  else
    s->phoneRinging->Stop();
}

}  // namespace

// ---- the mission call on the tablet

void LevelManagerStory::OpenIpadForCall() {
  LevelManager& lm = Whole();
  // The flag is set before the routine starts, so a second request while the panel counts as open
  // starts no second slide.
  if (lm.isIpadPanelOpen) return;
  lm.isIpadPanelOpen = true;
  lm.StartRoutine(IpadCallOpenEffect());
}

platform::Routine LevelManagerStory::IpadCallOpenEffect() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (lm.IsMapZoomed()) lm.OnBackButtonClickOnMapInformationPanel();
  platform::Ref<platform::Object> frame = refs ? refs->iPadPanel : nullptr;
  platform::Object* holder = Child(frame, 1);
  if (!frame || !holder) co_return;
  holder->transform().localScale = refs->darkwebScaleInIpadView;
  // The tablet is first sent to its hidden height; the 0.02 s wait below outlasts this 0.01 s
  // tween, so it has ended before the slide up begins on the same axis.
  if (auto* rt = Rect(frame.get())) platform::tween::AnchorPosY(*rt, refs->ipadViewVerticaleHidePosition, 0.01f);
  lm.TogglePlayerControlUI(false, false, false, true, true);
  if (MobileManager* phone = MobileManager::Instance()) {
    phone->HideMobileNotificationForCutScene();
    phone->HideMobileView();
  }
  // Hiding the developer buttons meanwhile comes with the developer panel.
  Ringing(true);
  Show(Child(holder, kCallView), true);
  if (platform::Object* overlay = Child(holder, 0)) {
    overlay->transform().localScale = refs->blackOverlayIpadView;
    overlay->SetActive(true);
  }
  Show(Child(frame, 0), true);
  const float showAt = refs->ipadViewVerticaleShowPosition;
  co_await platform::Seconds{0.02f};
  if (auto* rt = Rect(frame.get())) platform::tween::AnchorPosY(*rt, showAt, 0.4f);
  co_await platform::Seconds{0.4f};
}

// The tablet goes down and comes back as the laptop's screen, as it does after the dark web.
void LevelManagerStory::IpadCallHideEffect() { Whole().HideIpad(); }

void LevelManagerStory::AcceptIpadCall() {
  Analytics(kCallAcceptedEvent, missionCallCount);
  Ringing(false);
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->PlayMissionStartCallCutScene(0);
  isIpadCallOpen = false;
  IpadCallHideEffect();
}

void LevelManagerStory::RejectIpadCall() {
  // With a count of 2 the call can still be rejected and the count becomes 3; the next reject sees
  // 3 > 2 and is accepted instead, reported as accepted only.
  if (missionCallCount > kRejectsBeforeAccept) {
    AcceptIpadCall();
    return;
  }
  Analytics(kCallRejectedEvent, missionCallCount);
  isIpadCallOpen = false;
  Ringing(false);
  Whole().TogglePlayerControlUI(true, true, true, false, false);
  ++missionCallCount;
  IpadCallHideEffect();
}
