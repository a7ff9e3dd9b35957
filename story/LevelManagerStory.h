#pragma once
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
// LevelManager, missions and informer part.
class LevelManager;
struct Mission;
struct Gangster;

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

  // ---- the mission bar on the map and the mission start
  // Fills the bar of a story mission (title, place, briefing, requirement slots with their tick or cross, the plain
  // or priced start button) and slides it in.
  void ShowMapMissionOverlay(int _missionIndex);
  // The bar's start button: refused while a mission runs or a requirement is unmet (a dialog says which), else the
  // price is charged once and the mission begins.
  void OnMissionStartButtonCilck(int _missionIndex);

  // ---- the gangster bar and the sub-mission panel
  int mission_num = 0;  // analytics number of the tapped job
  // Fills the bar of a gangster (owner, control split, RP asked, a mark per requirement, START or the gem price)
  // and slides it in.
  void FillGangsterDataOnInfoBar(int index);
  // The bar's start button: refused while a mission or job runs, else the requirement test and the start.
  void OnGangsterMissionStartButtonCilck(int missionIndex);
  bool CheckGangsterRequirments(const Gangster& currentMission, int missionindex);
  // Charges the price of an unpaid row (at once, from the wallet) and starts the job.
  void StartGangsterMission(int missionIndex);
  void FillGangsterSubMission(int _mission);
  // Closes the sub-mission panel 2.5 s after the reward.
  void hidePanel();

  // ---- the crime board's pages; they come with the crime board
  void ConfigureLeftRightButtonsForCrimeInfoPage() {}
  void BarAttenderClicked() {}
  void ChemlabpersonButtonClicked() {}
  void WeaponDealerClicked(bool canExit = false) { (void)canExit; }
  // The mission and quest lists' page; it comes with the lists.
  void openQuestsPanel(int index) { (void)index; }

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
  platform::Routine FillGangsterBar(int index);
  platform::Routine FillGangsterSubMissionData(int index);
  platform::Routine HidePanelLater();
  void CloseSubMissionPanel();
};
