#pragma once
// A supplier's agent: waits at the meeting point, opens the pick-up box, and walks off to a hide point.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace platform {
class Animator;
class MapItem;
class NavAgent;
}  // namespace platform

class SupplierModel : public platform::Component {
 public:
  // Its supplier; found from the supplier list when first enabled.
  int supplierIndex = 2147483647;
  // Seconds it waits after a partial pick-up.
  int waitTime = 300;
  bool _isTimerRunning = false;
  platform::Ref<platform::Object> _point;
  platform::Ref<platform::NavAgent> _agent;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::Object> _player;
  bool _goToHidePoint = false;
  // The supplier-order-received event was raised during this visit.
  bool isEventCalled = false;
  bool _destinationSet = false;
  platform::Vector3 _target{};
  int _waitTime = 0;
  bool _once = false;
  bool _PlayerInRange = false;

  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstRun() override;
  void OnFrame() override;
  void OnAfterFrame() override;

  // The player's use action: opens the pick-up box when bag and pockets can take the whole order and the cash
  // covers it together with a pick-up cost not yet charged.
  void PickUpItem();
  // The pick-up box closed (done pressed or not).
  void StartTimerForUncompleteDrugOrder(bool isDonePressed);
  platform::Routine WaitForOrderComplete();
  void startMoving();
  // Hides the agent once the player is more than 10 m away; otherwise tries again in 15 s.
  void HideSupplierModel();
  void cancelOrder();
  void TogglePlayerInrange(bool _value);
  // A new visit: the same reset as when the agent is enabled; also used when it is sent out again while leaving.
  void BeginVisit();

  PLATFORM_METHODS(SupplierModel, platform::Component, {"HideSupplierModel", &SupplierModel::HideSupplierModel},
                   {"PickUpItem", &SupplierModel::PickUpItem})

 private:
  void Cache();
  void PickHidePoint();
  void ShowMapItem(bool show);
  void SetWalking(bool walking);
  void ClearSupplierOrder();
};
