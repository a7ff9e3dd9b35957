// The map's and the store's message dialog.
#include <memory>

#include "mapstore/LevelManagerMapStore.h"
#include "services/RewardManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "trade/Property.h"

using widgets::Child;
using widgets::Show;

namespace {
// What one configuration's buttons call: a later configuration makes its own, so an earlier one never changes.
struct DialogBinding {
  // Each action is called with the number that carries its own name: centre gets centreValue,
  // right gets rightValue and left gets leftValue. The binding is filled by position, so the order
  // of these fields must match the order in which conFigureConfirmationPanelOnMapStore lists them.
  LevelManagerMapStore::IntAction centre, right, left;
  std::function<void()> close;
  int centreValue = 0, rightValue = 0, leftValue = 0;
};

// An empty sprite leaves the button with the picture it already has, so a caller without an icon
// does not blank it.
void SetIcon(platform::Object* button, const platform::Sprite& icon) {
  if (icon.empty() || !button) return;
  if (auto* image = button->GetComponent<platform::Image>()) {
    image->sprite = icon;
    image->SetNativeSize();
  }
}

// Replaces the button's run-time handlers with one.
void Bind(platform::Object* button, std::function<void()> fn) { widgets::OnClick(button, std::move(fn)); }
}  // namespace

// Shows either the centre button alone or the left and right buttons as a pair, and the centre
// wins when both are asked for. A button needs its flag and its action, and one side without the
// other shows neither. The close button is decided apart from these, so a message may stand with
// the close button alone or with no button.
void LevelManagerMapStore::conFigureConfirmationPanelOnMapStore(
    const std::string& _massageToShow, IntAction centerButton, bool canShowCenterButton,
    const platform::Sprite& _centerButtonIcon, int centerButtonValue, IntAction rightButton, bool canShowrightButton,
    const platform::Sprite& _rightButtonIcon, int rightButtonValue, IntAction leftButton, bool canShowleftButton,
    const platform::Sprite& _leftButtonIcon, int leftButtonValue, std::function<void()> closeButton,
    bool canShowcloseButton, CurrencyType currencyType, const std::string& _amount) {
  // The map's own dialog is looked up before the choice of dialog, so without it the call ends
  // here and the shared dialog is not used either.
  platform::Object* dialog = MapPanelChild(confimationPanelOnMapIndex);
  if (!dialog) return;
  // The mission bar stands as its own panel for now: a message given while the map is not on screen goes to the
  // shared dialog, where it can be seen.
  if (!IsMapZoomed()) {
    ShowInSharedDialog(_massageToShow, centerButton, canShowCenterButton, _centerButtonIcon, centerButtonValue,
                       rightButton, canShowrightButton, _rightButtonIcon, rightButtonValue, leftButton,
                       canShowleftButton, _leftButtonIcon, leftButtonValue, closeButton, canShowcloseButton, _amount);
    return;
  }
  // The handlers hold this binding through a shared pointer, so the actions live as long as a
  // button still has a handler that uses them, after this call has returned.
  auto binding = std::make_shared<DialogBinding>(DialogBinding{centerButton, rightButton, leftButton, closeButton,
                                                               centerButtonValue, rightButtonValue, leftButtonValue});
  // Buttons are found by their place among the children. In the panel 0 is the message, 1 the row
  // and 2 the close button; in the row 0 is the centre, 1 the left and 2 the right button. The
  // price is child 1 of the left button. Reordering these children in the scene breaks the lookup.
  platform::Object* panel = Child(dialog, 0);
  platform::Object* row = Child(panel, 1);
  platform::Object* centre = Child(row, 0);
  platform::Object* left = Child(row, 1);
  platform::Object* price = Child(left, 1);
  platform::Object* right = Child(row, 2);
  platform::Object* close = Child(panel, 2);
  widgets::SetText(Child(panel, 0), _massageToShow);
  // Everything is hidden and unbound first, because the code below touches just the buttons it
  // shows. Without this a button from the previous message could stay visible with its old action.
  for (platform::Object* o : {centre, left, price, right, close}) {
    Show(o, false);
    Bind(o, {});
  }

  // Without a video to offer, the way out that the right button offers is the only button.
  if (!_amount.empty() && !RewardManager::IsVideoReady()) {
    // The right button's action and icon move to the centre and the amount is passed as an empty
    // string, so this test fails in the inner call and the recursion goes one level deep. With an
    // amount of "500" and no video, the inner call gets "" and takes the centre branch. The moved
    // action receives 0, not rightButtonValue.
    conFigureConfirmationPanelOnMapStore(_massageToShow, rightButton, true, _rightButtonIcon, 0, {}, false, {}, 0, {},
                                         false, {}, 0, closeButton, canShowcloseButton, CurrencyType::Cash, "");
    return;
  }

  if (canShowCenterButton && centerButton) {
    Bind(centre, [binding] { binding->centre(binding->centreValue); });
    SetIcon(centre, _centerButtonIcon);
    Show(centre, true);
  } else if (canShowleftButton && canShowrightButton && leftButton && rightButton) {
    Bind(right, [binding] { binding->right(binding->rightValue); });
    SetIcon(right, _rightButtonIcon);
    // The price lies inside the left button and gets the same handler, so a press on either does
    // the same thing.
    auto onLeft = [binding] { binding->left(binding->leftValue); };
    Bind(left, onLeft);
    Bind(price, onLeft);
    SetIcon(left, _leftButtonIcon);
    if (!_amount.empty()) {
      Show(Child(price, 0), currencyType == CurrencyType::Cash);
      Show(Child(price, 1), currencyType != CurrencyType::Cash);
      widgets::SetText(Child(price, 2), _amount);
      Show(price, true);
    } else {
      Show(Child(price, 0), false);
      Show(Child(price, 1), false);
      Show(Child(left, 0), false);
      Show(price, false);
    }
    Show(left, true);
    Show(right, true);
  }
  // A close button with no action would do nothing when pressed, so it stays hidden even if the
  // flag asks for it.
  if (canShowcloseButton && closeButton) {
    Bind(close, [binding] { binding->close(); });
    Show(close, true);
  }
  // The screens other areas show over the map (the wheel) stand beside its panel: while the dialog shows, the panel
  // is drawn over them.
  if (platform::Object* map = dialog->transform().parent() ? &dialog->transform().parent()->object() : nullptr;
      map && mapPanelPlaceBeforeDialog_ < 0) {
    // The place is saved just once per showing. If the panel stood at 2 and a second message
    // replaces the first, the saved 2 is kept instead of being overwritten by the last place, and
    // HideMapDialog can still put the panel back at 2.
    mapPanelPlaceBeforeDialog_ = map->transform().GetSiblingIndex();
    map->transform().SetAsLastSibling();
  }
  dialog->SetActive(true);
}

// Undoes whichever way the message was shown, so the button actions can call it without knowing
// which dialog they are in. The return to -1 lets the next message save the panel's place again.
void LevelManagerMapStore::HideMapDialog() {
  platform::Object* dialog = MapPanelChild(confimationPanelOnMapIndex);
  Show(dialog, false);
  if (mapPanelPlaceBeforeDialog_ >= 0 && dialog && dialog->transform().parent()) {
    dialog->transform().parent()->SetSiblingIndex(mapPanelPlaceBeforeDialog_);
    mapPanelPlaceBeforeDialog_ = -1;
  }
  if (dialogInSharedDialog_) {
    // The flag is cleared before the call, so if closing the shared dialog leads back here, it is
    // not closed a second time.
    dialogInSharedDialog_ = false;
    Whole().CloseConfirmationDialog();
  }
}

// Turns the same arguments into the form the shared dialog takes: actions without a parameter,
// with their values already bound. It takes no separate close action, so that one is used just
// when no other button is left.
void LevelManagerMapStore::ShowInSharedDialog(const std::string& message, IntAction centerButton,
                                              bool canShowCenterButton, const platform::Sprite& centerIcon,
                                              int centerValue, IntAction rightButton, bool canShowrightButton,
                                              const platform::Sprite& rightIcon, int rightValue, IntAction leftButton,
                                              bool canShowleftButton, const platform::Sprite& leftIcon, int leftValue,
                                              std::function<void()> closeButton, bool canShowcloseButton,
                                              const std::string& amount) {
  // An empty action stays empty. Wrapped in a lambda it would count as a real button in the tests
  // below and throw when pressed.
  auto bind = [](IntAction action, int value) -> std::function<void()> {
    if (!action) return nullptr;
    return [action, value] { action(value); };
  };
  std::function<void()> centre = bind(centerButton, centerValue);
  bool sides = canShowleftButton && canShowrightButton && leftButton && rightButton;
  platform::Sprite centreIcon = centerIcon;
  // The same replacement as on the map: with an amount but no video, the right action, called with
  // 0, becomes the centre button and the pair is dropped.
  if (!amount.empty() && !RewardManager::IsVideoReady()) {
    centre = bind(rightButton, 0);
    centreIcon = rightIcon;
    canShowCenterButton = true;
    sides = false;
  }
  std::string centreText;
  // A message that has just a close action would otherwise offer no way out here, so that action
  // becomes a centre button with the text "Close".
  if (!(canShowCenterButton && centre) && !sides && canShowcloseButton && closeButton) {
    centre = closeButton;
    canShowCenterButton = true;
    centreText = "Close";
  }
  dialogInSharedDialog_ = true;
  Whole().ConfigureConfirmationDialog(false, message, centre, canShowCenterButton, centreIcon, centreText,
                                      sides ? bind(rightButton, rightValue) : nullptr, sides, rightIcon, "",
                                      sides ? bind(leftButton, leftValue) : nullptr, sides, leftIcon, amount);
}

void LevelManagerMapStore::PopUpOnMapInsuficientMoney() { InsufficientMoneyDialog(true); }

// The right button leads to the store and the left one to a rewarded video, with the video's
// amount as the price label. closeClicks decides whether closing plays the click sound; the other
// two actions do not depend on it.
void LevelManagerMapStore::InsufficientMoneyDialog(bool closeClicks) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  // As text this amount is at least "0", so it is not empty and the dialog checks for a video.
  // With none ready, the credits button alone moves to the centre.
  int amount = lm.videoRewardMoneyAmount();
  conFigureConfirmationPanelOnMapStore(
      "Insufficient Money! ", {}, false, {}, 0,
      [this](int) {
        HideMapDialog();
        StoreButtonClickOnMap(5);
      },
      true, refs->getCreditsButton, 0,
      [this](int) {
        // The reward is read again at the press, so the video is asked for with the amount that
        // holds then, not with a copy of the label's number.
        HideMapDialog();
        LevelManager& whole = Whole();
        whole.ShowRewardedVideo(whole.videoRewardMoneyAmount(), VideoRewardType::Cash);
      },
      true, refs->rewardedVideoSpriteOnStore, 0,
      [this, closeClicks] {
        HideMapDialog();
        if (!closeClicks) return;
        if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
      },
      true, CurrencyType::Cash, std::to_string(amount));
  if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
}

// No amount text is passed, so the dialog does not check for a video by itself and this method
// does. The number of gems travels as the centre button's value: with gems at 5, watch is called
// with 5 and asks for a video worth 5.
void LevelManagerMapStore::PopUpOnMapInsuficientGems(int gems) {
  ReferanceManager* refs = ReferanceManager::Instance();
  IntAction watch;
  // Read once, so the action and the flag that shows its button agree. Without a video both are
  // off and just the close button is left.
  bool video = RewardManager::IsVideoReady();
  if (video)
    watch = [this](int amount) {
      HideMapDialog();
      Whole().ShowRewardedVideo(amount, VideoRewardType::Gems);
    };
  conFigureConfirmationPanelOnMapStore(
      "Insufficient Gems! ", watch, video, refs ? refs->rewardedVideoSpriteOnStore : platform::Sprite{}, gems, {},
      false, {}, 0, {}, false, {}, 0,
      [this] {
        HideMapDialog();
        if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
      },
      true, CurrencyType::Gems, "");
}
