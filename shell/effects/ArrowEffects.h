#pragma once
// Bobbing arrows that draw the eye: each one loops a tween on its own object forever (ping-pong unless noted).
#include <climits>
#include <string>

#include "platform/object.h"
#include "platform/tween.h"

// Nudges its rectangle's x to Xpos and back, starting delayTime seconds after it first runs.
class LeftArrowEffect : public platform::Component {
 public:
  float delayTime = 0.25f;
  float Xpos = 0.2f;

  void OnFirstRun() override;
  void PlayOnDelay();

  PLATFORM_METHODS(LeftArrowEffect, platform::Component, {"PlayOnDelay", &LeftArrowEffect::PlayOnDelay})
};

// Pulses its scale to (1, its world height, 0) and back.
class ArrowEffect : public platform::Component {
 public:
  void OnFirstRun() override;
};

// Bobs its rectangle's y to yPosition and back, 0.5 s each way; pausable (the phone's swipe-up hint).
class DownArrowEffect : public platform::Component {
 public:
  float positionMultiplyer = 1;  // not read
  bool autoPlayEffect = false;
  float yPosition = 0;
  float _defaultYPos = 0;  // where the bob began
  int tweenId = INT_MAX;   // none yet

  void OnFirstRun() override;
  // Starts the bob, unless it starts by itself.
  void PlayEffect();
  void PauseTween();
  void ResumeTween();

 private:
  void StartBob();
  std::string TweenName() const { return "DownArrowEffect." + std::to_string(tweenId); }
};

// Bobs one local axis of a scene object ("x", "y" or "z", either case) to value and back; any other axis does
// nothing. With autoPlayEffect every enable starts a new bob.
class DownArrowEffectOnSceneObject : public platform::Component {
 public:
  float positionMultiplyer = 1;  // not read
  bool autoPlayEffect = false;
  std::string angleAlong;
  float value = 0;
  float _defaultYPos = 0;
  int tweenId = INT_MAX;

  void OnEnabled() override;
  void PlayEffect();
  void PauseTween();
  void ResumeTween();

 private:
  void StartBob();
  std::string TweenName() const { return "DownArrowEffectOnSceneObject." + std::to_string(tweenId); }
};

// Wipes its rectangle's x to endPos.x over and over (restart loop), after a wait.
class WhipeEffect : public platform::Component {
 public:
  platform::Vector2 endPos{};
  float time = 1;
  float delay = 2;

  void OnFirstRun() override;

 private:
  platform::Routine Play();
};
