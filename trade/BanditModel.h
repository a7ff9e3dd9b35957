#pragma once
// A bandit figure in the city: it stands idle with its icon on the map, bleeds when hit and dies when its health is
// gone.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "shell/BasicCheractor.h"

namespace platform {
class Animator;
class AudioSource;
class MapItem;
class NavAgent;
}  // namespace platform

class BanditModel : public BasicCheractor {
 public:
  static constexpr int kAppearInstruction = 7;
  static constexpr float kHideAfterDeath = 30;

  int banditIndex = 0;
  int selectedBanditIndex = 0;
  bool isOrderdeliverd = false;
  platform::Ref<platform::Object> _point;
  platform::Ref<platform::NavAgent> _agent;
  bool _goToHidePoint = false;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::Object> _player;
  platform::Ref<platform::Object> _myTransform;
  float _orderStarttedTime = 0;
  std::string standingLocation;
  bool _isDie = false;
  bool _PlayerInRange = false;
  bool _destinationSet = false;
  platform::Vector3 _myInitialPos{};
  bool _initialPosSet = false;
  std::string animLayer;
  bool _isAnimationStart = false;
  bool _once = false;
  platform::Ref<platform::AudioSource> _audioSource;
  platform::Ref<platform::MapItem> _MiniMapItem;

  void OnEnabled() override;
  void OnFirstRun() override;
  void OnFrame() override;
  void Take_Damage(platform::Vector3 point, int damage) override;

 private:
  void Idle();
};
