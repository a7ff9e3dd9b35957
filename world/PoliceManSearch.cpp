// The officer's people search: its start, its routine, the end of the search pose, the re-permission after the
// cool-down and the lift of the cool-down when drugs change hands.
#include "platform/scene.h"
#include "world/PoliceMan.h"
#include "world/PoliceManager.h"

void PoliceMan::StartSearching() {}

platform::Routine PoliceMan::SearchingProcess() { co_return; }

void PoliceMan::PersonSearched() { _isSearchingAnimationRunning = false; }

void PoliceMan::ToggleSearching() {
  PoliceManager* police = PoliceManager::Instance();
  PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr;
  if (pair && pair->lastSearchTime < static_cast<float>(engine().time().time())) pair->canStartSearching = true;
}

void PoliceMan::DrugTransactionHappens() {
  PoliceManager* police = PoliceManager::Instance();
  if (PoliceGroup* pair = police ? police->Group(policeGroupNumber) : nullptr) pair->lastSearchTime = 0;
  StopRoutine(_toggleSearching);
  StopRoutine(_makeCollisionOff);
  ToggleSearching();
  _isCollisionEntered = false;
}
