#pragma once
// A gangster's scared friend: stands still until the gangster's door lets him go, then runs along his path and is
// gone, at the path's last point or 5 s after he was let go.
#include <vector>

#include "platform/object.h"

namespace platform {
class Animator;
class NavAgent;
}  // namespace platform
class LevelManager;

class ScaredAndRun : public platform::Component {
 public:
  static constexpr float kRemoveAfterRelease = 5;

  std::vector<platform::Ref<platform::Object>> _currentPath;
  platform::Ref<platform::NavAgent> _agent;
  platform::Ref<platform::Animator> _animator;
  platform::Transform* _myTransform = nullptr;
  int _IndexCounter = 0;
  bool _isPathComplete = false;
  bool _isNPCWalking = false;
  float informarSpeed = 0.7f;
  platform::Ref<platform::Object> _target;
  bool once = false;

  // The first call lets the runner go; each later one sends him to the next point of his path.
  void GotoNextPoint();

  void OnEnabled() override;
  void OnFrame() override;
  void OnAfterFrame() override;
};
