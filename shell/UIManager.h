#pragma once
// The device layouts: the city carries one UI layout per device class (tablet, ordinary phone, tall phone). When
// enabled, before anything reads the registry, the layout manager picks the class from the screen's aspect ratio,
// shows that layout's root and copies its references and positions into ReferanceManager, so every screen finds the
// active layout's objects under the same names.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "shell/ReferanceManager.h"
#include "shell/Singleton.h"

enum class DeviceName { IPad = 0, IPhone = 1, IphoneX = 2 };

// An aspect ratio.
struct Ratio {
  int width = 0;
  int height = 0;
};

// The registry fields a layout authors, one line each: the bundle below and its copy into the registry both come
// from this list, so the two cannot drift. A screen with a new per-layout reference adds its line here.
#define CITY_LAYOUT_FIELDS(X)                                                                                    \
  /* HUD and panels */                                                                                          \
  X(UIParent) X(joystick) X(pausePanel) X(settingPanel) X(lvlClrPanel) X(PlayerContol) X(gameoverPanel)          \
  X(playerHealth) X(playerStamina) X(bombTimer) X(CharacterSkillPopUP) X(mainMenuPanel) X(missionsQuestPanel)    \
  X(luckyWheelPanel) X(characterSkillPanel) X(rPTextParent) X(rPTextForBikeHUD) X(touchPad) X(ConfirmationDialog) \
  X(HudRVParent) X(FadeInOutpanel) X(LoadingPanel) X(bikeControles) X(iPadPanel)                                \
  X(playerMoney) X(playerGems) X(playerRp) X(gameLevel)                                                          \
  /* the map */                                                                                                 \
  X(mapInfo) X(miniMapPrent) X(mapCloseButton) X(playerIconOnMap) X(mapBlackOverlay) X(mapContent)               \
  X(missionInformationPanel) X(missionRightBarVisiblePos) X(missionRightBarHidePos) X(storeInfoRightBarVisiblePos) \
  X(storeInfoRightBarHidePos) X(centerItemInfoPosInStoreInfoBar) X(stopItemInfoPosInStoreInfoBar)                \
  /* the dark web and the inventory */                                                                          \
  X(darkWebPanel) X(darkWebHomePanel) X(darkWebSignInButton) X(darkWebSignInPanel) X(darkWebSignInPressedButton)  \
  X(darkWebClientsContent) X(darkWebContactRowTemplate) X(darkWebChatPanel) X(darkWebOrderPanel)                 \
  X(darkWebOrderItemParentPanel) X(darkWebOrderRowTemplate) X(darkWebSupplierTotalPriceInOrderPanel)             \
  X(darkWebChatPerent) X(darkWebChatRowTemplate) X(darkWebActionButtonsParentInChatPanel)                        \
  X(darkWebGotItButtonInChatPanel) X(darkWebNopeButtonInChatPanel) X(darkWebTapTextEditBarTextInChatPanel)       \
  X(itemTodrag) X(inventoryPanel) X(dragedItemPlacePositions) X(bagBaughtedInInventory)                          \
  X(bagNonBaughtedInInventory) X(bagScrollerInInventory) X(storageScrollerInInventory)                           \
  X(storageItemsParentInInventory) X(bagItemsParentInInventory) X(pocket_1_ItemsParentInInventory)               \
  X(pocket_2_ItemsParentInInventory) X(QuantitySelectionPanel) X(inventoryParentCanvas)                          \
  X(inventoryTitleInInventory) X(inventoryBagLine) X(deliveryBagLine) X(deliveryBox) X(deliveryBoxItemParent)    \
  X(dropHereTextInDeliveryBox) X(supplierDeliveryBox) X(supplierDeliveryBoxItemParent)                           \
  /* level clear, new drug and reward animations */                                                             \
  X(levelClearPanel) X(textFinalPosition) X(textInitialPosition) X(rPTextFinalPosition) X(rPTextInitialPosition) \
  X(respectTextExitPosition) X(respectTextFinalPosition) X(respectTextInitialPosition) X(newDrugunlockPanel)      \
  X(drugUnlockDrugShowNamePosition) X(drugUnlockTextHidePosition) X(drugUnlockTextShowPosition)                  \
  X(drugUnlockBuyingPriceHidePosition) X(drugUnlockBuyingPriceShowPosition) X(drugUnlockDrugHideNamePosition)    \
  X(drugUnlockSellingPriceHideNamePosition) X(drugUnlockSellingPriceShowNamePosition) X(drugMoveToBagPosition)   \
  X(drugMoveToPocket1Position) X(drugMoveToPocket2Position) X(rewardAnimationPanel)                              \
  X(rewardAnimationTextStartPosition) X(rewardAnimationTextStopPosition) X(rewardAnimationRewardExitPosition)    \
  X(rewardAnimationRewardStopPosition) X(spinRewardAnimationTextStartPosition)                                   \
  X(spinRewardAnimationTextStopPosition) X(drugRewardAnimationInBagPosition)                                     \
  X(drugRewardAnimationInStoragePosition) X(missionGemsStartPoint) X(newRewardPanelData)                         \
  /* the phone and the objective panel */                                                                       \
  X(mobile) X(mobileDefultPosition) X(mobileFullViewPosition) X(mobileHidePosition) X(mobileNotify)              \
  X(mobileNotifyHidePosition) X(mobileNotifyDefultPosition) X(instructionButton) X(instructionPanel)             \
  X(showPosition_instructionPanel) X(hidePosition_instructionPanel)                                              \
  /* the tutorial */                                                                                            \
  X(FirstTimeMainMenuTutorial) X(FirstHalfHideControlParent) X(UiTutorialParent) X(buttonsToHideInUiTutorial)    \
  X(actionButton) X(zoomButton) X(sprintButton) X(buyItemsButton) X(incareseItemsButton) X(decareseItemsButton)  \
  X(exitDarkwebItemsButton) X(receciveOrderUiParent_reciveOrderTutorial) X(tutorialCompletePanel)                \
  X(afterRVTabletBuyTut) X(tutorialControlesBlackoutPanel) X(tutorialMap) X(tutorialUIPanel)                     \
  X(tutorialClicksParent) X(yesButtonFromConfimationPanel)                                                       \
  /* police, weapons and missions */                                                                            \
  X(policeBribePanel) X(bribeTheCopButton) X(weaponPnel) X(weaponButtonl) X(crimeInfoPageParent) X(missionRp)    \
  X(missionCash) X(missionGems) X(missionUnlockPanel) X(missionCompletePanel) X(missionQuestPanels)              \
  X(questContent)                                                                                                \
  /* HUD top-bar targets, video buttons, settings, the tablet view and the rest */                              \
  X(rpTopBarPos) X(cashTopBarPos) X(gemsTopBarPos) X(rvBtnEnable) X(rvBtnDisable) X(SensitivitySlider)           \
  X(SoundSlider) X(MusicSlider) X(settingRunButton) X(locations) X(darkwebScaleInIpadView) X(darkwebScaleNormal)  \
  X(blackOverlayIpadView) X(blackOverlayNormalView) X(ipadViewVerticaleShowPosition)                             \
  X(ipadViewVerticaleHidePosition) X(moreGamesPanel) X(moreGamescontent) X(skillPercentageText) X(backUpSlotBtn)

// The values of one layout, under the registry's own names.
struct UILayoutReferences {
#define CITY_LAYOUT_FIELD(f) decltype(ReferanceManager::f) f{};
  CITY_LAYOUT_FIELDS(CITY_LAYOUT_FIELD)
#undef CITY_LAYOUT_FIELD

  // What the registry holds now (a scene builder authors a layout from what it built).
  static UILayoutReferences From(const ReferanceManager& refs);
  void ApplyTo(ReferanceManager& refs) const;
};

// One device class's layout. `name` is a label only; `westernDistrictOnMapLocked` is authored but not applied.
struct UISpecifications : UILayoutReferences {
  std::string name;
  platform::Vector2 offSetForMappZoom;
  platform::Ref<platform::Object> westernDistrictOnMapLocked;
};

class UIManager : public Singleton<UIManager> {
 public:
  static constexpr int kNoRatio = -1;

  DeviceName currentDeviceName = DeviceName::IPhone;
  // In the order of DeviceName.
  std::array<UISpecifications, 3> uISpecifications;
  // Entry 0 stands for the tablet class, entry 1 for the tall phones.
  std::vector<Ratio> basicRatio;

  // Chooses the class from the screen and applies its layout.
  void OnEnabled() override;
  // The entry whose ratio equals r exactly, else the nearest (the first of equals); kNoRatio when no entry has a
  // height, or the ratio itself is not a number.
  int GetRatioIndex(float _ratio) const;
  // The class for a screen: the tablet for entry 0, the tall phone for entry 1 or a 1792-pixel-wide screen, else
  // the ordinary phone (also for a screen without a height).
  DeviceName ChooseDevice(int width, int height) const;
  // Shows the chosen layout's root, hides the others and copies the layout into the registry.
  void SetUIAccordingToDeveice();
  // The minimap's full-screen geometry and the map content's rectangle of the layout.
  void ApplyCoustionValues();
  // Greatest common divisor, by Euclid.
  static int GetComanDiviser(int _width, int _height);
};
