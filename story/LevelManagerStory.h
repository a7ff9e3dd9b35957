#pragma once
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
// LevelManager, missions and informer part.
class LevelManager;
struct Mission;

class LevelManagerStory {
 public:
  int informarShouldComeAtlevel = 3;
  int informerMissedAtLevel = 0;
  bool isMissionFromHome = false;
  bool isIpadCallOpen = false;
  int missionCallCount = 0;

  // A mission call waits on the tablet; leaving the dark web rings it on the phone. The tablet's call view comes with
  // the missions.
  void OpenIpadForCall() { isIpadCallOpen = true; }
  // The mission and quest lists' pages; they come with the lists.
  void OpenMissionContentPanel();
  void OpenQuestContentPanel();

  // ---- the mission bar on the map and the mission start
  // Fills the bar of a story mission (title, place, briefing, requirement slots with their tick or cross, the plain
  // or priced start button) and slides it in.
  void ShowMapMissionOverlay(int _missionIndex);
  // The bar's start button: refused while a mission runs or a requirement is unmet (a dialog says which), else the
  // price is charged once and the mission begins.
  void OnMissionStartButtonCilck(int _missionIndex);

  // ---- the crime board's pages; they come with the crime board
  void ConfigureLeftRightButtonsForCrimeInfoPage() {}
  void BarAttenderClicked() {}
  void ChemlabpersonButtonClicked() {}
  void WeaponDealerClicked(bool canExit = false) { (void)canExit; }

 protected:
  friend class LevelManager;
  // The methods of this part that are called by name.
  static std::vector<platform::MethodEntry<LevelManager>> NamedMethods();
  LevelManager& Whole();
  const LevelManager& Whole() const;

 private:
  platform::Routine FillMissionBar(int missionIndex);
  bool CheckRequirments(const Mission& mission, int missionindex);
  void StartMission(int missionIndex);
  // Takes the gem price from the wallet now; false (nothing taken) when the gems do not cover it.
  bool ChargeMissionPrice(int price);
};
