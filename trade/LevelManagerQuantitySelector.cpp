// LevelManager, drug-trade part: the quantity selector that a drop at the drawer or from the inventory button opens,
// with its press-and-hold steps and limits, and the refusal dialogs of a drop.
#include <algorithm>

#include "platform/ui.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/TutorialManager.h"
#include "trade/DragableItem.h"
#include "trade/DrugsManager.h"

namespace {

using widgets::Child;
using widgets::SetText;
using widgets::OnClick;

using platform::Object;

// The selection row's parent: the selector's first child's first child's first child.
Object* RowParent(ReferanceManager& refs) {
  return Child(Child(Child(refs.QuantitySelectionPanel.get(), 0), 0), 0);
}

void ErrorSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
}

// A warning shows for 2 s; a hide already on its way is not renewed.
void Warn(Object& warning, const std::string& text) {
  SetText(&warning, text);
  warning.SetActive(true);
  ExtentionMethods::Hide(warning, 2);
}

}  // namespace

// Handles a drop that may need an amount. A full target is refused first, so the selector never
// opens on a place that can take nothing. With a client or supplier delivery panel open the move
// happens at once; otherwise the selector opens and its okay button makes the move later.
void LevelManagerTrade::ShowQuantitySelector(const platform::Sprite& _itemIcon, DragableItem& _itemToMove,
                                             int _movedPlace, int _maxItemsToselect) {
  LevelManager& lm = Whole();
  DrugsManager* dm = DrugsManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!dm || !refs) return;
  // The place arrives as a plain number and must be a valid StorageType value; nothing here checks
  // it.
  StorageType target = static_cast<StorageType>(_movedPlace);
  int free = dm->GetRemainingQuantityByIndex(target, _itemToMove.drugType);
  if (free <= 0) {
    ConfigueMassageForInvalidItemMove();
    return;
  }
  Object* selector = refs->QuantitySelectionPanel.get();
  // No amount is asked for here: as much moves as both limits allow. With 10 offered and room for
  // 6, 6 are moved.
  if (isClientDeliverPanelOpen || isSupplierDeliverPanelOpen) {
    if (selector) selector->SetActive(false);
    dm->MoveDrugItem(target, static_cast<StorageType>(_itemToMove.currentPlaceIndex), _itemToMove.drugType,
                     std::min(_maxItemsToselect, free));
    return;
  }
  Object* rowParent = RowParent(*refs);
  Object* row = Child(rowParent, 1);
  Object* icon = Child(row, 0);
  Object* plus = Child(row, 1);
  Object* grams = Child(row, 2);
  Object* minus = Child(row, 3);
  Object* okay = Child(rowParent, 2);
  Object* warning = Child(rowParent, 3);
  // Tested before the player's controls are hidden. A return after that point would leave the
  // player with neither controls nor a selector to close. The icon is not in the list, because the
  // selector works without it.
  if (!selector || !plus || !grams || !minus || !okay || !warning) return;
  lm.TogglePlayerControlUI(false, false, false, true, true);
  // Starts from 0 so that the upward step made further down brings the amount to 1, and nothing
  // remains of an earlier selection.
  _selectedItemAmountFromQuantityPanel = 0;
  if (auto* image = icon ? icon->GetComponent<platform::Image>() : nullptr) image->sprite = _itemIcon;
  DrugType drug = _itemToMove.drugType;
  // The button handlers run long after this call, so they keep Refs to the two texts and copies of
  // the place, the limit and the drug.
  platform::Ref<Object> text = grams, warn = warning;
  auto step = [this, text, warn, _movedPlace, _maxItemsToselect, drug](bool up) {
    if (text && warn)
      OnIncreseDecreaseButtonClickFromQuantitySelectionPanel(*text, up, _movedPlace, _maxItemsToselect, drug, *warn);
  };
  OnClick(plus, [step] { step(true); });
  // The same values go to the click handler and to the hold, so a tap and a repeat obey the same
  // limits.
  AddEventsOnQuantiSelector(*plus, *grams, true, _movedPlace, _maxItemsToselect, drug, *warning);
  OnClick(minus, [step] { step(false); });
  AddEventsOnQuantiSelector(*minus, *grams, false, _movedPlace, _maxItemsToselect, drug, *warning);
  selector->SetActive(true);
  // The opening step goes through the same code as a press on plus. It applies both limits and
  // writes "x1" over the label left from the last use.
  step(true);
  platform::Ref<DragableItem> moved = &_itemToMove;
  platform::Ref<Object> panel = selector;
  OnClick(okay, [this, moved, panel, _movedPlace] {
    if (moved)
      OnOkeyButtonClickFromQuantitySelectionPanel(*moved, _movedPlace);
    else if (panel)
      panel->SetActive(false);  // the row is gone: nothing to move, but the selector must not stay up
  });
}

// Makes a button repeat while it is held. The values of this drop are copied into the press
// listener, so the buttons have to be bound anew each time the selector opens.
void LevelManagerTrade::AddEventsOnQuantiSelector(platform::Object& _buttonToAddListener,
                                                  platform::Object& _quantityTxt, bool _isIncreas,
                                                  int _itemPlaceIndex, int _maxItemsToselect, DrugType _drugType,
                                                  platform::Object& _warningText) {
  auto* trigger = _buttonToAddListener.GetComponent<platform::PointerTrigger>();
  if (!trigger) trigger = &_buttonToAddListener.AddComponent<platform::PointerTrigger>();
  // The buttons are the same at every opening. Without clearing, the listeners of an earlier drop
  // would also fire and step with its drug and its limit.
  trigger->onDown.RemoveAllListeners();
  trigger->onExit.RemoveAllListeners();
  trigger->onUp.RemoveAllListeners();
  platform::Ref<Object> text = &_quantityTxt, warn = &_warningText;
  trigger->onDown.AddListener([this, text, warn, _isIncreas, _itemPlaceIndex, _maxItemsToselect,
                               _drugType](const platform::PointerData&) {
    if (text && warn)
      StartQuantitySellectorVariations(*text, _isIncreas, _itemPlaceIndex, _maxItemsToselect, _drugType, *warn);
  });
  // Leaving the button counts as letting go, since the release may then happen elsewhere.
  trigger->onExit.AddListener([this](const platform::PointerData&) { StopQuantityVariations(); });
  trigger->onUp.AddListener([this](const platform::PointerData&) { StopQuantityVariations(); });
}

void LevelManagerTrade::StartQuantitySellectorVariations(platform::Object& _quantityTxt, bool _isIncreas,
                                                         int _itemPlaceIndex, int _maxItemsToselect,
                                                         DrugType _drugType, platform::Object& _warningText) {
  LevelManager& lm = Whole();
  // Raised before the routine starts, as the routine's loop runs only while it is up. The order
  // page's hold uses the same flag.
  quanitityOnSupplierOrder = true;
  // One repeat per selector: a new press within the first second must not leave a second one stepping.
  lm.StopRoutine(quantityRepeat);
  quantityRepeat = lm.StartRoutine(StartCallingQuantitySellector(&_quantityTxt, _isIncreas, _itemPlaceIndex,
                                                                 _maxItemsToselect, _drugType, &_warningText));
}

// Lowers the flag only. A routine still in its first second wakes, finds the flag down and ends
// without a step, so a short tap counts once, through the click handler.
void LevelManagerTrade::StopQuantityVariations() { quanitityOnSupplierOrder = false; }

// Waits a full second, then steps every tenth of a second: a button held for 1.25 s steps at about
// 1.0, 1.1 and 1.2 s. It takes Refs because either text may disappear during a wait, and the loop
// then ends.
platform::Routine LevelManagerTrade::StartCallingQuantitySellector(platform::Ref<platform::Object> _quantityTxt,
                                                                   bool _isIncreas, int _itemPlaceIndex,
                                                                   int _maxItemsToselect, DrugType _drugType,
                                                                   platform::Ref<platform::Object> _warningText) {
  co_await platform::Seconds{1};
  while (quanitityOnSupplierOrder && _quantityTxt && _warningText) {
    OnIncreseDecreaseButtonClickFromQuantitySelectionPanel(*_quantityTxt, _isIncreas, _itemPlaceIndex,
                                                           _maxItemsToselect, _drugType, *_warningText);
    co_await platform::Seconds{0.1f};
  }
}

// Moves the amount by one and keeps it within the limits; taps, holds and the opening of the
// selector all come through here. The amount lives in _selectedItemAmountFromQuantityPanel, which
// the okay button reads, and the label is only a copy of it.
void LevelManagerTrade::OnIncreseDecreaseButtonClickFromQuantitySelectionPanel(
    platform::Object& _quantityTxt, bool _isIncreas, int _itemPlaceIndex, int _maxItemsToselect, DrugType _drugType,
    platform::Object& _warningText) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
  DrugsManager* dm = DrugsManager::Instance();
  int& v = _selectedItemAmountFromQuantityPanel;
  if (_isIncreas) {
    ++v;
    // The two limits are applied one after the other, so the smaller wins. With 8 on offer and
    // room for 5, a step from 5 to 6 passes here, but the room test sets it back to 5 and reports
    // full storage. If both are 5, this test lowers the amount first and the maximum is reported.
    if (v > _maxItemsToselect) {
      v = _maxItemsToselect;
      Warn(_warningText, "Maximum items Selected!");
    }
    // Asked again at every step, so the limit follows the storage as it is now. Without a
    // DrugsManager the room counts as 0, and so does the amount.
    int room = dm ? dm->GetRemainingQuantityByIndex(static_cast<StorageType>(_itemPlaceIndex), _drugType) : 0;
    if (v > room) {
      v = room;
      Warn(_warningText, "Storage full!");
    }
  } else {
    --v;
    // With a floor of 2, a step down from 3 shows x2 without a warning. The next one gives 1 with
    // the warning, and further presses stay at 1.
    int floor = dm ? dm->basicItemQuantity : 2;
    if (v < floor) {
      v = 1;
      Warn(_warningText, "minimum items reached!");
    }
  }
  SetText(&_quantityTxt, "x" + std::to_string(v));
}

void LevelManagerTrade::OnOkeyButtonClickFromQuantitySelectionPanel(DragableItem& _itemToMove,
                                                                    int _itemMovedPlaceIndex) {
  // Ends a held repeat first, so that no late step changes the amount once it has been confirmed.
  quanitityOnSupplierOrder = false;
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && refs->QuantitySelectionPanel) refs->QuantitySelectionPanel->SetActive(false);
  // The controls stay hidden: the inventory is still open and gives them back when it closes.
  if (DrugsManager* dm = DrugsManager::Instance())
    dm->MoveDrugItem(static_cast<StorageType>(_itemMovedPlaceIndex),
                     static_cast<StorageType>(_itemToMove.currentPlaceIndex), _itemToMove.drugType,
                     _selectedItemAmountFromQuantityPanel);
}

// ---- refusal dialogs

void LevelManagerTrade::ConfigueMassageForInvalidItemMove() {
  // In the tutorial the dialog has a single okay button; afterwards it also leads to the storage
  // store. Without a ReferanceManager no dialog appears, but the error sound still plays.
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) {
    if (TutorialManager::IsFullTutorialRunning()) {
      lm.ConfigureConfirmationDialog(false, "Drag this drug to other empty pocket.",
                                     [&lm] { lm.OnOkayButtonClicked(); }, true, refs->okayButtonSprite_white, "",
                                     nullptr, false, {}, "", nullptr, false, {}, "");
    } else {
      lm.ConfigureConfirmationDialog(false, lm.textForInsufficientStorage, nullptr, false, {}, "",
                                     [&lm] { lm.GetStorageStoreFromOutSide(); }, true, refs->upgradeBagButton, "",
                                     [&lm] { lm.OnOkayButtonClicked(); }, true, refs->okayButtonSprite_white, "");
    }
  }
  ErrorSound();
}

// A value of 0 reports that the required quantity is already complete; any other value reports a
// wrong item. During the tutorial the player gets only the sound.
void LevelManagerTrade::ConfigueMassageForInvalidItemMoveClient(int _massageValue) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && !TutorialManager::IsFullTutorialRunning())
    lm.ConfigureConfirmationDialog(false,
                                   _massageValue != 0 ? lm.textGivenItemIsNotCorrect
                                                      : lm.textRequirdItemQuantityComplete,
                                   [&lm] { lm.OnOkayButtonClicked(); }, true, refs->okayButtonSprite, "", nullptr,
                                   false, {}, "", nullptr, false, {}, "");
  ErrorSound();
}
