// LevelManager, story part: the mission bar on the map and the start of a story mission.
#include "story/LevelManagerStory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "services/RewardManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/GameTest.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/GangstersManager.h"
#include "story/Mission.h"
#include "story/MissionManager.h"
#include "story/TutorialManager.h"
#include "trade/DrugsManager.h"
#include "world/InputControl.h"

namespace {

using platform::Object;
using widgets::Child;
using widgets::OnClick;
using widgets::SetText;
using widgets::Show;

// Fills the map's mission and gangster bars, checks what a job demands and starts it. Each bar is
// filled by a routine that wires its start button; the press is refused while another job runs,
// then checked, and only after that does the start take the gems and mark the row active. A row
// marked active is not charged again. Gangster jobs add a progress panel, which animates the gain,
// gives the reward once the job is finished and then closes. The wallet in ProgressManager,
// currentMapScreen and isMissionFromHome are shared along the way.
constexpr int kLessRpMap = 146, kCanStartMap = 147, kLessGemsMap = 148, kLessCashMap = 149;
constexpr int kLessRpHome = 150, kCanStartHome = 151, kLessGemsHome = 152, kLessCashHome = 153;
constexpr int kReplayedEvent = 54;
constexpr int kStartPressedEvent = 50;
constexpr int kCashTab = 5, kGearTab = 0, kWeaponsTab = 1, kStoreScroll = 50000;

// The property missions by name; the informer reports no spending and no shortfall of gems or cash.
int PropertyMissionNumber(const std::string& name) {
  // The match is exact, so a mission renamed in its data falls to 0, which callers read as no
  // number and then send no spending or shortage event.
  if (name == "Bar Operating") return 2;
  if (name == "Hideout 447") return 5;
  if (name == "Buy ChemLab") return 6;
  return 0;
}
int MissionNumber(const std::string& name) {
  if (name == "Secret Informer") return 1;
  return PropertyMissionNumber(name);
}

std::string Upper(std::string s) {
  // toupper is defined only for unsigned char values and EOF, so the byte is taken as unsigned to
  // keep non-ASCII text from passing a negative number.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

void SetPicture(Object* o, const platform::Sprite& sprite) {
  auto* image = o ? o->GetComponent<platform::Image>() : nullptr;
  if (!image) return;
  image->sprite = sprite;
  // The native size comes from the sprite, so this has to follow the assignment; ScaleTo then
  // scales on top of it.
  image->SetNativeSize();
}

void ScaleTo(Object* o, const RequirdItem& row) {
  // A row without its own size is set back to 1, since the same slot may still carry the scale of
  // the mission shown before.
  if (o) o->transform().localScale = row.canUseSize ? platform::Vector3{row.imageSize.x, row.imageSize.y, 1} : platform::Vector3{1, 1, 1};
}

struct Wallet {
  int money = 0, gems = 0, rp = 0;
};
// A snapshot by value: later spending does not change it. Without a ProgressManager it holds
// zeros, so a requirement of 1 or more counts as unmet.
Wallet WalletNow() {
  ProgressManager* pm = ProgressManager::Instance();
  return pm ? Wallet{pm->totalPlayerMoney, pm->totalPlayerGems, pm->totalPlayerRP} : Wallet{};
}

int FreeCarryingSpace() {
  DrugsManager* dm = DrugsManager::Instance();
  return dm ? dm->GetTotalReaminningStorageSpace() : 0;
}

bool WeaponBought(int gunIndex) {
  ShopManager* shop = ShopManager::Instance();
  return shop && shop->IsWeaponBaughted(gunIndex);
}

void Analytics(int event, int number) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(event, number);
}

void ErrorSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
}

}  // namespace

// The cast is unchecked and holds only while this object is the base part of a LevelManager; an
// object made as LevelManagerStory alone must not call it.
LevelManager& LevelManagerStory::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerStory::Whole() const { return static_cast<const LevelManager&>(*this); }

std::vector<platform::MethodEntry<LevelManager>> LevelManagerStory::NamedMethods() { return {}; }

void LevelManagerStory::ShowMapMissionOverlay(int _missionIndex) {
  Whole().StartRoutine(FillMissionBar(_missionIndex));
}

// Hides the slots left from the last mission, then fills one per requirement, in order. Items
// beyond the number of slots are dropped by the break.
void LevelManagerStory::FillRequirementRows(platform::Object* slots, const Mission& m) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  const Wallet w = WalletNow();
  for (int k = 0; slots && k < slots->transform().childCount(); ++k) Show(Child(slots, k), false);
  for (int k = 0; k < static_cast<int>(m.requirdItems.size()); ++k) {
    const RequirdItem& item = m.requirdItems[k];
    Object* slot = Child(slots, k);
    if (!slot) break;
    int amount = m.RequirdItemsQuanitity(k);
    // The picture sits in child 1 next to a count in child 2, or alone in child 0; visible
    // remembers which one so that ScaleTo touches only that.
    Object* visible = nullptr;
    if (item.canUseImage && item.canUseText) {
      // The slot was hidden above, so a counted item that needs nothing stays hidden and its slot
      // goes unused; the next item still takes the slot of its own index.
      if (amount < 1) continue;
      visible = Child(slot, 1);
      SetPicture(visible, item.RequirdItemIcon);
      SetText(Child(slot, 2), std::to_string(amount));
      Show(Child(slot, 0), false);
      Show(visible, true);
      Show(Child(slot, 2), true);
    } else {
      visible = Child(slot, 0);
      SetPicture(visible, item.RequirdItemIcon);
      Show(visible, true);
      Show(Child(slot, 1), false);
      Show(Child(slot, 2), false);
    }
    ScaleTo(visible, item);
    bool met = true;
    switch (item.requirementType) {
      case RequirementType::Cash: met = w.money >= amount; break;
      case RequirementType::RP: met = w.rp >= amount; break;
      case RequirementType::Gems: met = w.gems >= amount; break;
      case RequirementType::Gun: met = WeaponBought(item.gunIndex); break;
      default: met = FreeCarryingSpace() >= item.RequirdItemQuanitity; break;
    }
    // Sprite 0 marks a met requirement, sprite 1 an unmet one; with fewer than two sprites the
    // slot keeps its picture.
    if (auto* status = slot->GetComponent<platform::Image>())
      if (refs->requirdItemStatus.size() >= 2) status->sprite = refs->requirdItemStatus[met ? 0 : 1];
    Show(slot, true);
  }
}

platform::Routine LevelManagerStory::FillMissionBar(int missionIndex) {
  LevelManager& lm = Whole();
  // Another screen is backed out of first and given a second to clear; the row and the bar are
  // looked up only after that wait, so no pointer has to survive it.
  if (lm.currentMapScreen != MapScreens::Map) {
    lm.OnBackButtonClickOnMapInformationPanel();
    co_await platform::Seconds{1};
  }
  ReferanceManager* refs = ReferanceManager::Instance();
  Mission* row = MissionManager::Row(missionIndex);
  Object* bar = refs ? refs->missionBar.get() : nullptr;
  if (!row || !bar) co_return;
  const Mission& m = *row;
  Show(refs->mapBlackOverlay.get(), true);
  Object* title = Child(bar, 0);
  SetPicture(title, m.missionNameIcon);
  SetText(Child(title, 0), Upper(m.missionName));
  SetText(Child(title, 1), Upper(m.missionLocation));
  SetText(Child(bar, 2), m.missionBriefingText);

  Object* requirements = Child(bar, 3);
  bool completed = m.missionStatus.isMissionCompleted;
  Show(requirements, !m.requirdItems.empty() && !completed);
  if (!m.requirdItems.empty() && !completed) FillRequirementRows(Child(requirements, 0), m);

  Object* start = Child(bar, 4);
  bool startable = !m.requirdItemsToStartMissoin.empty() && !completed;
  Show(start, startable);
  if (startable) {
    // Each child button is hidden and gets the same handler, then one is shown: child 0 without a
    // price, child 1 with it. The index is captured by value, since a press can come after the
    // routine has ended.
    for (int b = 0; start && b < start->transform().childCount(); ++b) {
      Object* button = Child(start, b);
      Show(button, false);
      OnClick(button, [this, missionIndex] { OnMissionStartButtonCilck(missionIndex); });
    }
    const RequirdItem& first = m.requirdItemsToStartMissoin[0];
    // A row unpaid again (a failed informer) shows its price again.
    if (!first.canUseImage || !first.canUseText || m.missionStatus.isMissionActive) {
      Object* plain = Child(start, 0);
      SetText(Child(plain, 0), Upper(first.itemName));
      Show(plain, true);
    } else {
      Object* priced = Child(start, 1);
      SetText(Child(priced, 0), Upper(first.itemName));
      Object* price = Child(priced, 1);
      SetPicture(Child(price, 0), first.RequirdItemIcon);
      ScaleTo(Child(price, 0), first);
      SetText(Child(price, 1), std::to_string(first.RequirdItemQuanitity));
      Show(price, true);
      Show(priced, true);
    }
  }

  // Marks the bar as open before it slides in: StartMission reads this to decide whether there is
  // a bar to take away.
  lm.currentMapScreen = MapScreens::Mission_Details;
  lm.ShowMapTopBar();
  bar->SetActive(true);
  widgets::MoveX(bar, refs->missionRightBarVisiblePos, 0.5f);
  co_await platform::Seconds{0.5f};
}

namespace {
// While a story mission or a gangster job runs, a start button only says so and the bar slides out: true then.
bool RefusedWhileAMissionRuns(LevelManager& lm) {
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  if (!(missions && missions->isMissionStarted) && !(gangsters && gangsters->isMissionStarted)) return false;
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Sprite okay = refs ? refs->okayButtonSprite : platform::Sprite{};
  lm.conFigureConfirmationPanelOnMapStore(
      "Complete Mission first.", [&lm](int) { lm.HideConfirmationPanelOnMapStore(); }, true, okay, 0, nullptr, false,
      {}, 0, nullptr, false, {}, 0, nullptr, false, CurrencyType::Cash, "");
  lm.OnBackButtonClickOnMapInformation_Panel(false);
  return true;
}
}  // namespace

void LevelManagerStory::OnMissionStartButtonCilck(int _missionIndex) {
  LevelManager& lm = Whole();
  if (RefusedWhileAMissionRuns(lm)) return;
  ReferanceManager* refs = ReferanceManager::Instance();
  Mission* row = MissionManager::Row(_missionIndex);
  if (row && CheckRequirments(Mission(*row), _missionIndex)) {
    if (int number = MissionNumber(row->missionName))
      Analytics(isMissionFromHome ? kCanStartHome : kCanStartMap, number);
    lm.HideMapChild(true);
    lm.currentMapScreen = MapScreens::Mission_Details;
    lm.ShowMapScreenName();
    if (refs) Show(refs->missionsQuestPanel.get(), false);
    StartMission(_missionIndex);
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

// Tests the price in gems first and then the requirements in list order, and stops at the first
// one missing, so the player sees one panel at a time. Takes nothing from the wallet: a true
// result only lets StartMission charge. The panel callbacks run later, which is why they capture
// the LevelManager and plain values but nothing from the mission.
bool LevelManagerStory::CheckRequirments(const Mission& mission, int missionindex) {
  (void)missionindex;
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return false;
  const Wallet w = WalletNow();
  int property = PropertyMissionNumber(mission.missionName);
  int number = MissionNumber(mission.missionName);
  // Two forms of one action: the panel's button slots take a callback with an int, its last slot
  // one without.
  auto hide = [&lm] { lm.HideConfirmationPanelOnMapStore(); };
  auto hideInt = [&lm](int) { lm.HideConfirmationPanelOnMapStore(); };
  // The bar slides out before the store opens over it.
  auto toStore = [&lm](int tab) {
    return [&lm, tab](int) {
      lm.HideConfirmationPanelOnMapStore();
      lm.HideMissionDetials(lm.missionInfoBarOnMapIndex);
      lm.StoreButtonClickOnMap(tab, kStoreScroll);
    };
  };

  // An active mission skips this test, as its price was taken when it was started; needing 5 gems
  // with 3 in the wallet stops only an inactive one.
  if (w.gems < mission.StartPrice() && !mission.missionStatus.isMissionActive) {
    ErrorSound();
    bool video = RewardManager::IsVideoReady();
    // Stays empty when no video is ready, and the flag passed beside it is then false as well.
    std::function<void(int)> watch;
    if (video)
      watch = [&lm](int) {
        lm.HideConfirmationPanelOnMapStore();
        lm.ShowRewardedVideo(lm.videoRewardGemsAmount(), VideoRewardType::Gems);
      };
    lm.conFigureConfirmationPanelOnMapStore("Insufficient Gems! ", watch, video, refs->rewardedVideoSpriteOnStore, 0,
                                            nullptr, false, {}, 0, nullptr, false, {}, 0, hide, true,
                                            CurrencyType::Gems, "");
    if (property) Analytics(isMissionFromHome ? kLessGemsHome : kLessGemsMap, property);
    return false;
  }

  for (int k = 0; k < static_cast<int>(mission.requirdItems.size()); ++k) {
    const RequirdItem& item = mission.requirdItems[k];
    switch (item.requirementType) {
      case RequirementType::Cash:
        if (w.money < mission.RequirdItemsQuanitity(k)) {
          ErrorSound();
          // Read once and captured, so the amount written on the panel is the amount the video is
          // asked to reward.
          int amount = lm.videoRewardMoneyAmount();
          lm.conFigureConfirmationPanelOnMapStore(
              "Insufficient Money! ", nullptr, false, {}, 0, toStore(kCashTab), true, refs->getCreditsButton, 0,
              [&lm, amount](int) {
                lm.HideConfirmationPanelOnMapStore();
                lm.ShowRewardedVideo(amount, VideoRewardType::Cash);
              },
              true, refs->rewardedVideoSpriteOnStore, 0, hide, true, CurrencyType::Cash, std::to_string(amount));
          if (property) {
            // For Hideout 447 this gives Mission_5. The informer has property number 0 and so
            // leaves the earlier value in place.
            lm.lackOfCashLastCall = "Mission_" + std::to_string(property);
            Analytics(isMissionFromHome ? kLessCashHome : kLessCashMap, property);
          }
          return false;
        }
        break;
      case RequirementType::RP:
        if (w.rp < item.RequirdItemQuanitity) {
          ErrorSound();
          lm.conFigureConfirmationPanelOnMapStore(
              "Insufficient RP!\n\nIncrease your RP by buying and selling more drugs!", hideInt, true,
              refs->okayButtonSprite, 0, nullptr, false, {}, 0, nullptr, false, {}, 0, nullptr, false,
              CurrencyType::Cash, "");
          // Uses number, not property, so the informer's RP shortage is reported too, as 1.
          if (number) Analytics(isMissionFromHome ? kLessRpHome : kLessRpMap, number);
          return false;
        }
        break;
      case RequirementType::Storage:
        if (FreeCarryingSpace() < item.RequirdItemQuanitity) {
          ErrorSound();
          lm.conFigureConfirmationPanelOnMapStore("Insufficient Storage!", toStore(kGearTab), true,
                                                  refs->upgradeBagButton, 0, nullptr, false, {}, 0, nullptr, false,
                                                  {}, 0, hide, true, CurrencyType::Cash, "");
          return false;
        }
        break;
      case RequirementType::Gun:
        if (!WeaponBought(item.gunIndex)) {
          ErrorSound();
          lm.conFigureConfirmationPanelOnMapStore("You have to buy required ammunition from dark web!", nullptr,
                                                  false, {}, 0, toStore(kWeaponsTab), true, refs->goToStoreButton, 0,
                                                  hideInt, true, refs->okayButtonSprite, 0, nullptr, false,
                                                  CurrencyType::Cash, "");
          return false;
        }
        break;
      default:
        break;
    }
  }
  return true;
}

// Takes the price from the wallet and tells whether the start may go on. With 5 gems and a price
// of 3 it leaves 2; with 2 gems it returns false and changes nothing. A price of 0 succeeds
// without touching the counter or raising the event.
bool LevelManagerStory::ChargeMissionPrice(int price) {
  ProgressManager* pm = ProgressManager::Instance();
  if (!pm || pm->totalPlayerGems < price) return false;
  if (price <= 0) return true;
  pm->totalPlayerGems -= price;
  // The counter counts down to the new amount; its end saves the game.
  Whole().UpdateGems();
  EventManager::CallPlayerGemsChanged();
  return true;
}

// A first start charges, closes the bar, schedules a second closing pass and marks the row active
// and not failed. A later start of an active row only closes the map views. Either way the
// mission's own start runs last, after the flags are set.
void LevelManagerStory::StartMission(int _missionIndex) {
  LevelManager& lm = Whole();
  Mission* m = MissionManager::Row(_missionIndex);
  MissionManager* missions = MissionManager::Instance();
  if (!m || !missions) return;
  int price = m->StartPrice();
  if (!m->missionStatus.isMissionActive) {
    // Taken from the wallet at once: a charge left to the reward animation could wait behind another grant while
    // the mission already counted as paid.
    if (!ChargeMissionPrice(price)) return;
    if (int number = PropertyMissionNumber(m->missionName))
      if (AnalyticsEventManager* a = AnalyticsEventManager::Instance())
        a->userSpendingGems(price, "Mission " + std::to_string(number) + " Start");
    lm.OnBackButtonClickOnMapInformation_Panel(false);
    ReferanceManager* refs = ReferanceManager::Instance();
    if (refs && refs->playerGems.size() > 0 && refs->playerGems[0]) {
      Object* owner = refs->playerGems[0].get();
      // Runs later, so it captures nothing and asks for the LevelManager again. The screen is
      // noted before the first step back because that step may change it, and a second step is due
      // only if the bar was still open.
      ExtentionMethods::CallByDelay(*owner, std::function<void(int)>([](int) {
        LevelManager* now = LevelManager::Instance();
        if (!now || !now->IsMapZoomed()) return;
        MapScreens was = now->currentMapScreen;
        now->OnBackButtonClickOnMapInformation_Panel(false);
        if (was == MapScreens::Mission_Details) now->OnBackButtonClickOnMapInformation_Panel(false);
      }), 0, 5);
    }
    // Must come before isMissionFailed is cleared below, or a replay could not be told from a
    // first start.
    if (_missionIndex == MissionManager::kInformer && m->missionStatus.isMissionFailed)
      if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(kReplayedEvent);
    m->missionStatus.isMissionActive = true;
    m->missionStatus.isMissionFailed = false;
  } else if (lm.IsMapZoomed()) {
    lm.OnBackButtonClickOnMapInformation_Panel(false);
    lm.OnBackButtonClickOnMapInformation_Panel(false);
  } else if (lm.currentMapScreen == MapScreens::Mission_Details) {
    // The bar shown without the full map still goes.
    lm.OnBackButtonClickOnMapInformation_Panel(false);
  }
  switch (_missionIndex) {
    case MissionManager::kInformer: {
      TutorialManager* tutorial = TutorialManager::Instance();
      if (tutorial && tutorial->isMissionTutorialRunning)
        if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(kStartPressedEvent);
      missions->StartInformerMission();
      break;
    }
    case MissionManager::kBar: missions->StartBuyBarMission(); break;
    case MissionManager::kHideOut: missions->StartHideOutMission(); break;
    // Any other index ends here too, so a new mission needs its own case before it.
    default: missions->StartChemLabMission(); break;
  }
}

// ---- the gangster bar and the sub-mission panel

namespace {

// The same event numbers as for the story missions, sent with mission_num as the value. Cash has
// none here, as the gangster check tests only gems, RP and guns.
constexpr int kGangsterLessRpMap = 146, kGangsterCanStartMap = 147, kGangsterLessGemsMap = 148;
constexpr int kGangsterLessRpHome = 150, kGangsterCanStartHome = 151, kGangsterLessGemsHome = 152;
// Both the fill added per step and the seconds between steps, so a full bar takes about one
// second: 50 steps of 0.02 s.
constexpr float kFillStep = 0.02f;

// Influence as the bar writes it: a plain number, 67 not 67.0.
std::string Percent(float value) {
  char text[32];
  // %g drops trailing zeros but keeps a real fraction, so 12.5 gives 12.5%; the doubled sign
  // prints one percent sign.
  std::snprintf(text, sizeof text, "%g%%", static_cast<double>(value));
  return text;
}

void SetFill(Object* o, float amount) {
  if (auto* image = o ? o->GetComponent<platform::Image>() : nullptr) image->SetFillAmount(amount);
}
float FillOf(Object* o) {
  auto* image = o ? o->GetComponent<platform::Image>() : nullptr;
  return image ? image->fillAmount() : 0;
}

// Any weapon will do for a gangster job, unlike a story mission, which asks for the one in
// gunIndex.
bool AnyGun() {
  ShopManager* shop = ShopManager::Instance();
  return shop && shop->isWeaponItemBaughted();
}

void ReleaseFire() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && refs->FirstPersonPlayer)
    if (auto* input = refs->FirstPersonPlayer->GetComponent<InputControl>()) input->ReleaseFireButton();
}

bool JobScreen(MapScreens s) {
  return s == MapScreens::Gangster_Details || s == MapScreens::Carl_Goagi || s == MapScreens::Pistol_Petie;
}

}  // namespace

void LevelManagerStory::FillGangsterDataOnInfoBar(int index) { Whole().StartRoutine(FillGangsterBar(index)); }

platform::Routine LevelManagerStory::FillGangsterBar(int index) {
  LevelManager& lm = Whole();
  if (lm.currentMapScreen != MapScreens::Map) {
    lm.OnBackButtonClickOnMapInformationPanel();
    co_await platform::Seconds{1};
  }
  co_await platform::NextFrame{};
  ReferanceManager* refs = ReferanceManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  Gangster* row = gangsters ? gangsters->Row(index) : nullptr;
  Object* bar = refs ? refs->gangsterInfoBar.get() : nullptr;
  if (!row || !bar) co_return;
  const Gangster& g = *row;
  Show(refs->mapBlackOverlay.get(), true);
  Object* start = Child(bar, 8);
  Show(Child(start, 0), false);
  Show(Child(start, 1), false);
  SetText(Child(bar, 0), g.title);
  SetText(Child(bar, 1), "Owned by " + g.name);
  // The two sides add up to 100: an influence of 33 writes 67% here and 33% on the next line, and
  // fills the bar to 0.67.
  SetText(Child(bar, 2), Percent(100 - g.influence));
  SetText(Child(bar, 3), Percent(g.influence));
  SetPicture(Child(bar, 4), g.icon);
  SetText(Child(Child(bar, 4), 0), g.name);
  SetFill(Child(bar, 5), (100 - g.influence) / 100);
  SetText(Child(bar, 6), std::to_string(g.RequirementNamed("RP")));
  bar->SetActive(true);

  const Wallet w = WalletNow();
  if (!g.gangsterStatus.isCompleted) {
    Object* marks = Child(bar, 7);
    for (int k = 0; k < static_cast<int>(g.RequirementForAttack.size()); ++k) {
      const GangsterRequirement& r = g.RequirementForAttack[k];
      Object* line = Child(marks, k);
      if (!line) break;
      // Doubles as the sprite index: 0 met, 1 unmet, and -1 leaves the line's status picture alone
      // for types not judged here.
      int met = -1;
      if (r.requirementType == RequirementType::RP) {
        SetPicture(Child(line, 0), r.RequirdItemIcon);
        met = w.rp >= r.RequirdItemQuanitity ? 0 : 1;
      } else if (r.requirementType == RequirementType::Gun) {
        met = AnyGun() ? 0 : 1;
      }
      if (met >= 0 && refs->requirdItemStatus.size() >= 2)
        if (auto* status = line->GetComponent<platform::Image>()) status->sprite = refs->requirdItemStatus[met];
    }
  }
  // An active row reads START because its gems were taken at the first start; otherwise the price
  // in gems is shown.
  if (g.gangsterStatus.isActive) {
    SetText(Child(start, 0), "START");
    Show(Child(start, 0), true);
  } else {
    SetText(Child(Child(start, 1), 1), std::to_string(g.RequirementNamed("Gems")));
    Show(Child(start, 1), true);
  }
  Show(start, true);
  OnClick(start, [this, index] { OnGangsterMissionStartButtonCilck(index); });

  lm.currentMapScreen = MapScreens::Gangster_Details;
  lm.ShowMapTopBar();
  widgets::MoveX(bar, refs->missionRightBarVisiblePos, 0.5f);
  co_await platform::Seconds{0.5f};
}

void LevelManagerStory::OnGangsterMissionStartButtonCilck(int missionIndex) {
  LevelManager& lm = Whole();
  if (RefusedWhileAMissionRuns(lm)) return;
  GangstersManager* gangsters = GangstersManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  mission_num = 2 * missionIndex + 2;
  Gangster* row = gangsters ? gangsters->Row(missionIndex) : nullptr;
  if (row && CheckGangsterRequirments(Gangster(*row), missionIndex)) {
    lm.HideMapChild(true);
    lm.currentMapScreen = MapScreens::Gangster_Details;
    lm.ShowMapScreenName();
    if (refs) Show(refs->missionsQuestPanel.get(), false);
    Analytics(isMissionFromHome ? kGangsterCanStartHome : kGangsterCanStartMap, mission_num);
    StartGangsterMission(missionIndex);
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

// Same order as for story missions: gems first, skipped for an active row, then the listed
// requirements; a shortage opens one panel and returns false.
bool LevelManagerStory::CheckGangsterRequirments(const Gangster& currentMission, int missionindex) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return false;
  mission_num = 2 * missionindex + 2;
  const Wallet w = WalletNow();
  auto hide = [&lm] { lm.HideConfirmationPanelOnMapStore(); };
  auto hideInt = [&lm](int) { lm.HideConfirmationPanelOnMapStore(); };
  if (w.gems < currentMission.GemPrice() && !currentMission.gangsterStatus.isActive) {
    ErrorSound();
    lm.conFigureConfirmationPanelOnMapStore(
        "Insufficient Gems! ",
        [&lm](int) {
          lm.HideConfirmationPanelOnMapStore();
          lm.ShowRewardedVideo(2, VideoRewardType::Gems);
        },
        true, refs->rewardedVideoSpriteOnStore, 0, nullptr, false, {}, 0, nullptr, false, {}, 0, hide, true,
        CurrencyType::Gems, "");
    Analytics(isMissionFromHome ? kGangsterLessGemsHome : kGangsterLessGemsMap, mission_num);
    return false;
  }
  for (const GangsterRequirement& r : currentMission.RequirementForAttack) {
    if (r.requirementType == RequirementType::RP && r.RequirdItemQuanitity > w.rp) {
      ErrorSound();
      lm.conFigureConfirmationPanelOnMapStore("Insufficient RP!\n\nIncrease your RP by buying and selling more drugs!",
                                              hideInt, true, refs->okayButtonSprite, 0, nullptr, false, {}, 0,
                                              nullptr, false, {}, 0, nullptr, false, CurrencyType::Cash, "");
      Analytics(isMissionFromHome ? kGangsterLessRpHome : kGangsterLessRpMap, mission_num);
      return false;
    }
    if (r.requirementType == RequirementType::Gun) {
      if (AnyGun()) return true;
      ErrorSound();
      lm.conFigureConfirmationPanelOnMapStore(
          "You have to buy ammunition from store!", nullptr, false, {}, 0,
          [&lm](int) {
            lm.HideGangsterInfoDetails(lm.gangsterInfoBarIndex);
            lm.HideConfirmationPanelOnMapStore();
            lm.StoreButtonClickOnMap(kWeaponsTab, kStoreScroll);
          },
          true, refs->goToStoreButton, 0, hideInt, true, refs->okayButtonSprite, 0, nullptr, false,
          CurrencyType::Cash, "");
      return false;
    }
  }
  return false;
}

// An active row is resumed without a charge and its progress panel asked for at once; an inactive
// one is paid for, and the panel follows from the delayed callback. The manager's own
// StartGangsterMission runs in either case, unless the row is missing or the charge fails.
void LevelManagerStory::StartGangsterMission(int missionIndex) {
  LevelManager& lm = Whole();
  GangstersManager* gangsters = GangstersManager::Instance();
  Gangster* row = gangsters ? gangsters->Row(missionIndex) : nullptr;
  if (!row) return;
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
  int gems = row->RequirementNamed("Gems");
  if (row->gangsterStatus.isActive) {
    if (lm.IsMapZoomed() && JobScreen(lm.currentMapScreen)) {
      lm.OnBackButtonClickOnMapInformation_Panel(false);
      lm.OnBackButtonClickOnMapInformation_Panel(false);
    } else if (lm.currentMapScreen == MapScreens::Gangster_Details) {
      // The bar shown without the full map still goes.
      lm.OnBackButtonClickOnMapInformation_Panel(false);
    }
    // Must be true before the panel routine reads it, otherwise that routine zooms the map itself
    // while tasks remain.
    gangsters->subMissionOpenFromMap = true;
    FillGangsterSubMission(missionIndex);
  } else {
    mission_num = 2 * missionIndex + 2;
    // Taken from the wallet at once: a charge left to the reward animation is dropped while another runs, and the
    // job would then count as paid for nothing.
    if (!ChargeMissionPrice(gems)) return;
    if (AnalyticsEventManager* a = AnalyticsEventManager::Instance())
      a->userSpendingGems(gems, "Mission " + std::to_string(mission_num) + " Start");
    ReferanceManager* refs = ReferanceManager::Instance();
    if (refs && refs->playerGems.size() > 0 && refs->playerGems[0]) {
      // Captures only the index, because the managers are looked up anew when it runs. It steps
      // back from map views that are still open before asking for the panel.
      ExtentionMethods::CallByDelay(*refs->playerGems[0], std::function<void(int)>([missionIndex](int) {
        LevelManager* now = LevelManager::Instance();
        GangstersManager* g = GangstersManager::Instance();
        if (!now || !g) return;
        if (now->IsMapZoomed() && JobScreen(now->currentMapScreen)) {
          now->OnBackButtonClickOnMapInformationPanel();
          now->OnBackButtonClickOnMapInformationPanel();
        } else if (now->currentMapScreen == MapScreens::Gangster_Details) {
          now->OnBackButtonClickOnMapInformationPanel();
        }
        g->subMissionOpenFromMap = true;
        now->FillGangsterSubMission(missionIndex);
      }), 12, 5);
    }
    row->gangsterStatus.isActive = true;
    row->gangsterStatus.isFailed = false;
  }
  // The panel routine begins with a half-second wait, so on a resume this call has run before the
  // panel reads the job's state.
  gangsters->StartGangsterMission(missionIndex);
}

void LevelManagerStory::FillGangsterSubMission(int _mission) { Whole().StartRoutine(FillGangsterSubMissionData(_mission)); }

// Shows the job's progress panel, moves the fill up to the new share and, once no sub-mission
// remains, gives the reward and has the panel closed. It sleeps several times, so managers are
// fetched again after waits and the job's data comes from a copy.
platform::Routine LevelManagerStory::FillGangsterSubMissionData(int index) {
  co_await platform::Seconds{0.5f};
  LevelManager& lm = Whole();
  GangstersManager* gangsters = GangstersManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  Gangster* live = gangsters ? gangsters->Row(index) : nullptr;
  Object* panel = refs ? refs->gangsterSubMissionPanel.get() : nullptr;
  if (!live || !panel) co_return;
  if (!gangsters->subMissionOpenFromMap && !live->AllSubMissionsDone()) {
    lm.ApplyMapZoom();
    if (lm.currentMapScreen != MapScreens::Map) {
      lm.OnBackButtonClickOnMapInformationPanel();
      co_await platform::Seconds{1};
    }
  }
  if (!(gangsters = GangstersManager::Instance()) || !(live = gangsters->Row(index))) co_return;
  ReleaseFire();
  // Undone by EnableButtons in CloseSubMissionPanel, so a way out of the panel has to go through
  // that method.
  if (lm.GameTestScript) lm.GameTestScript->DisableButtons();
  // A copy, so later waits do not depend on the live row, and setting influence to 0 for a
  // finished job changes only what the panel shows.
  Gangster g = *live;
  panel->SetActive(true);
  if (gangsters->isGoagiMissionRunning)
    lm.currentMapScreen = MapScreens::Carl_Goagi;
  else if (gangsters->isPetieMissionRunning)
    lm.currentMapScreen = MapScreens::Pistol_Petie;
  lm.ShowMapTopBar();
  bool remain = !g.AllSubMissionsDone();
  SetText(Child(panel, 0), remain ? "MISSION PROGRESS" : "MISSION COMPLETED");
  Object* next = Child(panel, 6);
  Show(next, remain);
  if (!remain) g.influence = 0;
  SetPicture(Child(panel, 1), g.icon);
  SetText(Child(Child(panel, 1), 0), g.name);
  SetText(Child(panel, 2), Percent(g.influence));
  SetText(Child(panel, 3), Percent(100 - g.influence));
  // Rewards are read by place: RP must be first and gems second, and a reward of another type in
  // that place counts as 0.
  int rp = g.rewards.size() > 0 && g.rewards[0].type == RequirementType::RP ? g.rewards[0].quantity : 0;
  int gems = g.rewards.size() > 1 && g.rewards[1].type == RequirementType::Gems ? g.rewards[1].quantity : 0;
  Object* tasks = Child(panel, 5);
  if (gangsters->isMissionStarted) {
    int n = static_cast<int>(g.Sub_Missions.size());
    for (int k = 0; tasks && k < tasks->transform().childCount(); ++k) Show(Child(tasks, k), k < n);
    for (int k = 0; k < n; ++k) {
      Object* task = Child(tasks, k);
      if (!task) break;
      const Gangster_Sub_Mission& s = g.Sub_Missions[k];
      // An inactive task gets the dim picture and neither child 0 nor the info text; an active one
      // shows its text until completed, when child 0 appears instead.
      if (auto* image = task->GetComponent<platform::Image>()) image->sprite = s.isActive ? s.DarkLayer : s.DimLayer;
      Show(Child(task, 0), s.isActive && s.isCompleted);
      SetText(Child(task, 1), "Task." + std::to_string(k + 1));
      SetText(Child(task, 2), s.MissionInfo);
      Show(Child(task, 2), s.isActive && !s.isCompleted);
    }
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlayPanelPopUpSound_normal();
  Object* fill = Child(panel, 4);
  // Only the gain moves: the fill keeps the value it last reached.
  if (g.SubMissionCompleteCount == 0 || g.influence >= 100) SetFill(fill, 0);
  co_await platform::Seconds{0.2f};
  float target = (100 - g.influence) / 100;
  // From 0 to a target of 0.33 this takes 17 steps and ends near 0.34. The 0.001 margin keeps
  // rounding from adding a step when the target is already reached, and held is tested on each
  // pass because the panel may go during the wait.
  for (platform::Ref<Object> held(fill); held && FillOf(held.get()) <= target - 0.001f;) {
    SetFill(held.get(), FillOf(held.get()) + kFillStep);
    co_await platform::Seconds{kFillStep};
  }
  co_await platform::Seconds{1};
  if (!remain) {
    if (LevelManager* now = LevelManager::Instance()) now->GiveRewardToPlayer(0, rp, gems, false);
    // Cleared only now, after the reward: until then RefusedWhileAMissionRuns turns other starts
    // away, and the task list above is filled only while it is set.
    if (GangstersManager* now = GangstersManager::Instance()) now->isMissionStarted = false;
    hidePanel();
  }
  OnClick(next, [this] {
    CloseSubMissionPanel();
    Whole().OnBackButtonClickOnMapInformationPanel();
    Whole().OnBackButtonClickOnMapInformationPanel();
  });
  co_await platform::Seconds{0.5f};
}

// Undoes what the panel routine set: hides the panel, gives the buttons back and returns a job
// screen to Map. Other screens are left as they are, since the panel may close over them.
void LevelManagerStory::CloseSubMissionPanel() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) Show(refs->gangsterSubMissionPanel.get(), false);
  LevelManager& lm = Whole();
  if (lm.GameTestScript) lm.GameTestScript->EnableButtons();
  if (JobScreen(lm.currentMapScreen)) lm.currentMapScreen = MapScreens::Map;
  // The panel may have shown over the corner map, whose top bar then goes with it.
  if (lm.IsMapZoomed())
    lm.ShowMapTopBar();
  else
    lm.HideMapTopBar();
}

void LevelManagerStory::hidePanel() { Whole().StartRoutine(HidePanelLater()); }

// Leaves the finished panel readable for 2.5 s, then closes it and returns the player to where the
// job was begun: the quests panel after a start from home, otherwise two steps back through the
// map views.
platform::Routine LevelManagerStory::HidePanelLater() {
  co_await platform::Seconds{2.5f};
  CloseSubMissionPanel();
  LevelManager& lm = Whole();
  if (isMissionFromHome) {
    lm.missionQuestIndex = 50;
    lm.OnPauseBtnClick();
    lm.openQuestsPanel(0);
  } else {
    lm.OnBackButtonClickOnMapInformationPanel();
    lm.OnBackButtonClickOnMapInformationPanel();
  }
  // Reset last because the branch above needs it; left true, the next start from the map would be
  // reported as one from home.
  isMissionFromHome = false;
}
