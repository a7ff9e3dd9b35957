#pragma once
// The volume at the bar (and the one at the chem lab): when the player and the new employee following him are both
// inside, the employee's information cut-scene starts.
#include "platform/object.h"

class PlayerAndBarTenderDetectionAtBarForCutScene : public platform::Component {
 public:
  bool isPlayerEnter = false;
  bool isBartenderEnter = false;
  bool isChemistEnter = false;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  void BarTenderCheck();
  void ChemistCheck();
};
