// LevelManager, story part: the two pages of the mission and quest list, rebuilt from the rows at every opening.
#include <string>

#include "mapstore/ShopManager.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/LevelManagerStory.h"

namespace {

using platform::Object;
using widgets::Child;
using widgets::SetText;
using widgets::Show;

constexpr int kMissionsOpenedEvent = 165, kQuestsOpenedEvent = 166;
// The missions page in story order: story 0, 1, gangster 0, 1, story 2, 3.
struct ListRow {
  bool gangster;
  int index;
};
constexpr ListRow kMissionRows[] = {{false, 0}, {false, 1}, {true, 0}, {true, 1}, {false, 2}, {false, 3}};

// Walks down by child number: {4, 1, 2, 1} is child 4 of the row, then its child 1, then 2, then
// 1. The numbers depend on the row's layout in the scene, so moving a child there breaks them
// here.
Object* Path(Object* o, std::initializer_list<int> path) {
  for (int i : path) o = Child(o, i);
  return o;
}

void SetSprite(Object* o, const platform::Sprite& s) {
  if (auto* image = o ? o->GetComponent<platform::Image>() : nullptr) image->sprite = s;
}

void SetInteractable(Object* o, bool on) {
  if (auto* b = o ? o->GetComponent<platform::Button>() : nullptr) b->interactable = on;
}

// Not pressable, no price, the text shown.
void SetCaption(Object* button, const std::string& text) {
  // Child 0 of a button holds the price and child 1 the text; the two take turns being visible.
  SetInteractable(button, false);
  Show(Child(button, 0), false);
  SetText(Child(button, 1), text);
  Show(Child(button, 1), true);
}

// Story missions and gangster jobs block each other and the start of quests; a running quest is
// not counted here.
bool MissionOrJobRuns() {
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  return (missions && missions->isMissionStarted) || (gangsters && gangsters->isMissionStarted);
}

// Sprite 0 marks a requirement as met, sprite 1 as not met. The fallback is static so that the
// returned reference stays valid when the list is too short.
const platform::Sprite& Mark(const ReferanceManager& r, bool met) {
  static const platform::Sprite none;
  std::size_t i = met ? 0 : 1;
  return i < r.requirdItemInMissionPanel.size() ? r.requirdItemInMissionPanel[i] : none;
}

// Background 1 is for rows that are under way, ready or active, 0 for the rest. A negative index
// turns into a huge unsigned number and gets the empty sprite.
const platform::Sprite& Bg(const ReferanceManager& r, int i) {
  static const platform::Sprite none;
  return static_cast<std::size_t>(i) < r.questsBg.size() ? r.questsBg[i] : none;
}

// Hides both pages, whichever is being opened, so the other one cannot stay visible behind it; the
// rows are then filled out of sight.
void OpenPage(ReferanceManager& r, int page) {
  for (auto& p : r.missionQuestPanels) Show(p.get(), false);
  (void)page;
}

// Called last, when the rows are ready. A page missing from the list is not shown, but the event
// and the click sound still go out.
void ShowPage(ReferanceManager& r, int page, int event) {
  if (static_cast<std::size_t>(page) < r.missionQuestPanels.size()) Show(r.missionQuestPanels[page].get(), true);
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(event);
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

}  // namespace

void LevelManagerStory::OpenMissionContentPanel() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  lm.currentMapScreen = MapScreens::Missions;
  lm.missionQuestIndex = 0;
  lm.ShowMapScreenName();
  if (!refs) return;
  ReferanceManager& r = *refs;
  OpenPage(r, 0);
  ProgressManager* pm = ProgressManager::Instance();
  // Without a ProgressManager both count as 0, so any requirement above zero is marked as not met.
  int cash = pm ? pm->totalPlayerMoney : 0, rp = pm ? pm->totalPlayerRP : 0;
  ShopManager* shop = ShopManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  Object* rows = r.questContent.empty() ? nullptr : r.questContent[0].get();
  // Six is the length of kMissionRows; a longer table needs a higher limit here and another row in
  // the scene.
  for (int i = 0; i < 6; ++i) {
    Object* row = Child(rows, i);
    if (!row) break;
    Object *button = Child(row, 5), *rpMark = Path(row, {4, 1, 0, 2}), *otherMark = Path(row, {4, 1, 2, 2});
    // The rows are reused from the last opening, so the completed mark, the button and the
    // background are reset first. A locked row matches none of the branches below and keeps this
    // state: START, not pressable.
    Show(Child(row, 6), false);
    SetInteractable(button, false);
    SetSprite(row, Bg(r, 0));
    SetText(Child(button, 1), "START");
    bool completed = false, started = false, unlocked = false, ready = false, paid = false;
    const ListRow kind = kMissionRows[i];
    if (!kind.gangster) {
      Mission* m = MissionManager::Row(kind.index);
      if (!m) continue;
      SetText(Path(button, {0, 1}), std::to_string(m->StartPrice()));
      for (std::size_t k = 0; k < m->requirdItems.size(); ++k) {
        const RequirdItem& item = m->requirdItems[k];
        // The cash amount is asked of the mission, the RP amount read straight from the item. With
        // 500 in cash and 400 needed the mark is sprite 0, with 300 it is sprite 1. Other
        // requirement types change nothing in the row.
        if (item.requirementType == RequirementType::Cash) {
          int need = m->RequirdItemsQuanitity(static_cast<int>(k));
          SetText(Path(row, {4, 1, 2, 1}), std::to_string(need));
          SetSprite(otherMark, Mark(r, cash >= need));
        } else if (item.requirementType == RequirementType::RP) {
          SetText(Path(row, {4, 1, 0, 1}), std::to_string(item.RequirdItemQuanitity));
          SetSprite(rpMark, Mark(r, rp >= item.RequirdItemQuanitity));
        }
      }
      // Both kinds of row are reduced to the same five flags, so the chain below can treat
      // missions and gangster jobs alike.
      const MissionStatus& s = m->missionStatus;
      completed = s.isMissionCompleted;
      started = m->isMissionStarted;
      unlocked = s.isMissionUnLocked;
      ready = s.isMissionReadyToStart;
      paid = s.isMissionActive;
    } else {
      if (!gangsters || kind.index >= static_cast<int>(gangsters->Gangsters.size())) continue;
      // The jobs' requirement rows come with the gangster jobs; the weapon mark follows the store now.
      SetSprite(otherMark, Mark(r, shop && shop->isWeaponItemBaughted()));
      const GangsterStatus& s = gangsters->Gangsters[kind.index].gangsterStatus;
      completed = s.isCompleted;
      started = s.isStarted;
      unlocked = s.isUnLocked;
      ready = s.isReadyToStart;
      paid = s.isActive;
    }
    // The order matters: completed wins over started and started over unlocked, since a finished
    // mission may still have the earlier flags set.
    if (completed) {
      Show(rpMark, true);
      Show(otherMark, true);
      SetCaption(button, "COMPLETED");
      SetSprite(row, Bg(r, 0));
      Show(Child(row, 6), true);
    } else if (started) {
      SetCaption(button, "In Process");
      SetSprite(row, Bg(r, 1));
    } else if (unlocked) {
      // Pressable unless another mission or job runs and this row is not ready; SetCaption then
      // switches the button off again.
      SetInteractable(button, true);
      if (ready)
        SetSprite(row, Bg(r, 1));
      else if (MissionOrJobRuns())
        SetCaption(button, "Complete Previous\nMission First");
      // Paid already: the price gives way to START, so the player is not shown a charge again.
      if (paid) {
        Show(Child(button, 0), false);
        SetText(Child(button, 1), "START");
        // An unpaid row that is blocked by another mission gets past both branches and keeps its
        // "Complete Previous" caption instead of a price.
        Show(Child(button, 1), true);
      } else if (!MissionOrJobRuns() || ready) {
        // A row unpaid again (after a failure) shows its price: starting it charges the gems.
        Show(Child(button, 0), true);
        Show(Child(button, 1), false);
      }
    }
  }
  ShowPage(r, 0, kMissionsOpenedEvent);
}

void LevelManagerStory::OpenQuestContentPanel() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  lm.currentMapScreen = MapScreens::Quests;
  lm.missionQuestIndex = 1;
  lm.ShowMapScreenName();
  if (!refs) return;
  ReferanceManager& r = *refs;
  OpenPage(r, 1);
  // The quests' rows are the second content list. Without it, or without a QuestsManager, the page
  // still opens but no row is filled.
  Object* rows = r.questContent.size() < 2 ? nullptr : r.questContent[1].get();
  for (int i = 0; quests && i < static_cast<int>(quests->Quests.size()); ++i) {
    Object* row = Child(rows, i);
    if (!row) break;
    const Quests& q = quests->Quests[i];
    Object* button = Child(row, 5);
    SetText(Child(row, 1), q.questTitleText);
    SetText(Child(row, 2), q.questInfoText);
    // Reset for every row before its state is known. A quest neither completed nor active keeps
    // the button unpressable and its text hidden.
    Show(button, true);
    SetInteractable(button, false);
    Show(Child(button, 1), false);
    Show(Child(row, 7), false);
    // Icon 0 is for completed and locked quests, icon 1 for active ones; a quest with too few
    // icons keeps the picture the row already has.
    auto icon = [&](int k) {
      if (static_cast<std::size_t>(k) < q.questIcon.size()) SetSprite(Child(row, 0), q.questIcon[k]);
    };
    if (q.questStatus.isCompleted) {
      // A completed quest shows the mark, child 2, on each of its requirement rows, however many
      // the scene has.
      if (Object* reqs = Child(row, 4))
        for (int k = 0; k < reqs->transform().childCount(); ++k) Show(Path(reqs, {k, 2}), true);
      SetSprite(row, Bg(r, 0));
      icon(0);
      SetCaption(button, "COMPLETED");
      Show(Child(row, 7), true);
    } else if (q.questStatus.isActive) {
      SetSprite(row, Bg(r, 1));
      icon(1);
      if (q.questStatus.isStarted) {
        SetCaption(button, "In Process");
      } else {
        // An active quest can be started only while no story mission or gangster job runs. Unlike
        // the missions page, the button still reads START when blocked, and no price is shown.
        SetInteractable(button, !MissionOrJobRuns());
        Show(Child(button, 0), false);
        SetText(Child(button, 1), "START");
        Show(Child(button, 1), true);
      }
    } else {
      SetSprite(row, Bg(r, 0));
      icon(0);
    }
  }
  ShowPage(r, 1, kQuestsOpenedEvent);
}
