#pragma once
// The dispatcher of the police on foot: the tuning of each level, the officer pairs with their crime bookkeeping, the
// search pause, the queue of people to search, crime reports sent to the nearest pair, and the switches of the police
// sets of the districts.
#include <deque>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

class PoliceMan;

// The police tuning of one level; the table is indexed by the level number, so row 0 is never read.
struct LevelsData {
  bool isSearchingPlaceEnabled = false;
  float searchingPlaceInterval = 30;
  float policeManWalkingSpeed = 1.5f;
  float policeManRunningSpeed = 4;
  float policeViewRadious = 20;
  float policeViewAngle = 120;
  int policeToSearch = 3;
  int damage = 10;
};

// The officers of a pair and their crime bookkeeping, as both dispatchers keep it.
struct PoliceCrimeRecord {
  // The two officers: an officer's identity is its index here, its partner the other one.
  std::vector<platform::Ref<platform::Object>> PoliceMan;
  platform::Vector3 currentCrimePosition{};
  platform::Ref<platform::Object> currentCeckingPerson;
  int currentNodeIndex = 0;
  bool isCrimePointChecked = false;
  float lastSearchTime = 0;
  bool isPlayerDoneACrime = false;
  platform::Vector3 checkedPlayerCrimePoint{};
  bool isCrimeAreaChecked = false;
  float nextPlaceVisitTime = 0;
};

// One officer pair of the dispatcher; a pair's index in the table is its group number.
struct PoliceGroup : PoliceCrimeRecord {
  bool canStartSearching = true;
  bool canPlayAlart = true;
};

class PoliceManager : public Singleton<PoliceManager> {
 public:
  float timeToRestAfterChecking = 30;
  float _timer = 0;
  bool canSearchNow = true;
  bool canShowConfigrationDialog = true;
  std::vector<LevelsData> levels;
  // East: each child is a walk area whose children are walk nodes. West: the children are the walk nodes.
  platform::Ref<platform::Object> policeManWalkPointsParent;
  platform::Ref<platform::Object> police2ManWalkPointsParent;
  bool isPlayerShootOnPolice = false;
  bool isPoliceChasing = false;
  bool isPoliceSearching = false;
  std::vector<PoliceGroup> policeGroup;
  std::deque<platform::Ref<platform::Object>> peopleFroSearch;
  bool isPeopleSearchComplete = true;
  bool cantartPeopleSearching = true;
  platform::Vector3 currentCrimePoint{};
  platform::Vector3 lastCrimePoint{};
  int nearestWonderPointFromCurrentCrimePoint = 0;
  int nearestWonderPointFromLastCrimePoint = 0;
  int searchingGroupNumber = 0;
  int searchingPersonNumber = 0;
  float supportingPersonStoppingDistance = 5;
  float checkingDistance = 6;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

  // A crime was reported at this point: the nearest pair whose first officer is on duty is told of it.
  void CrimeHappens(platform::Vector3 _crimePoint);
  void CrimePointChecked(int _policeGroup, int _policeManIdentity);
  void DestinationChanges(int _groupIndex, int _policeManIndex, int _nodeIndex);
  int GetDestinationIndex(int _groupIndex) const;
  bool IsCrimePointActive(int _policeGroupIndex) const;
  // The pair searches this person; the partner turns to face it.
  void CurrenCheckingPerson(int _policeGroupIndex, int _policeManIdentity, platform::Object* _currentPerson);
  // The pair's searched person, or while there is none the partner officer.
  platform::Object* GetCurrenCheckingPerson(int _policeGroupIndex, int _policeManIdentity) const;
  // Fills the search queue from what an officer sees: the player first, or the player alone among several people.
  void UpdatePeopleForSearch(const std::vector<platform::Ref<platform::Object>>& _people);
  void TogglePolice(bool _isActive);
  void ToggleBikerPolice(bool _isActive);
  // The search pause starts again at its full length.
  void StartTimerToResumeStartChecking();
  // Every officer re-reads the tuning of the current level.
  void UpdatePolice();
  // After a revive: bikers normal, the search pause started, no officer suspicious.
  void MakePolicesNormal();

  // The tuning of the current level.
  int LevelNumber() const;
  const LevelsData& Level() const;
  bool IsSearchingPlaceEnabled() const { return Level().isSearchingPlaceEnabled; }
  float SearchingPlaceInterval() const { return Level().searchingPlaceInterval; }
  float PoliceManWalkingSpeed() const { return Level().policeManWalkingSpeed; }
  float PoliceManRunningSpeed() const { return Level().policeManRunningSpeed; }
  float PoliceViewRadious() const { return Level().policeViewRadious; }
  float PoliceViewAngle() const { return Level().policeViewAngle; }
  int PoliceToSearch() const { return Level().policeToSearch; }
  int PoliceGunDamage() const { return Level().damage; }

  // Whether an officer of the pair suspects the player.
  bool checkForPolice(int _policeGroup) const;
  // Re-arms the pair's alert once no officer of it suspects the player any more (nothing in play starts it).
  platform::Routine startCheckingForAlart(int _policeGroup);

  // The officer component of an officer of a pair; none when the pair, the officer or its component is missing.
  PoliceMan* Officer(int _policeGroup, int _policeManIdentity) const;
  PoliceGroup* Group(int _policeGroup);
  const PoliceGroup* Group(int _policeGroup) const;
  // The walk point (an east area or a west node) of the current district nearest to the point; 0 without any.
  int NearestWonderPoint(platform::Vector3 point) const;
};
