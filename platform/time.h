#pragma once
// Game time (scaled) and real time of one engine.
#include <cstdint>

namespace platform {

class Time {
 public:
  double time() const { return time_; }                  // game seconds since start
  double unscaledTime() const { return unscaledTime_; }  // real seconds since start
  double realtimeSinceStartup() const { return unscaledTime_; }
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // 0 freezes game-time waits, fixed steps and delayed calls; frames and real-time waits go on.
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  std::uint64_t frameCount() const { return frameCount_; }
  float frameDt() const { return frameDt_; }

 private:
  friend class Engine;
  double time_ = 0, unscaledTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float frameDt_ = 1.0f / 60.0f;
  float timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace platform
