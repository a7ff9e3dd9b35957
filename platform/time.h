#pragma once
// Game time (scaled) and real time of one engine.
#include <cstdint>

namespace platform {

class Time {
 public:
  double time() const { return time_; }                  // game seconds since start
  double unscaledTime() const { return unscaledTime_; }  // real seconds since start
  // Game seconds the running step covers: one fixed step inside fixed-step hooks and systems, else this frame's
  // length times the time scale (0 while frozen).
  float deltaTime() const { return inFixedStep_ ? fixedStepSeconds_ : scaledFrameSeconds_; }
  // Real seconds this frame covers, whatever the time scale.
  float unscaledDeltaTime() const { return frameDt_; }
  // Game seconds of one fixed step.
  float fixedDeltaTime() const { return fixedStepSeconds_; }
  float timeScale() const { return timeScale_; }
  // 0 freezes game-time waits, fixed steps and delayed calls; frames and real-time waits go on.
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  std::uint64_t frameCount() const { return frameCount_; }
  // Real seconds of every frame (the engine's fixed frame length).
  float frameDt() const { return frameDt_; }

 private:
  friend class Engine;
  double time_ = 0, unscaledTime_ = 0;
  float scaledFrameSeconds_ = 0;
  float fixedStepSeconds_ = 0.02f;
  float frameDt_ = 1.0f / 60.0f;
  float timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace platform
