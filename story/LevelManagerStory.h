#pragma once
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
// LevelManager, missions and informer part: the mission bar and start, the mission call on the tablet and the crime
// board.
class LevelManager;
struct Mission;
struct Gangster;

class LevelManagerStory {
 public:
  int informarShouldComeAtlevel = 3;
  int informerMissedAtLevel = 0;
  bool isMissionFromHome = false;
  bool isIpadCallOpen = false;
  // Rejected mission calls in this scene load; with three behind it the next reject accepts.
  int missionCallCount = 0;

  // ---- the mission call on the tablet
  // Rings the pending call on the tablet; nothing while the tablet is up.
  void OpenIpadForCall();
  void AcceptIpadCall();
  void RejectIpadCall();

  // ---- the crime board: page 0 the weapon dealer, 1 the bartender, 2 the chemist, in a two-slot carousel
  // The documents were pinned: the background closes the board and the arrows work (or neither, with false).
  void WeaponDealerClicked(bool isExitButtonsWorking);
  // Opens on page 0 (nothing while the dark-web screen is up), 1 or 2; during the bar or chem-lab mission the
  // board shows that mission's page whatever was asked.
  void WeaponDealerClicked();
  void BarAttenderClicked();
  void ChemlabpersonButtonClicked();
  void ConfigureLeftRightButtonsForCrimeInfoPage();
  void OnLeftButtonClickOnCrimeInfoPage();
  void OnRightButtonClickOnCrimeInfoPage();
  // Gives the controls back, or the first time after pinning during the informer mission completes it.
  void OnHideButtonClickOnCrimeInfoPage();
  void ShowInfo(int pageIndex);
  // Each page's buttons, for the slot on show.
  void WeaponDealerButtonClickedInfo();
  void BarAttenderButtonClickedInfo();
  void ChemlabpersonButtonClickedInfo();
  // ---- the mission and quest list: page 0 missions, 1 quests (the map's openQuestsPanel shows them)
  void OpenMissionContentPanel();
  void OpenQuestContentPanel();

  // ---- the mission bar on the map and the mission start
  // Fills the bar of a story mission (title, place, briefing, requirement slots with their tick or cross, the plain
  // or priced start button) and slides it in.
  void ShowMapMissionOverlay(int _missionIndex);
  // The bar's start button: refused while a mission runs or a requirement is unmet (a dialog says which), else the
  // price is charged once and the mission begins.
  void OnMissionStartButtonCilck(int _missionIndex);
  // The requirement rows of a mission (one a row: its tick or cross, the icon, or the icon with the amount), as the
  // mission bar and the property bar show them.
  void FillRequirementRows(platform::Object* rows, const Mission& mission);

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
  platform::Routine IpadCallOpenEffect();
  void IpadCallHideEffect();
  void OpenCrimeInfoPage(int page);
  void CallOnCounterForCrimeInfoPage(bool left);
  platform::Routine PlayEffectOfCrimeInfoPage(bool left);
  void SetUpCrimeInfoPage(int page);
  // The hire button of a person's page: hiring when the place is bought, else the buy-it-first notice.
  void SetUpHireButton(bool bartender);
  platform::Routine FillGangsterBar(int index);
  platform::Routine FillGangsterSubMissionData(int index);
  platform::Routine HidePanelLater();
  void CloseSubMissionPanel();
};
