/*
 * Runs the quests' steps in the city and reports each ending to QuestsManager::QuestCompleted or,
 * for the lost countdown, to LevelManager::GameOver. Calls come in from outside, and the methods
 * switch objects on and off so that the next step becomes reachable. The posters of one quest work
 * on a shared count, while the apartment uses one flag, once, for both endings so that the first
 * to arrive wins. Managers may be missing, and the step that needs one is then skipped.
 */
#include "story/QuestScripts.h"

#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/render.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/effects/AnimateGlow.h"
#include "story/CutSceneManager.h"
#include "story/QuestsManager.h"

int Quest1::posterCount = 0;
int Quest5::posterCount = 0;

namespace {

constexpr int kDoorOpenedObjective = 44, kAgentsObjective = 46;
constexpr float kPickupVolume = 0.75f;
// Rows count from 0, so row 1 is quest 2; Quest1 and Quest5 likewise pass 0 and 4.
constexpr int kTonnyQuestRow = 1;

// The comma expression registers the reset while statics are initialised and yields true. The
// counts outlive the poster objects, so a process reset has to zero them.
const bool kResetRegistered = (platform::ProcessState::OnReset([] { Quest1::posterCount = Quest5::posterCount = 0; }),
                               true);

QuestsManager* Manager() { return QuestsManager::Instance(); }

const ::Quests* Row(int row) {
  QuestsManager* q = Manager();
  return q && row >= 0 && row < static_cast<int>(q->Quests.size()) ? &q->Quests[row] : nullptr;
}

void SetObjective(int index) {
  if (QuestsManager* q = Manager()) q->_instructionIndex = index;
}

void RemoveGlow(platform::Object* o) {
  if (!o) return;
  if (AnimateGlow* glow = o->GetComponent<AnimateGlow>()) platform::Destroy(*glow);
}

void PickupSound(platform::Vector3 at) {
  SoundManager* s = SoundManager::Instance();
  if (s && !s->pickupSound.empty()) platform::AudioSource::PlayClipAtPoint(s->pickupSound, at, kPickupVolume);
}

// Hides the whole set before showing one, so an index out of range leaves nothing visible.
void ShowOnly(std::vector<platform::Ref<platform::Object>>& models, int index) {
  for (auto& m : models)
    if (m) m->SetActive(false);
  if (index >= 0 && index < static_cast<int>(models.size()) && models[index]) models[index]->SetActive(true);
}

}  // namespace

void RemoveMapIcon(platform::Object* item) {
  if (auto* map = item ? item->GetComponent<platform::MapItem>() : nullptr) map->Remove();
}

int QuestDrugIndex() {
  (void)kResetRegistered;
  ReferanceManager* refs = ReferanceManager::Instance();
  const ::Quests* row = Row(kTonnyQuestRow);
  if (!refs || !row || row->questDrug.empty()) return 0;
  int found = 0;
  // No break on a match: if the quest's drugs sit at positions 3 and then 1 of drugItems, the
  // result is 1. A 0 can mean the first item or no match.
  for (const QuestDrug& d : row->questDrug)
    for (std::size_t i = 0; i < refs->drugItems.size(); ++i)
      if (refs->drugItems[i].drugType == d.drugType) found = static_cast<int>(i);
  return found;
}

// ---- posters

float PosterQuest::alpha() const {
  return poster ? poster->material().GetColor("_Color").a : 0;
}

void PosterQuest::SetAlpha(float a) {
  if (!poster) return;
  platform::Color c = poster->material().GetColor("_Color");
  c.a = a;
  poster->material().SetColor("_Color", c);
}

// Each poster of the quest writes the same shared count here: 6 for a completed quest, whose
// posters show at full alpha and lose the Usable tag, otherwise 0 with the poster hidden and
// transparent.
void PosterQuest::OnFirstRun() {
  if (sprayBottle) _sprayAnimator = sprayBottle->GetComponent<platform::Animator>();
  const ::Quests* row = Row(row_);
  bool done = row && row->questStatus.isCompleted;
  if (poster) poster->object().SetActive(done);
  SetAlpha(done ? 1.0f : 0.0f);
  if (_miniMapItem) _miniMapItem->tag = done ? "Untagged" : "Usable";
  count_ = done ? 6 : 0;
}

void PosterQuest::PickUpItem() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || lm->isPlayerHoldWeapon) return;
  RemoveMapIcon(_miniMapItem.get());
  if (_miniMapItem) _miniMapItem->SetActive(false);
  // The controls and minimap hidden here come back in StopSpraying, when the fade has ended.
  lm->TogglePlayerControlUI(false, false, false, false, false);
  lm->isMiniMapHide = true;
  if (poster) poster->object().SetActive(true);
  if (_sprayAnimator) {
    _sprayAnimator->SetBool("spray", true);
    for (auto& p : sprayParticle)
      if (p) p->Play();
    if (SoundManager* s = SoundManager::Instance(); s && s->SpraySound) s->SpraySound->Play();
    StartRoutine(StartPosterAnimation());
  }
  if (_miniMapItem) _miniMapItem->tag = "Untagged";
}

platform::Routine PosterQuest::StartPosterAnimation() {
  co_await platform::Seconds{0.1f};
  // Single-precision steps, so 46 of 0.02 bring the poster past 0.9 at about 0.92.
  while (true) {
    float a = alpha();
    if (a > 0.9f) {
      StopSpraying();
      co_return;
    }
    SetAlpha(a + sprayTime);
    // Step and wait are the same number, so the alpha climbs by about 1 per second whatever
    // sprayTime is; a smaller value makes the fade finer, not slower.
    co_await platform::Seconds{sprayTime};
  }
}

void PosterQuest::StopSpraying() {
  if (_sprayAnimator) _sprayAnimator->SetBool("spray", false);
  for (auto& p : sprayParticle)
    if (p) p->Stop();
  if (SoundManager* s = SoundManager::Instance(); s && s->SpraySound) s->SpraySound->Stop();
  if (LevelManager* lm = LevelManager::Instance()) {
    lm->TogglePlayerControlUI(true, true, true, false, false);
    lm->isMiniMapHide = false;
  }
  // A poster counts when its paint is finished, not when the use action begins.
  ++count_;
  CheckForQuestComplete();
}

void PosterQuest::CheckForQuestComplete() {
  // The fifth poster returns here; the sixth zeroes the shared count and ends the quest.
  if (count_ < 6) return;
  count_ = 0;
  if (QuestsManager* q = Manager()) q->QuestCompleted();
}

void PosterQuest::CheckForQuestFailed() { count_ = 0; }

// ---- Tonny's apartment

void Quest2::OnFirstRun() {
  if (completeCollider) completeCollider->SetActive(false);
  once = false;
}

void Quest2::PlayTonnyCutScene() {
  if (object().transform().childCount() > 0) object().transform().GetChild(0).object().SetActive(false);
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->PlayTonnyLeaveApartmentCutScene();
  if (doorAnimateGlow) doorAnimateGlow->SetActive(false);
  if (completeCollider) completeCollider->SetActive(false);
}

void Quest2::FinishTonnyCutScene() {
  if (doorAnimateGlow) doorAnimateGlow->SetActive(true);
  drugIndex = QuestDrugIndex();
  ShowOnly(_Drugs, drugIndex);
  // A revive starts the countdown again: the one still running stops first, or two would tick.
  StopRoutine(timer_);
  timer_ = StartRoutine(StartTimer());
  if (SoundManager* s = SoundManager::Instance(); s && s->clockCountDownSound) s->clockCountDownSound->Play();
}

void Quest2::PickUpItem() {
  RemoveGlow(doorAnimateGlow.get());
  SetObjective(kDoorOpenedObjective);
}

void Quest2::stoleDrug(platform::Object& obj) {
  PickupSound(obj.transform().position());
  obj.tag = "Untagged";
  obj.SetActive(false);
  RemoveMapIcon(_miniMapItem.get());
  // Taking the drug does not end the quest: it switches on the collider that was off since the
  // first run.
  if (completeCollider) completeCollider->SetActive(true);
}

void Quest2::CheckForQuestComplete() {
  // Shared with CheckForQuestFailed: after either ending the other one returns at this test, until
  // the flag is cleared.
  if (once) return;
  once = true;
  DectivateBomb();
  if (QuestsManager* q = Manager()) q->QuestCompleted();
}

std::string Quest2::CountdownText(int seconds) {
  // Negative time shows as 00:00; 75 gives 75 / 60 = 1 and 75 % 60 = 15, so 01:15.
  seconds = std::max(seconds, 0);
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return two(seconds / 60) + ":" + two(seconds % 60);
}

// From 60, the first tick comes after half a second and shows 00:59. The sixtieth shows 00:00, and
// the pass one second later finds 0 and fails the quest, about 60.5 seconds after the start. A
// paused game skips the tick, but the loop keeps waiting.
platform::Routine Quest2::StartTimer() {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Ref<platform::Object> bomb = refs ? refs->bombTimer : platform::Ref<platform::Object>{};
  if (bomb) bomb->SetActive(true);
  co_await platform::Seconds{0.5f};
  while (true) {
    if (escapeTimer <= 0) {
      CheckForQuestFailed();
      co_return;
    }
    LevelManager* lm = LevelManager::Instance();
    if (!(lm && lm->isGamePaused)) {
      escapeTimer -= 1;
      if (bomb && bomb->transform().childCount() > 1)
        if (auto* text = bomb->transform().GetChild(1).object().GetComponent<platform::Text>())
          text->SetText(CountdownText(static_cast<int>(escapeTimer)));
    }
    co_await platform::Seconds{1};
  }
}

void Quest2::CheckForQuestFailed() {
  if (once) return;
  if (SoundManager* s = SoundManager::Instance(); s && s->clockCountDownSound) s->clockCountDownSound->Stop();
  once = true;
  RemoveMapIcon(_miniMapItem.get());
  if (LevelManager* lm = LevelManager::Instance()) lm->GameOver(false);
}

void Quest2::DectivateBomb() {
  StopRoutine(timer_);
  if (SoundManager* s = SoundManager::Instance(); s && s->clockCountDownSound) s->clockCountDownSound->Stop();
  escapeTimer = 60;
  if (ReferanceManager* refs = ReferanceManager::Instance(); refs && refs->bombTimer) refs->bombTimer->SetActive(false);
}

void Quest2::revivePlayer() {
  if (ReferanceManager* refs = ReferanceManager::Instance(); refs && refs->FirstPersonPlayer)
    if (auto* body = refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>())
      body->minimumLookAngle = QuestsManager::kQuestLookLimit;
  // Both must be reset before FinishTonnyCutScene: with once still up neither ending could run,
  // and with no time left the new countdown would fail on its first pass.
  once = false;
  escapeTimer = 60;
  FinishTonnyCutScene();
}

// ---- the casino

void Quest3::OnFirstRun() {
  for (auto& d : detectColliders)
    if (d) d->SetActive(false);
}

void Quest3::PickUpCall() {
  for (auto& g : doorAnimateGlow) RemoveGlow(g.get());
  for (auto& d : detectColliders)
    if (d) d->SetActive(true);
}

void Quest3::DrugDeliver() {
  PickupSound(transform().position());
  if (drugsAnimateGlow) {
    drugsAnimateGlow->tag = "Untagged";
    RemoveGlow(drugsAnimateGlow.get());
  }
  drugIndex = QuestDrugIndex();
  ShowOnly(Drugs, drugIndex);
  RemoveMapIcon(_miniMapItem.get());
  if (QuestsManager* q = Manager()) q->QuestCompleted();
}

// ---- the agents

void Quest4::PlayCutScene() {
  RemoveMapIcon(_miniMapItem.get());
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->PlayAgentDeathCutScene();
}

void Quest4::activateAgent() {
  for (auto& a : _Agents)
    if (a) a->SetActive(true);
  if (_AgentBike) _AgentBike->SetActive(true);
  SetObjective(kAgentsObjective);
}

void Quest4::checkRemainingAgent() {
  ++agentKillCount;
  // Equality starts the routine a single time: with three agents the third call does it and a
  // fourth would not. Empty references in _Agents count towards the size.
  if (agentKillCount == static_cast<int>(_Agents.size())) StartRoutine(CompleteAfterDelay());
}

platform::Routine Quest4::CompleteAfterDelay() {
  co_await platform::Seconds{1.5f};
  if (QuestsManager* q = Manager()) q->QuestCompleted();
}
