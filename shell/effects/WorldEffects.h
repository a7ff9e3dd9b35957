#pragma once
// Decoration of the 3D city: a footprint trail, texture flip-books and scrolling water, drifting, spinning and
// camera-facing objects.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"

// Lights a trail of footprints step by step, then clears it and starts again; each child is a step with two
// footprints.
class AnimateWay : public platform::Component {
 public:
  platform::Ref<platform::Object> myTransform;
  int divider = 2;              // not read
  float waitInsteps = 0.16f;    // after a step's second footprint
  float waitInFeets = 0.16f;    // between a step's two footprints
  float waitOffFeets = 0.16f;   // not read
  bool isReverse = false;       // from the last step to the first

  void OnEnabled() override;
  void OnDisabled() override { StopAllRoutines(); }

 private:
  platform::Routine PlayAnimation(bool reverse);
  void HideAll();
};

// Shows its textures in turn, `time` seconds each. An empty list shows nothing.
class AnimateTexture : public platform::Component {
 public:
  std::vector<std::string> texture;
  float time = 5;

  void OnFirstRun() override;

 private:
  platform::Routine Flip();
};

// Scrolls its material's main texture, in units per second.
class animatedwater : public platform::Component {
 public:
  float speedX = 0.1f, speedY = 0.1f;
  float curX = 0, curY = 0;

  void OnEnabled() override;
  void OnFixedStep() override;
};

// Drifts out to a random pose near its start and back, one cycle every animDur seconds. With noZMove the drawn
// end's z is 0, and with lockRotToZ its x and y turn are 0, as authored for panels that stand at z 0.
class wiggle : public platform::Component {
 public:
  float startTime = 0;
  float animDur = 1;
  platform::Vector3 startPos{}, endPos{};
  float posRange = 2;
  bool noZMove = true;
  platform::Vector3 startRot{}, endRot{};
  float rotRange = 1;
  bool lockRotToZ = false;

  void OnFirstRun() override;
  void OnFrame() override;

 private:
  void NewEnds();
  float Around(float centre, float range);
};

// Spins about its own up axis.
class Rotator : public platform::Component {
 public:
  float RotationSpeed = 70;  // degrees per second
  void OnFrame() override;
};

// Spins about an axis of its own space.
class Rotation : public platform::Component {
 public:
  float speed = 10;  // degrees per second
  platform::Vector3 diraction{0, 1, 0};
  void OnFrame() override;
};

// A bar that faces the player's camera: the camera's own way (useOnCustomer), or turned about the vertical only.
class BillboardBar : public platform::Component {
 public:
  platform::Ref<platform::Camera> m_Camera;
  bool useOnCustomer = false;

  void OnEnabled() override;
  void OnFrame() override;

 private:
  void FindCamera();
};
