/*
 * Grows the player's stamina, running and climbing and shows them on the skills screen. A delivery
 * goes through checkSkillsCondition, which raises at most one of the three by a step; a rewarded
 * video goes through GiveRewardUpdate, which lifts one to its next whole level. Both paths reach
 * UpdateCharacterSkillsForPLayer, which writes the values to the player's body, saves and works
 * out the levels again. The pop-up and the climbing alert are routines that wait until nothing
 * blocks the screen. A level is a tenth of a skill's range.
 */
#include "world/CharacterSkills.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/format.h"
#include "platform/render.h"
#include "services/RewardManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"

using widgets::Child;
using widgets::SetText;
using widgets::Show;

namespace {

// A row of the skills screen, by position.
enum RowPart { kSelectionMark = 0, kCurrentBar, kPercentage, kCurrentLevel, kNextLevelBar, kRowButton };
// The skills screen, by position: 1 the rows, 2 the points still needed, 3 the upgrade area.
constexpr int kRowsChild = 1, kOrderToNextLevelChild = 2, kUpgradeAreaChild = 3;

// All five tables share one index, 0 stamina, 1 running, 2 climbing, which is also the order of
// SkillAt, LevelOf and the rows on the screen. A change of order has to be made in all of them.
constexpr const char* kNames[3] = {"STAMINA", "RUNNING", "CLIMBING"};
constexpr const char* kWords[3] = {"stamina", "running", "climbing"};
constexpr const char* kTriggers[3] = {"Stamina", "Running", "Climbing"};
constexpr int kMaxEvents[3] = {175, 174, 176};
constexpr int kVideoEvents[3] = {178, 177, 179};

// A level value that lies a rounding error below a whole level reads as that level.
constexpr float kLevelTolerance = 1e-4f;

// The share of a range that a value covers; an authored range of no width covers nothing.
float Fraction(float value, float min, float max) { return max > min ? (value - min) / (max - min) : 0.0f; }

// Whole percent, with the levels' tolerance: a value exactly at a level reads 10%, not 9%.
std::string Percent(float fraction) {
  // The cast cuts off the rest and does not round: 0.456 becomes 45.601 and shows 45%.
  return std::to_string(static_cast<int>(fraction * 100 + kLevelTolerance * 10)) + "%";
}

void SetFill(platform::Object* o, float fill) {
  if (auto* image = o ? o->GetComponent<platform::Image>() : nullptr) image->SetFillAmount(fill);
}
float FillOf(platform::Object* o) {
  auto* image = o ? o->GetComponent<platform::Image>() : nullptr;
  return image ? image->fillAmount() : 0.0f;
}
// A button's label is its first child.
void SetButtonText(platform::Object* button, const std::string& text) { SetText(Child(button, 0), text); }

void Analytics(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}
void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}
bool TutorialRunning() { return TutorialManager::IsFullTutorialRunning(); }
// What holds the pop-up and the alert back: a blocking panel or a reward animation.
bool Blocked() {
  // Without a level manager nothing counts as blocking.
  LevelManager* lm = LevelManager::Instance();
  return lm && (lm->IsAnyPopUpVisible() || lm->_isRespectAnimationRunning);
}

}  // namespace

// ---- set-up and levels

void CharacterSkills::OnFirstRun() {
  // Set so that UpdateCharacterSkillsForPLayer, which may be called before the first run, can tell
  // whether the factors are ready.
  firstRunDone_ = true;
  ComputeFactors();
}

void CharacterSkills::ComputeFactors() {
  // The width of one level: a range from 10 to 20 gives levels of 1 point. The factors must be
  // worked out again if a limit changes.
  _staminaFactor = (_staminaMax - _staminaMin) / 10;
  _sprintFactor = (_sprintSpeedMax - _sprintSpeedMin) / 10;
  _climbFactor = (_climbHightMax - _climbHightMin) / 10;
  // Adds the plain widths of the ranges, so in the overall percentage a skill with a wide range
  // weighs more than one with a narrow range.
  totalSkillValue = (_staminaMax - _staminaMin) + (_sprintSpeedMax - _sprintSpeedMin) + (_climbHightMax - _climbHightMin);
}

platform::FirstPersonBody* CharacterSkills::Body() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>() : nullptr;
}

// The returned value is a pointer to the live field, so writing through it changes the skill
// itself. Any index other than 0 and 1 yields climbing, so callers check the range first.
CharacterSkills::Skill CharacterSkills::SkillAt(int index) {
  switch (index) {
    case 0: return {&_stamina, _staminaMin, _staminaMax, _staminaFactor};
    case 1: return {&_sprintSpeed, _sprintSpeedMin, _sprintSpeedMax, _sprintFactor};
    default: return {&_climbHight, _climbHightMin, _climbHightMax, _climbFactor};
  }
}

int CharacterSkills::StaminaLevel() const {
  // A range of no width has no levels; the test also avoids a division by zero.
  if (_staminaFactor <= 0) return 0;
  // Cuts off a part level: with a minimum of 10 and a factor of 1, a stamina of 12.6 is level 2,
  // while 12.99995 reads as level 3 thanks to the tolerance.
  return static_cast<int>((_stamina - _staminaMin) / _staminaFactor + kLevelTolerance);
}
int CharacterSkills::SprintLevel() const {
  if (_sprintFactor <= 0) return 0;
  // Running rounds to the nearest level, unlike the other two: with a minimum of 4 and a factor of
  // 0.5, a speed of 5.3 lies 2.6 levels up and reads as level 3.
  return static_cast<int>(std::lround((_sprintSpeed - _sprintSpeedMin) / _sprintFactor));
}
int CharacterSkills::ClimbLevel() const {
  if (_climbFactor <= 0) return 0;
  return static_cast<int>((_climbHight - _climbHightMin) / _climbFactor + kLevelTolerance);
}
int CharacterSkills::LevelOf(int index) const {
  return index == 0 ? StaminaLevel() : index == 1 ? SprintLevel() : ClimbLevel();
}

// ---- applying the values

void CharacterSkills::RebuildFromDeliveries() {
  // Replays the deliveries one by one, and each counts for one skill, climbing being asked first.
  // With a climbing factor of 5 and a running factor of 2, ten deliveries give climbing 2 (5, 10),
  // running 4 (2, 4, 6, 8) and stamina 4 (1, 3, 7, 9). The counters are added to and not reset
  // here, so a second run would count the deliveries twice.
  ClientManager* cm = ClientManager::Instance();
  int deliveries = cm ? cm->totalCompleteOrders : 0;
  for (int i = 1; i <= deliveries; ++i) {
    if (_climbIncFactor != 0 && i % _climbIncFactor == 0)
      ++climbCounter;
    else if (_sprintIncFactor != 0 && i % _sprintIncFactor == 0)
      ++sprintCounter;
    else
      ++staminaCounter;
  }
  // A skill keeps the larger of its loaded and its rebuilt value, so levels bought with a video survive a reload.
  auto rebuild = [](float& value, float rebuilt, float max, int maxEvent) {
    value = std::max(value, rebuilt);
    // The event goes out only when a value had to be cut back, not when it lands exactly on the
    // maximum.
    if (value > max) {
      value = max;
      Analytics(maxEvent);
    }
  };
  rebuild(_stamina, _staminaMin + static_cast<float>(staminaCounter), _staminaMax, kMaxEvents[0]);
  rebuild(_sprintSpeed, _sprintSpeedMin + kSprintStep * static_cast<float>(sprintCounter), _sprintSpeedMax,
          kMaxEvents[1]);
  rebuild(_climbHight, _climbHightMin + kClimbStep * static_cast<float>(climbCounter), _climbHightMax, kMaxEvents[2]);
}

// Has to run after every change of a skill, since the body, the levels and the percentage keep
// their old values until then.
void CharacterSkills::UpdateCharacterSkillsForPLayer() {
  // The levels below divide by the factors, so an early call works them out first.
  if (!firstRunDone_) OnFirstRun();
  if (TutorialRunning()) {
    // Replaces the skill values themselves and not just the body's, so the levels and the
    // percentage below follow the tutorial's values too.
    _stamina = kTutorialStamina;
    _sprintSpeed = kTutorialSprintSpeed;
  }
  platform::FirstPersonBody* body = Body();
  // Remembered before the flag changes, because the stamina fill further down needs the answer as
  // well.
  bool first = !once;
  if (first) {
    // Only the first call can rebuild, and only for a continued game whose stamina is within its
    // maximum. The flag is set either way, so later calls leave the counters alone.
    if (GameManager::Instance().isCountinueButtonpressed && _stamina <= _staminaMax) RebuildFromDeliveries();
    once = true;
  }
  if (body) {
    body->limitedSprint = _limitedStamina;
    body->sprintStamina = _stamina;
    body->sprintSpeed = _sprintSpeed;
    body->walkSpeed = _WalkSpeed;
    body->staminaRegenTime = _staminaRegenTime;
    // The scene's first application fills the body's stamina; the body holds no more than its sprint stamina, so
    // that goes in first.
    if (first) body->SetCurrentStamina(_stamina);
  }
  if (playerInfoText) {
    using platform::ToInvariant;
    playerInfoText->SetText("Stamina :" + ToInvariant(_stamina) + "\nStaminaRegenTime :" + ToInvariant(_staminaRegenTime) +
                            "\nRunSpeed :" + ToInvariant(_sprintSpeed) + "\nWalkSpeed :" + ToInvariant(_WalkSpeed) +
                            "\nClimbHeight :" + ToInvariant(_climbHight));
    // The readout shows only while stamina is unlimited.
    playerInfoText->object().SetActive(!_limitedStamina);
  }
  if (LevelManager* lm = LevelManager::Instance()) lm->saveGameInternally();
  _staminaLvl = StaminaLevel();
  _sprintLvl = SprintLevel();
  _climbLvl = ClimbLevel();
  // Built from the same three ranges as totalSkillValue: 5 points gained out of a total of 20 show
  // as 25%.
  currentSkillValue = (_stamina - _staminaMin) + (_sprintSpeed - _sprintSpeedMin) + (_climbHight - _climbHightMin);
  if (ReferanceManager* refs = ReferanceManager::Instance())
    SetText(Child(refs->skillPercentageText, 0),
            Percent(totalSkillValue > 0 ? currentSkillValue / totalSkillValue : 0.0f));
}

// ---- growth per delivery

void CharacterSkills::SetPopUp(int icon, const std::string& text) {
  // Fills the box without showing it; the flag tells checkSkillsCondition that there is something
  // to show.
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* box = refs ? Child(refs->CharacterSkillPopUP, 0) : nullptr;
  if (auto* image = Child(box, 0) ? Child(box, 0)->GetComponent<platform::Image>() : nullptr)
    image->sprite = skillIcon[static_cast<std::size_t>(icon)];
  SetText(Child(box, 1), text);
  _isPOPUpShow = true;
}

// Picks the skill by the delivery count n. From the third delivery on, outside the tutorial, an
// odd n goes to stamina, an even multiple of the climbing factor to climbing, and another even n
// to running if it is a multiple of the running factor. With factors of 4 and 2, deliveries 3 to 8
// give stamina, climbing, stamina, running, stamina, climbing.
void CharacterSkills::checkSkillsCondition() {
  ClientManager* cm = ClientManager::Instance();
  int n = cm ? cm->totalCompleteOrders : 0;
  if (TutorialRunning() || n < 3) {
    // The first two deliveries, and those made during the tutorial, only announce a gain; no value
    // is raised here.
    if (n == 1) SetPopUp(0, "+1 STAMINA");
    if (n == 2) SetPopUp(1, "+1 RUNNING");
    _isPOPUpShow = true;
  } else if (n % 2 == 1) {
    if (_stamina < _staminaMax) {
      _stamina += kStaminaStep;
      SetPopUp(0, "+1 STAMINA");
    }
    // Regeneration goes on getting quicker even when stamina is already at its maximum.
    if (_staminaRegenTime > _staminaRegenTimeMin) _staminaRegenTime -= 1;
  } else if (_climbIncFactor == 0 || n % _climbIncFactor != 0) {
    if (_sprintIncFactor != 0 && n % _sprintIncFactor == 0 && _sprintSpeed < _sprintSpeedMax) {
      // The running speed cancels out of the walk step below: a walk speed of 2 with a running
      // maximum of 8 grows by 2 / 8 to 2.25.
      _sprintSpeed += kSprintStep;
      SetPopUp(1, "+1 RUNNING");
      // Walk speed grows by W / Rmax, summed as W + (R / Rmax) / (R / W) so the floats round as tuned.
      if (_WalkSpeed <= _WalkSpeedMax && _sprintSpeedMax > 0 && _WalkSpeed != 0)
        _WalkSpeed = _WalkSpeed + (_sprintSpeed / _sprintSpeedMax) / (_sprintSpeed / _WalkSpeed);
    }
  } else if (_climbHight < _climbHightMax) {
    _climbHight += kClimbStep;
    SetPopUp(2, "+1 CLIMBING");
  }
  UpdateCharacterSkillsForPLayer();
  // One routine waits at a time. A gain made meanwhile overwrites the text in the same box, so the
  // waiting pop-up shows the latest one.
  if (!_isPendingPOPUp && _isPOPUpShow) {
    _isPendingPOPUp = true;
    _isPOPUpShow = false;
    StartRoutine(skillConditionCheck());
  }
}

platform::Routine CharacterSkills::skillConditionCheck() {
  co_await platform::Seconds{1};
  for (;;) {
    // Looked up anew on each pass, as the wait has no upper limit and the managers may change
    // during it.
    TutorialManager* tm = TutorialManager::Instance();
    if (!Blocked() && !(tm && tm->isStoreBagTutorialRunning)) break;
    co_await platform::Seconds{0.1f};
  }
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->CharacterSkillPopUP.get(), true);
  // Cleared once the box shows, so a delivery made while it is visible can start the next routine.
  _isPendingPOPUp = false;
  CallLater("hideSkillPopUp", 2.5f);
}

void CharacterSkills::hideSkillPopUp() {
  // The alert uses the same parent object as the pop-up. Its routine begins with a wait, so the
  // hiding below comes first and does not close the alert.
  if (_climbHight >= kClimbAlertHeight && !climbAlertShown && !TutorialRunning()) StartClimbAlert();
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->CharacterSkillPopUP.get(), false);
}

// ---- the climbing alert: one routine at a time, and the flag asked again before it shows

void CharacterSkills::StartClimbAlert() {
  // Both a closing pop-up and a rewarded climbing upgrade can ask for the alert; a second request
  // while one waits is dropped.
  if (IsRoutineRunning(alertRoutine_)) return;
  alertRoutine_ = StartRoutine(showClimbAlertPopUp());
}

platform::Routine CharacterSkills::showClimbAlertPopUp() {
  co_await platform::Seconds{0.5f};
  while (Blocked()) co_await platform::Seconds{0.5f};
  ReferanceManager* refs = ReferanceManager::Instance();
  if (climbAlertShown || !refs) co_return;
  Show(refs->HudRVParent.get(), false);
  Show(refs->instructionButton.get(), false);
  platform::Object* popUp = refs->CharacterSkillPopUP.get();
  // The skill box is child 0 and the alert child 1 of one parent, so the box has to go before the
  // parent is shown.
  Show(Child(popUp, 0), false);
  platform::Object* alert = Child(popUp, 1);
  // The handler finds the skills object at the time of the click instead of holding a pointer to
  // this one.
  widgets::OnClick(Child(alert, 1), [] {
    if (CharacterSkills* skills = CharacterSkills::Instance()) skills->hideClimbAlertPopUp();
  });
  Show(alert, true);
  Show(popUp, true);
  // Set only once the alert is really on screen, so a routine that gave up earlier leaves it to be
  // asked for again.
  climbAlertShown = true;
  if (SoundManager* s = SoundManager::Instance()) s->PlayPanelPopUpSound_normal();
}

void CharacterSkills::hideClimbAlertPopUp() {
  ClickSound();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  Show(refs->instructionButton.get(), true);
  Show(refs->HudRVParent.get(), true);
  platform::Object* popUp = refs->CharacterSkillPopUP.get();
  Show(Child(popUp, 1), false);
  // The box is left on under a hidden parent, because skillConditionCheck shows only the parent.
  Show(Child(popUp, 0), true);
  Show(popUp, false);
}

// ---- the skills screen

platform::Object* CharacterSkills::Row(int index) const {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? Child(Child(refs->characterSkillPanel, kRowsChild), index) : nullptr;
}

void CharacterSkills::HideRowParts(platform::Object& row) {
  Show(Child(&row, kSelectionMark), false);
  Show(Child(&row, kNextLevelBar), false);
  Show(Child(&row, kCurrentLevel), false);
}

void CharacterSkills::SetRowButtonsInteractable(bool on) {
  for (int i = 0; i < 3; ++i)
    if (auto* button = Child(Row(i), kRowButton) ? Child(Row(i), kRowButton)->GetComponent<platform::Button>() : nullptr)
      button->interactable = on;
}

void CharacterSkills::SwitchMainCanvas(bool throughCharacterCamera) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->UIParent) return;
  // The HUD's own root canvas is the main one.
  auto* canvas = refs->UIParent->GetComponentInParent<platform::Canvas>();
  if (!canvas) return;
  platform::Camera* camera =
      refs->CharacterCamera ? refs->CharacterCamera->GetComponentInChildren<platform::Camera>(true) : nullptr;
  // The canvas gets no camera on closing, and likewise when no character camera is found.
  canvas->worldCamera = throughCharacterCamera ? camera : nullptr;
}

void CharacterSkills::openCharacterSkillPanel() {
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!refs || !lm) return;
  // GiveReward lights this effect and ends by opening the panel again, which puts it out.
  Show(_particleEffect.get(), false);
  lm->currentMapScreen = MapScreens::Skills;
  lm->ShowMapScreenName();
  Show(Child(Child(Child(refs->missionInformationPanel, lm->topBarOnMapIndex), 0), 0), false);
  SwitchMainCanvas(true);
  // Comes before the rows are filled, so that bars and percentages show the values now in force.
  UpdateCharacterSkillsForPLayer();
  Show(refs->CharacterCamera.get(), true);
  for (int i = 0; i < 3; ++i) {
    platform::Object* row = Row(i);
    if (!row) continue;
    HideRowParts(*row);
    Skill s = SkillAt(i);
    float fraction = Fraction(*s.value, s.min, s.max);
    SetFill(Child(row, kCurrentBar), fraction);
    SetText(Child(row, kPercentage), Percent(fraction));
  }
  // The loop has hidden the level parts of every row; selecting stamina brings its own back.
  updateSkillInfo(0);
  Show(refs->characterSkillPanel.get(), true);
  ClickSound();
  lm->HideMapChild(false);
}

// Hides the level parts of all rows first, then shows those of the chosen one. A skill at its
// maximum gets just the selection mark: no next level, no upgrade area and no points needed.
void CharacterSkills::updateSkillInfo(int _index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || _index < 0 || _index > 2) return;
  platform::Object* panel = refs->characterSkillPanel.get();
  Show(_OrderToNextLevel.get(), false);
  for (int i = 0; i < 3; ++i)
    if (platform::Object* row = Row(i)) HideRowParts(*row);
  platform::Object* upgrade = Child(panel, kUpgradeAreaChild);
  Show(upgrade, false);
  platform::Object* row = Row(_index);
  Skill s = SkillAt(_index);
  if (*s.value < s.max) {
    int level = LevelOf(_index);
    std::string next = std::to_string(level + 1);
    platform::Object* current = Child(row, kCurrentLevel);
    SetText(current, "Lv." + std::to_string(level));
    Show(current, true);
    // The value at which the next level begins, not one level above the present value: with a
    // minimum of 10, a factor of 1 and a stamina of 12.4 it is 13.
    float nextValue = s.min + s.factor * static_cast<float>(level + 1);
    platform::Object* nextBar = Child(row, kNextLevelBar);
    SetFill(nextBar, Fraction(nextValue, s.min, s.max));
    SetText(Child(nextBar, 0), "Lv." + next);
    Show(nextBar, true);
    for (int b = 0; b < 2; ++b)
      SetButtonText(Child(upgrade, b), "UPGRADE " + std::string(kNames[_index]) + "\n TO Lv." + next);
    Show(upgrade, true);
    // Turned into points by dividing by the skill's step: a gap of 0.4 with a step of 0.1 asks for
    // 4 points. Running and climbing are printed without decimals, stamina as it is.
    float gap = nextValue - *s.value;
    std::string points = _index == 0   ? platform::ToInvariant(gap / kStaminaStep)
                         : _index == 1 ? platform::FormatFixed(gap / kSprintStep, 0)
                                       : platform::FormatFixed(gap / kClimbStep, 0);
    SetText(Child(_OrderToNextLevel.get(), 0), "Deliver more drugs to upgrade your " + std::string(kWords[_index]) +
                                                   ".\nEarn +" + points + " Skill Point to reach Lv." + next);
    Show(_OrderToNextLevel.get(), true);
  }
  // The index is captured by copy, since the click comes long after this call has returned.
  widgets::OnClick(Child(upgrade, 0), [_index] {
    if (RewardManager* rewards = RewardManager::Instance()) rewards->ShowRewardedVideo(_index, VideoRewardType::Skills);
  });
  Show(Child(row, kSelectionMark), true);
  ClickSound();
}

// Takes back what openCharacterSkillPanel changed, the top bar, the canvas camera and the map's
// children included, then returns to the main menu.
void CharacterSkills::closeCharacterSkillPanel() {
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!refs || !lm) return;
  lm->HideMapChild(true);
  lm->currentMapScreen = MapScreens::Map;
  lm->ShowMapScreenName();
  Show(Child(Child(Child(refs->missionInformationPanel, lm->topBarOnMapIndex), 0), 0), true);
  SwitchMainCanvas(false);
  Show(refs->CharacterCamera.get(), false);
  Show(refs->characterSkillPanel.get(), false);
  lm->OnBackButtonClickOnMapInformation_Panel(false);
  lm->OpenMainMenu();
}

// ---- the rewarded upgrade

void CharacterSkills::GiveRewardUpdate(int _index) {
  // Checked here because SkillAt would take a wrong index for climbing.
  if (_index < 0 || _index > 2) return;
  StartRoutine(GiveReward(_index));
}

platform::Routine CharacterSkills::GiveReward(int index) {
  LevelManager* lm = LevelManager::Instance();
  Show(_OrderToNextLevel.get(), false);
  // The map button stays off until the routine's last steps, across all its waits.
  if (lm) lm->ToggleMapButtonHandle(false);
  SetRowButtonsInteractable(false);
  Show(_particleEffect.get(), true);
  Skill s = SkillAt(index);
  if (*s.value < s.max) {
    if (_anim) _anim->SetTrigger(kTriggers[index]);
    // Read before the value changes. The skill moves to the start of the next level, so part
    // progress is absorbed: 12.4 at level 2 becomes 13, not 13.4.
    int level = LevelOf(index);
    *s.value = s.min + s.factor * static_cast<float>(level + 1);
    float target = Fraction(*s.value, s.min, s.max);
    // The bar is held by reference, so the loop ends by itself if the screen is destroyed during a
    // wait.
    platform::Ref<platform::Object> bar(Child(Row(index), kCurrentBar));
    while (bar && FillOf(bar.get()) < target) {
      // The value already counts; the bar only catches up, by 0.01 every 0.025 s, so a full level,
      // a tenth of the bar, takes about a quarter of a second.
      SetFill(bar.get(), std::min(FillOf(bar.get()) + 0.01f, target));
      co_await platform::Seconds{0.025f};
    }
    SetFill(bar.get(), target);
    platform::Object* current = Child(Row(index), kCurrentLevel);
    SetText(current, "Lv." + std::to_string(level + 1));
    Show(Child(Row(index), kNextLevelBar), false);
    Analytics(kVideoEvents[index]);
    // Deliveries ask for this alert when their pop-up closes; an upgrade by video has no pop-up
    // and asks here.
    if (index == 2 && _climbHight >= kClimbAlertHeight && !climbAlertShown) StartClimbAlert();
  }
  // Also reached when the skill was already at its maximum, so the rows are never left locked.
  SetRowButtonsInteractable(true);
  // The manager is fetched again after each wait, as the pointer taken at the start may no longer
  // hold.
  if ((lm = LevelManager::Instance())) lm->saveGameInternally();
  co_await platform::Seconds{3};
  if ((lm = LevelManager::Instance())) lm->ToggleMapButtonHandle(true);
  // Opening the panel again also applies the new value to the player's body and redraws the rows.
  openCharacterSkillPanel();
}
