// LevelManager, story part: the crime board's pages, their carousel, hire buttons and close.
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "story/LevelManagerStory.h"
#include "story/MissionManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"

namespace {

// The crime board's container: two page slots (child 0 of each its hire button), the arrows, the pinned mark.
constexpr int kLeftArrow = 2, kRightArrow = 3, kPinnedMark = 4;
constexpr float kSlideOff = 1500;
constexpr const char* kBuyChemLabText = "you have to buy chemlab first ";
constexpr const char* kBuyChemLabTitle = "BUY CHEMLAB";

// Passes null through, so a chain such as Child(Slot(0), 0) ends in null when the board, its
// container or the slot is missing, and the helpers below then do nothing.
platform::Object* Child(platform::Object* o, int i) {
  platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
  return t ? &t->object() : nullptr;
}
void Show(platform::Object* o, bool show) {
  if (o) o->SetActive(show);
}
platform::RectTransform* Rect(platform::Object* o) { return o ? o->GetComponent<platform::RectTransform>() : nullptr; }
platform::Button* ButtonOf(platform::Object* o) { return o ? o->GetComponent<platform::Button>() : nullptr; }

// The board's own object is also the full background button: a click on it closes the board.
platform::Object* Board() {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? refs->crimeInfoPageParent.get() : nullptr;
}
platform::Object* Container() { return Child(Board(), 0); }
platform::Object* Slot(int slot) { return Child(Container(), slot); }
void ShowArrows(bool show) {
  Show(Child(Container(), kLeftArrow), show);
  Show(Child(Container(), kRightArrow), show);
}
void SetPicture(platform::Object* slot, int page) {
  ReferanceManager* refs = ReferanceManager::Instance();
  auto* image = slot ? slot->GetComponent<platform::Image>() : nullptr;
  // A page outside infoPages leaves the slot's old picture in place.
  if (image && refs && page >= 0 && page < static_cast<int>(refs->infoPages.size())) image->sprite = refs->infoPages[page];
}
// Run-time handlers are replaced, never added to.
void OnClick(platform::Object* o, std::function<void()> fn) {
  if (platform::Button* b = ButtonOf(o)) {
    // Every page setup wires the board's click again; without the removal one click would run the
    // close once for each page visited.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn));
  }
}

}  // namespace

// ---- the crime board

void LevelManagerStory::WeaponDealerClicked(bool isExitButtonsWorking) {
  if (platform::Button* background = ButtonOf(Board())) background->interactable = isExitButtonsWorking;
  // Set before opening and not touched by page 0's setup, so the choice still holds once the board
  // is up. Pages 1 and 2 hide the arrows themselves.
  ShowArrows(isExitButtonsWorking);
  WeaponDealerClicked();
}

void LevelManagerStory::WeaponDealerClicked() {
  if (Whole().isDarkWebPanelOpen) return;
  OpenCrimeInfoPage(0);
}
void LevelManagerStory::BarAttenderClicked() { OpenCrimeInfoPage(1); }
void LevelManagerStory::ChemlabpersonButtonClicked() { OpenCrimeInfoPage(2); }

void LevelManagerStory::OpenCrimeInfoPage(int page) {
  LevelManager& lm = Whole();
  // Back to slot 0 before anything else: the page setup works on the hire button of the current
  // slot, and ShowInfo puts the picture in slot 0.
  lm.currentShowing = 0;
  lm._countForCrimeInfoPage = page;
  lm.TogglePlayerControlUI(false, false, false, false, true);
  SetUpCrimeInfoPage(page);
  ShowInfo(page);
}

void LevelManagerStory::ShowInfo(int pageIndex) {
  LevelManager& lm = Whole();
  MissionManager* missions = MissionManager::Instance();
  platform::Object* slot = Slot(0);
  SetPicture(slot, pageIndex);
  // A running bar or chemist mission overrides the page asked for. Asked for page 0 during the bar
  // mission, the slot gets picture 1 and the counter becomes 1, so the arrows count on from what
  // is seen. The bar mission wins if both run.
  if (missions && missions->isBarMissionRunning) {
    SetPicture(slot, 1);
    lm._countForCrimeInfoPage = 1;
  } else if (missions && missions->isChemistMissionRunning) {
    SetPicture(slot, 2);
    lm._countForCrimeInfoPage = 2;
  }
  // The second slot is needed only for a slide; CallOnCounterForCrimeInfoPage shows it again.
  Show(Slot(1), false);
  Show(Board(), true);
  Show(Child(Container(), kPinnedMark), missions && missions->isPaperPastedOnboard && missions->isMissionStarted);
}

// The handlers are replaced on each call, so wiring the arrows twice does no harm.
void LevelManagerStory::ConfigureLeftRightButtonsForCrimeInfoPage() {
  OnClick(Child(Container(), kLeftArrow), [this] { OnLeftButtonClickOnCrimeInfoPage(); });
  OnClick(Child(Container(), kRightArrow), [this] { OnRightButtonClickOnCrimeInfoPage(); });
}

void LevelManagerStory::OnLeftButtonClickOnCrimeInfoPage() {
  LevelManager& lm = Whole();
  // Hidden so that a second press cannot start another slide at once; PlayEffectOfCrimeInfoPage
  // shows them again.
  ShowArrows(false);
  // Wraps at the ends: with three pages, left from page 0 gives -1 and so page 2, and right from
  // page 2 gives 3 and so page 0.
  if (--lm._countForCrimeInfoPage < 0) lm._countForCrimeInfoPage = lm._totatCrimeInfoPage - 1;
  CallOnCounterForCrimeInfoPage(true);
}

void LevelManagerStory::OnRightButtonClickOnCrimeInfoPage() {
  LevelManager& lm = Whole();
  ShowArrows(false);
  if (++lm._countForCrimeInfoPage >= lm._totatCrimeInfoPage) lm._countForCrimeInfoPage = 0;
  CallOnCounterForCrimeInfoPage(false);
}

void LevelManagerStory::CallOnCounterForCrimeInfoPage(bool left) {
  LevelManager& lm = Whole();
  // The slide's first step makes the incoming slot the current one before the page goes into it.
  lm.StartRoutine(PlayEffectOfCrimeInfoPage(left));
  // currentShowing already names the incoming slot here, so the outgoing one keeps its old picture
  // while it slides away. The page setup below relies on the same flip to reach the right hire
  // button.
  SetPicture(Slot(lm.currentShowing), lm._countForCrimeInfoPage);
  Show(Slot(0), true);
  Show(Slot(1), true);
  SetUpCrimeInfoPage(lm._countForCrimeInfoPage);
}

// Left brings the new page in from +1500 and sends the old one to -1500; right mirrors this. The
// two slots swap roles at every turn, 1 - 0 giving 1 and 1 - 1 giving 0.
platform::Routine LevelManagerStory::PlayEffectOfCrimeInfoPage(bool left) {
  LevelManager& lm = Whole();
  const int incoming = 1 - lm.currentShowing;
  const int outgoing = lm.currentShowing;
  platform::Ref<platform::Object> in = Slot(incoming), out = Slot(outgoing);
  if (auto* rt = Rect(in.get())) platform::tween::AnchorPosX(*rt, left ? kSlideOff : -kSlideOff, 0.001f);
  lm.currentShowing = incoming;
  // Gives the very short tween time to put the incoming slot at its start before the next tween
  // moves it to the centre.
  co_await platform::Seconds{0.1f};
  if (auto* rt = Rect(out.get()))
    platform::tween::AnchorPosX(*rt, left ? -kSlideOff : kSlideOff, 0.75f).SetEase(platform::tween::Ease::InBack);
  if (auto* rt = Rect(in.get())) platform::tween::AnchorPosX(*rt, 0, 0.75f).SetEase(platform::tween::Ease::OutBack);
  // The arrows return 0.6 s after the press, 0.1 plus 0.5, while the slides started at 0.1 s run
  // until 0.85 s.
  co_await platform::Seconds{0.5f};
  ShowArrows(true);
}

void LevelManagerStory::SetUpCrimeInfoPage(int page) {
  if (page == 0)
    WeaponDealerButtonClickedInfo();
  else if (page == 1)
    BarAttenderButtonClickedInfo();
  else
    ChemlabpersonButtonClickedInfo();
}

void LevelManagerStory::WeaponDealerButtonClickedInfo() {
  OnClick(Board(), [this] { OnHideButtonClickOnCrimeInfoPage(); });
  MissionManager* missions = MissionManager::Instance();
  // Page 0 has nobody to hire, so its button is hidden, except during the informer mission, when
  // it is left as it stands.
  if (!missions || !missions->isInformarMissionRunning) Show(Child(Slot(Whole().currentShowing), 0), false);
}

void LevelManagerStory::BarAttenderButtonClickedInfo() {
  OnClick(Board(), [this] { OnHideButtonClickOnCrimeInfoPage(); });
  SetUpHireButton(true);
}

void LevelManagerStory::ChemlabpersonButtonClickedInfo() {
  OnClick(Board(), [this] { OnHideButtonClickOnCrimeInfoPage(); });
  SetUpHireButton(false);
}

// Shared by the bartender's and the chemist's page. The button shows only while that person's
// mission runs and he is not hired yet; what a click does then depends on whether the bar or lab
// has been bought.
void LevelManagerStory::SetUpHireButton(bool bartender) {
  LevelManager& lm = Whole();
  ShowArrows(false);
  platform::Object* hire = Child(Slot(lm.currentShowing), 0);
  MissionManager* missions = MissionManager::Instance();
  BarManager* bar = BarManager::Instance();
  ChemLab* lab = ChemLab::Instance();
  // A missing bar or lab counts as not hired and, below, as not bought; a missing MissionManager
  // counts as no mission running.
  const bool hired = bartender ? bar && bar->isBarTenderHeired : lab && lab->isChemistHeired;
  const bool running = missions && (bartender ? missions->isBarMissionRunning : missions->isChemistMissionRunning);
  if (hired || !running) {
    Show(hire, false);
    return;
  }
  const bool bought = bartender ? bar && bar->isPropertyBaughted : lab && lab->isPropertyBaughted;
  if (bought) {
    // Bought: the mission takes the acceptance first, then the board closes. The manager is looked
    // up at the click, not kept from the setup.
    OnClick(hire, [this, bartender] {
      if (MissionManager* m = MissionManager::Instance()) {
        if (bartender)
          m->OnOkayButtonClickFromTheBarTenderPopUp();
        else
          m->OnOkayButtonClickFromTheChemistPopUp();
      }
      OnHideButtonClickOnCrimeInfoPage();
    });
  } else {
    // Not bought yet: the click hires nobody but opens a dialog about buying the place, whose
    // actions hide the dialog and close the board.
    OnClick(hire, [this, bartender] {
      LevelManager& l = Whole();
      LevelManager::Actions ok{[&l] { l.HideNewLookConfigrationPanel(); }, [this] { OnHideButtonClickOnCrimeInfoPage(); }};
      if (bartender)
        l.ConfigureNewLookDialog(l.massageForBuyBar, l.TitleForBuyBar, ok, std::nullopt, std::nullopt, true, false, false);
      else
        l.ConfigureNewLookDialog(kBuyChemLabText, kBuyChemLabTitle, ok, std::nullopt, std::nullopt, true, false, false);
      if (SoundManager* s = SoundManager::Instance()) {
        if (bartender)
          s->PlayCorrectPanelSound();
        else
          s->PlayErrorSound();
      }
    });
  }
  Show(hire, true);
}

void LevelManagerStory::OnHideButtonClickOnCrimeInfoPage() {
  LevelManager& lm = Whole();
  for (int slot : {0, 1}) {
    platform::Object* o = Slot(slot);
    if (!o) continue;
    // Closing in the middle of a slide would leave a slot off centre for the next opening, so the
    // tweens are stopped and both slots put back to x = 0.
    platform::tween::Kill(*o);
    if (auto* rt = Rect(o)) rt->anchoredPosition.x = 0;
  }
  MissionManager* missions = MissionManager::Instance();
  // The usual close gives the player his controls back. Only the first close during the informer
  // mission goes on to OnDarkwebExit instead.
  if (!missions || missions->isWeaponDealerActivated || !missions->isInformarMissionRunning) {
    lm.TogglePlayerControlUI(true, true, true, false, false);
    return;
  }
  // Set before the call, so that any further close takes the usual way out above.
  missions->isWeaponDealerActivated = true;
  missions->OnDarkwebExit();
}
