// ClientManager: placing the figures of the accepted orders, bringing back lost ones, and their departure.
#include <algorithm>

#include "platform/log.h"
#include "platform/minimap.h"
#include "platform/random.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/ClientModel.h"
#include "trade/ClientWaitTimer.h"

namespace {

// Gives the key of a standing point, so area 2 and point 5 become "2_5". The occupied list, a
// figure's standingLocation and the search in FreePoints all use this exact text, so a change of
// format must reach all of them.
std::string Key(int area, int point) { return std::to_string(area) + "_" + std::to_string(point); }

// The figure's resource name without the folder: trimmed name, "_", gender.
std::string FigureName(const Client& c) {
  // sizeof counts the literal's closing null, so 13 - 1 = 12 characters are cut off, exactly the
  // folder and its slash.
  return ClientManager::FigureResource(c.name, c.characterGender).substr(sizeof("DrugClients/") - 1);
}

int PointCount(const ReferanceManager& refs, int area) {
  return area >= 0 && area < static_cast<int>(refs.clientGenrationArias.size())
             ? static_cast<int>(refs.clientGenrationArias[area].ariaPoints.size())
             : 0;
}

// The standing points of one placement run. Half the points of an area (at least one) are drawn before the area
// below is used, down to area 0 and round again from the level's area. Each draw is among the free points of the
// area only: a full area passes on at once, and when no area from the level's down has a free point the draw fails,
// so the client waits for a later run instead of the run looping. During the full tutorial the draws are the odd
// points 1, 3, 5, ... in turn, while free and within the area.
class PointDraw {
 public:
  // The occupied list is held by reference, so points taken between two draws are seen by the next
  // one. The starting area d must be a valid index, because FreePoints reads the area without a
  // check.
  PointDraw(const ReferanceManager& refs, const std::vector<std::string>& occupied, platform::Random& random, int d)
      : refs_(refs), occupied_(occupied), random_(random), d_(d), a_(d) {
    Enter(d_);
  }

  // With d_ at 2 a call can find areas 2, 1 and 0 full, and the third full one ends the loop with
  // false; area and point are then left as they were.
  bool Next(int& area, int& point) {
    for (int fullAreas = 0; fullAreas <= d_;) {
      // A used-up quota moves on without counting as a full area. Lower also sets c_ to 0, so this
      // happens at most once per call and the areas tried afterwards are all different.
      if (c_ >= h_) Lower();
      std::vector<int> free = FreePoints(a_);
      if (free.empty()) {
        Lower();
        ++fullAreas;
        continue;
      }
      ++c_;
      area = a_;
      point = Pick(free);
      return true;
    }
    return false;
  }

 private:
  void Enter(int a) {
    // Half is rounded down: 7 points give a quota of 3, and a single point gives 0, raised to 1.
    h_ = std::max(1, PointCount(refs_, a) / 2);
    c_ = 0;
  }
  void Lower() {
    if (--a_ < 0) a_ = d_;
    Enter(a_);
  }
  std::vector<int> FreePoints(int a) const {
    std::vector<int> free;
    const auto& points = refs_.clientGenrationArias[a].ariaPoints;
    // Points that are null are left out too, so the caller can use a drawn point without testing
    // it.
    for (int p = 0; p < static_cast<int>(points.size()); ++p)
      if (points[p] && std::find(occupied_.begin(), occupied_.end(), Key(a, p)) == occupied_.end()) free.push_back(p);
    return free;
  }
  int Pick(const std::vector<int>& free) {
    if (!TutorialManager::IsFullTutorialRunning()) return free[random_.Range(0, static_cast<int>(free.size()))];
    // The wanted number moves on by two even when its point is taken. With 0, 2, 3 and 5 free and
    // 1 wanted, the draw gives 3; the next one wants 3, finds it occupied and takes 5. An even
    // point is given only when no odd one is free.
    int wanted = tutorialNext_;
    tutorialNext_ += 2;
    auto has = [&](int p) { return std::find(free.begin(), free.end(), p) != free.end(); };
    if (has(wanted)) return wanted;
    for (int p : free)
      if (p % 2 == 1) return p;
    return free.front();
  }

  const ReferanceManager& refs_;
  const std::vector<std::string>& occupied_;
  platform::Random& random_;
  int d_, a_;
  int h_ = 1, c_ = 0;
  int tutorialNext_ = 1;
};

}  // namespace

bool ClientManager::IsSafeFigureName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

platform::Object* ClientManager::LoadClientModelFromResources(const std::string& _name, platform::Vector3 pos) {
  platform::Engine& e = engine();
  // The name comes from the saved roster: only a plain name of the fixed catalogue of figures is looked up or made.
  std::string key = "DrugClients/" + _name;
  if (!IsSafeFigureName(_name) || !e.HasResource(key)) {
    platform::log::Warning("no client figure called '" + platform::log::Printable(_name) + "'");
    return nullptr;
  }
  if (platform::Object* existing = e.FindObject(_name)) return existing;
  platform::Object* figure = e.InstantiateResource(key);
  if (!figure) return nullptr;
  figure->transform().SetPosition(pos);
  figure->transform().SetRotation({});
  figure->name = _name;
  return figure;
}

platform::Routine ClientManager::GoToGetOrder() {
  QuestsManager* quests = QuestsManager::Instance();
  if (quests && quests->isQuestStarted) _isClientGerenationRunning = true;  // the quest's end clears it
  if (_isClientGerenationRunning) co_return;
  // The flag is shared by all runs and outlives this routine, so each way out below has to clear
  // it; left set, it would turn every later run away.
  _isClientGerenationRunning = true;

  CopyOrders(ClientOrderStatus::ActiveOrder, activeClientList, activeClientIndices);
  // The member lists are refreshed by the generation loop too, so the run walks its own copies,
  // which stay the same across the waits.
  std::vector<Client> copy = activeClientList;
  std::vector<int> indices = activeClientIndices;

  ReferanceManager* refs = ReferanceManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  if (!refs || !lm || refs->clientGenrationArias.empty()) {
    _isClientGerenationRunning = false;
    co_return;
  }
  // Difficulty level 6 with a multiplier of 2 gives 3, so d is 2, the third area. A quotient of 0,
  // also used for a multiplier of 0, is clamped to area 0, and a large one to the last area; the
  // list is known not to be empty here.
  int quotient = refs->difficultyMultiplyer != 0 ? lm->GetDifficultyLevel() / refs->difficultyMultiplyer : 0;
  int d = std::clamp(quotient - 1, 0, static_cast<int>(refs->clientGenrationArias.size()) - 1);
  PointDraw draw(*refs, clientStandingPoint, engine().random(), d);
  co_await platform::NextFrame{};

  for (std::size_t j = 0; j < copy.size(); ++j) {
    int i = indices[j];
    // The roster may have changed during the waits: the entry must still be this client with its active order.
    bool same = i < static_cast<int>(AllClients.size()) && AllClients[i].name == copy[j].name &&
                AllClients[i].characterGender == copy[j].characterGender &&
                AllClients[i].clientOrderStatus == ClientOrderStatus::ActiveOrder;
    if (!same || AllClients[i].isClientGenerated || allGeneratedClients.count(i)) continue;
    refs = ReferanceManager::Instance();
    if (!refs) break;
    int area = 0, point = 0;
    if (!draw.Next(area, point)) {
      platform::log::Warning("no free standing point for " + platform::log::Printable(AllClients[i].name) +
                             ": placed in a later run");
      // A failed draw means no free point in any area the run may use, so the remaining clients
      // are not tried.
      break;
    }
    std::string key = Key(area, point);
    platform::Vector3 where = refs->clientGenrationArias[area].ariaPoints[point]->transform().position();
    const Client& c = AllClients[i];
    platform::Object* figureObject = LoadClientModelFromResources(FigureName(c), where);
    ClientModel* figure = figureObject ? figureObject->GetComponent<ClientModel>() : nullptr;
    if (!figure) continue;
    figure->clientIndex = i;
    figure->selectedClientIndex = static_cast<int>(j);
    figure->standingLocation = key;
    if (auto* item = figureObject->GetComponent<platform::MapItem>()) item->ShowIcon(true);
    AddClientStandingLocationName(key);
    // The two lists and the map are filled without a wait in between, so a position means the same
    // figure in both lists, as CheckForMissingClientModle expects.
    selectedClientsForOders.push_back(SelectedClientOrder{i, area, point, figureObject});
    allActiveClients.emplace_back(figureObject);
    allGeneratedClients[i] = figureObject;
    AllClients[i].isClientGenerated = true;
    co_await platform::Seconds{1};
  }
  _isClientGerenationRunning = false;
}

void ClientManager::CheckForMissingClientModle() {
  ReferanceManager* refs = ReferanceManager::Instance();
  for (std::size_t r = 0; r < selectedClientsForOders.size(); ++r) {
    SelectedClientOrder& record = selectedClientsForOders[r];
    if (record.clientModle) continue;
    int k = record.clientIndex;
    if (k < 0 || k >= static_cast<int>(AllClients.size())) continue;
    const Client& c = AllClients[k];
    std::string name = FigureName(c);
    // Rebuilds the figure at the point its record already holds, without a new draw. An index that
    // no longer fits gives null, and the record is then tried again at the next call.
    auto make = [&]() -> platform::Object* {
      if (!refs || record.clientAriaIndex < 0 ||
          record.clientAriaIndex >= static_cast<int>(refs->clientGenrationArias.size()))
        return nullptr;
      const auto& points = refs->clientGenrationArias[record.clientAriaIndex].ariaPoints;
      if (record.clientStandingPointIndex < 0 || record.clientStandingPointIndex >= static_cast<int>(points.size()) ||
          !points[record.clientStandingPointIndex])
        return nullptr;
      platform::Object* o =
          LoadClientModelFromResources(name, points[record.clientStandingPointIndex]->transform().position());
      if (ClientModel* figure = o ? o->GetComponent<ClientModel>() : nullptr) {
        figure->clientIndex = k;
        figure->selectedClientIndex = static_cast<int>(r);
        figure->standingLocation = Key(record.clientAriaIndex, record.clientStandingPointIndex);
      }
      return o;
    };
    platform::Object* figure = nullptr;
    // A live figure in the map is taken over; for a dead entry the scene is searched by name
    // first, and only then is a new one made.
    auto it = allGeneratedClients.find(k);
    if (it == allGeneratedClients.end()) {
      figure = make();
    } else if (it->second) {
      figure = it->second.get();
    } else {
      figure = engine().FindObject(name);
      if (!figure) figure = make();
    }
    if (figure) allGeneratedClients[k] = figure;
    record.clientModle = figure;
    if (r < allActiveClients.size()) allActiveClients[r] = figure;
  }
  if (static_cast<int>(selectedClientsForOders.size()) < GetTotalActiveClients()) StartRoutine(GoToGetOrder());
}

void ClientManager::DestroyClient() {
  LevelManager* lm = LevelManager::Instance();
  ClientModel* figure = lm ? lm->currentClientModle.get() : nullptr;
  if (!figure) return;
  // The reaction comes first because it also starts the removal of the map icon; the line below
  // hides only an icon that is not being removed yet.
  figure->OrderComplete(_isOrderAccepted);
  if (auto* item = figure->object().GetComponent<platform::MapItem>(); item && !item->removing()) item->ShowIcon(false);
  // The point is free from here on, while the figure is still reacting on it, so a new client may
  // be placed there.
  RemoveClientStandingLocationName(figure->standingLocation);
  if (figure->object().activeInHierarchy()) figure->StartRoutine(figure->RemoveWhenFarFromPlayer());
}

void ClientManager::GetClientDeActivate() {
  for (const SelectedClientOrder& record : selectedClientsForOders) {
    platform::Object* figure = record.clientModle.get();
    if (!figure) continue;
    if (auto* item = figure->GetComponent<platform::MapItem>())
      if (platform::Object* icon = item->icon()) icon->SetActive(false);
    figure->SetActive(false);
  }
}

void ClientManager::GetClientActivate() {
  for (const SelectedClientOrder& record : selectedClientsForOders) {
    platform::Object* figure = record.clientModle.get();
    if (!figure) continue;
    figure->SetActive(true);
    if (auto* item = figure->GetComponent<platform::MapItem>())
      if (platform::Object* icon = item->icon()) icon->SetActive(true);
    // Switching the figure off stopped its countdown; it goes on from where it stood.
    if (auto* timer = figure->GetComponent<ClientWaitTimer>()) timer->StartTimerAgain();
  }
}

void ClientManager::OnAppPause(bool paused) {
  // A resume arrives here as well, with false, and pays nothing.
  if (!paused) return;
  if (LevelManager* lm = LevelManager::Instance()) lm->CreditDuePayNow();
}

void ClientManager::OnAppQuit() {
  if (LevelManager* lm = LevelManager::Instance()) lm->CreditDuePayNow();
}
