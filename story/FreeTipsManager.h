#pragma once
// The free tips that guide a new player through the first orders after the tutorial: after a quiet spell, a dialog
// names the first step of the trade cycle not yet done (go home, order, collect, accept, deliver), up to a level;
// once the deliver tip has been shown the game's tips are over. Also the hint for a wrongly composed order.
#include <string>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

enum class FreeTipType { GoToHomeAfterTut = 0, PlaceOrder, PlaceRightQuantity, CollectOrder, AcceptOrder, DeliverOrder, noTip };

class FreeTipsManager : public Singleton<FreeTipsManager> {
 public:
  static constexpr const char* kCheckIfTutorialIsCompleted = "CheckIfTutorialIsCompleted";
  // The seconds between two looks of the tip checker, by which its countdown falls.
  static constexpr float kCheckInterval = 1;

  bool isTutorialCompleted = false;
  bool canShowTipPanel = true;
  bool hasGoneBackToAppartmentAfterTutorial = false;
  bool isOrderPlaced = false;
  bool isOrderAccepted = false;
  bool isOrderCollected = false;
  bool isOrderDeliverd = false;
  bool tipsShown = false;

  float freeTipTimeGap = 60;
  float _timer = 60;
  std::string titleForPopUp = "Tip";
  std::string goHomeAfterTutorial_Primary = "Go back to your apartment.";
  std::string goHomeAfterTutorial_Secondary = "The laptop there is where the trade begins.";
  std::string placeOrder_Primary = "Order stock from a supplier.";
  std::string placeOrder_Secondary = "Open the dark web on the laptop and buy from a supplier.";
  std::string collectOrder_Primary = "Collect your order.";
  std::string collectOrder_Secondary = "The supplier waits at his meeting point on the map.";
  std::string acceptOrder_Primary = "Accept a client's order.";
  std::string acceptOrder_Secondary = "Read the clients' chats on the dark web and accept what you carry.";
  std::string deliverOrder_Primary = "Deliver the order.";
  std::string deliverOrder_Secondary = "The client waits at his point on the map.";
  std::string wrongOrder_Primary = "Order what your clients are waiting for.";
  std::string wrongOrder_Secondary = "Check their requests in the chat before you buy.";
  FreeTipType _tipToShow = FreeTipType::GoToHomeAfterTut;

  // The countdown to the next tip starts again from its full gap.
  void ResetTipTimer() { _timer = freeTipTimeGap; }
  // A step of the player's first orders is done: mark it and start the countdown to the next tip again. Most steps
  // count only once the tips' own tutorial is completed.
  static void NoteProgress(bool FreeTipsManager::*step, bool onlyOnceTutorialCompleted = true) {
    FreeTipsManager* tips = Instance();
    if (!tips || (onlyOnceTutorialCompleted && !tips->isTutorialCompleted)) return;
    tips->*step = true;
    tips->ResetTipTimer();
  }
  // Bound to the apartment: the player is back home.
  void GoneBackToHomeAfterTutorial();
  // Only while the dark-web screen shows: why an early order was refused, with one okay button.
  void ShowWrongOrderTip();
  // The first step of the cycle not done yet.
  FreeTipType DecideTipToShow() const;
  FreeTipType GetTipToShow() const { return _tipToShow; }
  // 1.5 s into a load: a game at level 2 or more, outside the tutorial, has its tips running (or over, as stored).
  void CheckIfTutorialIsCompleted();
  // The stored preference that ends the tips of the current game.
  static std::string TipsShownKey();

  void OnFirstRun() override;
  PLATFORM_METHODS(FreeTipsManager, Singleton<FreeTipsManager>,
                   {kCheckIfTutorialIsCompleted, &FreeTipsManager::CheckIfTutorialIsCompleted})

 private:
  platform::Routine Readiness();
  platform::Routine TipChecker();
  platform::Routine ShowFreeTipPanel(FreeTipType tip);
  bool TipDone(FreeTipType tip) const;
  bool AboveTipLevel() const;
  void ShowDialog(const std::string& primary, const std::string& secondary);

  platform::RoutineHandle _ShowFreeTipCoroutine;
};
