#pragma once
// A usable door: it turns open and closed with its sounds, can stay locked behind a timed unlock, can let a gangster's
// scared runners go when it opens, and can be usable only while a quest is under way.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

enum class DoorType { CarDoor = 0, CarTrunk = 1, HomeDoor = 2, KichanTableDoor = 3 };

class Door : public platform::Component {
 public:
  DoorType doorTyp = DoorType::HomeDoor;
  bool isGangsters = false;
  bool isCar = false;   // turns about its pitch axis
  bool isSafe = false;  // turns about its roll axis
  bool isOpen = false;
  bool isLocked = false;
  bool isDefultOpen = false;  // opened by itself 2 s after its first run
  bool initialyLocked = false;
  bool playDoorAnimation = false;  // a turn is under way (1.5 s)
  bool isDoorOpnedFirstTime = false;
  bool isQuestDepended = false;
  float unLockTime = 5;
  float doorDiraction = 1;
  float StartUnlocktime = 0;
  bool canStartUnlock = false;
  platform::Ref<platform::Object> Knob;  // second child of the door's first child
  platform::Quaternion KnobstartRotation{};
  float doorFinalYOpenPos = 90;
  float doorFinalYClosePos = -12;
  std::vector<platform::Ref<platform::Object>> gangsterFriend;

  // The use action; also called to open the bar's and chem lab's doors after their staff is hired.
  void PickUpItem();
  // Opens (true) a closed door or closes (false) an open one without sounds; ignored while it turns.
  void OpenDoor(bool value);
  void AddComponents();
  void OffAnimation();

  void OnFirstRun() override;
  void OnFrame() override;
  PLATFORM_METHODS(Door, Component, {"AddComponents", &Door::AddComponents}, {"OffAnimation", &Door::OffAnimation})

 private:
  void StartOpenDoor();
  void EndOpenDoor();
  void Turn(bool playSounds);
  platform::Routine ReleaseGangsterFriends();
  platform::Quaternion Target() const;

  platform::Vector3 _currentRot{};
  platform::RoutineHandle release_;
};
