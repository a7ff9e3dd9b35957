#pragma once
// The first-play tutorial: a chain of stages that leads a new game through one trade cycle (the opening call, the
// laptop, the pick-up, two accepted orders and their deliveries, a bag from the store) and then gives the game back;
// also the one-time guide to the first mission's start and the hint after the tablet is bought. Each stage has a
// flag, a step counter, a polling routine and one decision that the hands overlay's buttons also call.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

namespace platform {
class MapItem;
class Button;
class FirstPersonBody;
}  // namespace platform
class ClientModel;

class TutorialManager : public Singleton<TutorialManager> {
 public:
  using ObjRef = platform::Ref<platform::Object>;
  // The analytics events of the tutorial's steps, by index.
  static constexpr int kStartedEvent = 1, kLaptopLoginEvent = 2, kSupplierSelectedEvent = 3,
                       kSupplierOrderPlacedEvent = 4, kLaptopExitEvent = 5, kLeftForSupplierEvent = 6,
                       kReachedSupplierEvent = 7, kDrugsBoughtEvent = 8, kEnteredApartmentEvent = 9,
                       kLaptopLoginForClientEvent = 10, kClient1AcceptedEvent = 11, kClient2AcceptedEvent = 12,
                       kLeftForClientsEvent = 13, kFirstClientReachedEvent = 14, kFirstDeliveredEvent = 15,
                       kSecondDeliveredEvent = 16, kStoreOpenedEvent = 17, kBagBoughtEvent = 19,
                       kCompletedEvent = 20, kMissionStartPressedEvent = 50;
  // The hands overlay's children.
  enum Hand {
    kHandIncrease = 0, kHandBuy = 1, kHandExit = 2, kHandDone = 3, kHandFirstClient = 4, kHandTextBar = 5,
    kHandGotIt = 6, kHandSecondClient = 7, kHandDeliver = 8, kHandSupplier = 9, kHandTextBox = 10
  };
  // The yaw of the body, in degrees normalised to (-180, 180], that faces the door side of the apartment.
  static constexpr float kDoorSideYawMin = -30, kDoorSideYawMax = 100;

  bool isFullTutorialIsRunning = false;
  bool isUiTutorialRunning = false;
  bool isReceiveOrderTutorialRunning = false;
  bool isAcceptsOrderTutorialRunning = false;
  bool isGiveOrderTutorialRunning = false;
  bool isStoreBagTutorialRunning = false;
  // Saved with the game: the mission-start guide has been started once.
  bool isMissionTutorialPlayed = false;
  bool isMissionTutorialRunning = false;
  bool isTableRVTutorialRunning = false;
  // The end of the first-play tutorial grants the tablet as if bought; the remote configuration may set it.
  bool FreeTablet_On_Tutorial_Reward = false;
  platform::Material glowMaterial;  // the outline that highlights what to use

  int _uiTutorialStepCount = 0;
  int _uiTutorialLastStepCount = 0;
  int _receiveOrderTutorialCount = 0;
  int _acceptClientOrderTutorialCount = 0;
  int _giveDrugsToClientutorialCount = 0;
  int _buyBagFromMapStoretutorialCount = 0;
  int _missionTutorialCount = 0;
  ObjRef _clientButtonThatPreesed;
  bool _canRunAcceptOrder = true;
  std::vector<platform::Ref<platform::MapItem>> _icons;
  bool _isIconsHidden = false;
  bool isUserClickOnSupplier = false;
  bool allowExitButton = false;
  bool CanSendEvent = true;
  std::vector<platform::Ref<ClientModel>> _Clients;
  bool _isSecondShowing = false;
  int _indexOfHideClient = 1;
  int claintIndex = 0, claintIndex_Close = 0;
  int missionIndex = 0;
  bool _isRoomRestrict = false;

  // Whether the full tutorial runs; no tutorial manager in the scene means none.
  static bool IsFullTutorialRunning() {
    TutorialManager* tm = Instance();
    return tm && tm->isFullTutorialIsRunning;
  }
  // The yaw normalised to (-180, 180].
  static float NormalisedYaw(float degrees);

  // ---- the chain and the laptop stage
  // A new game's play: the tutorial runs and the opening call plays.
  void StartTutorial();
  // The end of the opening call.
  void StartUITutorial();
  void DecideUITutorialAction();
  // Bound to the volume in front of the laptop: leaves step 1.
  void ChangeUiTutorialStep();
  void PlayerClickOnSupplier();
  void IncareseButtonClicked();
  void BuyButtonClick_DW();
  void ExitButtonClick_DW();
  void DoneButonClickFromInventory();
  void HideAllHands();
  void UiTutorialCompleteCleanUp();

  // ---- the pick-up stage
  void StartReceiveOrderTutorial();
  void DecideAboutReceiveOrderTutorial();
  void CleanUpReceiveOrderTutorialComplete();

  // ---- the accept stage
  void StartAcceptClientOrderTutorial();
  void DecideAcceptClientOrderSteps_New();
  void MakeHeighLightOff(platform::Object& entry);
  void EnableDoneButton();
  void GotItButtonClick();
  void client1ButtonClick();
  void Client2ButtonClick();
  void TapHereButtonClick();
  void GotItButtonClick_DarkWeb();
  void HeighLightEdittextBar();
  void AcceptOrderTutorialCompleteCleanUp();

  // ---- the delivery stage
  void StartGiveDrugsToClient();
  void DecideTheGiveOrderExecution();
  void OnDeliverButtonClick_ClientOrder();
  void GiveOrderTutorialCompleteCleanUp();

  // ---- the store-bag stage and the completion
  void StartBuyBagTutorialFromStore();
  void DecideMapStoreTutorial();
  void StoreButtonClicked();
  void InfoButtonClicked();
  void OnBuyButtonClick();
  void OnConfirmButtonClick();
  void onBackButtonClick();
  void BuyBagFromStoreTutorialCompleteCleanUP();

  // ---- the mission-start guide and the tablet hint
  void StartMissionStartTutorial();
  void DecideAboutMissionStartTutorial();
  void MissionMapButtonClick(int index);
  void MissionStartButtonClick();
  void StartRVTabletTut();
  void StopRVTabletTut();


 private:
  platform::Routine LaptopPoll();
  platform::Routine ShowSupplierHandsLater();
  platform::Routine ReceiveOrderPoll();
  platform::Routine PickUpDemonstration();
  platform::Routine AcceptOrderPoll();
  platform::Routine GiveOrderObjectives();
  platform::Routine GiveOrderPoll();
  platform::Routine DeliveryDemonstration();
  platform::Routine ShowDeliverHandLater();
  platform::Routine StoreBagPoll();
  platform::Routine CompletionSteps();
  platform::Routine MissionStartPoll();
  // One hand move of a demonstration: open hand onto `from` in 0.1 s, dragging hand onto `to` in 1 s.
  platform::Routine Demonstrate(ObjRef hand, ObjRef from, ObjRef to);

  void ShowPointer(int k);
  void SetPointerText(int textIndex);
  void SetHandsText(int textIndex);
  static void SetHand(int child, bool shown);
  static platform::Object* HandTarget(int child);
  static void PlaceHands();
  static void LayOver(platform::Object* hand, platform::Object* target);
  static void SetInteractable(const ObjRef& o, bool on);
  static void SendEvent(int index);
  platform::FirstPersonBody* Body() const;
  static platform::Object* DoneButton();
  static platform::Object* IncreaseButton();
  static platform::Object* DecreaseButton();
  bool PocketWantsMore(int pocket) const;
  bool PocketHoldsMarijuana(int pocket) const;
  std::vector<platform::Object*> ActiveClientEntries() const;
  void PressClientEntry(bool upper);
  void SetClientGlow(platform::Object& entry, bool on);
  void ArrangeSecondClient();
  void RevealSecondClient();
  static platform::Button* TextBarButton();

  platform::Ref<platform::Object> demonstrationHand_;
  platform::RoutineHandle storeBagPoll_;
  bool enableDoneOnTextBar_ = false;
};
