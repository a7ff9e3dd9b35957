/*
 * Brings the city to its starting state and joins the parts of LevelManager into one component.
 * OnEnabled subscribes to the events and loads the save, so OnFirstRun can then fill the HUD from
 * the loaded values and choose between a quest, the main menu and the new game's tutorial. The
 * choice rests on GameManager's flags, which the menu scene set and a damaged save can change.
 */
#include "shell/LevelManager.h"

#include <algorithm>

#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "shell/SoundManager.h"
#include "story/QuestsManager.h"
#include "trade/DrugsManager.h"
#include "world/CharacterSkills.h"

void LevelManager::OnEnabled() {
  EM_ADD(EventManager::PlayerMoneyChanged, UpDatePlayerMoney);
  // One event refreshes both cash and RP. Each pair added here needs its removal in OnDisabled.
  EM_ADD(EventManager::PlayerMoneyChanged, UpdatePlayerRp);
  EM_ADD(EventManager::PlayerGemsChanged, UpdateGems);
  EM_ADD(EventManager::TogglePause, ToggleLocalPause);
  GameManager& gm = GameManager::Instance();
  if (gm.isCountinueButtonpressed) {
    using Result = SaveAndLoadDataManager::LoadResult;
    SaveAndLoadDataManager* s = SaveAndLoadDataManager::Instance();
    // With no save manager the result counts as Missing, so the continued start is kept.
    Result result = s ? s->LoadGame(gm.gameName) : Result::Missing;
    if (result == Result::Loaded)
      if (DrugsManager* dm = DrugsManager::Instance()) dm->isPlayerReceiveItsFirstOrderFromSupplier = true;
    // A damaged save was kept aside: the game starts new under its name, with the tutorial and the new game's
    // menu, and its first save writes a fresh file. (A missing file keeps the continued start as authored.)
    if (result == Result::Damaged) gm.isCountinueButtonpressed = false;
  }
  // Tested again and not written as an else, because a damaged save has just cleared the flag and
  // must take this path too.
  if (!gm.isCountinueButtonpressed)
    if (ProgressManager* pm = ProgressManager::Instance()) _totalNumberExperience = pm->totalPlayerRP;
}

void LevelManager::OnDisabled() {
  EM_REMOVE(EventManager::PlayerMoneyChanged, UpDatePlayerMoney);
  EM_REMOVE(EventManager::PlayerMoneyChanged, UpdatePlayerRp);
  EM_REMOVE(EventManager::PlayerGemsChanged, UpdateGems);
  EM_REMOVE(EventManager::TogglePause, ToggleLocalPause);
}

void LevelManager::OnFirstRun() {
  GameManager& gm = GameManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  SetSettingValues();
  CheckForMiniMapVisibility();
  if (refs) {
    if (refs->Patch_1) refs->Patch_1->SetActive(true);
    if (refs->Patch_2) refs->Patch_2->SetActive(false);
  }
  UpDatePlayerMoney();
  UpdatePlayerRp();
  UpdateGems();
  UpdateGameLevel();
  ConfigureDataForInAp();
  // Remembers where the bag's scroller starts, in local coordinates.
  if (refs && refs->bagScrollerInInventory) _backPackDefultPos = refs->bagScrollerInInventory->transform().localPosition;
  if (gm.isCountinueButtonpressed) {
    SetPlayButtonSprite(1);
    // A quest chosen beforehand goes straight into play: the menu panel is hidden and the quest at
    // questIndex starts.
    if (gm.isQuestReadyToStart) {
      LoadGamePlay();
      if (refs && refs->mainMenuPanel) refs->mainMenuPanel->SetActive(false);
      if (QuestsManager* qm = QuestsManager::Instance()) qm->PlayQuest(gm.questIndex);
    } else {
      gm.CityIndex = 1;
      if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(160);
      OpenMainMenu();
    }
  } else {
    if (refs && refs->FirstTimeMainMenuTutorial) refs->FirstTimeMainMenuTutorial->SetActive(true);
    SetPlayButtonSprite(0);
    OpenMainMenu();
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlayMainMenuMusic();
  CheckForInstructions();
  // The target is at least 300: a total of 120 gives 300, and 450 gives 450.
  _lastRpTarget = std::max(totalNumberExperience(), 300);
  QuestsManager* qm = QuestsManager::Instance();
  // A weapon still held after loading is taken away unless a quest is under way.
  if (isPlayerHoldWeapon && !(qm && qm->isQuestStarted) && qm) qm->WeaponRemove();
  if (CharacterSkills* cs = CharacterSkills::Instance(); cs && cs->_limitedStamina) cs->UpdateCharacterSkillsForPLayer();
  checkCityDoorsUnLocked();
  // Shown from two files up; a single one hides the button.
  if (refs && refs->backUpSlotBtn) refs->backUpSlotBtn->SetActive(gm.totalFiles > 1);
  StartHouseAdShownTimer();
}

const platform::MethodTable* LevelManager::Methods() const {
  // Built once, on the first call, by joining the lists of the six parts. Being static, it stays
  // valid for callers that keep the pointer.
  static const platform::MethodTable table = [] {
    LevelManagerMethods all;
    for (auto part : {LevelManagerShell::NamedMethods(), LevelManagerTrade::NamedMethods(),
                      LevelManagerWorld::NamedMethods(), LevelManagerMapStore::NamedMethods(),
                      LevelManagerStory::NamedMethods(), LevelManagerServices::NamedMethods()})
      all.insert(all.end(), part.begin(), part.end());
    platform::MethodTable t;
    for (auto& e : all) t.entries.emplace_back(e.name, e.fn);
    return t;
  }();
  return &table;
}
