// The bartender and the chemist: their collect dialogs, and how they walk.
#include <algorithm>
#include <string>

#include "platform/animator.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "shell/GameMainThread.h"
#include "shell/LevelManager.h"
#include "shell/SoundManager.h"
#include "story/CutSceneManager.h"
#include "trade/BarManager.h"
#include "trade/BarTender.h"
#include "trade/ChemLab.h"
#include "trade/Chemist.h"
#include "trade/FollowPlayer.h"

namespace {

// Map, controls and cross-hair go while a staff dialog shows; the player stands still but the game runs.
void HideControls(LevelManager& lm) { lm.TogglePlayerControlUI(false, false, false, false, true); }

// Builds a one-entry action list. The lambda holds a Ref, so a click after the manager is gone
// does nothing.
LevelManager::Actions CloseAndGiveControlsBack(platform::Ref<LevelManager> lm) {
  return {[lm] {
    if (!lm) return;
    lm->HideNewLookConfigrationPanel();
    lm->TogglePlayerControlUI(true, true, true, false, false);
  }};
}

void PlaySound(bool correct) {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  if (correct)
    sound->PlayCorrectPanelSound();
  else
    sound->PlayErrorSound();
}

}  // namespace

// ---- the bartender

void BarTender::ClickedOnBarTender() {
  LevelManager* lm = LevelManager::Instance();
  BarManager* bar = BarManager::Instance();
  if (!lm || !bar) return;
  // Both amounts are recomputed here, so the dialog doesn't depend on the last readiness check.
  // Profit 300 and rent 120 give 180. Equal amounts give 0 and take the refusal below, although
  // CollectAmount itself would accept a net of 0.
  const int net = bar->unCollectedAmont() - bar->rentAmount();
  HideControls(*lm);
  platform::Ref<LevelManager> owner(lm);
  if (net <= 0) {
    lm->ConfigureNewLookDialog(kDayNotEnded, TitleText, CloseAndGiveControlsBack(owner), std::nullopt, std::nullopt,
                               true, false, false);
    PlaySound(false);
    return;
  }
  LevelManager::Actions okay{[self = platform::Ref<BarTender>(this)] {
    if (self) self->onOkayButtonClick();
  }};
  // The closing action goes behind the collect action in the list, so both hang on the one okay
  // button.
  for (auto& a : CloseAndGiveControlsBack(owner)) okay.push_back(a);
  lm->ConfigureNewLookDialog(Massage + " " + std::to_string(net), TitleText, okay, std::nullopt, std::nullopt, true,
                             false, false, Icon);
  PlaySound(true);
}

void BarTender::onOkayButtonClick() {
  // The bar is looked up again at the click, because the dialog may outlive the instance seen when
  // it opened.
  if (BarManager* bar = BarManager::Instance()) bar->CollectAmount();
}

// ---- the chemist

void Chemist::ClickedOnChemist() {
  LevelManager* lm = LevelManager::Instance();
  ChemLab* lab = ChemLab::Instance();
  if (!lm || !lab) return;
  // One share is half of what the text reports as production: a share of 40 shows "80g" in total
  // and "40g" as the player's.
  const int q = ChemLab::BatchShare();
  HideControls(*lm);
  platform::Ref<LevelManager> owner(lm);
  // Unlike the bartender, this trusts the stored ready flag and recomputes nothing.
  if (!lab->isMoneyRedayForCollect) {
    lm->ConfigureNewLookDialog(kNotAvailable, kTitle, CloseAndGiveControlsBack(owner), std::nullopt, std::nullopt,
                               true, false, false);
    PlaySound(false);
    return;
  }
  LevelManager::Actions okay{[self = platform::Ref<Chemist>(this)] {
    if (self) self->onOkayButtonClick();
  }};
  for (auto& a : CloseAndGiveControlsBack(owner)) okay.push_back(a);
  lm->ConfigureNewLookDialog("Total production: " + std::to_string(2 * q) + "g \nYour share: " + std::to_string(q) +
                                 "g",
                             kTitle, okay, std::nullopt, std::nullopt, true, false, false, Icon);
  PlaySound(true);
}

void Chemist::onOkayButtonClick() {
  if (ChemLab* lab = ChemLab::Instance()) lab->CollectAmount();
}

// ---- walking

std::vector<const FollowPlayer*>& FollowPlayer::Live() {
  // A function-local static is built on first use, so the list exists before the first figure
  // registers itself.
  static std::vector<const FollowPlayer*> live;
  return live;
}

bool FollowPlayer::IsLive(const FollowPlayer* f, std::uint64_t id) {
  const auto& live = Live();
  // The order of the tests matters: f is dereferenced only once its address is found in the list.
  // The id then rejects a different figure that was created at a reused address.
  return std::find(live.begin(), live.end(), f) != live.end() && f->id() == id && !f->destroyed();
}

void FollowPlayer::OnCreated() { Live().push_back(this); }

void FollowPlayer::OnDestroyed() { std::erase(Live(), this); }

void FollowPlayer::OnEnabled() {
  myTransform = &object();
  if (!agent) agent = object().GetComponent<platform::NavAgent>();
  if (!animator) animator = object().GetComponentInChildren<platform::Animator>(true);
  // An agent is placed by switching it off, moving the figure and switching it on again.
  if (agent) agent->SetEnabled(false);
  // Every enabling puts the figure back at its starting position, wherever it had walked before.
  transform().SetPosition(startingPos);
  if (agent) agent->SetEnabled(true);
}

void FollowPlayer::OnTriggerEnter(platform::Collider& other) {
  if (other.object().CompareTag("Player")) isPlayerInRange = true;
}

void FollowPlayer::OnTriggerExit(platform::Collider& other) {
  if (other.object().CompareTag("Player")) isPlayerInRange = false;
}

void FollowPlayer::OnAfterFrame() {
  // The queued step may run after the figure is destroyed, so it carries the raw pointer together
  // with the id and checks both before touching the figure.
  GameMainThread::Queue([self = this, id = id()] {
    if (IsLive(self, id)) self->Step();
  });
}

void FollowPlayer::Step() {
  // Done before the active test, so the mesh follows the cutscene state even while the figure is
  // inactive.
  if (bodyMesh) bodyMesh->SetEnabled(!CutSceneManager::IsCutSceneRunning());
  const bool active = object().activeInHierarchy();
  const bool near = destination &&
                    (destination->transform().position() - transform().position()).Length() <= kStandDistance;
  // Both conditions are needed to stand still: the player inside the trigger and the destination
  // within kStandDistance. Without a destination near is false, so the figure never stops here.
  if (isPlayerInRange && near) {
    if (agent && active) agent->isStopped = true;
    if (animator) animator->SetBool("isWalking", false);
    return;
  }
  if (!active) return;
  if (agent) agent->isStopped = false;
  if (animator) animator->SetBool("isWalking", true);
  // A new path only when the destination moved: the figure keeps walking the one it has.
  if (!agent || !destination) return;
  const platform::Vector3 target = destination->transform().position();
  // The 0.01 tolerance ignores tiny shifts: a destination that moves by 0.005 keeps the current
  // path, one that moves by 0.5 gets a new one. An agent without a path is always given one.
  if (!agent->hasPath() || (agent->destination() - target).Length() > 0.01f) agent->SetDestination(target);
}
