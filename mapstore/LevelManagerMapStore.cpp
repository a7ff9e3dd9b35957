#include "mapstore/LevelManagerMapStore.h"

#include "platform/scene.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/SoundManager.h"
#include "services/RewardManager.h"
#include "shell/Widgets.h"
#include "trade/Property.h"
#include "world/CharacterSkills.h"

int LevelManagerMapStore::questsOpenFrom = 50;

namespace {
const bool kResetRegistered =
    (platform::ProcessState::OnReset([] { LevelManagerMapStore::questsOpenFrom = 50; }), true);
}

LevelManager& LevelManagerMapStore::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerMapStore::Whole() const { return static_cast<const LevelManager&>(*this); }

bool LevelManagerMapStore::IsMapZoomed() const {
  (void)kResetRegistered;
  return false;
}

void LevelManagerMapStore::ApplyMapZoom() {}

void LevelManagerMapStore::ToggleMapButtonHandle(bool flag) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* info = refs ? refs->missionInformationPanel.get() : nullptr;
  platform::Transform* topBar = info ? info->transform().ChildOrNull(Whole().topBarOnMapIndex) : nullptr;
  if (platform::Transform* button = topBar ? topBar->ChildOrNull(2) : nullptr) button->object().SetActive(flag);
}

void LevelManagerMapStore::OnBackButtonClickOnMapInformation_Panel(bool fromOutside) {
  (void)fromOutside;
  if (currentMapScreen == MapScreens::Skills) {
    if (CharacterSkills* skills = CharacterSkills::Instance()) skills->closeCharacterSkillPanel();
  } else if (currentMapScreen == MapScreens::Mission_Details) {
    HideMissionDetials(missionInfoBarOnMapIndex);
  } else if (currentMapScreen == MapScreens::Gangster_Details) {
    HideGangsterInfoDetails(gangsterInfoBarIndex);
  } else if (currentMapScreen == MapScreens::Carl_Goagi || currentMapScreen == MapScreens::Pistol_Petie) {
    if (ReferanceManager* refs = ReferanceManager::Instance()) widgets::Show(refs->gangsterSubMissionPanel.get(), false);
    currentMapScreen = MapScreens::Map;
  } else if (currentMapScreen == MapScreens::Lucky_Wheel) {
    Whole().CloseSpinPanel();
  } else if (IsMapZoomed()) {
    ApplyMapZoom();
  }
  ShowMapScreenName();
}

void LevelManagerMapStore::ShowMapScreenName() {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* info = refs ? refs->missionInformationPanel.get() : nullptr;
  platform::Transform* topBar = info ? info->transform().ChildOrNull(Whole().topBarOnMapIndex) : nullptr;
  platform::Transform* title = topBar ? topBar->ChildOrNull(1) : nullptr;
  auto* text = title ? title->object().GetComponent<platform::Text>() : nullptr;
  if (!text) return;
  bool skills = currentMapScreen == MapScreens::Skills;
  bool wheel = currentMapScreen == MapScreens::Lucky_Wheel;
  text->SetText(skills ? "SKILLS" : wheel ? "LUCKY WHEEL" : "MAP");
  text->color = skills || wheel ? platform::Color{1, 0.92f, 0.016f, 1} : platform::Color::White();
  title->object().SetActive(true);
}

void LevelManagerMapStore::HideMapChild(bool flag) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* info = refs ? refs->missionInformationPanel.get() : nullptr;
  if (!info) return;
  for (int i = 0; i < storeOnMapIndex && i < info->transform().childCount(); ++i)
    info->transform().GetChild(i).object().SetActive(flag);
}

void LevelManagerMapStore::OpenSkillsPanel() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  if (!IsMapZoomed()) ApplyMapZoom();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->mainMenuPanel && refs->mainMenuPanel->activeSelf()) refs->mainMenuPanel->SetActive(false);
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(167);
  if (CharacterSkills* skills = CharacterSkills::Instance()) skills->openCharacterSkillPanel();
}

void LevelManagerMapStore::HideMissionDetials(int index) {
  (void)index;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  widgets::MoveX(refs->missionBar.get(), refs->missionRightBarHidePos, 0.5f);
  widgets::Show(refs->mapBlackOverlay.get(), false);
  currentMapScreen = MapScreens::Map;
  // Until the bar sits on the map, out of sight is also out of reach.
  if (refs->missionBar) refs->missionBar->SetActive(false);
}

void LevelManagerMapStore::HideGangsterInfoDetails(int index) {
  (void)index;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  widgets::MoveX(refs->gangsterInfoBar.get(), refs->missionRightBarHidePos, 0.5f);
  widgets::Show(refs->mapBlackOverlay.get(), false);
  currentMapScreen = MapScreens::Map;
  if (refs->gangsterInfoBar) refs->gangsterInfoBar->SetActive(false);
}

void LevelManagerMapStore::conFigureConfirmationPanelOnMapStore(
    const std::string& _massageToShow, std::function<void(int)> centerButton, bool canShowCenterButton,
    const platform::Sprite& _centerButtonIcon, int centerButtonValue, std::function<void(int)> rightButton,
    bool canShowrightButton, const platform::Sprite& _rightButtonIcon, int rightButtonValue,
    std::function<void(int)> leftButton, bool canShowleftButton, const platform::Sprite& _leftButtonIcon,
    int leftButtonValue, std::function<void()> closeButton, bool canShowcloseButton, CurrencyType currencyType,
    const std::string& _amount) {
  (void)currencyType;
  // The map's own dialog comes with the map; until then the message shows in the shared confirmation dialog, and a
  // close button asked for alone takes the centre.
  auto bind = [](std::function<void(int)> action, int value) -> std::function<void()> {
    if (!action) return nullptr;
    return [action, value] { action(value); };
  };
  std::function<void()> centre = bind(centerButton, centerButtonValue);
  bool sides = canShowleftButton && canShowrightButton && leftButton && rightButton;
  bool video = RewardManager::IsVideoReady();
  platform::Sprite centreIcon = _centerButtonIcon;
  if (!_amount.empty() && !video) {
    // No video to offer: the other way out takes the centre.
    centre = bind(rightButton, 0);
    centreIcon = _rightButtonIcon;
    canShowCenterButton = true;
    sides = false;
  }
  std::string centreText;
  if (!(canShowCenterButton && centre) && !sides && canShowcloseButton && closeButton) {
    centre = closeButton;
    canShowCenterButton = true;
    centreText = "Close";
  }
  Whole().ConfigureConfirmationDialog(false, _massageToShow, centre, canShowCenterButton, centreIcon,
                                      centreText, sides ? bind(rightButton, rightButtonValue) : nullptr, sides,
                                      _rightButtonIcon, "", sides ? bind(leftButton, leftButtonValue) : nullptr, sides,
                                      _leftButtonIcon, _amount);
}

void LevelManagerMapStore::HideConfirmationPanelOnMapStore() { Whole().CloseConfirmationDialog(); }

void LevelManagerMapStore::StoreButtonClickOnMap(int tab, int scrollTo) {
  (void)tab;
  (void)scrollTo;
}

void LevelManagerMapStore::GetCashStoreFromOutSide() {
  LevelManager& lm = Whole();
  lm.CloseConfirmationDialog();
  if (lm.isDarkWebPanelOpen) storeOpenIndex = 2;
  StoreButtonClickOnMap(5, 50000);
}

void LevelManagerMapStore::GetStorageStoreFromOutSide() {
  LevelManager& lm = Whole();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->inventoryPanel && refs->inventoryPanel->activeSelf()) refs->inventoryPanel->SetActive(false);
  lm.CloseConfirmationDialog();
  if (lm.isDarkWebPanelOpen) storeOpenIndex = 2;
  StoreButtonClickOnMap(0, 50000);
}

void LevelManagerMapStore::ShowShopItemPurchasedWindow(const std::string&, int _itemIndex) {
  if (ShopManager* shop = ShopManager::Instance()) shop->BuyItemFromShop(_itemIndex);
}

void LevelManagerMapStore::FillGareItemsOnMapStore(GareItemtype) {}

namespace {
CommercialProperty* PropertyRow(int index) {
  ShopManager* shop = ShopManager::Instance();
  if (!shop || index < 0 || index >= static_cast<int>(shop->properties.size())) return nullptr;
  return dynamic_cast<CommercialProperty*>(shop->properties[static_cast<std::size_t>(index)].property.get());
}
}  // namespace

void LevelManagerMapStore::Get2xProfitReward(int _index) {
  if (CommercialProperty* p = PropertyRow(_index)) p->Collect2xAmount();
}

void LevelManagerMapStore::CollectProfitNow(int _index) {
  if (CommercialProperty* p = PropertyRow(_index)) p->CollectProfitNow();
}

std::vector<platform::MethodEntry<LevelManager>> LevelManagerMapStore::NamedMethods() { return {}; }
