#pragma once
// A hostage of a gangster job: held (tagged "Hostage") until the job's remaining-target test starts the release,
// then freed at the animation's end, walking its path and gone before its last point.
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

class Hostage : public platform::Component {
 public:
  static constexpr float kArrival = 0.5f;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::AudioSource> _audioSource;
  std::vector<platform::Ref<platform::Object>> _currentPath;
  int _IndexCounter = 0;
  float speed = 10;
  platform::Ref<platform::Object> _target;
  bool _isPathComplete = false;
  bool _isWalking = false;

  void OnFirstRun() override;
  void StartAction();
  // The release animation's end.
  void EndAction();
  void PlaySound();
  void GotoNextPoint();

  PLATFORM_METHODS(Hostage, platform::Component, {"EndAction", &Hostage::EndAction}, {"PlaySound", &Hostage::PlaySound})

 private:
  platform::Routine Walk();
};
