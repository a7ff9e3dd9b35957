#pragma once
// The motorbike: the player's bikes (steered by input) and the police bikes (following a guide agent that finds the
// way). It drives on flat ground at its own speed; solid colliders stop it.
#include <functional>

#include "platform/nav.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/run_state.h"

namespace platform {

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
  float turnSpeed = 120;       // degrees per second at full steering (or toward the guide)
  float followDistance = 3;    // behind the guide, the bike goes no nearer than this
  Ref<Object> riderModel;
  bool cameraViewSwitch = false;  // the rider's own view instead of the chase view
  float cameraDistance = 5;
  float cameraHeight = 2;
  float riderEyeHeight = 1.5f;
  bool lightBarOn = false;
  bool sirenOn = false;
  std::function<void(const Collision&)> onHit;  // every collision the bike starts
  std::function<void()> onCrash;

  float speed() const { return run_->speed; }
  void SetSpeed(float s) { run_->speed = s < 0 ? 0 : s; }
  bool crashed() const { return run_->crashed; }
  // Throws the rider off: the bike stops at once and stays stopped until Recover.
  void Crash();
  void Recover() { run_->crashed = false; }

  // The rider's input, kept until changed: steer -1 (left) to 1 (right), throttle 0 to 1 (below 0 brakes).
  void SetSteering(float steer, float throttle);
  // With a guide the bike steers toward the guide's position instead of using input; none gives input back.
  void SetGuide(NavAgent* guide) { guide_ = guide; }
  NavAgent* guide() const { return guide_.get(); }

  // Where a follow camera sits for this bike: behind and above looking at it, or at the rider's eye.
  CameraPose cameraPose() const;

  void OnCreated() override;
  void OnFrame() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  Ref<NavAgent> guide_;
  struct Run {
    float speed = 0;
    bool crashed = false;
    float steer = 0;
    float throttle = 0;
  };
  RunState<Run> run_;
};

}  // namespace platform
