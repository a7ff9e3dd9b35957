#pragma once
// The informer of the first story mission: he walks one of three routes to the police station, faster while he sees
// the player (at once at a run when the player is armed). Caught on foot he is taken in the capture cut-scene;
// killed, he drops his documents; when the last point of his route becomes his destination the mission is failed.
#include <vector>

#include "shell/BasicCheractor.h"

namespace platform {
class Animator;
class NavAgent;
class MapItem;
}  // namespace platform
namespace GenralView {
class GenralFieldOfView;
}

class Infarmer : public BasicCheractor {
 public:
  static constexpr float kWalkSpeed = 0.8f;
  static constexpr float kRunSpeed = 2;
  // Seconds of being watched for the animation, and for the speed, to go from walk to run.
  static constexpr float kRunAnimationRate = 40;
  static constexpr float kSpeedRate = 20;
  static constexpr float kBodyShownFor = 30;

  using ObjRef = platform::Ref<platform::Object>;

  ObjRef documents;
  ObjRef actualDocuments;
  std::vector<ObjRef> _path_1, _path_2, _path_3;
  platform::Ref<platform::NavAgent> _agent;
  platform::Ref<platform::Animator> _animator;
  platform::Transform* _myTransform = nullptr;
  int _IndexCounter = 0;
  std::vector<ObjRef> _currentPath;
  bool _isPathComplete = false;
  bool _isNPCWalking = true;
  bool _isNPCRuning = false;
  bool _isDie = false;
  bool _isPlayerOnBike = false;
  float informarSpeed = 1.3f;
  float walkingSpeedAnimator = 0;
  platform::Ref<GenralView::GenralFieldOfView> _fov;
  bool _reachedDest = false;
  ObjRef _target;

  void OnEnabled() override;
  void OnFrame() override;
  void OnAfterFrame() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Take_Damage(platform::Vector3 point, int damage) override;

  void GetActivePlayer();
  void GotoNextPoint();

 private:
  void Arrived();
  void SetAgent(bool on);
  platform::MapItem* MapIcon() const;
  // Which of the three routes he walks, 0 to 2.
  int route_ = 0;
};
