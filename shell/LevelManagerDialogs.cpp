// LevelManager, game-shell part: the titled dialog, the confirmation dialog and the shell's alerts on it.
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/LevelManager.h"
#include "shell/LevelManagerShell.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "services/RewardManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"

namespace {

using widgets::Child;
using widgets::OnClick;
using widgets::SetText;
using widgets::Show;

// Passes null through, so a missing part of a dialog reads as having no button.
platform::Button* ButtonOf(platform::Object* o) { return o ? o->GetComponent<platform::Button>() : nullptr; }

// An empty sprite means "keep the present picture", not "clear it".
void SetPicture(platform::Object* o, const platform::Sprite& sprite) {
  if (!o || sprite.empty()) return;
  if (auto* image = o->GetComponent<platform::Image>()) image->sprite = sprite;
}

// The parts of the titled dialog, by position.
struct NewLook {
  platform::Object* panel = nullptr;
  platform::Object* frame = nullptr;
  platform::Object* icon = nullptr;
  platform::Object* message = nullptr;
  platform::Object* okay = nullptr;
  platform::Object* title = nullptr;
  platform::Object* yes = nullptr;
  platform::Object* no = nullptr;
};

// Finds the parts afresh on each call by child index, so the order of children in the scene is
// part of the contract: under the frame come the area, okay, title, yes and no, at 0 to 4. Without
// the manager or the panel all fields stay null, and callers check panel before going on.
NewLook NewLookParts(ReferanceManager* refs) {
  NewLook d;
  if (!refs || !refs->policeBribePanel) return d;
  d.panel = refs->policeBribePanel.get();
  d.frame = Child(d.panel, 0);
  // The area holds the icon at 0 and the message at 1.
  platform::Object* area = Child(d.frame, 0);
  d.icon = Child(area, 0);
  d.message = Child(area, 1);
  d.okay = Child(d.frame, 1);
  d.title = Child(d.frame, 2);
  d.yes = Child(d.frame, 3);
  d.no = Child(d.frame, 4);
  return d;
}

// The parts of the confirmation dialog, by position.
struct Confirmation {
  platform::Object* dialog = nullptr;
  platform::Object* mainPage = nullptr;
  platform::Object* secondPage = nullptr;
  platform::Object* message = nullptr;
  platform::Object* left = nullptr;
  platform::Object* centre = nullptr;
  platform::Object* centreArea = nullptr;
  platform::Object* right = nullptr;
  platform::Object* video = nullptr;
  platform::Object* videoClick = nullptr;
};

// Works like NewLookParts for the other dialog: the main page's content holds the message and a
// row, and the row holds left, centre, right and video in that order. Moving a child in the scene
// would attach texts and handlers to the wrong element. With dialog null there is nothing to fill.
Confirmation ConfirmationParts(ReferanceManager* refs) {
  Confirmation d;
  if (!refs || !refs->ConfirmationDialog) return d;
  d.dialog = refs->ConfirmationDialog.get();
  d.mainPage = Child(d.dialog, 0);
  d.secondPage = Child(d.dialog, 1);
  platform::Object* content = Child(d.mainPage, 0);
  d.message = Child(content, 0);
  platform::Object* row = Child(content, 1);
  d.left = Child(row, 0);
  d.centre = Child(row, 1);
  d.centreArea = Child(d.centre, 1);
  d.right = Child(row, 2);
  d.video = Child(row, 3);
  d.videoClick = Child(d.video, 0);
  return d;
}

void PlayClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}
void PlayDarkWebClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClick_DarkWeb();
}

}  // namespace

// ---- titled dialog

void LevelManagerShell::ConfigureNewLookDialog(const std::string& _massage, const std::string& _title,
                                               std::optional<Actions> _okayButton, std::optional<Actions> _yesButton,
                                               std::optional<Actions> _noButton, bool _canShowOkayButton,
                                               bool _canShowYesButton, bool _canShowNoButton,
                                               const platform::Sprite& _icon, const platform::Sprite& _yesIcon,
                                               const platform::Sprite& _noIcon) {
  ReferanceManager* refs = ReferanceManager::Instance();
  NewLook d = NewLookParts(refs);
  if (!d.panel) return;
  // The panel is reused, so the icon of an earlier message is hidden until this call brings its
  // own.
  Show(d.icon, false);
  SetText(d.message, _massage);
  SetText(d.title, _title);
  // Buttons start hidden and unclickable. The wiring below only shows them;
  // MakeNewLookDialogClickable lets them be pressed a second later, so a tap meant for the game
  // does not answer the dialog.
  for (platform::Object* b : {d.okay, d.yes, d.no}) {
    Show(b, false);
    if (platform::Button* button = ButtonOf(b)) button->interactable = false;
  }
  if (!_icon.empty() && d.icon) {
    SetPicture(d.icon, _icon);
    Show(d.icon, true);
  }
  // A button appears only with an action list, its show flag and a Button component. An empty list
  // still counts as given: such a button just restores the time scale and plays the click.
  auto wire = [this](platform::Object* b, const std::optional<Actions>& actions, bool show,
                     const platform::Sprite* picture) {
    if (!actions || !show || !ButtonOf(b)) return;
    ConfigureClickEvent(*ButtonOf(b), *actions);
    if (picture) SetPicture(b, *picture);
    Show(b, true);
  };
  wire(d.okay, _okayButton, _canShowOkayButton, nullptr);
  // The usual yes and no pictures stand in when the caller gives none. refs cannot be null here,
  // since the panel was found through it.
  wire(d.yes, _yesButton, _canShowYesButton, _yesIcon.empty() ? &refs->yesButton : &_yesIcon);
  wire(d.no, _noButton, _canShowNoButton, _noIcon.empty() ? &refs->noButton : &_noIcon);
  // The tutorial's pointing hint 9 would point through the dialog.
  if (refs->tutorialClicksParent)
    if (platform::Transform* hint = refs->tutorialClicksParent->transform().ChildOrNull(9))
      if (hint->object().activeSelf()) hint->object().SetActive(false);
  d.panel->SetActive(true);
  // The second counts real time: a dialog refilled while an earlier one holds the game frozen must still become
  // clickable, or nothing could ever set the time scale back.
  Whole().StartRoutine(NewLookDialogClickableAfterASecond(++newLookDialogRequest));
}

platform::Routine LevelManagerShell::NewLookDialogClickableAfterASecond(int request) {
  co_await platform::RealSeconds{1};
  MakeNewLookDialogClickable(request);
}

// A second after opening: only for the same request still on screen, so a dialog hidden or refilled meanwhile can
// never leave the game frozen.
void LevelManagerShell::MakeNewLookDialogClickable(int request) {
  NewLook d = NewLookParts(ReferanceManager::Instance());
  // Each opening has its own number. If request 5 is refilled as request 6 within the second, the
  // timer of 5 finds 6 here and does nothing, and the timer of 6 does the work.
  if (request != newLookDialogRequest || !d.panel || !d.panel->activeInHierarchy()) return;
  for (platform::Object* b : {d.okay, d.yes, d.no})
    if (platform::Button* button = ButtonOf(b)) button->interactable = true;
  // Time stops only once the buttons can be pressed; the first listener added in
  // ConfigureClickEvent starts it again.
  Whole().engine().time().SetTimeScale(0);
}

void LevelManagerShell::HideNewLookConfigrationPanel() {
  // Raising the number cancels a timer still waiting. The time scale is left as it is, so code
  // that hides a frozen dialog without a button click has to restore it.
  ++newLookDialogRequest;
  if (ReferanceManager* refs = ReferanceManager::Instance())
    if (refs->policeBribePanel) refs->policeBribePanel->SetActive(false);
}

// Replaces whatever the button did before. The listener that restores time and plays the click is
// added ahead of the caller's actions.
void LevelManagerShell::ConfigureClickEvent(platform::Button& _button, const Actions& _actions) {
  _button.onClick.RemoveAllListeners();
  _button.onClick.AddListener([this] {
    Whole().engine().time().SetTimeScale(1);
    PlayClick();
  });
  for (const auto& action : _actions)
    if (action) _button.onClick.AddListener(action);
}

// ---- confirmation dialog

void LevelManagerShell::ConfigureConfirmationDialog(
    bool isRewardedVideo, const std::string& _massageToShow, std::function<void()> centerButton,
    bool canShowCenterButton, const platform::Sprite& _centerButtonIcon, const std::string& _centerButtonText,
    std::function<void()> rightButton, bool canShowrightButton, const platform::Sprite& _rightButtonIcon,
    const std::string& _rightButtonText, std::function<void()> leftButton, bool canShowleftButton,
    const platform::Sprite& _leftButtonIcon, const std::string& _leftButtonText) {
  Confirmation d = ConfirmationParts(ReferanceManager::Instance());
  if (!d.dialog) return;
  // CloseConfirmationDialog and the single-page closers leave different page states behind, so
  // both pages are set on each opening.
  Show(d.secondPage, false);
  Show(d.mainPage, true);
  SetText(d.message, _massageToShow);
  for (platform::Object* b : {d.left, d.centre, d.right, d.video}) Show(b, false);

  // The flag alone is not enough: without an action the centre button stays hidden, and with it
  // the video offer nested below.
  if (canShowCenterButton && centerButton) {
    // The same action goes on the button and on the area inside it, so a click on either one
    // counts.
    OnClick(d.centre, centerButton);
    OnClick(d.centreArea, centerButton);
    SetPicture(d.centre, _centerButtonIcon);
    // With a text, the area and its label are shown; without one, the button is reduced to its
    // picture.
    if (!_centerButtonText.empty()) {
      SetText(Child(d.centreArea, 0), _centerButtonText);
      Show(d.centreArea, true);
    } else {
      Show(Child(d.centre, 0), false);
      Show(d.centreArea, false);
    }
    // The offer is held back while the full tutorial is running.
    if (isRewardedVideo && !(TutorialManager::Instance() && TutorialManager::Instance()->isFullTutorialIsRunning)) {
      // The video collects the order of the supplier current now, whatever page is open by the time of the click.
      int supplier = Whole()._currentSpplierIndex;
      // The action is copied into the handler because the parameter is gone by the time of the
      // click. The reward is requested first, then the ordinary centre action runs, and last the
      // dark web's home panel is left.
      OnClick(d.videoClick, [this, centerButton, supplier] {
        if (RewardManager* rewards = RewardManager::Instance()) rewards->PlayVideoForInstantCollect(supplier);
        centerButton();
        Whole().ExitButtonClickFromDarkWebHomePanel();
      });
      Show(d.video, true);
    }
    Show(d.centre, true);
  }

  // The side buttons come as a pair: a call that supplies only one of them shows neither.
  if (canShowrightButton && canShowleftButton && rightButton && leftButton) {
    auto side = [](platform::Object* b, std::function<void()> action, const platform::Sprite& icon,
                   const std::string& text) {
      // The action is moved from the lambda's own copy, so the caller's function stays intact.
      OnClick(b, std::move(action));
      SetPicture(b, icon);
      platform::Object* label = Child(b, 0);
      if (!text.empty()) {
        SetText(label, text);
        Show(label, true);
      } else {
        Show(label, false);
      }
      Show(b, true);
    };
    side(d.right, rightButton, _rightButtonIcon, _rightButtonText);
    side(d.left, leftButton, _leftButtonIcon, _leftButtonText);
  }
  d.dialog->SetActive(true);
}

// Closes with the ordinary click sound. The shell alerts use it for their centre button, and the
// leave-quest alert for its yes as well.
void LevelManagerShell::NoButtonClickOnGasStationShopItemConfirmation() {
  PlayClick();
  Show(ConfirmationParts(ReferanceManager::Instance()).dialog, false);
}

// Makes no sound, so callers such as OnOkayButtonClicked play their own. It also hides the second
// page, which the handlers hiding just the dialog leave as it was.
void LevelManagerShell::CloseConfirmationDialog() {
  Confirmation d = ConfirmationParts(ReferanceManager::Instance());
  Show(d.secondPage, false);
  Show(d.dialog, false);
}

void LevelManagerShell::OnNobuttonClicked() {
  PlayDarkWebClick();
  Show(ConfirmationParts(ReferanceManager::Instance()).dialog, false);
}

// Only closes the dialog, as OnNobuttonClicked does; nothing here acts on the answer.
void LevelManagerShell::OnYesButtonClicked() {
  PlayDarkWebClick();
  Show(ConfirmationParts(ReferanceManager::Instance()).dialog, false);
}

void LevelManagerShell::OnOkayButtonClicked() {
  PlayDarkWebClick();
  CloseConfirmationDialog();
}

// Restores the time scale as well, for a dialog shown while the game stands still.
void LevelManagerShell::okayButtonClickUpPauseConfiguration() {
  Whole().engine().time().SetTimeScale(1);
  PlayClick();
  Show(ConfirmationParts(ReferanceManager::Instance()).dialog, false);
}

// Splits the text at each bar and swaps a piece that is exactly "#money" for the grouped price.
// "Pay |#money| now" with 1500 gives "Pay ", the grouped 1500 and " now", with the bars dropped.
// "#money" sharing its piece with other words is copied unchanged, and a text without bars comes
// back whole.
std::string LevelManagerShell::TextCodeReplacement(const std::string& _text, int _price) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = _text.find('|', start);
    std::string part = _text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    out += part == "#money" ? platform::FormatGrouped(_price) : part;
    if (bar == std::string::npos) return out;
    // After a bar at the very end, start equals the length; substr accepts that and gives an empty
    // last piece.
    start = bar + 1;
  }
}

// ---- shell alerts: the old handlers of every button go first, so nothing of an earlier dialog (a video offer of
// the dark web) survives.

void LevelManagerShell::ShowShellAlert(const std::string& message, const platform::Sprite& centreIcon,
                                       const platform::Sprite* leftIcon, std::function<void()> leftAction) {
  Confirmation d = ConfirmationParts(ReferanceManager::Instance());
  if (!d.dialog) return;
  for (platform::Object* b : {d.left, d.centre, d.centreArea, d.right, d.videoClick}) OnClick(b, nullptr);
  Show(d.secondPage, false);
  Show(d.mainPage, true);
  SetText(d.message, message);
  for (platform::Object* b : {d.left, d.centre, d.right, d.video}) Show(b, false);
  // The centre button of a shell alert just closes it; callers choose its picture, not its action.
  OnClick(d.centre, [this] { NoButtonClickOnGasStationShopItemConfirmation(); });
  SetPicture(d.centre, centreIcon);
  Show(Child(d.centre, 0), false);
  Show(d.centreArea, false);
  Show(d.centre, true);
  // The icon pointer decides whether there is a second button. With null, leftAction is ignored
  // and the alert has one button.
  if (leftIcon) {
    OnClick(d.left, std::move(leftAction));
    SetPicture(d.left, *leftIcon);
    Show(Child(d.left, 0), false);
    Show(d.left, true);
  }
  d.dialog->SetActive(true);
  // Reached only when a dialog was found, so the error sound goes with a visible alert.
  if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
}

void LevelManagerShell::ShowCompleteQuestAlert(const std::string& _message) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // The okay picture comes from refs, so without it there is no alert.
  if (!refs) return;
  ShowShellAlert(_message, refs->okayButtonSprite, nullptr, nullptr);
}

// Leaving the quest itself comes with the quests; until then yes closes the alert like no.
void LevelManagerShell::LeaveQuestAlert() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  // The centre button carries the no and the left one the yes.
  ShowShellAlert("Do you want to leave the quest?", refs->NoButtonSpriteOnMapstore, &refs->YesButtonSpriteOnMapstore,
                 [this] {
                   // The alert closes before LeaveQuest runs, so a dialog opened while leaving
                   // would not be hidden by this call.
                   NoButtonClickOnGasStationShopItemConfirmation();
                   if (QuestsManager* quests = QuestsManager::Instance()) quests->LeaveQuest();
                 });
}

void LevelManagerShell::AreaRestrictedAlert() {
  ReferanceManager* refs = ReferanceManager::Instance();
  // Gives way to a pop-up already on screen, where the two alerts above would take over the
  // dialog.
  if (!refs || IsAnyPopUpVisible()) return;
  // The count is read when the alert opens: a value of 5 gives "Sell drugs to 5 customers to
  // unlock this area".
  ShowShellAlert("Sell drugs to " + std::to_string(Whole().Restrict_Area_In_Level2_Till_Delivery_No) +
                     " customers to unlock this area",
                 refs->okayButtonSprite, nullptr, nullptr);
}
