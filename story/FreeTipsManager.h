#pragma once
// The free tips that guide a new player through the first orders.
#include <string>

#include "shell/Singleton.h"

class FreeTipsManager : public Singleton<FreeTipsManager> {
 public:
  bool isTutorialCompleted = false;
  bool isOrderPlaced = false;
  bool isOrderAccepted = false;
  bool isOrderCollected = false;
  bool isOrderDeliverd = false;

  float freeTipTimeGap = 60;
  float tipTimer = 60;
  std::string titleForPopUp = "Tip";
  std::string wrongOrder_Primary = "Order what your clients are waiting for.";
  std::string wrongOrder_Secondary = "Check their requests in the chat before you buy.";

  // The countdown to the next tip starts again from its full gap.
  void ResetTipTimer() { tipTimer = freeTipTimeGap; }
  // A step of the player's first orders is done: mark it and start the countdown to the next tip again. Most steps
  // count only once the tips' own tutorial is completed.
  static void NoteProgress(bool FreeTipsManager::*step, bool onlyOnceTutorialCompleted = true) {
    FreeTipsManager* tips = Instance();
    if (!tips || (onlyOnceTutorialCompleted && !tips->isTutorialCompleted)) return;
    tips->*step = true;
    tips->ResetTipTimer();
  }
  // Only while the dark-web screen shows: why an early order was refused, with one okay button.
  void ShowWrongOrderTip();
};
