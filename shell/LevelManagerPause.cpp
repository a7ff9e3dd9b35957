// LevelManager, game-shell part: pause and resume, leaving the city, the game-over panel, the revive and the
// continue after a bust.
#include <algorithm>
#include <array>
#include <string>

#include "platform/audio.h"
#include "platform/fps_body.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "services/HouseAdServerData.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/CutSceneManager.h"
#include "story/GangsterNpc.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/Quest2.h"
#include "story/QuestsManager.h"
#include "trade/ClientManager.h"
#include "world/CharacterSkills.h"
#include "world/InputControl.h"
#include "world/PoliceManager.h"
#include "world/WeaponManager.h"

namespace {

using widgets::Child;
using widgets::OnClick;
using widgets::SetText;
using widgets::Show;

// The same text is the key in NamedMethods, OpenMainMenu and ToggleLocalPause. A different
// spelling here would miss the call the menu already has pending, and the pause button would
// schedule a second one under a name the table does not hold.
constexpr const char* kGamePlayPause = "GamePlayPause";

// Looked up afresh on each call and null when the manager, the player or its body component is
// missing, so callers test the result before use.
platform::FirstPersonBody* PlayerBody() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>() : nullptr;
}

void ReleaseFire() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && refs->FirstPersonPlayer)
    if (auto* input = refs->FirstPersonPlayer->GetComponent<InputControl>()) input->ReleaseFireButton();
}

void LiftSoundMute() {
  if (SoundManager* s = SoundManager::Instance()) s->SoundMute(false);
}

void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

// True also proves that the manager exists, and callers lean on that: after it they use
// QuestsManager::Instance() without a test of their own. GangsterJobRunning gives the same promise
// for its manager.
bool QuestRunning() {
  QuestsManager* qm = QuestsManager::Instance();
  return qm && qm->isQuestStarted;
}

bool GangsterJobRunning() {
  GangstersManager* g = GangstersManager::Instance();
  return g && g->isMissionStarted;
}

bool StoryMissionRunning() {
  MissionManager* m = MissionManager::Instance();
  return m && m->isMissionStarted;
}

// The game-over panel's parts, by position.
struct GameOverParts {
  platform::Object* panel = nullptr;
  // The index in both arrays is the child position: the six elements come first under the panel's
  // child 0, and child 6 is the row that holds the buttons. Reordering those children changes what
  // GameOver shows.
  std::array<platform::Object*, 6> elements{};
  std::array<platform::Object*, 3> buttons{};
  platform::Object* row = nullptr;
};

GameOverParts GameOverPanelParts(ReferanceManager* refs) {
  GameOverParts p;
  // Without a panel each pointer stays null. GameOver passes them on untested and still has its
  // state changes and its save to do.
  if (!refs || !refs->gameoverPanel) return p;
  p.panel = refs->gameoverPanel.get();
  platform::Object* content = Child(p.panel, 0);
  for (int i = 0; i < 6; ++i) p.elements[i] = Child(content, i);
  p.row = Child(content, 6);
  for (int i = 0; i < 3; ++i) p.buttons[i] = Child(p.row, i);
  return p;
}

}  // namespace

// ---- pause and resume

void LevelManagerShell::OnPauseBtnClick() {
  LevelManager& lm = Whole();
  // During a quest the press goes to LeaveQuestAlert alone, and the menu and the pause below are
  // skipped.
  if (QuestRunning()) {
    LeaveQuestAlert();
    return;
  }
  if (lm.IsMapZoomed())
    lm.ApplyMapZoom();
  else if (AnalyticsEventManager* a = AnalyticsEventManager::Instance())
    a->SendEvent(37);
  LiftSoundMute();
  ClickSound();
  // Raises pause at once and stops the player. On a bike it returns before doing either, and the
  // delayed call further down is then what brings the pause.
  TogglePlayerControlUI(false, false, false, true, true);
  OpenMainMenu();
  if (CharacterSkills* cs = CharacterSkills::Instance(); cs && cs->_limitedStamina) cs->UpdateCharacterSkillsForPLayer();
  // The main menu has just asked for the same pause; one is enough.
  if (!lm.IsCallPending(kGamePlayPause)) lm.CallLater(kGamePlayPause, 0.5f);
}

void LevelManagerShell::OnResumeBtnClick() {
  LevelManager& lm = Whole();
  LiftSoundMute();
  if (SoundManager* s = SoundManager::Instance(); s && s->backgroundSound) s->backgroundSound->mute = false;
  ReleaseFire();
  lm.engine().time().SetTimeScale(1);
  // Directly, whoever listens: this also drops a pause the menu still has pending.
  EventManager::TogglePause.Raise(false);
  ClickSound();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->pausePanel) refs->pausePanel->SetActive(false);
  // On a bike this does nothing, which leaves the direct raise above as the one that ends the
  // pause.
  TogglePlayerControlUI(true, true, true, false, false);
}

// ---- leaving the city: nothing is saved

void LevelManagerShell::OnHomeBtnClick() {
  LiftSoundMute();
  ReleaseFire();
  // GameOver clears isPlayerAlive for an arrest as well as a death, so leaving after either with a
  // gangster job running flags that job as failed. Leaving alive, or after a revive, skips this.
  if (GangsterJobRunning() && !isPlayerAlive) GangstersManager::Instance()->SetFlagAfterMissionFailed();
  Whole().engine().time().SetTimeScale(1);
  ClickSound();
  Whole().engine().LoadScene(1);
}

void LevelManagerShell::OnRestartBtnClick() {
  LiftSoundMute();
  ReleaseFire();
  Whole().engine().time().SetTimeScale(1);
  ClickSound();
  Whole().engine().LoadScene(1);
}

void LevelManagerShell::OpenBackUpSlots() {
  GameManager::Instance().GameOpenForBackupSlot = true;
  LiftSoundMute();
  ReleaseFire();
  if (QuestRunning()) QuestsManager::Instance()->LeaveQuest();
  if (GangsterJobRunning() && !isPlayerAlive) GangstersManager::Instance()->SetFlagAfterMissionFailed();
  Whole().engine().time().SetTimeScale(1);
  ClickSound();
  // A quest left above may ask for the city again; the menu, asked for last, wins.
  Whole().engine().LoadScene(0);
}

// ---- game over

void LevelManagerShell::GameOver(bool isPlayerDie) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  GameOverParts parts = GameOverPanelParts(refs);
  // Set before the branches run: from here a reward grant finds the player dead and goes straight
  // into the wallet with no panel, so one made during QuestFailed would be credited before the
  // save below.
  isPlayerAlive = false;
  isGameOver = true;
  platform::Object* main = parts.buttons[1];
  platform::Object* mainLabel = Child(main, 0);
  // The button outlives a single game over, so handler and label are reset first; otherwise a
  // quest's RETRY would still stand there at the next death.
  OnClick(main, {});
  SetText(mainLabel, "RESTART");

  // The branches mark what to show and the loops below apply it. A quest is tested first, then
  // death, and what is left is an arrest. Death in a story mission marks elements 2 and 3 with
  // buttons 0 and 1; death without one marks elements 2 and 5 with buttons 0 and 2.
  std::array<bool, 6> elements{};
  std::array<bool, 3> buttons{};
  if (QuestRunning()) {
    // Whatever ended it, a quest's game over is the quest failed.
    OnClick(main, [&lm] { lm.OnRestartBtnClick(); });
    SetText(mainLabel, "RETRY");
    elements[4] = true;
    buttons[0] = buttons[1] = true;
    QuestsManager::Instance()->QuestFailed();
  } else if (isPlayerDie) {
    // The capture refers to the LevelManager itself, not to a local of this method, so the handler
    // still works after GameOver has returned.
    OnClick(main, [&lm] { lm.OnRestartBtnClick(); });
    if (lm.isPlayerHoldWeapon)
      if (WeaponManager* weapons = WeaponManager::Instance()) weapons->SelectWeapon(0);
    elements[2] = true;
    buttons[0] = true;
    if (StoryMissionRunning()) {
      elements[3] = true;
      buttons[1] = true;
    } else {
      elements[5] = true;
      buttons[2] = true;  // the revive offer
    }
  } else {
    // A lost search has already closed the accepted orders and counted them; an arrest that took nothing still
    // lists them.
    ClientManager* clients = ClientManager::Instance();
    std::size_t orders = !clients                  ? 0
                         : lm.isSearchLossApplied ? static_cast<std::size_t>(clients->lostActiveOrdersOnBust)
                                                  : clients->selectedClientsForOders.size();
    // The order count alone picks the text: 0 gives the warning, 2 gives the long text ending in
    // "YOUR 2 ACTIVE ORDERS".
    SetText(Child(parts.elements[0], 0),
            orders == 0 ? std::string("YOU BETTER WATCH OUT FOR THE COPS MAN!")
                        : "YOU LOST ALL THE DRUGS IN YOUR BACKPACK, YOU ALSO LOST YOUR " + std::to_string(orders) +
                              " ACTIVE ORDERS");
    OnClick(main, [&lm] { lm.OnContinueBtnClick(); });
    elements[0] = elements[1] = true;
    buttons[0] = buttons[1] = true;
  }
  // Every other part hides, leftovers of an earlier game over included.
  for (int i = 0; i < 6; ++i) Show(parts.elements[i], elements[i]);
  Show(parts.row, true);
  for (int i = 0; i < 3; ++i) Show(parts.buttons[i], buttons[i]);

  // Saved after the branches, so whatever QuestFailed changed by then is already in place.
  saveGameInternally();
  TogglePlayerControlUI(false, false, false, true, true);
  Show(parts.panel, true);
  if (HouseAdServerData* ads = HouseAdServerData::Instance()) ads->ShowHouseAd();
}

// ---- back in play

void LevelManagerShell::BringPlayerBack() {
  // Shared by the revive and the continue after a bust. Both set the life flags themselves before
  // they call it.
  if (platform::FirstPersonBody* body = PlayerBody()) {
    body->LevelFadeIn(2);
    // A body that died below 0 comes back with the full 100, as the bar says.
    body->SetHitPoints(std::max(body->hitPoints(), 0) + 100);
    body->lookEnabled = true;
    // With rotation frozen, physics can move the body but a collision cannot tip it over.
    if (auto* rb = body->object().GetComponent<platform::Rigidbody>()) rb->freezeRotation = true;
  }
  if (ReferanceManager* refs = ReferanceManager::Instance(); refs && refs->playerHealth) {
    if (auto* fill = refs->playerHealth->GetComponent<platform::Image>()) fill->SetFillAmount(1);
    // The true extends the search to inactive children, so the label is found even while it is
    // hidden.
    if (auto* text = refs->playerHealth->GetComponentInChildren<platform::Text>(true)) text->SetText("100%");
  }
  ReleaseFire();
}

void LevelManagerShell::RevivePlayer() {
  isGameOver = false;
  isPlayerAlive = true;
  if (PoliceManager* police = PoliceManager::Instance()) police->MakePolicesNormal();
  BringPlayerBack();
  GangstersManager* gangsters = GangstersManager::Instance();
  platform::FirstPersonBody* body = PlayerBody();
  // In city 2 each gangster has a revive point of his own; in other cases the position is left
  // alone here. The job index is checked against the list first, since -1 or a number past the end
  // would read outside it.
  if (GangsterJobRunning() && GameManager::Instance().CityIndex == 2 && body) {
    int job = gangsters->activeMissionIndex;
    if (job >= 0 && job < static_cast<int>(gangsters->Gangsters.size()))
      body->SetPosition(gangsters->Gangsters[job].playerRevivePosition);
  }
  // The guards calmed at the death fight again.
  for (platform::Object* o : Whole().engine().FindAllWithTag("Flesh"))
    if (auto* npc = o->GetComponent<GangsterNpc>()) npc->faction = 0;
  if (GangsterJobRunning() || StoryMissionRunning() || QuestRunning()) {
    if (body) body->minimumLookAngle = -45;
    if (ClientManager* clients = ClientManager::Instance()) clients->GetClientDeActivate();
  }
  // Quest number 1 is the one paired with Quest2. Its own revive step runs once the body is
  // restored and before the controls come back.
  if (QuestRunning() && QuestsManager::Instance()->_currentQuest == 1)
    if (Quest2* quest = Quest2::Instance()) quest->revivePlayer();
  TogglePlayerControlUI(true, true, true, false, false);
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->gameoverPanel) refs->gameoverPanel->SetActive(false);
}

void LevelManagerShell::OnContinueBtnClick() {
  LevelManager& lm = Whole();
  TogglePlayerControlUI(true, true, true, false, false);
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->gameoverPanel) refs->gameoverPanel->SetActive(false);
  isGameOver = false;
  isPlayerAlive = true;
  BringPlayerBack();
  lm.isPoliceBribed = true;
  if (PoliceManager* police = PoliceManager::Instance()) police->StartTimerToResumeStartChecking();
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->CheckForBribe();
  // GameOver reads this flag to choose between the stored count of lost orders and the live list.
  // Left set, it would make a later arrest that took nothing report the old count.
  lm.isSearchLossApplied = false;
  lm.engine().time().SetTimeScale(1);
}
