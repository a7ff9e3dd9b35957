/*
 * Counts a placed client's wait down and cancels the order when it runs out, and shows or hides
 * the figure by switching its renderers and its ClientModel together. The remaining seconds live
 * in _timer, outside the routine, so StartTimerAgain continues the wait where it stood.
 */
#include "trade/ClientWaitTimer.h"

#include "platform/render.h"
#include "shell/LevelManager.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/ClientModel.h"

namespace {

// The wait stands still while the story or a pause holds the city.
bool Frozen() {
  MissionManager* missions = MissionManager::Instance();
  TutorialManager* tutorial = TutorialManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  return (missions && missions->isMissionStarted) || (tutorial && tutorial->isFullTutorialIsRunning) ||
         (gangsters && gangsters->isMissionStarted) || (quests && quests->isQuestStarted) ||
         (lm && lm->isGamePaused);
}

}  // namespace

void ClientWaitTimer::OnFirstRun() {
  if (!_clientModel) _clientModel = object().GetComponent<ClientModel>();
  ClientManager* cm = ClientManager::Instance();
  _timer = cm ? cm->clientWaittime : 300;
  renderers.clear();
  for (platform::Renderer* r : object().GetComponentsInChildren<platform::Renderer>(true)) renderers.emplace_back(r);
  DeactivateMesh();
  countdown_ = StartRoutine(StartTimer());
}

platform::Routine ClientWaitTimer::StartTimer() {
  auto reacting = [this] { return _clientModel && _clientModel->_orderDeliverd; };
  while (_timer > 0 && !reacting()) {
    if (Frozen()) {
      co_await platform::Seconds{0.1f};
    } else {
      // Steps of one second stop exactly at 0: 1.5 goes to 0.5 and then to 0.
      _timer = _timer > 1 ? _timer - 1 : 0;
      co_await platform::Seconds{1};
    }
  }
  // A cancellation waits until the map is no longer zoomed; the manager is fetched again each
  // round since it may go during the wait.
  for (LevelManager* lm = LevelManager::Instance(); lm && lm->IsMapZoomed(); lm = LevelManager::Instance())
    co_await platform::Seconds{0.1f};
  if (ClientModel* model = _clientModel.get(); model && !model->isOrderdeliverd) model->CancleTheOrder();
}

void ClientWaitTimer::StartTimerAgain() {
  // The old countdown is stopped first, or two would take a second each from the same _timer.
  StopRoutine(countdown_);
  countdown_ = StartRoutine(StartTimer());
}

void ClientWaitTimer::SetVisible(bool on) {
  if (ClientModel* model = _clientModel.get()) model->SetEnabled(on);
  for (auto& r : renderers)
    if (r) r->SetEnabled(on);
}

void ClientWaitTimer::DeactivateMesh() {
  // A figure whose reaction has begun stays visible.
  if (ClientModel* model = _clientModel.get(); model && model->_orderDeliverd) return;
  SetVisible(false);
}

void ClientWaitTimer::ActivateMesh() { SetVisible(true); }
