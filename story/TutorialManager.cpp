/*
 * Leads a new player through a chain of stages: laptop order, pick-up, accepting clients, delivery
 * and buying a bag. Separate guides cover the first mission start and the tablet. A chain stage
 * keeps a running flag, a step counter and a poll routine; its Decide method carries out the
 * present step and sets the next number. Steps the poll does not watch are moved on by button
 * handlers or by the hand demonstrations. A stage's clean-up starts the next stage while
 * isFullTutorialIsRunning is set. Hands, blackout and labels come from ReferanceManager and are
 * shared, so a stage hides what it showed.
 */
#include "story/TutorialManager.h"

#include <algorithm>
#include <cmath>

#include "platform/fps_body.h"
#include "platform/minimap.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/AnimateGlow.h"
#include "shell/effects/ButtonEffects.h"
#include "shell/effects/FadeEffectForSelfPlusChild.h"
#include "story/CutSceneManager.h"
#include "story/FreeTipsManager.h"
#include "story/InstructionManager.h"
#include "trade/ClientManager.h"
#include "trade/ClientModel.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "world/Door.h"
#include "world/InputControl.h"
#include "world/PoliceManager.h"
#include "world/RunBtnManager.h"

using platform::Object;

namespace {

Object* Child(const platform::Ref<Object>& o, int i) {
  if (!o) return nullptr;
  platform::Transform* t = o->transform().ChildOrNull(i);
  return t ? &t->object() : nullptr;
}
Object* Child(Object* o, int i) {
  if (!o) return nullptr;
  platform::Transform* t = o->transform().ChildOrNull(i);
  return t ? &t->object() : nullptr;
}
void Show(Object* o, bool on) {
  if (o) o->SetActive(on);
}
void Show(const platform::Ref<Object>& o, bool on) { Show(o.get(), on); }
bool Shown(const platform::Ref<Object>& o) { return o && o->activeInHierarchy(); }
// A null object or one without a Button is passed over, so callers can hand in the result of a
// Child chain unchecked.
void Interactable(Object* o, bool on) {
  if (auto* b = o ? o->GetComponent<platform::Button>() : nullptr) b->interactable = on;
}
// A tap the tutorial makes on the player's behalf: the button's listeners run whether or not it takes touches.
void Press(Object* o) {
  if (auto* b = o ? o->GetComponent<platform::Button>() : nullptr) b->onClick.Invoke();
}
void SetLabel(Object* label, const std::string& text) {
  if (auto* t = label ? label->GetComponent<platform::Text>() : nullptr) t->text = text;
}
// An index outside the list gives an empty text, so the label goes blank instead of the read
// running past the end.
std::string TutorialText(int i) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || i < 0 || i >= static_cast<int>(refs->uiTutorialTexts.size())) return "";
  return refs->uiTutorialTexts[i];
}
void SetGlow(const platform::Ref<Object>& o, bool on) {
  if (o) AnimateGlow::SetOn(*o, on);
}
InputControl* Input() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<InputControl>() : nullptr;
}
// The laptop stage uses three combinations: vertical only at step 0, neither at step 1, and
// joystick only once the stage is cleaned up.
void SetMovement(bool vertical, bool joystick) {
  if (InputControl* in = Input()) {
    in->isVerticalTutorial = vertical;
    in->isJoyStickTutorial = joystick;
  }
}
// The movement joystick takes touches (and shows its knob) or not.
void SetJoystick(bool on) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->joystick) return;
  if (auto* g = refs->joystick->GetComponent<platform::Image>()) g->raycastTarget = on;
  Show(Child(refs->joystick, 0), on);
}
// Callers test this before they read suppliers[0].
bool FirstSupplier(const SupplierManager* s) { return s && !s->suppliers.empty(); }

}  // namespace

// The result lies above -180 and up to 180 inclusive. For example 350 becomes -10, -190 becomes
// 170, and both 180 and -180 give 180. fmod keeps the sign of its input, which is why both ends
// are corrected.
float TutorialManager::NormalisedYaw(float degrees) {
  float y = std::fmod(degrees, 360.0f);
  if (y <= -180) y += 360;
  if (y > 180) y -= 360;
  return y;
}

void TutorialManager::SendEvent(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}

platform::FirstPersonBody* TutorialManager::Body() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs && refs->FirstPersonPlayer ? refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>() : nullptr;
}

// A hand is placed as soon as it is shown, so it does not lie at its old position until the next
// poll. PlaceHands does nothing while the hands' parent is hidden, so callers show the parent
// first when they want that.
void TutorialManager::SetHand(int child, bool shown) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  Show(Child(refs->FirstHalfHideControlParent, child), shown);
  if (shown) PlaceHands();
}

// Maps a hand's child index to the control it covers. The lookup is made afresh on each call
// because list entries come and go. Null means there is nothing to cover, and LayOver then leaves
// the hand where it is.
Object* TutorialManager::HandTarget(int child) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return nullptr;
  switch (child) {
    case kHandIncrease: return IncreaseButton();
    case kHandBuy: return refs->buyItemsButton.get();
    case kHandExit: return refs->exitDarkwebItemsButton.get();
    case kHandDone: case kHandDeliver: return DoneButton();
    case kHandFirstClient: case kHandSecondClient: {
      // The upper and the lower of the client entries on the list.
      Object* pick = nullptr;
      // The first-client search stops at the first active tagged entry. The second-client search
      // keeps overwriting its pick and so ends on the last one; with a single entry both return
      // the same object.
      if (refs->darkWebClientsContent)
        for (platform::Transform* t : refs->darkWebClientsContent->transform().children()) {
          Object& o = t->object();
          if (!o.activeSelf() || !o.CompareTag("Client_DarkWeb")) continue;
          if (!pick || child == kHandSecondClient) pick = &o;
          if (child == kHandFirstClient) break;
        }
      return pick;
    }
    case kHandTextBar: return refs->darkWebTapTextEditBarTextInChatPanel.get();
    case kHandGotIt: return refs->darkWebGotItButtonInChatPanel.get();
    case kHandSupplier: return Child(refs->darkWebClientsContent, 1);
    default: return nullptr;
  }
}

// Each hand shown lies on the control it forwards to, wherever that control stands now.
void TutorialManager::PlaceHands() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !Shown(refs->FirstHalfHideControlParent)) return;
  // The loop ends before kHandTextBox, because the text box is not tied to a control and keeps its
  // own place.
  for (int i = 0; i < kHandTextBox; ++i) {
    Object* hand = Child(refs->FirstHalfHideControlParent, i);
    if (hand && hand->activeSelf()) LayOver(hand, HandTarget(i));
  }
}

// The hand's rectangle takes the target's centre on the screen; its parent is centred on its own rectangle.
void TutorialManager::LayOver(Object* hand, Object* target) {
  auto* rt = hand ? hand->GetComponent<platform::RectTransform>() : nullptr;
  platform::Transform* parent = hand ? hand->transform().parent() : nullptr;
  if (!target || !rt || !parent) return;
  // With the target's centre at (500, 300) and the parent's at (400, 200), the hand is anchored at
  // (100, 100).
  rt->anchoredPosition = platform::ScreenRectOf(*target).center() - platform::ScreenRectOf(parent->object()).center();
}

void TutorialManager::SetInteractable(const ObjRef& o, bool on) { Interactable(o.get(), on); }

// The same inventory button closes both the pick-up and the delivery, so those two stages lock and
// unlock it in turn. Whichever stage locks it has to unlock it again before the player can go on.
Object* TutorialManager::DoneButton() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? Child(Child(refs->inventoryPanel, 0), 8) : nullptr;
}

// The quantity buttons of the supplier panel's first row: 3 plus, 4 minus.
Object* TutorialManager::IncreaseButton() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? Child(Child(refs->darkWebOrderItemParentPanel, 0), 3) : nullptr;
}
Object* TutorialManager::DecreaseButton() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? Child(Child(refs->darkWebOrderItemParentPanel, 0), 4) : nullptr;
}

// One pointer is visible at a time: the one remembered in _uiTutorialLastStepCount goes before
// pointer k appears. Passing the same k again hides it and shows it once more.
void TutorialManager::ShowPointer(int k) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->UiTutorialParent) return;
  Show(Child(refs->UiTutorialParent, _uiTutorialLastStepCount), false);
  // The last child is the text box, not a pointer.
  if (k < refs->UiTutorialParent->transform().childCount() - 1) Show(Child(refs->UiTutorialParent, k), true);
  _uiTutorialLastStepCount = k;
}

// The box is looked up as the last child, so pointers can be added before it without changing this
// code. The label sits two levels down, as the first child of the box's first child.
void TutorialManager::SetPointerText(int textIndex) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->UiTutorialParent) return;
  Object* box = Child(refs->UiTutorialParent, refs->UiTutorialParent->transform().childCount() - 1);
  SetLabel(Child(Child(box, 0), 0), TutorialText(textIndex));
}

void TutorialManager::SetHandsText(int textIndex) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) SetLabel(Child(Child(Child(refs->FirstHalfHideControlParent, kHandTextBox), 0), 0), TutorialText(textIndex));
}

void TutorialManager::HideAllHands() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->FirstHalfHideControlParent) return;
  for (platform::Transform* t : refs->FirstHalfHideControlParent->transform().children()) t->object().SetActive(false);
}

// ---- the chain and the laptop stage

void TutorialManager::StartTutorial() {
  // Set before the cut-scene starts, because StartUITutorial returns at once while this flag is
  // false.
  isFullTutorialIsRunning = true;
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->PlayStartCallCutScene();
}

// Resets the whole laptop stage and carries out step 0 straight away. The pointers are all hidden
// before the parent is shown, so none left over from earlier is seen.
void TutorialManager::StartUITutorial() {
  if (!isFullTutorialIsRunning) return;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  Show(refs->weaponButtonl, false);
  Show(refs->particleAtLaptop, true);
  Show(refs->stairsBlocked, true);
  if (refs->UiTutorialParent)
    for (platform::Transform* t : refs->UiTutorialParent->transform().children()) t->object().SetActive(false);
  for (auto& b : refs->buttonsToHideInUiTutorial) Show(b, false);
  // Entry 2 is the one listed button that stays visible during this stage, but it takes no
  // touches.
  if (refs->buttonsToHideInUiTutorial.size() > 2) {
    Show(refs->buttonsToHideInUiTutorial[2], true);
    SetInteractable(refs->buttonsToHideInUiTutorial[2], false);
  }
  Show(refs->UiTutorialParent, true);
  _uiTutorialStepCount = 0;
  _uiTutorialLastStepCount = 0;
  isUiTutorialRunning = true;
  // The text box was hidden together with the pointers above, so it gets its text here and is then
  // shown again.
  SetPointerText(0);
  if (refs->UiTutorialParent)
    Show(Child(refs->UiTutorialParent, refs->UiTutorialParent->transform().childCount() - 1), true);
  // Both counters must be 0 by now: the call runs step 0 and leaves the count at 1, and the poll
  // starts from there.
  DecideUITutorialAction();
  StartRoutine(LaptopPoll());
  SendEvent(kStartedEvent);
}

// LaptopPoll does not watch step 1, so that step is carried out only when this is called. For the
// other steps the call is harmless when early, since the step's condition is tested again.
void TutorialManager::ChangeUiTutorialStep() {
  if (isUiTutorialRunning) DecideUITutorialAction();
}

// The steps run in the order 0, 1, 2, 3, 99, 4, 5, 7; step 99 was put between 3 and 4. The first
// switch tests whether the present step's condition holds, and the second applies its changes and
// sets the next number. Nothing changes while the condition fails, so the method can be called
// repeatedly.
void TutorialManager::DecideUITutorialAction() {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  SupplierManager* suppliers = SupplierManager::Instance();
  if (!lm || !refs) return;
  platform::FirstPersonBody* body = Body();
  auto laptopAimed = [&] {
    return body && refs->playerLaptop && body->aimedUsable() == refs->playerLaptop.get();
  };
  bool holds = false;
  switch (_uiTutorialStepCount) {
    case 0: case 1: holds = true; break;
    case 2: holds = laptopAimed(); break;
    case 3: holds = lm->isDarkWebPanelOpen; break;
    // Three units are not enough; the step moves on when the total for supplier 0 reaches four.
    case 4: holds = FirstSupplier(suppliers) && suppliers->GetTotalSupplierQuanitity(0) > 3; break;
    case 99: holds = isUserClickOnSupplier; break;
    case 5: holds = FirstSupplier(suppliers) && suppliers->suppliers[0].isSupplierHaveDrugsForDelivery; break;
    // Step 7 has a condition but no action below. LaptopPoll ends the stage itself by calling
    // UiTutorialCompleteCleanUp.
    case 7: holds = !lm->isDarkWebPanelOpen; break;
    default: break;
  }
  if (!holds) return;
  switch (_uiTutorialStepCount) {
    case 0:
      // Looking around is locked while the player learns to walk, and step 1 unlocks it so he can
      // aim at the laptop.
      if (body) body->lookEnabled = false;
      SetMovement(true, false);
      SetPointerText(0);
      ShowPointer(0);
      _uiTutorialStepCount = 1;
      break;
    case 1:
      SetGlow(refs->playerLaptop, true);
      Show(Child(refs->playerLaptop, 1), true);
      SetMovement(false, false);
      if (body) body->lookEnabled = true;
      SetPointerText(1);
      ShowPointer(1);
      // From here the player can look but not walk with the joystick, and only aiming at the
      // laptop moves the stage on. The joystick returns in UiTutorialCompleteCleanUp.
      SetJoystick(false);
      _uiTutorialStepCount = 2;
      break;
    case 2:
      if (body) body->lookEnabled = false;
      Show(Child(refs->playerLaptop, 1), false);
      SetPointerText(2);
      ShowPointer(2);
      _uiTutorialStepCount = 3;
      break;
    case 3:
      // Buy, minus and exit are locked together, so the player can neither order too early nor
      // leave the panel before the order is placed.
      Interactable(refs->buyItemsButton.get(), false);
      Show(refs->FirstHalfHideControlParent, true);
      SetHandsText(4);
      StartRoutine(ShowSupplierHandsLater());
      Interactable(DecreaseButton(), false);
      SetInteractable(refs->exitDarkwebItemsButton, false);
      // The pointers and their text box belong to the room view. From this step the hands and
      // their own text box take over.
      if (refs->UiTutorialParent)
        for (platform::Transform* t : refs->UiTutorialParent->transform().children()) t->object().SetActive(false);
      SetGlow(refs->playerLaptop, false);
      // The tag is put back to Usable at step 0 of the accept stage, when the laptop is needed
      // again.
      if (refs->playerLaptop) refs->playerLaptop->tag = "Untagged";
      SendEvent(kLaptopLoginEvent);
      _uiTutorialStepCount = 99;
      break;
    case 99:
      SetHandsText(5);
      SetHand(kHandSupplier, false);
      SetHand(kHandIncrease, true);
      _uiTutorialStepCount = 4;
      break;
    case 4:
      SetHandsText(6);
      Interactable(DecreaseButton(), false);
      // The plus button is locked as soon as the amount is reached, so the order stays at what
      // this step accepted.
      Interactable(IncreaseButton(), false);
      SetHand(kHandIncrease, false);
      SetHand(kHandBuy, true);
      SetInteractable(refs->buyItemsButton, true);
      SendEvent(kSupplierSelectedEvent);
      _uiTutorialStepCount = 5;
      break;
    case 5:
      // Only a request: LaptopPoll shows the exit hand once the confirmation dialog has closed.
      // Until then the hands' parent stays hidden, so no hand covers the dialog.
      allowExitButton = true;
      SetHandsText(7);
      SetInteractable(refs->buyItemsButton, false);
      SetHand(kHandBuy, false);
      Show(refs->FirstHalfHideControlParent, false);
      SetInteractable(refs->exitDarkwebItemsButton, true);
      SendEvent(kSupplierOrderPlacedEvent);
      _uiTutorialStepCount = 7;
      break;
    default: break;
  }
}

// The hands come two seconds after the panel opens. Their parent is already visible by then, so
// SetHand can place them at once.
platform::Routine TutorialManager::ShowSupplierHandsLater() {
  co_await platform::Seconds{2};
  SetHand(kHandSupplier, true);
  SetHand(kHandTextBox, true);
}

// Watches the game state about a hundred times a second, so a step follows the player's action
// without a visible delay and the hands keep up with moving controls. It ends when the running
// flag falls or when step 7 finds the panel closed.
platform::Routine TutorialManager::LaptopPoll() {
  co_await platform::NextFrame{};
  while (isUiTutorialRunning) {
    LevelManager* lm = LevelManager::Instance();
    ReferanceManager* refs = ReferanceManager::Instance();
    SupplierManager* suppliers = SupplierManager::Instance();
    if (!lm || !refs) co_return;
    platform::FirstPersonBody* body = Body();
    // The step is read once per pass, so a step set by DecideUITutorialAction is not tested until
    // the next pass.
    int step = _uiTutorialStepCount;
    // aimedUsable is tested for null first; otherwise an unset laptop reference would equal aiming
    // at nothing.
    if (step == 2 && body && body->aimedUsable() && body->aimedUsable() == refs->playerLaptop.get()) {
      allowExitButton = false;
      DecideUITutorialAction();
    } else if ((step == 3 && lm->isDarkWebPanelOpen) ||
               (step == 4 && FirstSupplier(suppliers) && suppliers->GetTotalSupplierQuanitity(0) > 3) ||
               (step == 99 && isUserClickOnSupplier) ||
               (step == 5 && FirstSupplier(suppliers) &&
                suppliers->suppliers[0].isSupplierHaveDrugsForDelivery)) {
      DecideUITutorialAction();
    } else if (step == 7 && !lm->isDarkWebPanelOpen) {
      UiTutorialCompleteCleanUp();
      co_return;
    }
    // The flag is cleared here, so the exit hand is brought up once per order and not on every
    // pass.
    if (allowExitButton && !Shown(refs->ConfirmationDialog)) {
      allowExitButton = false;
      Show(refs->FirstHalfHideControlParent, true);
      SetHand(kHandExit, true);
    }
    // The minus button is locked again on every pass, so the quantity cannot drop below what step
    // 4 waits for even if something else enables the button.
    if (Object* minus = DecreaseButton())
      if (auto* b = minus->GetComponent<platform::Button>(); b && b->interactable) b->interactable = false;
    PlaceHands();
    co_await platform::Seconds{0.01f};
  }
}

// The real entry is pressed first so that its own listeners open the supplier; the flag then lets
// step 99 go on at the next poll.
void TutorialManager::PlayerClickOnSupplier() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) Press(Child(refs->darkWebClientsContent, 1));
  isUserClickOnSupplier = true;
}

void TutorialManager::IncareseButtonClicked() { Press(IncreaseButton()); }

void TutorialManager::BuyButtonClick_DW() {
  if (LevelManager* lm = LevelManager::Instance()) lm->OnBuyBtnClickFromSupllierOderPanel();
}

void TutorialManager::ExitButtonClick_DW() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) Press(refs->exitDarkwebItemsButton.get());
}

void TutorialManager::DoneButonClickFromInventory() {
  if (LevelManager* lm = LevelManager::Instance()) lm->OnBackButtonClickFromInventoryPanel();
}

// Gives back what the laptop stage took away: looking, the joystick and the buy button. The listed
// buttons become visible but stay locked until CompletionSteps, apart from the two handled
// separately below.
void TutorialManager::UiTutorialCompleteCleanUp() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  if (refs->playerRoomDoor) {
    refs->playerRoomDoor->tag = "Untagged";
    if (Door* door = refs->playerRoomDoor->GetComponent<Door>()) door->PickUpItem();
  }
  SetHand(kHandTextBox, false);
  SetHand(kHandExit, false);
  Show(refs->FirstHalfHideControlParent, false);
  Show(refs->UiTutorialParent, false);
  for (auto& b : refs->buttonsToHideInUiTutorial) {
    Show(b, true);
    SetInteractable(b, false);
  }
  // Entry 5 stays hidden until the first pick-up step shows it again, and entry 6 is the only
  // listed button that works from here on.
  if (refs->buttonsToHideInUiTutorial.size() > 6) {
    Show(refs->buttonsToHideInUiTutorial[5], false);
    SetInteractable(refs->buttonsToHideInUiTutorial[6], true);
  }
  Show(refs->particleAtLaptop, false);
  if (platform::FirstPersonBody* body = Body()) body->lookEnabled = true;
  SetMovement(false, true);
  SetJoystick(true);
  // Cleared before the next stage starts, so ChangeUiTutorialStep can no longer touch the laptop
  // steps.
  isUiTutorialRunning = false;
  SetInteractable(refs->buyItemsButton, true);
  if (isFullTutorialIsRunning) StartReceiveOrderTutorial();
  SendEvent(kLaptopExitEvent);
}

// ---- the pick-up stage

void TutorialManager::StartReceiveOrderTutorial() {
  // The stage starts at step -1, which waits for the player to turn towards the door.
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  Show(refs->reciveOrderParent_reciveOrderTutorial, true);
  Show(refs->receciveOrderUiParent_reciveOrderTutorial, true);
  isReceiveOrderTutorialRunning = true;
  _receiveOrderTutorialCount = -1;
  StartRoutine(ReceiveOrderPoll());
  if (refs->UiTutorialParent) {
    for (platform::Transform* t : refs->UiTutorialParent->transform().children()) t->object().SetActive(false);
    Show(refs->UiTutorialParent, true);
    // Pointer 1 is used again here with text 3. It is shown directly and not through ShowPointer,
    // so ReceiveOrderPoll has to hide it itself.
    Show(Child(refs->UiTutorialParent, 1), true);
    SetPointerText(3);
    Show(Child(refs->UiTutorialParent, refs->UiTutorialParent->transform().childCount() - 1), true);
  }
  SetGlow(refs->playerRoomDoor, true);
  // The demonstrating hand waits hidden until the box is open.
  Show(Child(refs->receciveOrderUiParent_reciveOrderTutorial, 0), false);
}

// Watches steps -1, 0 and 2. Step 1 is left to PickUpDemonstration, which moves it on when its
// loop ends.
platform::Routine TutorialManager::ReceiveOrderPoll() {
  co_await platform::NextFrame{};
  while (isReceiveOrderTutorialRunning) {
    LevelManager* lm = LevelManager::Instance();
    ReferanceManager* refs = ReferanceManager::Instance();
    if (!lm || !refs) co_return;
    int step = _receiveOrderTutorialCount;
    if (step == -1) {
      platform::FirstPersonBody* body = Body();
      // The body reports its yaw in [0, 360); the door side spans 0 on both sides.
      float yaw = body ? NormalisedYaw(refs->FirstPersonPlayer->transform().localEulerAngles().y) : 180;
      if (yaw >= kDoorSideYawMin && yaw <= kDoorSideYawMax) {
        Show(Child(refs->UiTutorialParent, 1), false);
        DecideAboutReceiveOrderTutorial();
      }
    } else if (step == 0 && lm->isSupplierDeliverPanelOpen) {
      DecideAboutReceiveOrderTutorial();
    } else if (step == 2 && !lm->isSupplierDeliverPanelOpen) {
      DecideAboutReceiveOrderTutorial();
    }
    // CanSendEvent makes this a single report, however long the player stays outside.
    if (!lm->isPlayerInRoom && CanSendEvent) {
      CanSendEvent = false;
      SendEvent(kLeftForSupplierEvent);
    }
    co_await platform::Seconds{0.5f};
  }
}

// Each call carries out one step and does not test conditions, unlike DecideUITutorialAction.
// Callers must therefore make sure that the present step is really finished.
void TutorialManager::DecideAboutReceiveOrderTutorial() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  switch (_receiveOrderTutorialCount) {
    case -1:
      Interactable(DoneButton(), false);
      if (refs->buttonsToHideInUiTutorial.size() > 5) Show(refs->buttonsToHideInUiTutorial[5], true);
      Show(refs->UiTutorialParent, false);
      if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(0, false);
      _receiveOrderTutorialCount = 0;
      break;
    case 0:
      // The button stays locked during the demonstration, so the player cannot close the box
      // through it before the drugs are taken out.
      Interactable(DoneButton(), false);
      StartRoutine(PickUpDemonstration());
      SendEvent(kReachedSupplierEvent);
      _receiveOrderTutorialCount = 1;
      break;
    case 1:
      // Reached when the demonstration ends. The button works again, and the hand points at it
      // until the panel closes.
      Interactable(DoneButton(), true);
      Show(refs->FirstHalfHideControlParent, true);
      SetHand(kHandDone, true);
      _receiveOrderTutorialCount = 2;
      break;
    case 2:
      SetGlow(refs->playerRoomDoor, false);
      SetHand(kHandDone, false);
      Show(refs->FirstHalfHideControlParent, false);
      CleanUpReceiveOrderTutorialComplete();
      break;
    default: break;
  }
}

// A pocket is full for this lesson at twice basicItemQuantity. With a basic quantity of 5, a
// pocket holding 9 still wants more and one holding 10 does not.
bool TutorialManager::PocketWantsMore(int pocket) const {
  DrugsManager* dm = DrugsManager::Instance();
  if (!dm) return false;
  StorageType place = pocket == 1 ? StorageType::Pocket_1 : StorageType::Pocket_2;
  return dm->GetCurrentQuantityByIndex(place, DrugType::Marijuana) < 2 * dm->basicItemQuantity;
}

bool TutorialManager::PocketHoldsMarijuana(int pocket) const {
  DrugsManager* dm = DrugsManager::Instance();
  if (!dm) return false;
  StorageType place = pocket == 1 ? StorageType::Pocket_1 : StorageType::Pocket_2;
  return dm->GetCurrentQuantityByIndex(place, DrugType::Marijuana) > 0;
}

// One drag takes about four seconds: a pause, a jump to the start, the second picture, then the
// move to the target. The references are taken by value, so the routine keeps its own copies
// across its waits while the caller's temporaries go.
platform::Routine TutorialManager::Demonstrate(ObjRef hand, ObjRef from, ObjRef to) {
  ReferanceManager* refs = ReferanceManager::Instance();
  auto picture = [&](int i) {
    auto* image = hand ? hand->GetComponent<platform::Image>() : nullptr;
    if (image && refs && i < static_cast<int>(refs->handImagesForTutorial.size()))
      image->sprite = refs->handImagesForTutorial[i];
  };
  // The hand's local position that puts it over a target, wherever the two stand in the tree.
  auto over = [&](const ObjRef& target) {
    platform::Transform* parent = hand->transform().parent();
    platform::Vector3 at = target->transform().position();
    return parent ? parent->InverseTransformPoint(at) : at;
  };
  picture(0);
  co_await platform::Seconds{1};
  // Hand and target are tested again after each wait, because an item can disappear while the
  // player moves it. In that case the move is left out and the timing stays the same.
  if (hand && from) platform::tween::LocalMove(hand->transform(), over(from), 0.1f);
  co_await platform::Seconds{1};
  picture(1);
  co_await platform::Seconds{1};
  // The move itself is not awaited; the one-second wait below lasts as long as the drag, so the
  // next round starts after it has arrived.
  if (hand && to) platform::tween::LocalMove(hand->transform(), over(to), 1);
  co_await platform::Seconds{1};
}

// The hand drags from the supplier's box into whichever pocket still wants more. A box that still holds drugs that
// no pocket wants is looked at again a second later, with the hand hidden, so the frame never spins; an emptied box
// ends the demonstration even when a pocket could take more.
platform::Routine TutorialManager::PickUpDemonstration() {
  co_await platform::NextFrame{};
  ReferanceManager* refs = ReferanceManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  if (!refs || !dm) co_return;
  ObjRef hand = Child(refs->receciveOrderUiParent_reciveOrderTutorial, 0);
  // Looked up for each drag, since the first item in the box may be a different object after the
  // player has taken some.
  auto boxItem = [&] { return ObjRef(Child(refs->supplierDeliveryBoxItemParent, 0)); };
  Show(hand, true);
  while (isReceiveOrderTutorialRunning) {
    // The manager is fetched again after every wait and not held across it.
    dm = DrugsManager::Instance();
    if (!dm || dm->drugInSupplierBox.empty()) break;
    // Pocket 1 is filled first; pocket 2 gets its turn when pocket 1 has reached its limit.
    if (PocketWantsMore(1)) {
      Show(hand, true);
      co_await Demonstrate(hand, boxItem(), ObjRef(Child(refs->pocket_1_ItemsParentInInventory, 0)));
    } else if (PocketWantsMore(2)) {
      Show(hand, true);
      co_await Demonstrate(hand, boxItem(), ObjRef(Child(refs->pocket_2_ItemsParentInInventory, 0)));
    } else {
      Show(hand, false);
      co_await platform::Seconds{1};
    }
  }
  Show(hand, false);
  // Both tests are needed because the loop also ends when the stage is stopped; moving on then
  // would unlock the button for a stage that is over.
  if (isReceiveOrderTutorialRunning && _receiveOrderTutorialCount == 1) DecideAboutReceiveOrderTutorial();
}

void TutorialManager::CleanUpReceiveOrderTutorialComplete() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Cleared before the next stage starts, so the pick-up poll and the demonstration leave their
  // loops at their next check.
  isReceiveOrderTutorialRunning = false;
  if (refs) {
    Show(refs->reciveOrderParent_reciveOrderTutorial, false);
    Show(refs->receciveOrderUiParent_reciveOrderTutorial, false);
    Show(refs->FirstHalfHideControlParent, false);
  }
  Interactable(DoneButton(), true);
  if (isFullTutorialIsRunning) StartAcceptClientOrderTutorial();
  SendEvent(kDrugsBoughtEvent);
}

// ---- the accept stage

void TutorialManager::StartAcceptClientOrderTutorial() {
  // Step 0 waits for the player to open his room door, so the laptop is not highlighted before
  // then.
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  Show(refs->FirstHalfHideControlParent, false);
  _canRunAcceptOrder = true;
  _acceptClientOrderTutorialCount = 0;
  Show(refs->acceptClientOrderParent, true);
  isAcceptsOrderTutorialRunning = true;
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(1, false);
  StartRoutine(AcceptOrderPoll());
}

// Watches the door, the opening of the dark web panel and its closing at step 8. The steps between
// are moved on by the hands' click handlers, and the poll only keeps the hands on their controls
// meanwhile.
platform::Routine TutorialManager::AcceptOrderPoll() {
  co_await platform::NextFrame{};
  while (isAcceptsOrderTutorialRunning) {
    LevelManager* lm = LevelManager::Instance();
    ReferanceManager* refs = ReferanceManager::Instance();
    if (!lm || !refs) co_return;
    Door* door = refs->playerRoomDoor ? refs->playerRoomDoor->GetComponent<Door>() : nullptr;
    if (_acceptClientOrderTutorialCount == 0) {
      if (door && door->isOpen) DecideAcceptClientOrderSteps_New();
    } else if (_acceptClientOrderTutorialCount == 1 && _canRunAcceptOrder && lm->isDarkWebPanelOpen) {
      // Cleared before the wait, so this branch runs once per stage. The hands come two seconds
      // after the panel opens.
      _canRunAcceptOrder = false;
      co_await platform::Seconds{2};
      DecideAcceptClientOrderSteps_New();
      lm = LevelManager::Instance();
      if (_acceptClientOrderTutorialCount == 8 && lm && !lm->isDarkWebPanelOpen) DecideAcceptClientOrderSteps_New();
    } else if (_acceptClientOrderTutorialCount == 8 && !lm->isDarkWebPanelOpen) {
      DecideAcceptClientOrderSteps_New();
    }
    PlaceHands();
    co_await platform::Seconds{0.5f};
  }
}

// The list holds other children as well, so only active ones with the client tag count. The result
// is raw pointers for immediate use; anything kept for later should be a Ref, as in the click
// listener of step 1.
std::vector<Object*> TutorialManager::ActiveClientEntries() const {
  std::vector<Object*> out;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->darkWebClientsContent) return out;
  for (platform::Transform* t : refs->darkWebClientsContent->transform().children())
    if (t->object().activeSelf() && t->object().CompareTag("Client_DarkWeb")) out.push_back(&t->object());
  return out;
}

// Switching on uses an existing fade component if there is one, so a second call does not stack
// another. Switching off restores the colours before the component is destroyed, because it is the
// component that does the restoring.
void TutorialManager::SetClientGlow(Object& entry, bool on) {
  auto* fade = entry.GetComponent<FadeEffectForSelfPlusChild>();
  if (on) {
    if (!fade) fade = &entry.AddComponent<FadeEffectForSelfPlusChild>();
    fade->blendColor = true;
    fade->IncreseSpeed = 0.04f;
    fade->maxAlpha = 0.99f;
    fade->colorToBlend = platform::Color(0, 1, 0, 1);
    fade->continueGlowing = true;
    fade->hideOnClose = false;
    fade->ColorUp();
  } else if (fade) {
    fade->MakeColorDefult();
    platform::Destroy(*fade);
  }
}

// The steps run 0, 1, 2, 4, 5, 7, 8. Steps 2 and 5 follow a tap on a client, and steps 4 and 7
// follow the accept button, so two clients are taken in the same way. As conditions are not tested
// here, an extra call would skip a step.
void TutorialManager::DecideAcceptClientOrderSteps_New() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  switch (_acceptClientOrderTutorialCount) {
    case 0:
      if (refs->playerLaptop) refs->playerLaptop->tag = "Usable";
      SetGlow(refs->playerLaptop, true);
      SendEvent(kEnteredApartmentEvent);
      _acceptClientOrderTutorialCount = 1;
      break;
    case 1:
      // The exit stays locked until step 7, so the player cannot leave through it before both
      // clients have been handled.
      SetInteractable(refs->exitDarkwebItemsButton, false);
      if (refs->playerLaptop) refs->playerLaptop->tag = "Untagged";
      SetGlow(refs->playerLaptop, false);
      for (Object* entry : ActiveClientEntries()) {
        SetClientGlow(*entry, true);
        if (auto* b = entry->GetComponent<platform::Button>()) {
          // The listener holds a Ref and not the raw pointer, because the entry may be destroyed
          // before it is tapped.
          platform::Ref<Object> e(entry);
          b->onClick.AddListener([this, e] {
            if (e) MakeHeighLightOff(*e);
          });
        }
      }
      Show(refs->FirstHalfHideControlParent, true);
      SetHand(kHandFirstClient, true);
      SetHand(kHandTextBox, true);
      SetHandsText(8);
      SendEvent(kLaptopLoginForClientEvent);
      _acceptClientOrderTutorialCount = 2;
      break;
    case 2:
      SetHandsText(9);
      SetHand(kHandFirstClient, false);
      SetHand(kHandGotIt, true);
      _acceptClientOrderTutorialCount = 4;
      break;
    case 4:
      SetHandsText(8);
      SetHand(kHandGotIt, false);
      SetHand(kHandSecondClient, true);
      _acceptClientOrderTutorialCount = 5;
      break;
    case 5:
      SetHandsText(9);
      SetHand(kHandSecondClient, false);
      SetHand(kHandGotIt, true);
      _acceptClientOrderTutorialCount = 7;
      break;
    // Both clients are done: the exit is unlocked and pointed at, and the poll waits for the panel
    // to close.
    case 7:
      SetHandsText(7);
      SetHand(kHandGotIt, false);
      SetHand(kHandExit, true);
      SetInteractable(refs->exitDarkwebItemsButton, true);
      _acceptClientOrderTutorialCount = 8;
      break;
    case 8:
      SetHand(kHandExit, true);
      Show(refs->FirstHalfHideControlParent, false);
      AcceptOrderTutorialCompleteCleanUp();
      break;
    default: break;
  }
}

// Runs from the entry's own click, whether the player taps it or PressClientEntry presses it. The
// entry is remembered so that GotItButtonClick can remove its listeners later.
void TutorialManager::MakeHeighLightOff(Object& entry) {
  SetClientGlow(entry, false);
  if (auto* image = entry.GetComponent<platform::Image>()) image->color = platform::Color::White();
  _clientButtonThatPreesed = &entry;
  EnableDoneButton();
}

// Looks for the button on the text's parent first and then one level higher. Null when neither has
// one.
platform::Button* TutorialManager::TextBarButton() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->darkWebTapTextEditBarTextInChatPanel) return nullptr;
  platform::Transform* parent = refs->darkWebTapTextEditBarTextInChatPanel->transform().parent();
  if (!parent) return nullptr;
  if (auto* b = parent->object().GetComponent<platform::Button>()) return b;
  platform::Transform* grand = parent->parent();
  return grand ? grand->object().GetComponent<platform::Button>() : nullptr;
}

void TutorialManager::EnableDoneButton() {
  if (!isFullTutorialIsRunning) return;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  // The refusal is locked while a chat is being accepted; GotItButtonClick and the stage's
  // clean-up unlock it again.
  SetInteractable(refs->darkWebNopeButtonInChatPanel, false);
  SetHand(kHandTextBar, false);
  SetHand(kHandGotIt, true);
  // Disarms the text bar listener, so later taps on the bar do not come back here.
  enableDoneOnTextBar_ = false;
  if (auto* gotIt = refs->darkWebGotItButtonInChatPanel ? refs->darkWebGotItButtonInChatPanel->GetComponent<platform::Button>()
                                                         : nullptr)
    gotIt->onClick.AddListener([this] { GotItButtonClick(); });
}

void TutorialManager::GotItButtonClick() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // The handled entry loses its click listeners, so tapping it again does not restart its
  // highlight handling.
  if (_clientButtonThatPreesed)
    if (auto* b = _clientButtonThatPreesed->GetComponent<platform::Button>()) b->onClick.RemoveAllListeners();
  if (refs) SetInteractable(refs->darkWebNopeButtonInChatPanel, true);
  SetHand(kHandGotIt, false);
}

// Upper means the lowest sibling index among the active client entries. With entries at indices 2
// and 5, true presses 2 and false presses 5; a single entry serves for both.
void TutorialManager::PressClientEntry(bool upper) {
  std::vector<Object*> entries = ActiveClientEntries();
  // min_element and max_element return the end for an empty list, which must not be dereferenced.
  if (entries.empty()) return;
  auto order = [](Object* a, Object* b) { return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex(); };
  Object* pick = upper ? *std::min_element(entries.begin(), entries.end(), order)
                       : *std::max_element(entries.begin(), entries.end(), order);
  Press(pick);
}

void TutorialManager::client1ButtonClick() {
  // The entry's listeners run first and the step changes afterwards, so the hands finally shown
  // are those of the new step. The other forwarding handlers keep the same order.
  PressClientEntry(true);
  DecideAcceptClientOrderSteps_New();
}

void TutorialManager::Client2ButtonClick() {
  PressClientEntry(false);
  DecideAcceptClientOrderSteps_New();
}

void TutorialManager::GotItButtonClick_DarkWeb() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // This press also runs GotItButtonClick, which hides the accept hand. The step change below then
  // shows the next client or the exit.
  if (refs) Press(refs->darkWebGotItButtonInChatPanel.get());
  DecideAcceptClientOrderSteps_New();
}

void TutorialManager::TapHereButtonClick() {
  if (LevelManager* lm = LevelManager::Instance()) lm->OnTapHereTextEditBarClickFromDarkWebChatPanel();
  DecideAcceptClientOrderSteps_New();
}

void TutorialManager::HeighLightEdittextBar() {
  SetHand(kHandTextBar, true);
  // While the flag is set no second listener is added. After EnableDoneButton has cleared it the
  // bar can be armed again; an older listener may then run first, but it clears the flag and the
  // rest do nothing.
  if (platform::Button* bar = TextBarButton(); bar && !enableDoneOnTextBar_) {
    enableDoneOnTextBar_ = true;
    bar->onClick.AddListener([this] {
      if (enableDoneOnTextBar_) EnableDoneButton();
    });
  }
}

void TutorialManager::AcceptOrderTutorialCompleteCleanUp() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) {
    // The hands are hidden one by one because their parent is reused: a hand left active would
    // reappear with the next stage that shows the parent.
    Show(refs->acceptClientOrderParent, false);
    SetHand(kHandExit, false);
    SetHand(kHandTextBox, false);
    SetInteractable(refs->darkWebNopeButtonInChatPanel, true);
    if (refs->darkWebGotItButtonInChatPanel)
      if (auto* pulse = refs->darkWebGotItButtonInChatPanel->GetComponent<ScaleBtnEffect>())
        platform::Destroy(*pulse);
  }
  // Ends AcceptOrderPoll at its next check, before the delivery stage puts its own routines to
  // work.
  isAcceptsOrderTutorialRunning = false;
  if (isFullTutorialIsRunning) StartGiveDrugsToClient();
  SendEvent(kClient1AcceptedEvent);
  SendEvent(kClient2AcceptedEvent);
}

// ---- the delivery stage

void TutorialManager::StartGiveDrugsToClient() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Set before the routines start, because both loop only while it is true.
  isGiveOrderTutorialRunning = true;
  StartRoutine(GiveOrderObjectives());
  _giveDrugsToClientutorialCount = 0;
  StartRoutine(GiveOrderPoll());
  if (refs) {
    Show(refs->giveOrderParent, true);
    Show(Child(refs->giveOrderParent, 0), true);
    Show(Child(refs->giveOrderParent, 1), false);
  }
}

// Repeats the delivery objective about every four seconds: after a showing the counter restarts,
// and eight passes of half a second bring it back to a multiple of 8. If a pop-up or another
// instruction is in the way at that moment, the next attempt is eight passes later.
platform::Routine TutorialManager::GiveOrderObjectives() {
  co_await platform::NextFrame{};
  int counter = 0;
  while (isGiveOrderTutorialRunning) {
    InstructionManager* im = InstructionManager::Instance();
    LevelManager* lm = LevelManager::Instance();
    if (counter % 8 == 0 && im && !im->isInstctionisShowing && lm && !lm->IsAnyPopUpVisible()) {
      im->ShowInstruction(2, 0, false);
      counter = 0;
    }
    ++counter;
    co_await platform::Seconds{0.5f};
  }
}

// Keeps one of the two clients out of sight so the player makes one delivery at a time. It is
// called on each poll pass at step 0 until the second client is revealed, so it can pick up
// figures that appear late.
void TutorialManager::ArrangeSecondClient() {
  ReferanceManager* refs = ReferanceManager::Instance();
  _Clients.erase(std::remove_if(_Clients.begin(), _Clients.end(), [](const auto& c) { return !c; }), _Clients.end());
  // Unless exactly two live figures are known, the list is collected anew and nothing is hidden;
  // the choice is made on the next pass.
  if (_Clients.size() != 2) {
    _Clients.clear();
    for (ClientModel* figure : engine().FindAll<ClientModel>()) _Clients.emplace_back(figure);
    return;
  }
  Object* mark = refs ? Child(Child(refs->ClientAriasParent, 0), 1) : nullptr;
  platform::Vector3 at = mark ? mark->transform().position() : platform::Vector3{};
  float d0 = (_Clients[0]->transform().position() - at).Length();
  float d1 = (_Clients[1]->transform().position() - at).Length();
  // The client farther from the mark is hidden. With distances 40 and 25 the index is 0; equal
  // distances hide client 1.
  _indexOfHideClient = d0 > d1 ? 0 : 1;
  ClientModel& hidden = *_Clients[_indexOfHideClient];
  // The map item is made fully transparent as well, so the hidden client does not show on the
  // minimap. RevealSecondClient recognises it by that alpha of 0.
  if (hidden._MiniMapItem) hidden._MiniMapItem->color = platform::Color(1, 1, 1, 0);
  hidden.object().SetActive(false);
}

void TutorialManager::RevealSecondClient() {
  // Set before the checks, so the poll does not try again even when there is no hidden client to
  // show.
  _isSecondShowing = true;
  if (_indexOfHideClient < 0 || _indexOfHideClient >= static_cast<int>(_Clients.size()) ||
      !_Clients[_indexOfHideClient])
    return;
  ClientModel& shown = *_Clients[_indexOfHideClient];
  shown.object().SetActive(true);
  LevelManager* lm = LevelManager::Instance();
  // The colour is restored only where the alpha is still 0, so a colour set elsewhere in the
  // meantime is kept.
  if (shown._MiniMapItem && shown._MiniMapItem->color.a == 0 && lm) shown._MiniMapItem->color = lm->clientsItemsColor;
}

// Drives the deliveries, the arrival of the second client and the end of the stage. Step 1 is not
// watched here; DeliveryDemonstration moves it on.
platform::Routine TutorialManager::GiveOrderPoll() {
  co_await platform::NextFrame{};
  while (isGiveOrderTutorialRunning) {
    LevelManager* lm = LevelManager::Instance();
    ReferanceManager* refs = ReferanceManager::Instance();
    ClientManager* cm = ClientManager::Instance();
    if (!lm || !refs || !cm) co_return;
    if (_giveDrugsToClientutorialCount == 0 && lm->isClientDeliverPanelOpen) DecideTheGiveOrderExecution();
    else if (_giveDrugsToClientutorialCount == 2 && !lm->isClientDeliverPanelOpen) DecideTheGiveOrderExecution();
    // Tested after the panel steps, so when the last delivery closes in this same pass its event
    // is sent before the stage ends.
    if (cm->GetTotalActiveClients() == 0) {
      GiveOrderTutorialCompleteCleanUp();
      co_return;
    }
    if (!_isRoomRestrict && !lm->isPlayerInRoom) {
      SendEvent(kLeftForClientsEvent);
      _isRoomRestrict = true;
    }
    if (!_isSecondShowing) {
      // Step 2 means the first order has been filled. Only then does the second client appear, and
      // after that neither branch runs again.
      if (_giveDrugsToClientutorialCount == 2) RevealSecondClient();
      else if (_giveDrugsToClientutorialCount == 0) ArrangeSecondClient();
    }
    // The second group of delivery hints replaces the first once the second client is out. The
    // test for the first group keeps the swap from repeating.
    if (_isSecondShowing && Shown(ObjRef(Child(refs->giveOrderParent, 0)))) {
      Show(Child(refs->giveOrderParent, 0), false);
      Show(Child(refs->giveOrderParent, 1), true);
    }
    co_await platform::Seconds{0.5f};
  }
}

// The steps go round in a circle, 0, 1, 2 and back to 0, once for each delivery. The two
// claintIndex fields outlive a round and keep the first client's events apart from the later ones.
void TutorialManager::DecideTheGiveOrderExecution() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  switch (_giveDrugsToClientutorialCount) {
    case 0:
      // Locked until the order is filled, so the button cannot end the delivery halfway.
      Interactable(DoneButton(), false);
      Show(refs->receciveOrderUiParent_reciveOrderTutorial, true);
      StartRoutine(DeliveryDemonstration());
      if (claintIndex == 0) {
        claintIndex = 1;
        SendEvent(kFirstClientReachedEvent);
      }
      _giveDrugsToClientutorialCount = 1;
      break;
    case 1:
      Show(refs->receciveOrderUiParent_reciveOrderTutorial, false);
      Interactable(DoneButton(), true);
      Show(refs->FirstHalfHideControlParent, true);
      StartRoutine(ShowDeliverHandLater());
      _giveDrugsToClientutorialCount = 2;
      break;
    case 2:
      Show(refs->receciveOrderUiParent_reciveOrderTutorial, false);
      // The first closing sends the first event and sets claintIndex_Close, so later closings send
      // the second.
      SendEvent(claintIndex_Close == 0 ? kFirstDeliveredEvent : kSecondDeliveredEvent);
      claintIndex_Close = 1;
      _giveDrugsToClientutorialCount = 0;
      break;
    default: break;
  }
}

platform::Routine TutorialManager::ShowDeliverHandLater() {
  co_await platform::Seconds{0.6f};
  // Tested again after the delay, because the player may have closed the panel or finished the
  // stage in the meantime.
  if (isGiveOrderTutorialRunning && _giveDrugsToClientutorialCount == 2) SetHand(kHandDeliver, true);
}

// The hand drags from a pocket that holds marijuana into the client's box while the order still lacks some. When
// the order lacks some but neither pocket holds any, it looks again a second later with the hand hidden.
platform::Routine TutorialManager::DeliveryDemonstration() {
  co_await platform::NextFrame{};
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) co_return;
  ObjRef hand = Child(refs->receciveOrderUiParent_reciveOrderTutorial, 0);
  auto boxItem = [&] { return ObjRef(Child(refs->deliveryBoxItemParent, 0)); };
  Show(hand, true);
  co_await platform::Seconds{1};
  auto lacks = [] {
    // Without a DrugsManager the order counts as filled, so the demonstration ends instead of
    // waiting for ever.
    DrugsManager* dm = DrugsManager::Instance();
    return dm && dm->RemaingItemInPlacedOrder(DrugType::Marijuana) > 0;
  };
  while (isGiveOrderTutorialRunning && _giveDrugsToClientutorialCount == 1) {
    LevelManager* lm = LevelManager::Instance();
    if (!lm || !lm->isClientDeliverPanelOpen) break;
    if (!lacks()) {
      Show(hand, false);
      co_await platform::Seconds{1};
      // Both conditions are tested again after the one-second wait, so a stage that has ended or
      // moved on is not advanced a second time.
      if (isGiveOrderTutorialRunning && _giveDrugsToClientutorialCount == 1) DecideTheGiveOrderExecution();
      co_return;
    }
    // Pocket 1 is emptied before pocket 2, in the same order in which the pick-up filled them.
    if (PocketHoldsMarijuana(1)) {
      Show(hand, true);
      co_await Demonstrate(hand, ObjRef(Child(refs->pocket_1_ItemsParentInInventory, 0)), boxItem());
    } else if (PocketHoldsMarijuana(2)) {
      Show(hand, true);
      co_await Demonstrate(hand, ObjRef(Child(refs->pocket_2_ItemsParentInInventory, 0)), boxItem());
    } else {
      Show(hand, false);
      co_await platform::Seconds{1};
    }
  }
  Show(hand, false);
}

void TutorialManager::OnDeliverButtonClick_ClientOrder() {
  // The real button does the closing. GiveOrderPoll then sees the closed panel and moves step 2
  // on, so this handler does not change the step itself.
  Press(DoneButton());
  SetHand(kHandDeliver, false);
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) Show(refs->FirstHalfHideControlParent, false);
}

void TutorialManager::GiveOrderTutorialCompleteCleanUp() {
  ReferanceManager* refs = ReferanceManager::Instance();
  isGiveOrderTutorialRunning = false;
  if (refs) {
    Show(refs->receciveOrderUiParent_reciveOrderTutorial, false);
    Show(refs->giveOrderParent, false);
  }
  // Unlocks the inventory button whatever step the stage ended on, since step 0 may have locked
  // it.
  Interactable(DoneButton(), true);
  if (isFullTutorialIsRunning) StartBuyBagTutorialFromStore();
}

// ---- the store-bag stage

void TutorialManager::StartBuyBagTutorialFromStore() {
  ReferanceManager* refs = ReferanceManager::Instance();
  isStoreBagTutorialRunning = true;
  if (refs) Show(refs->BackToAppartmentParent, true);
  // Must be set before the poll starts, because the poll opens the first step when it finds a 1.
  _buyBagFromMapStoretutorialCount = 1;
  storeBagPoll_ = StartRoutine(StoreBagPoll());
}

// Opens step 1 after four seconds and later watches for the map to close. Steps 2 to 7 are moved
// on by the click handlers.
platform::Routine TutorialManager::StoreBagPoll() {
  if (LevelManager* lm = LevelManager::Instance(); lm && lm->IsMapZoomed()) lm->ApplyMapZoom();
  co_await platform::Seconds{4};
  while (isStoreBagTutorialRunning) {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) co_return;
    if (_buyBagFromMapStoretutorialCount == 1) {
      DecideMapStoreTutorial();
    } else if (_buyBagFromMapStoretutorialCount > 5 && !lm->IsMapZoomed()) {
      _buyBagFromMapStoretutorialCount = 10;
      DecideMapStoreTutorial();
    }
    co_await platform::Seconds{0.5f};
  }
}

// A step swaps one blackout layer and one click mark for the next pair; layer i goes with mark i +
// 1. Called in the order store, info, buy, confirm, the handlers take the count from 2 to 6.
void TutorialManager::DecideMapStoreTutorial() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  InstructionManager* im = InstructionManager::Instance();
  if (im && im->isInstctionisShowing) im->HideInstctionPanel();
  Object* dark = refs->tutorialControlesBlackoutPanel.get();
  auto mark = [&](int i, bool on) { Show(Child(refs->tutorialClicksParent, i), on); };
  auto layer = [&](int i, bool on) { Show(Child(dark, i), on); };
  switch (_buyBagFromMapStoretutorialCount) {
    case 1:
      if (RunBtnManager* run = RunBtnManager::Instance(); run && run->isRunning && run->isSprinting) run->AutoRun();
      Show(dark, true);
      Show(refs->tutorialClicksParent, true);
      // Fixes the sibling order for the guided taps: the map first, the UI panel next and the
      // blackout after both.
      if (refs->tutorialMap) refs->tutorialMap->transform().SetSiblingIndex(0);
      if (refs->tutorialUIPanel) refs->tutorialUIPanel->transform().SetSiblingIndex(1);
      if (dark) dark->transform().SetSiblingIndex(3);
      mark(0, false);
      mark(1, true);
      layer(0, true);
      _buyBagFromMapStoretutorialCount = 2;
      break;
    case 2:
      layer(0, false);
      layer(1, true);
      mark(1, false);
      mark(2, true);
      _buyBagFromMapStoretutorialCount = 3;
      break;
    case 3:
      layer(1, false);
      layer(2, true);
      mark(2, false);
      mark(3, true);
      _buyBagFromMapStoretutorialCount = 4;
      break;
    case 4:
      if (!refs->EasternNPCs.empty()) Show(refs->EasternNPCs[0], true);
      layer(2, false);
      layer(3, true);
      // The tap area in this layer is moved over the real confirm button, which
      // OnConfirmButtonClick presses on the player's behalf.
      LayOver(Child(Child(dark, 3), 1), refs->yesButtonFromConfimationPanel.get());
      mark(3, false);
      mark(4, true);
      _buyBagFromMapStoretutorialCount = 5;
      break;
    // These three share one picture and differ only in the count, since onBackButtonClick acts
    // differently at 6. The count stops at 8, where further calls do nothing until the poll sets
    // 10.
    case 5: case 6: case 7:
      layer(3, false);
      layer(4, true);
      mark(4, false);
      mark(5, true);
      ++_buyBagFromMapStoretutorialCount;
      break;
    case 10:
      Show(dark, false);
      Show(refs->tutorialClicksParent, false);
      layer(4, false);
      mark(5, false);
      BuyBagFromStoreTutorialCompleteCleanUP();
      break;
    default: break;
  }
}

void TutorialManager::StoreButtonClicked() {
  if (!isStoreBagTutorialRunning) return;
  SendEvent(kStoreOpenedEvent);
  DecideMapStoreTutorial();
}
void TutorialManager::InfoButtonClicked() {
  if (isStoreBagTutorialRunning) DecideMapStoreTutorial();
}
void TutorialManager::OnBuyButtonClick() {
  if (isStoreBagTutorialRunning) DecideMapStoreTutorial();
}
void TutorialManager::OnConfirmButtonClick() {
  if (!isStoreBagTutorialRunning) return;
  ReferanceManager* refs = ReferanceManager::Instance();
  // The purchase is confirmed before the guide moves on. Both are skipped when the stage is not
  // running.
  if (refs) Press(refs->yesButtonFromConfimationPanel.get());
  DecideMapStoreTutorial();
}
void TutorialManager::onBackButtonClick() {
  if (!isStoreBagTutorialRunning) return;
  LevelManager* lm = LevelManager::Instance();
  // The first back tap, at step 6, closes the information panel. The next one only raises the
  // count, and the poll waits for the map to be closed.
  if (_buyBagFromMapStoretutorialCount == 6 && lm) lm->OnBackButtonClickOnMapInformationPanel();
  DecideMapStoreTutorial();
}

void TutorialManager::BuyBagFromStoreTutorialCompleteCleanUP() {
  isStoreBagTutorialRunning = false;
  // Cleared because the delivery stage set it when the player left his room.
  _isRoomRestrict = false;
  SendEvent(kBagBoughtEvent);
  StartRoutine(CompletionSteps());
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) Show(refs->BackToAppartmentParent, true);
  if (FreeTipsManager* tips = FreeTipsManager::Instance()) tips->isTutorialCompleted = true;
}

// Spreads the end of the tutorial over time: buttons and stairs first, the full-tutorial flag
// after one second, tags and the completion event at six, and the optional tablet at eight and a
// half.
platform::Routine TutorialManager::CompletionSteps() {
  if (ReferanceManager* refs = ReferanceManager::Instance()) {
    Show(refs->weaponButtonl, true);
    Show(refs->stairsBlocked, false);
    for (auto& b : refs->buttonsToHideInUiTutorial) {
      Show(b, true);
      SetInteractable(b, true);
    }
  }
  co_await platform::Seconds{1};
  // Until this point StartMissionStartTutorial refuses to run, so the two guides do not use the
  // blackout together.
  isFullTutorialIsRunning = false;
  if (PoliceManager* police = PoliceManager::Instance()) police->ToggleBikerPolice(true);
  co_await platform::Seconds{5};
  if (ReferanceManager* refs = ReferanceManager::Instance()) {
    // The laptop and the door were untagged during the stages; together with the drawer they can
    // be used again from here.
    for (auto* o : {&refs->playerDrawer, &refs->playerLaptop, &refs->playerRoomDoor})
      if (*o) (*o)->tag = "Usable";
    SetGlow(refs->playerLaptop, true);
  }
  SendEvent(kCompletedEvent);
  co_await platform::Seconds{2.5f};
  if (FreeTablet_On_Tutorial_Reward)
    if (LevelManager* lm = LevelManager::Instance()) lm->TabletOfferBaughted();
  co_await platform::Seconds{2.5f};
}

// ---- the mission-start guide

void TutorialManager::StartMissionStartTutorial() {
  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!refs || !lm || refs->missionIngredients.empty()) return;
  if (refs->missionIngredients[0].missionStatus.isMissionCompleted || isMissionTutorialPlayed ||
      isFullTutorialIsRunning)
    return;
  isMissionTutorialPlayed = true;
  isMissionTutorialRunning = true;
  // Saved before anything shows, so a reload during the guide never starts it again.
  lm->saveGameInternally();
  if (!_isIconsHidden) {
    _icons.clear();
    if (refs->StaticLocationsMapParent)
      for (platform::Transform* t : refs->StaticLocationsMapParent->transform().children()) {
        Object& place = t->object();
        auto* item = place.GetComponent<platform::MapItem>();
        // Only icons that are shown now are remembered, so the end of the guide does not reveal
        // one that was hidden before it began.
        if (!place.activeSelf() || place.name.find("Mission") != std::string::npos || !item || !item->shown())
          continue;
        _icons.emplace_back(item);
        item->ShowIcon(false);
      }
    _isIconsHidden = true;
  }
  _missionTutorialCount = 0;
  StartRoutine(MissionStartPoll());
}

// Step 0 waits for the small map, step 1 for the zoomed map, and step 3 for the map to close
// again. Step 2 belongs to MissionMapButtonClick, as it needs a tapped mission.
platform::Routine TutorialManager::MissionStartPoll() {
  while (isMissionTutorialRunning) {
    co_await platform::Seconds{0.5f};
    LevelManager* lm = LevelManager::Instance();
    if (!lm) co_return;
    bool zoomed = lm->IsMapZoomed();
    if ((_missionTutorialCount == 0 && !zoomed) || (_missionTutorialCount == 1 && zoomed))
      DecideAboutMissionStartTutorial();
    // The zoom state is read afresh, because the call above may have taken time in which the step
    // or the map changed.
    if (_missionTutorialCount == 3 && !lm->IsMapZoomed()) DecideAboutMissionStartTutorial();
  }
}

void TutorialManager::MissionMapButtonClick(int index) {
  // The tapped mission is remembered first: the price shown at the start button is that mission's.
  missionIndex = index;
  if (isMissionTutorialRunning) DecideAboutMissionStartTutorial();
}

// Shares the blackout and the click marks with the store-bag stage but uses layers 5 and 6 and
// marks 6 to 8, so the two sets do not overlap.
void TutorialManager::DecideAboutMissionStartTutorial() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  Object* dark = refs->tutorialControlesBlackoutPanel.get();
  auto mark = [&](int i, bool on) { Show(Child(refs->tutorialClicksParent, i), on); };
  auto layer = [&](int i, bool on) { Show(Child(dark, i), on); };
  Object* missionIcon = refs->missionIngredients.empty() ? nullptr
                                                         : Child(refs->missionIngredients[0].missionActivatorOnMap, 3);
  switch (_missionTutorialCount) {
    case 0:
      if (dark) dark->transform().SetSiblingIndex(2);
      Show(dark, true);
      Show(refs->tutorialClicksParent, true);
      layer(5, true);
      mark(6, true);
      _missionTutorialCount = 1;
      break;
    case 1:
      // The map moves behind the blackout in the sibling list, at 4 against 3, while the player
      // picks a mission. Step 2 puts it back to 0.
      if (refs->tutorialMap) refs->tutorialMap->transform().SetSiblingIndex(4);
      if (dark) dark->transform().SetSiblingIndex(3);
      layer(5, false);
      mark(6, false);
      mark(8, true);
      Show(missionIcon, true);
      _missionTutorialCount = 2;
      break;
    case 2: {
      if (refs->tutorialMap) refs->tutorialMap->transform().SetSiblingIndex(0);
      if (dark) dark->transform().SetSiblingIndex(3);
      layer(6, true);
      mark(8, false);
      Show(missionIcon, false);
      mark(7, true);
      // The price comes from the first requirement row. It stays 0 when the index is out of range
      // or the mission has no rows.
      int gems = 0;
      if (missionIndex >= 0 && missionIndex < static_cast<int>(refs->missionIngredients.size()) &&
          !refs->missionIngredients[missionIndex].requirdItemsToStartMissoin.empty())
        gems = refs->missionIngredients[missionIndex].requirdItemsToStartMissoin[0].RequirdItemQuanitity;
      SetLabel(Child(Child(Child(dark, 6), 1), 1), std::to_string(gems));
      _missionTutorialCount = 3;
      break;
    }
    case 3:
      isMissionTutorialRunning = false;
      // Only the icons collected at the start are switched back on. Ones destroyed in the meantime
      // are skipped.
      for (auto& icon : _icons)
        if (icon) icon->ShowIcon(true);
      layer(6, false);
      mark(7, false);
      isMissionTutorialPlayed = true;
      Show(dark, false);
      Show(refs->tutorialClicksParent, false);
      if (dark) dark->transform().SetSiblingIndex(2);
      // No case exists for 4, so late calls change nothing.
      _missionTutorialCount = 4;
      break;
    default: break;
  }
}

void TutorialManager::MissionStartButtonClick() {
  // Starts the mission remembered by the last map tap. The step does not change here; the poll
  // ends the guide when the map is no longer zoomed.
  if (LevelManager* lm = LevelManager::Instance()) lm->OnMissionStartButtonCilck(missionIndex);
}

// ---- the tablet hint

void TutorialManager::StartRVTabletTut() {
  isTableRVTutorialRunning = true;
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(49, 0, false);
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->afterRVTabletBuyTut, true);
}

void TutorialManager::StopRVTabletTut() {
  isTableRVTutorialRunning = false;
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->afterRVTabletBuyTut, false);
}
