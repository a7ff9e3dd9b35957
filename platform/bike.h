#pragma once
// The motorbike: the player's bikes (steered by input) and the police bikes (riding along the path of a guide agent
// that finds the way), a follow camera for the ridden bike, and the police bike's light bar and siren. It drives on
// flat ground at its own speed; solid colliders stop it.
#include <functional>
#include <string>

#include "platform/nav.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/run_state.h"

namespace platform {

class AudioSource;

struct CameraPose {
  Vector3 position{};
  Quaternion rotation{};
};

// A rigid body on the bike's object is made kinematic and carries the bike's velocity, so contacts report the
// speed it hit at.
class BikeController : public Component {
 public:
  bool active = true;          // an inactive bike stands still and ignores input and guide
  bool canDrive = true;        // the drive switch: off, the bike brakes to a stop
  float topSpeed = 20;         // metres per second
  float acceleration = 8;      // metres per second squared
  float braking = 16;
  float turnSpeed = 120;       // degrees per second at full steering (or toward the guide's path)
  float cornerReach = 2.5f;    // a guide's corner this near is taken as reached: the bike cuts its corners by this
  float crashRestTime = 0;     // seconds a thrown rider lies before the bike recovers by itself; 0 waits for Recover
  Ref<Object> riderModel;      // the seated rider: the rider's view looks from its eyes
  bool cameraViewSwitch = false;  // the rider's own view instead of the chase view
  float cameraDistance = 5;
  float cameraHeight = 2;
  float riderEyeHeight = 1.5f;
  std::function<void(const Collision&)> onHit;  // every collision the bike starts
  std::function<void()> onCrash;
  std::function<void()> onRecovered;  // the rest after a crash is over (not after a Recover called by hand)

  float speed() const { return run_->speed; }
  void SetSpeed(float s) { run_->speed = s < 0 ? 0 : s; }
  bool crashed() const { return run_->crashed; }
  // Throws the rider off: the bike stops at once and stays stopped until it recovers.
  void Crash();
  void Recover() { run_->crashed = false; }

  // The rider's input, kept until changed: steer -1 (left) to 1 (right), throttle 0 to 1 (below 0 brakes).
  void SetSteering(float steer, float throttle);
  // With a guide the bike rides along the guide's path instead of using input, until the guide is within its
  // stopping distance of the end; without a path it brakes to a stop. None gives input back.
  void SetGuide(NavAgent* guide) { guide_ = guide; }
  NavAgent* guide() const { return guide_.get(); }

  // Where a follow camera sits for this bike: behind and above looking at it, or at the rider's eye.
  CameraPose cameraPose() const;

  void OnCreated() override;
  // The controller alone moves the bike: its body is kinematic in every physics step, whoever set it otherwise.
  void OnFixedStep() override;
  void OnFrame() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  // Where to head for along the guide's path and how far it may still go; false without a path to ride.
  bool GuideAim(Vector3& aim, float& left) const;
  Ref<NavAgent> guide_;
  struct Run {
    float speed = 0;
    bool crashed = false;
    float restLeft = 0;
    float steer = 0;
    float throttle = 0;
  };
  RunState<Run> run_;
};

// Keeps its object at the camera pose of the bike it follows, after the bike has moved in the frame.
class BikeFollowCamera : public Component {
 public:
  Ref<BikeController> target;
  void Follow(BikeController* bike);
  void OnAfterFrame() override;
};

// A police bike's light bar and siren, switched by one flag: while on, its two lamps flash in turn every
// `flashInterval` and the siren clip loops on the object's audio source; while off, the lamps are dark and the siren
// is silent.
class LightBar : public Component {
 public:
  static constexpr const char* kSirenClip = "PoliceSiren";
  float flashInterval = 0.25f;
  std::string sirenClip = kSirenClip;

  bool on() const { return run_->on; }
  void SetOn(bool on);
  // The lamp that is lit: 0 or 1 while on, -1 while dark.
  int litLamp() const { return run_->on ? run_->lamp : -1; }

  void OnFrame() override;
  void OnDisabled() override;

 private:
  AudioSource* Siren() const;
  struct Run {
    bool on = false;
    int lamp = 0;
    float sinceFlash = 0;
  };
  RunState<Run> run_;
};

}  // namespace platform
