/*
 * Moves the game between the main menu and play and keeps pause, HUD and settings in step. Opening
 * the menu schedules a pause half a second ahead; entering play raises the pause event with false,
 * which cancels a pause still pending. TogglePlayerControlUI is the common switch for HUD, pause
 * and player controls. Volumes and sensitivity are held both in the stored prefs and on
 * GameManager, and a slider change writes both. Two endless routines recheck the map, the
 * early-area barrier and the objective hints every few seconds.
 */
#include "shell/LevelManagerShell.h"

#include <algorithm>

#include "mapstore/ShopManager.h"
#include "platform/animator.h"
#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "services/HouseAdServerData.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "shell/SoundManager.h"
#include "shell/effects/AnimateGlow.h"
#include "story/CutSceneManager.h"
#include "story/GangstersManager.h"
#include "story/InstructionManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "world/BikeManager.h"
#include "world/PoliceManager.h"

// The cast is not checked at run time. It holds only because this object is the base part of a
// LevelManager; a LevelManagerShell created on its own would make each use of Whole() undefined.
LevelManager& LevelManagerShell::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerShell::Whole() const { return static_cast<const LevelManager&>(*this); }

namespace {
// Asks for activity in the hierarchy, so a panel that is switched on under a hidden parent does
// not count as shown.
bool Shown(const platform::Ref<platform::Object>& o) { return o && o->activeInHierarchy(); }
platform::MapItem* MapItemOf(const platform::Ref<platform::Object>& o) {
  return o ? o->GetComponent<platform::MapItem>() : nullptr;
}
}  // namespace

// An item's icon is made the frame after the item is enabled, so play entered at the first run waits for it.
platform::Routine LevelManagerShell::MoveLockedDistrictIcon(platform::Ref<platform::MapItem> locked) {
  // The lambda may refer to the parameter because that lives in the routine's own frame for as
  // long as it waits. A locked item that goes away also ends the wait, which is why it is tested
  // again afterwards.
  platform::Until made{[&locked] { return !locked || locked->icon(); }};
  if (locked && !locked->icon()) co_await std::move(made);
  if (locked && locked->icon()) locked->icon()->transform().SetSiblingIndex(3);
}

void LevelManagerShell::OpenMainMenu() {
  LevelManager& lm = Whole();
  if (SoundManager* s = SoundManager::Instance()) s->PlayMainMenuMusic();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->mainMenuPanel) refs->mainMenuPanel->SetActive(true);
  // The ad is asked for only when the counter is at 0 or below. Setting it to 150 closes the gate
  // for the next openings of the menu, and this happens even when there is no ad service.
  if (houseAdShowTime <= 0) {
    if (HouseAdServerData* ads = HouseAdServerData::Instance()) ads->ShowHouseAd();
    houseAdShowTime = 150;
    lm.StartHouseAdShownTimer();
  }
  // Scheduled, not raised, so a quick return to play can still cancel it through
  // ToggleLocalPause(false).
  lm.CallLater("GamePlayPause", 0.5f);
}

void LevelManagerShell::GamePlayPause() { EventManager::CallTogglePause(true); }

void LevelManagerShell::LoadGamePlay() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  GameManager& gm = GameManager::Instance();
  // Raised first so that a pause the menu still has pending is dropped before play is set up.
  EventManager::TogglePause.Raise(false);
  if (refs) {
    for (auto& item : refs->cityTextIndicatorOnMap)
      if (platform::MapItem* label = MapItemOf(item)) label->ShowIcon(false);
    if (platform::MapItem* locked = MapItemOf(refs->mapLockedDistrict)) {
      locked->ShowIcon(false);
      lm.StartRoutine(MoveLockedDistrictIcon(locked));
    }
  }
  // The flag separates continuing a game from a first start. A first start keeps the controls
  // stopped and hands over to the tutorial; the flag is set near the end, so the next entry from
  // the menu takes this branch.
  if (gm.isCountinueButtonpressed) {
    lm.ShowHUD_RVAfterDelay();
    if (lm.IsMapZoomed()) lm.ApplyMapZoom();
    // One counted bribe of either kind is enough: 0 fails and 1 success add up to 1, so the
    // first-time treatment is over.
    if (lm.playerBribeFails + lm.playerBribeSucess > 0) lm.isPlayerBribeFirstTime = false;
    if (refs) {
      // City 1 uses the eastern sets and any other index the western ones. The sets are only
      // switched on here; the other city's are left as they are.
      auto& sets = gm.CityIndex == 1 ? refs->EasternNPCs : refs->WesternNPCs;
      for (auto& set : sets)
        if (set) set->SetActive(true);
      if (gm.CityIndex == 1)
        if (PoliceManager* police = PoliceManager::Instance()) police->TogglePolice(true);
    }
    if (refs && refs->playerLaptop) {
      ShopManager* shop = ShopManager::Instance();
      // The laptop glows until the tablet is bought, and also when there is no shop to ask.
      // MiniMapVisibilityPasses switches the glow off after the purchase.
      if (!(shop && shop->IsShopItemBaughted(ShopManager::kTabletRow))) AnimateGlow::SetOn(*refs->playerLaptop, true);
    }
    if (refs && refs->playerDrawer) {
      ShopManager* shop = ShopManager::Instance();
      // Unlike the glow above, a missing shop counts as not bought, so the drawer stays hidden.
      refs->playerDrawer->SetActive(shop && shop->IsShopItemBaughted(ShopManager::kDrawerRow));
      refs->playerDrawer->tag = "Usable";
    }
    TogglePlayerControlUI(true, true, true, false, false);
    if (InstructionManager* objectives = InstructionManager::Instance()) objectives->ShowInstructionAfterDely(3);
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
  // On a first start the TogglePlayerControlUI call above asked for pause. This raise ends that
  // pause but leaves the stop on the player's controls alone.
  EventManager::TogglePause.Raise(false);
  lm.SetPlayButtonSprite(1);
  // Must come after the branch above, which would otherwise skip the tutorial on a first start.
  gm.isCountinueButtonpressed = true;
  if (platform::FirstPersonBody* body = refs && refs->FirstPersonPlayer
                                           ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>()
                                           : nullptr)
    body->LevelFadeIn(2);
  if (refs && refs->mainMenuPanel) refs->mainMenuPanel->SetActive(false);
}

// Every return to play raises pause toggled with false (play, resume, closing the map), so a quick return within
// the main menu's half second must not be followed by its late pause, which would freeze police and people.
void LevelManagerShell::ToggleLocalPause(bool isPause) {
  isGamePaused = isPause;
  if (!isPause) Whole().CancelCall("GamePlayPause");
}

void LevelManagerShell::TogglePlayerControlUI(bool _isMapVisible, bool _pLayerControlVisible, bool _isCrossHairVisible,
                                              bool _isPaused, bool _canStopAllPlayerContolres) {
  // On a bike nothing below happens, neither the HUD change nor the pause event nor the control
  // stop. A caller that must end a pause in that case has to raise the event itself, as
  // OnResumeBtnClick and LoadGamePlay do.
  if (IsPlayerOnBike()) return;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) {
    if (refs->miniMapPrent) refs->miniMapPrent->SetActive(_isMapVisible);
    if (refs->PlayerContol) refs->PlayerContol->SetActive(_pLayerControlVisible);
    if (refs->instructionButton) refs->instructionButton->SetActive(_pLayerControlVisible);
    if (refs->crossHair)
      if (auto* image = refs->crossHair->GetComponent<platform::Image>()) image->SetEnabled(_isCrossHairVisible);
  }
  EventManager::CallTogglePause(_isPaused);
  // Stored before CallControlStop is raised, so a listener that reads the flag already sees the
  // new value. The pause event above goes out while it still holds the old one.
  stopAllPlayerContolres = _canStopAllPlayerContolres;
  if (refs && refs->FirstPersonPlayer)
    if (auto* body = refs->FirstPersonPlayer->GetComponent<platform::Rigidbody>()) {
      // Speculative detection also covers kinematic bodies, so the mode stays valid whichever way
      // the next line switches the body.
      body->collisionDetectionMode = platform::CollisionDetectionMode::ContinuousSpeculative;
      // A kinematic body ignores forces and gravity, which holds the player in place while the
      // controls are stopped.
      body->isKinematic = _canStopAllPlayerContolres;
    }
  if (refs && refs->PlayerCamera)
    if (auto* animator = refs->PlayerCamera->GetComponent<platform::Animator>())
      animator->SetEnabled(!_canStopAllPlayerContolres);
  EventManager::CallControlStop(_canStopAllPlayerContolres);
}

bool LevelManagerShell::IsAnyPopUpVisible() const {
  const LevelManager& lm = Whole();
  // Tested before the panel references, so a zoomed map is reported even when there is no
  // ReferanceManager.
  if (lm.IsMapZoomed()) return true;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return false;
  for (const auto* panel : {&refs->pausePanel, &refs->levelClearPanel, &refs->rewardAnimationPanel,
                            &refs->gameoverPanel, &refs->newRewardPanel, &refs->missionUnlockPanel,
                            &refs->policeBribePanel, &refs->newDrugunlockPanel})
    if (Shown(*panel)) return true;
  if (CutSceneManager::IsCutSceneRunning()) return true;
  if (Shown(refs->darkWebPanel) || Shown(refs->inventoryPanel)) return true;
  // Only the gangster sub-panel counts as a pop-up, not the mission panel around it. ChildOrNull
  // covers an index with no child.
  if (refs->missionInformationPanel)
    if (platform::Transform* sub = refs->missionInformationPanel->transform().ChildOrNull(lm.gangsterSubMissionInfoIndex))
      if (sub->object().activeInHierarchy()) return true;
  return Shown(refs->characterSkillPanel) || Shown(refs->mainMenuPanel) || Shown(refs->settingPanel) ||
         Shown(refs->CharacterSkillPopUP);
}

bool LevelManagerShell::canShowMobile() const {
  const LevelManager& lm = Whole();
  // Works from the open flags, not from the panels as IsAnyPopUpVisible does, so the pause, reward
  // and settings panels have no say here.
  if (lm.isDrawerOpen || lm.isDarkWebPanelOpen || lm.isInventoryPanelOpen || lm.isClientDeliverPanelOpen ||
      lm.isSupplierDeliverPanelOpen)
    return false;
  return !TutorialManager::IsFullTutorialRunning() && !CutSceneManager::IsCutSceneRunning() && !lm.IsMapZoomed();
}

bool LevelManagerShell::IsPlayerOnBike() const {
  BikeManager* bikes = BikeManager::Instance();
  return bikes && bikes->isPlayeronBike;
}

bool LevelManagerShell::IsPlayerHaveAnyThingWrong() const {
  // Only the bag and the two pockets are asked. One item in any of them is enough, and
  // ObjectiveHintToShow takes the answer as carrying drugs.
  DrugsManager* dm = DrugsManager::Instance();
  return dm && (dm->isStorageHaveSomeThing(StorageType::Bag) || dm->isStorageHaveSomeThing(StorageType::Pocket_1) ||
                dm->isStorageHaveSomeThing(StorageType::Pocket_2));
}

void LevelManagerShell::SetSettingValues() {
  platform::Prefs& prefs = Whole().engine().prefs();
  GameManager& gm = GameManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  // Missing keys are written first, so the reads below find a value on the very first run and
  // stored choices are not overwritten.
  if (!prefs.HasKey("SoundValue")) prefs.SetFloat("SoundValue", soundvalue);
  if (!prefs.HasKey("MusicValue")) prefs.SetFloat("MusicValue", musicvalue);
  if (!prefs.HasKey("Sensitivity")) prefs.SetFloat("Sensitivity", sensitivityValue);
  if (!prefs.HasKey("SprintButton")) prefs.SetInt("SprintButton", 1);
  auto showOn = [](const platform::Ref<platform::Object>& o, float v) {
    // Set without notifying, so showing a stored value does not set off the slider's own change
    // handler.
    if (o)
      if (auto* slider = o->GetComponent<platform::Slider>()) slider->SetValueWithoutNotify(v);
  };
  // value is not a local: the three settings pass through it in turn, and it ends up holding the
  // sensitivity.
  value = prefs.GetFloat("SoundValue");
  gm.soundvalue = value;
  // Mute follows from the volume and has no key of its own: 0 mutes, 0.01 does not.
  gm.isSoundMute = !(value > 0);
  if (refs) showOn(refs->SoundSlider, value);
  value = prefs.GetFloat("MusicValue");
  gm.musicvalue = value;
  gm.isMusicMute = !(value > 0);
  if (refs) showOn(refs->MusicSlider, value);
  value = prefs.GetFloat("Sensitivity");
  gm.sensitivityvalue = value;
  if (refs) showOn(refs->SensitivitySlider, value);
  vib = prefs.GetInt("SprintButton");
  SprintButtonHundler(vib);
}

void LevelManagerShell::OnSettingBtnClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
  if (ReferanceManager* refs = ReferanceManager::Instance()) {
    if (refs->mainMenuPanel) refs->mainMenuPanel->SetActive(false);
    if (refs->settingPanel) refs->settingPanel->SetActive(true);
  }
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(169);
}

void LevelManagerShell::OnSettingBackBtnClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
  // Takes the whole path of opening the menu, so returning from the settings may ask for an ad and
  // schedules the delayed pause again.
  OpenMainMenu();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->settingPanel) refs->settingPanel->SetActive(false);
  saveGameInternally();
}

namespace {
// The slider's value clamped to 0..1, or none when the slider is missing.
std::optional<float> SliderValue(platform::Ref<platform::Object> ReferanceManager::*slider) {
  // The slider is named by a pointer to a ReferanceManager member, which lets one function serve
  // all three sliders. A reading of 1.2 comes back as 1.
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* o = refs ? (refs->*slider).get() : nullptr;
  platform::Slider* s = o ? o->GetComponent<platform::Slider>() : nullptr;
  if (!s) return std::nullopt;
  return platform::Clamp01(s->value());
}
}  // namespace

namespace {
// A volume slider's stored key and the GameManager fields it sets.
struct VolumeSetting {
  const char* key;
  platform::Ref<platform::Object> ReferanceManager::*slider;
  float GameManager::*value;
  bool GameManager::*mute;
};

void OnVolumeSlider(platform::Prefs& prefs, const VolumeSetting& setting) {
  std::optional<float> v = SliderValue(setting.slider);
  // Without a slider nothing is written, so the stored volume survives instead of falling to 0.
  if (!v) return;
  GameManager& gm = GameManager::Instance();
  gm.*setting.mute = !(*v > 0);
  gm.*setting.value = *v;
  // The same keys are read by SetSettingValues, which is how a slider change comes back later.
  prefs.SetFloat(setting.key, *v);
}
}  // namespace

void LevelManagerShell::SoundOnSliderChange() {
  OnVolumeSlider(Whole().engine().prefs(),
                 {"SoundValue", &ReferanceManager::SoundSlider, &GameManager::soundvalue, &GameManager::isSoundMute});
}

void LevelManagerShell::MusicOnSliderChange() {
  OnVolumeSlider(Whole().engine().prefs(),
                 {"MusicValue", &ReferanceManager::MusicSlider, &GameManager::musicvalue, &GameManager::isMusicMute});
}

void LevelManagerShell::SensitivityOnSliderChange() {
  // Sensitivity has no mute flag, so it cannot go through OnVolumeSlider and repeats its steps
  // without one.
  std::optional<float> v = SliderValue(&ReferanceManager::SensitivitySlider);
  if (!v) return;
  GameManager::Instance().sensitivityvalue = *v;
  Whole().engine().prefs().SetFloat("Sensitivity", *v);
}

// The panel's run toggle and the HUD's sprint button each hold the off form at child 0 and the on form at child 1.
void LevelManagerShell::SprintButtonHundler(int _value) {
  // Any value other than 0 means on, and it is stored as 1 below; a stored 5 therefore becomes 1
  // after SetSettingValues has run.
  bool on = _value != 0;
  auto showForm = [on](const platform::Ref<platform::Object>& o) {
    if (!o) return;
    if (platform::Transform* off = o->transform().ChildOrNull(0)) off->object().SetActive(!on);
    if (platform::Transform* onForm = o->transform().ChildOrNull(1)) onForm->object().SetActive(on);
  };
  if (ReferanceManager* refs = ReferanceManager::Instance()) {
    showForm(refs->settingRunButton);
    showForm(refs->sprintButton);
  }
  Whole().engine().prefs().SetInt("SprintButton", on ? 1 : 0);
}

void LevelManagerShell::SetRunningToggleColored(bool isOn) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Both sprites must be there, since index 1 is read for on and index 0 for off.
  if (!refs || !refs->sprintButton || refs->sprintBtns.size() < 2) return;
  if (platform::Transform* toggle = refs->sprintButton->transform().ChildOrNull(1))
    if (auto* image = toggle->object().GetComponent<platform::Image>()) image->sprite = refs->sprintBtns[isOn ? 1 : 0];
}

bool LevelManagerShell::saveGameInternally() {
  // Returns false when there is no save manager as well as when the save itself reports failure.
  // The callers in these files ignore the result.
  SaveAndLoadDataManager* s = SaveAndLoadDataManager::Instance();
  return s && s->SaveData(GameManager::Instance().gameName);
}

// ---- timed checks

void LevelManagerShell::CheckForMiniMapVisibility() { Whole().StartRoutine(MiniMapVisibilityPasses()); }

// The routine has no end of its own, so each call adds another one running beside the first. The
// same goes for CheckForMiniMapVisibility.
void LevelManagerShell::CheckForInstructions() { Whole().StartRoutine(ObjectiveHintPasses()); }

platform::Routine LevelManagerShell::MiniMapVisibilityPasses() {
  for (bool first = true;; first = false) {
    // Skipped on the first pass, so the barrier is first judged 5 seconds after the start, then
    // every 5 seconds.
    if (!first) RestrictEarlyArea();
    LevelManager& lm = Whole();
    ReferanceManager* refs = ReferanceManager::Instance();
    if (refs && refs->playerLaptop && !TutorialManager::IsFullTutorialRunning())
      if (ShopManager* shop = ShopManager::Instance(); shop && shop->IsShopItemBaughted(ShopManager::kTabletRow))
        AnimateGlow::SetOn(*refs->playerLaptop, false);
    // This only brings the minimap back and never hides it. Each condition names a state in which
    // it has to stay hidden; a new screen that hides it needs a condition here, or the map returns
    // within 5 seconds.
    if (refs && refs->miniMapPrent && !lm.IsMapZoomed() && !refs->miniMapPrent->activeSelf() &&
        !CutSceneManager::IsCutSceneRunning() &&
        isPlayerAlive && !isMiniMapHide && !lm.isDarkWebPanelOpen)
      refs->miniMapPrent->SetActive(true);
    if (refs && refs->mapContent && !lm.IsMapZoomed())
      refs->mapContent->transform().localPosition = refs->mapInfo.contentUnZoomedCoordinates;
    co_await platform::Seconds{5};
  }
}

// Until enough deliveries (or level 3), a barrier keeps the player in the first area; the tutorial takes it away
// while it runs, except at its store-bag step, and while a quest runs it is never put back up.
void LevelManagerShell::RestrictEarlyArea() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->Restricted_Area) return;
  ClientManager* clients = ClientManager::Instance();
  // With a limit of 3, a player at level 2 with 2 completed orders keeps the barrier, and the
  // third order takes it away on the next pass. A missing ClientManager counts as not delivered.
  bool delivered = clients && clients->currentCompleteOrders >= lm.Restrict_Area_In_Level2_Till_Delivery_No;
  TutorialManager* tm = TutorialManager::Instance();
  bool tutorialAway = tm && tm->isFullTutorialIsRunning && !tm->isStoreBagTutorialRunning;
  if (tutorialAway || delivered || lm.levelNumber() > 2) {
    refs->Restricted_Area->SetActive(false);
    return;
  }
  QuestsManager* quests = QuestsManager::Instance();
  if (!(quests && quests->isQuestStarted)) refs->Restricted_Area->SetActive(true);
}

platform::Routine LevelManagerShell::ObjectiveHintPasses() {
  co_await platform::Seconds{2};
  while (true) {
    // The choice is made anew on each pass, at 2, 10, 18 seconds and so on, so a hint is shown
    // again for as long as its cause lasts.
    if (std::optional<int> hint = ObjectiveHintToShow())
      if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(*hint);
    co_await platform::Seconds{8};
  }
}

// Works from its inputs alone, and the order of the tests is the priority. Carrying drugs with 2
// active orders gives 7 at 101 seconds since the last delivery, but nothing at exactly 100. Since
// 0 is a real hint, "no hint" has to be the empty optional.
std::optional<int> LevelManagerShell::SelectObjectiveHint(const ObjectiveHintInputs& in) {
  if (in.storyRunning) return std::nullopt;
  if (in.supplierWaiting) return 0;
  if (in.carriesDrugs && in.activeOrders == 0) return 6;
  if (in.carriesDrugs && in.activeOrders > 0 && in.secondsSinceLastDelivery > 100) return 7;
  if (!in.carriesDrugs && !in.tabletVideoTutorialRunning) return 4;
  return std::nullopt;
}

std::optional<int> LevelManagerShell::ObjectiveHintToShow() const {
  // A manager that is missing leaves its fields at their defaults, so the choice is still made
  // from what is known.
  ObjectiveHintInputs in;
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  in.storyRunning = TutorialManager::IsFullTutorialRunning() || (missions && missions->isMissionStarted) ||
                    (gangsters && gangsters->isMissionStarted) || (quests && quests->isQuestStarted);
  in.carriesDrugs = IsPlayerHaveAnyThingWrong();
  if (TutorialManager* tm = TutorialManager::Instance()) in.tabletVideoTutorialRunning = tm->isTableRVTutorialRunning;
  if (SupplierManager* suppliers = SupplierManager::Instance()) in.supplierWaiting = suppliers->isSupplierWaiting();
  if (ClientManager* clients = ClientManager::Instance()) {
    int newOrders = 0, closedOrders = 0;
    // The call fills three counts, of which only the active one matters for the hint.
    clients->AmountOfOrders(newOrders, in.activeOrders, closedOrders);
    in.secondsSinceLastDelivery = Whole().engine().time().time() - clients->lastClientOrderDeliverTime;
  }
  return SelectObjectiveHint(in);
}

void LevelManagerShell::SetPlayButtonSprite(int which) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // A number outside the list is ignored, and the button keeps the picture it has.
  if (!refs || !refs->mainMenuPanel || which < 0 || which >= static_cast<int>(refs->mainMenuLoadButtonBg.size()))
    return;
  platform::Transform* play = refs->mainMenuPanel->transform().ChildOrNull(7);
  if (!play) return;
  if (auto* image = play->object().GetComponent<platform::Image>())
    image->sprite = platform::Sprite::Named(refs->mainMenuLoadButtonBg[which]);
}

// Ties the text used with CallLater, IsCallPending and CancelCall to the method it stands for.
// Renaming the entry means changing the text at each of those calls too.
std::vector<platform::MethodEntry<LevelManager>> LevelManagerShell::NamedMethods() {
  return {{"GamePlayPause", &LevelManagerShell::GamePlayPause}};
}
