#include "shell/LevelManagerShell.h"

#include <algorithm>

#include "mapstore/ShopManager.h"
#include "platform/ui.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "shell/SoundManager.h"
#include "story/GangstersManager.h"
#include "story/TutorialManager.h"
#include "world/CharacterSkills.h"

LevelManager& LevelManagerShell::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerShell::Whole() const { return static_cast<const LevelManager&>(*this); }

int LevelManagerShell::playerMoney() const {
  ProgressManager* pm = ProgressManager::Instance();
  return pm ? pm->totalPlayerMoney : 0;
}

void LevelManagerShell::playerMoney(int v) { ProgressManager::Require().totalPlayerMoney = v; }

int LevelManagerShell::totalNumberExperience() const { return _totalNumberExperience; }

void LevelManagerShell::totalNumberExperience(int v) {
  _totalNumberExperience = v;
  collectiveNumberExperience = v;
  _totalNumberExperience = std::max(_totalNumberExperience, 0);
  if (ProgressManager* pm = ProgressManager::Instance()) pm->totalPlayerRP = _totalNumberExperience;
}

void LevelManagerShell::OpenMainMenu() {
  LevelManager& lm = Whole();
  if (SoundManager* s = SoundManager::Instance()) s->PlayMainMenuMusic();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->mainMenuPanel) refs->mainMenuPanel->SetActive(true);
  if (houseAdShowTime <= 0) {
    houseAdShowTime = 150;
    lm.StartRoutine(lm.HouseAdShownTimer());
  }
  lm.CallLater("GamePlayPause", 0.5f);
}

void LevelManagerShell::GamePlayPause() { EventManager::CallTogglePause(true); }

void LevelManagerShell::LoadGamePlay() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  GameManager& gm = GameManager::Instance();
  EventManager::TogglePause.Raise(false);
  if (refs) {
    for (auto& item : refs->cityTextIndicatorOnMap)
      if (item) item->SetActive(false);
    if (refs->mapLockedDistrict) {
      refs->mapLockedDistrict->transform().SetSiblingIndex(3);
      refs->mapLockedDistrict->SetActive(false);
    }
  }
  if (gm.isCountinueButtonpressed) {
    lm.StartRoutine(lm.ShowHUD_RVAfterDelay());
    if (lm.IsMapZoomed()) lm.ApplyMapZoom();
    if (lm.playerBribeFails + lm.playerBribeSucess > 0) lm.isPlayerBribeFirstTime = false;
    if (refs) {
      auto& sets = gm.CityIndex == 1 ? refs->EasternNPCs : refs->WesternNPCs;
      for (auto& set : sets)
        if (set) set->SetActive(true);
    }
    if (refs && refs->playerDrawer) {
      ShopManager* shop = ShopManager::Instance();
      refs->playerDrawer->SetActive(shop && shop->IsShopItemBaughted(ShopManager::kDrawerRow));
      refs->playerDrawer->tag = "Usable";
    }
    TogglePlayerControlUI(true, true, true, false, false);
  } else {
    TogglePlayerControlUI(false, false, false, true, true);
    if (TutorialManager* tm = TutorialManager::Instance()) tm->StartTutorial();
  }
  if (refs && refs->FirstTimeMainMenuTutorial) refs->FirstTimeMainMenuTutorial->SetActive(false);
  if (SoundManager* s = SoundManager::Instance()) {
    GangstersManager* g = GangstersManager::Instance();
    if (g && g->isMissionStarted)
      s->PlayGangsterMissionMusic();
    else
      s->PlayGameMusic();
  }
  lm.engine().time().SetTimeScale(1);
  EventManager::TogglePause.Raise(false);
  lm.SetPlayButtonSprite(1);
  gm.isCountinueButtonpressed = true;
  if (refs && refs->mainMenuPanel) refs->mainMenuPanel->SetActive(false);
}

void LevelManagerShell::ToggleLocalPause(bool isPause) { isGamePaused = isPause; }

void LevelManagerShell::TogglePlayerControlUI(bool _isPaused, bool showMap, bool showControls,
                                              bool _canStopAllPlayerContolres, bool showCrossHair) {
  (void)showMap;
  (void)showControls;
  (void)showCrossHair;
  stopAllPlayerContolres = _canStopAllPlayerContolres;
  EventManager::CallTogglePause(_isPaused);
  EventManager::CallControlStop(_canStopAllPlayerContolres);
}

void LevelManagerShell::SetSettingValues() {}

bool LevelManagerShell::saveGameInternally() {
  SaveAndLoadDataManager* s = SaveAndLoadDataManager::Instance();
  return s && s->SaveData(GameManager::Instance().gameName);
}

void LevelManagerShell::UpDatePlayerMoney() {}
void LevelManagerShell::UpdatePlayerRp() {}
void LevelManagerShell::UpdateGems() {}

void LevelManagerShell::OnHomeBtnClick() { Whole().engine().LoadScene(1); }
void LevelManagerShell::OnRestartBtnClick() { Whole().engine().LoadScene(1); }

void LevelManagerShell::OpenBackUpSlots() {
  GameManager::Instance().GameOpenForBackupSlot = true;
  Whole().engine().LoadScene(0);
}

void LevelManagerShell::SetPlayButtonSprite(int which) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->mainMenuPanel || which < 0 || which >= static_cast<int>(refs->mainMenuLoadButtonBg.size()))
    return;
  platform::Transform* play = refs->mainMenuPanel->transform().ChildOrNull(7);
  if (!play) return;
  if (auto* image = play->object().GetComponent<platform::Image>())
    image->sprite = platform::Sprite::Named(refs->mainMenuLoadButtonBg[which]);
}

std::vector<platform::MethodEntry<LevelManager>> LevelManagerShell::NamedMethods() { return {{"GamePlayPause", &LevelManagerShell::GamePlayPause}}; }
