/*
 * Runs the in-game phone as a small state machine around mobileVisibility. A notice is checked
 * against the current state, its text goes to the strip or the phone, and ShowMobileForNotify
 * slides that in and queues a hide by name ten seconds later. The hide sets the state back and
 * starts delayed routines, which look at the state again after their wait because something may
 * have been shown meanwhile. Story calls use the same phone on its other page; an open call blocks
 * new notices and rings again after a hide.
 */
#include "shell/MobileManager.h"

#include <algorithm>

#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/GameTest.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "shell/effects/ArrowEffects.h"
#include "story/CutSceneManager.h"
#include "story/GangstersManager.h"
#include "story/InstructionManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"

namespace {

using widgets::Child;
using widgets::Show;
using widgets::SetText;

// The slide lasts 0.5 s, the same time ToggleObject waits after a hide before it blanks the strip.
// A missing object or one without a RectTransform is skipped.
void SlideY(platform::Object* o, float y) {
  if (auto* rt = o ? o->GetComponent<platform::RectTransform>() : nullptr) platform::tween::AnchorPosY(*rt, y, 0.5f);
}

void Analytics(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}

bool QuestRunning() {
  QuestsManager* q = QuestsManager::Instance();
  return q && q->isQuestStarted;
}

// Either manager can report a running mission; an absent one counts as not running.
bool MissionRunning() {
  MissionManager* m = MissionManager::Instance();
  GangstersManager* g = GangstersManager::Instance();
  return (m && m->isMissionStarted) || (g && g->isMissionStarted);
}

ReferanceManager* Refs() { return ReferanceManager::Instance(); }

}  // namespace

// The phone goes away at once, the strip's graphics half a second later. That late switch-off
// works because mobileVisibility starts as Hide.
void MobileManager::OnFirstRun() {
  GetMobileReference();
  StartRoutine(ToggleObject(false, 0.5f));
  Show(Phone(), false);
}

// Fills only references that are still empty, so one already set is kept. Without the registry
// they stay empty and the next call tries again, which is why Strip and Phone can return null.
void MobileManager::GetMobileReference() {
  ReferanceManager* refs = Refs();
  if (!refs) return;
  if (!_mobilePhone) _mobilePhone = refs->mobileNotify;
  if (!_mobilePhone_Orignal) _mobilePhone_Orignal = refs->mobile;
}

platform::Object* MobileManager::Strip() {
  GetMobileReference();
  return _mobilePhone.get();
}

platform::Object* MobileManager::Phone() {
  GetMobileReference();
  return _mobilePhone_Orignal.get();
}

// strip -> bar -> holder -> text; phone -> notice page -> holder -> text.
void MobileManager::SetStripText(const std::string& text) { SetText(Child(Child(Child(Strip(), 0), 0), 0), text); }
void MobileManager::SetPhoneText(const std::string& text) { SetText(Child(Child(Child(Phone(), 0), 1), 0), text); }

// An index outside the bar list, or a missing bar or registry, leaves the current picture in
// place.
void MobileManager::SetBarPicture(int picture) {
  platform::Object* bar = Child(Strip(), 0);
  ReferanceManager* refs = Refs();
  if (auto* image = bar ? bar->GetComponent<platform::Image>() : nullptr)
    if (refs && picture >= 0 && picture < static_cast<int>(refs->mobileNotificationBar.size()))
      image->sprite = refs->mobileNotificationBar[picture];
}

void MobileManager::ShowGoldMarker(bool on) { Show(Child(Child(Strip(), 0), 1), on); }

// ---- notices

void MobileManager::ShowMobileNotificationPhone(const std::string& _massage, const std::string& massageForMobile,
                                                int priority, bool calledByNotifier) {
  // The check runs now, a second before the notice itself, so that a less urgent notice has been
  // hidden and the state is Hide again when ShowNotification tries to show this one.
  NotificationPeriorityCheck(priority);
  StartRoutine(ShowNotification(_massage, massageForMobile, calledByNotifier, priority));
}

// The strings are taken by value because the routine outlives its caller's arguments: references
// could dangle after the one-second wait.
platform::Routine MobileManager::ShowNotification(std::string _massage, std::string massageForMobile,
                                                  bool calledByNotifier, int priority) {
  co_await platform::Seconds{1};
  // Picks the overload without a priority, so no second priority check takes place.
  ShowMobileNotificationPhone(_massage, massageForMobile, calledByNotifier);
  LevelManager* lm = LevelManager::Instance();
  if (lm && lm->canShowMobile()) lastPriority = priority;
}

void MobileManager::ShowMobileNotificationPhone(const std::string& _massage, const std::string& massageForMobile,
                                                bool calledByNotifier) {
  LevelManager* lm = LevelManager::Instance();
  // A dropped notice must not change the phone text of the one on screen.
  if (mobileVisibility != MobileVisibility::Hide || !lm || !lm->canShowMobile()) return;
  // Kept apart from the label because OnOkayNotifierButtonClick reads it later, both as the phone
  // text and as a possible stop word.
  this->massageForMobile = massageForMobile;
  if (canShowMobile || calledByNotifier) {
    SetPhoneText(massageForMobile);
  } else {
    SetBarPicture(0);
    // A plain notice is no client's: a gold marker left by a new-orders notice must not stay on it.
    ShowGoldMarker(false);
    SetStripText(_massage);
  }
  ShowMobileForNotify(false);
}

void MobileManager::ShowMobileClientNotification(int _numbersOfClient, const std::string& massageForMobile) {
  if (mobileVisibility != MobileVisibility::Hide) return;
  ClientManager* cm = ClientManager::Instance();
  int listed = cm ? static_cast<int>(cm->newClientOrderList.size()) : 0;
  // Bounded by both numbers: with 3 announced and 2 listed, entries 0 and 1 are looked at. Without
  // a ClientManager the bound is 0, so cm is not dereferenced. The first gold client settles the
  // bar and ends the search.
  for (int i = 0; i < std::min(_numbersOfClient, listed); ++i) {
    if (cm->newClientOrderList[i].clientType == ClientType::Gold) {
      SetBarPicture(1);
      ShowGoldMarker(true);
      break;
    }
    SetBarPicture(0);
    ShowGoldMarker(false);
  }
  SetStripText(std::to_string(_numbersOfClient) + " new orders from clients!");
  this->massageForMobile = massageForMobile;
  ShowMobileForNotify(false);
}

// Without phrases the strip shows the name and a space. The phone text is passed on unchanged from
// the last notice.
void MobileManager::ShowMobileClientNotificationPhone(const std::string& _clientName) {
  std::string phrase;
  if (!textListAfterName.empty())
    phrase = textListAfterName[engine().random().Range(0, static_cast<int>(textListAfterName.size()))];
  ShowMobileNotificationPhone(_clientName + " " + phrase, massageForMobile, false);
}

void MobileManager::NotificationPeriorityCheck(int currentPriority) {
  // A smaller number is more urgent. With 3 on screen, an incoming 1 hides it (3 < 1 is false)
  // while an incoming 5 leaves it. Notices shown on the phone do not set the flag and so are not
  // hidden here.
  if (!isMobileNotificationisShowing || lastPriority < currentPriority) return;
  // Drops the queued ten-second hide, which would otherwise fire later and cut the next notice
  // short.
  CancelCall("HideMobileView");
  HideMobileView(false);
}

void MobileManager::ShowMobileForNotify(bool calledByNotifier) {
  LevelManager* lm = LevelManager::Instance();
  CutSceneManager* cuts = CutSceneManager::Instance();
  // Leaves before the state changes, so a blocked notice does not count as shown and later ones
  // are not held up by it.
  if (MissionRunning() || QuestRunning() || (cuts && cuts->isCutSceneRunning) || (lm && lm->isIpadCallOpen)) return;
  mobileVisibility = MobileVisibility::notifyShown;
  StartRoutine(ToggleObject(true, 0.001f));
  // The call is found by name, so the string must match the entry in PLATFORM_METHODS.
  CallLater("HideMobileView", 10);
  ReferanceManager* refs = Refs();
  if (canShowMobile || calledByNotifier) {
    // The phone was put away (deactivated) at its last hide.
    Show(Phone(), true);
    if (refs) SlideY(Phone(), refs->mobileDefultPosition.y);
    AddRemoveSwipeUpEffect(true);
    Analytics(32);
  } else {
    if (InstructionManager* objectives = InstructionManager::Instance()) objectives->HideInstctionPanel();
    isMobileNotificationisShowing = true;
    if (SoundManager* s = SoundManager::Instance()) s->PlayMassageNotificationSound();
    if (refs) SlideY(Strip(), refs->mobileNotifyDefultPosition.y);
  }
}

// ---- hiding

void MobileManager::HideMobileView() { HideMobileView(false); }

void MobileManager::HideMobileView(bool calledByNotifier) {
  ReferanceManager* refs = Refs();
  // With calledByNotifier the phone stays where it is and only the state and the strip are reset,
  // since the okay button goes on to use the phone. Otherwise it slides out and is turned back to
  // the notice page, which undoes the page switch of a call.
  if (mobileVisibility == MobileVisibility::FullShown) {
    StartRoutine(ToggleObject(false, 0.5f));
    if (!calledByNotifier) {
      if (refs) SlideY(Phone(), refs->mobileHidePosition.y);
      AddRemoveSwipeUpEffect(false);
      Analytics(33);
      Show(Child(Phone(), 0), true);
      Show(Child(Phone(), 1), false);
    }
  }
  // Must be set before the waits of ToggleObject and DeactivatePhone end, as both act only if they
  // find Hide.
  mobileVisibility = MobileVisibility::Hide;
  isMobileNotificationisShowing = false;
  if (refs) SlideY(Strip(), refs->mobileNotifyHidePosition.y);
  DeactivatePhoneLater();
  LevelManager* lm = LevelManager::Instance();
  if (lm && lm->isIpadCallOpen) CallLater("RingAgain", 1.5f);
}

// The call may have been answered or dropped in the 1.5 s since the hide.
void MobileManager::RingAgain() {
  LevelManager* lm = LevelManager::Instance();
  if (lm && lm->isIpadCallOpen) ShowMobileOnMissionCall();
}

void MobileManager::DeactivatePhoneLater() {
  // One routine serves several hides. After hides at 0 s and 1.5 s the phone is put away at 2 s,
  // counted from the first.
  if (phoneDeactivationPending_) return;
  phoneDeactivationPending_ = true;
  StartRoutine(DeactivatePhone());
}

// Two seconds after a hide, the phone is put away, unless it was shown again meanwhile (a call ringing again, the
// order summary after the okay button): putting that away would leave a ringing phone that cannot be answered.
platform::Routine MobileManager::DeactivatePhone() {
  co_await platform::Seconds{2};
  // Cleared before the state is tested, so that a later hide can start a new routine even if this
  // one leaves the phone up.
  phoneDeactivationPending_ = false;
  if (mobileVisibility == MobileVisibility::Hide) Show(Phone(), false);
}

void MobileManager::HideMobileNotificationForCutScene() {
  if (ReferanceManager* refs = Refs()) SlideY(Strip(), refs->mobileNotifyHidePosition.y);
  isMobileNotificationisShowing = false;
}

platform::Routine MobileManager::ToggleObject(bool _value, float _wait) {
  co_await platform::Seconds{_wait};
  // A late "off" from an earlier hide must not blank a notice shown since.
  if (!_value && mobileVisibility != MobileVisibility::Hide) co_return;
  if (platform::Object* strip = Strip())
    for (platform::Graphic* g : strip->GetComponentsInChildren<platform::Graphic>(true)) g->SetEnabled(_value);
}

// ---- the phone's full view

void MobileManager::ShowFullMobileView() {
  Show(Phone(), true);
  if (ReferanceManager* refs = Refs()) SlideY(Phone(), refs->mobileFullViewPosition.y);
  mobileVisibility = MobileVisibility::FullShown;
  AddRemoveSwipeUpEffect(false);
}

void MobileManager::OnMobileClick() {
  ShowFullMobileView();
  Analytics(34);
}

void MobileManager::OnOkayNotifierButtonClick() {
  // The phone text doubles as a command here: this exact word closes the phone and runs the
  // callback, if one is set, instead of opening the summary.
  if (massageForMobile == "STOP_MOBILE_SHOW") {
    HideMobileView(false);
    if (actionOnMobileStop) actionOnMobileStop();
    return;
  }
  // Sets the state to Hide first; otherwise ShowMobileOnNotification would find FullShown and
  // close the phone instead of filling the summary.
  HideMobileView(true);
  SetPhoneText(massageForMobile);
  CancelCall("HideMobileView");
  CallLater("HideMobileView", 10);
  ShowMobileOnNotification();
}

void MobileManager::ShowMobileOnNotification() {
  LevelManager* lm = LevelManager::Instance();
  if (TutorialManager::IsFullTutorialRunning() || !lm) return;
  if (QuestRunning()) {
    lm->ShowCompleteQuestAlert("Complete Quest first.");
    return;
  }
  if (MissionRunning()) {
    lm->ShowCompleteQuestAlert("Complete Mission first.");
    return;
  }
  // Asking again while the phone is up closes it. The queued hide is cancelled so that it cannot
  // hit whatever is shown next.
  if (mobileVisibility == MobileVisibility::FullShown) {
    CancelCall("HideMobileView");
    HideMobileView();
    return;
  }
  if (mobileCategory == MobileCategory::Ipad) {
    lm->OpenIpad();
    return;
  }
  if (lm->isPlayerHoldWeapon) return;

  platform::Object* page = Child(Phone(), 0);
  Show(page, true);
  int fresh = 0, active = 0, closed = 0;
  if (ClientManager* cm = ClientManager::Instance()) cm->AmountOfOrders(fresh, active, closed);
  platform::Object* list = Child(page, 3);
  struct Row {
    int count;
    const std::string* words;
  };
  // The order must match the three row objects under the list. Counts 2, 0 and 5 show rows 0 and 2
  // and hide row 1.
  const Row rows[3] = {{fresh, &massageForNewOrders}, {active, &massageForActiveOrders}, {closed, &massageForClosedOrders}};
  for (int i = 0; i < 3; ++i) {
    platform::Object* row = Child(list, i);
    Show(row, false);
    if (rows[i].count == 0) continue;
    SetText(Child(row, 0), std::to_string(rows[i].count) + " " + *rows[i].words);
    Show(row, true);
  }
  // With no orders at all the first row is borrowed for a zero count with the active-orders
  // wording, so the page is not blank.
  if (fresh == 0 && active == 0 && closed == 0) {
    SetText(Child(Child(list, 0), 0), "0 " + massageForActiveOrders);
    Show(Child(list, 0), true);
  }
  ShowFullMobileView();
  CallLater("HideMobileView", 10);
}

// The notice page's swipe-up arrow bobs while the phone is up and stands still while it is away.
void MobileManager::AddRemoveSwipeUpEffect(bool _isAdd) {
  platform::Object* arrow = Child(Child(Phone(), 0), 2);
  if (!arrow) return;
  DownArrowEffect* bob = arrow->GetComponent<DownArrowEffect>();
  if (!_isAdd) {
    if (bob) bob->PauseTween();
    return;
  }
  if (bob) {
    bob->ResumeTween();
    return;
  }
  // Created on the first showing only; later ones resume it. The target height is set before the
  // effect starts.
  bob = &arrow->AddComponent<DownArrowEffect>();
  bob->yPosition = 158;
  bob->PlayEffect();
}

// ---- story-mission calls

void MobileManager::ShowMobileOnMissionCall() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || TutorialManager::IsFullTutorialRunning() || QuestRunning() || MissionRunning() || lm->IsAnyPopUpVisible())
    return;
  // With the tablet the call waits there.
  if (mobileCategory == MobileCategory::Ipad) {
    lm->OpenIpadForCall();
    return;
  }
  if (lm->IsMapZoomed()) lm->OnBackButtonClickOnMapInformationPanel();
  if (lm->isPlayerHoldWeapon) return;
  // Held until AcceptMissionCall or rejectMissionCall enables the buttons again; a new way to end
  // a call must do the same.
  if (lm->GameTestScript) lm->GameTestScript->DisableButtons();
  if (SoundManager* s = SoundManager::Instance())
    if (s->phoneRinging) s->phoneRinging->Play();
  // Swaps the notice page for the call page; HideMobileView swaps them back. No hide is queued, as
  // the call waits for an answer.
  Show(Child(Phone(), 0), false);
  Show(Child(Phone(), 1), true);
  ShowFullMobileView();
  HideMobileNotificationForCutScene();
}

void MobileManager::AcceptMissionCall() {
  LevelManager* lm = LevelManager::Instance();
  // Cleared before HideMobileView, which would otherwise queue RingAgain for a call already
  // answered.
  if (lm) lm->isIpadCallOpen = false;
  if (lm && lm->GameTestScript) lm->GameTestScript->EnableButtons();
  if (SoundManager* s = SoundManager::Instance())
    if (s->phoneRinging) s->phoneRinging->Stop();
  if (CutSceneManager* cuts = CutSceneManager::Instance()) cuts->PlayMissionStartCallCutScene(0);
  HideMobileView();
}

void MobileManager::rejectMissionCall() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  // Counting from 0, three rejections are accepted and raise the count to 3; the fourth is treated
  // as an answer and starts the call.
  if (lm->missionCallCount > 2) {
    AcceptMissionCall();
    return;
  }
  ++lm->missionCallCount;
  lm->isIpadCallOpen = false;
  if (lm->GameTestScript) lm->GameTestScript->EnableButtons();
  if (SoundManager* s = SoundManager::Instance())
    if (s->phoneRinging) s->phoneRinging->Stop();
  HideMobileView();
}
