#include "platform/bike.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"

namespace platform {
namespace {

Vector3 FlatForward(const Transform& t) {
  Vector3 f = t.forward();
  f.y = 0;
  f = f.Normalized();
  return f.SqrLength() > 0 ? f : Vector3::Forward();
}

float MoveTowards(float from, float to, float step) {
  if (from < to) return std::min(to, from + step);
  return std::max(to, from - step);
}

}  // namespace

void BikeController::Crash() {
  if (run_->crashed) return;
  run_->crashed = true;
  run_->speed = 0;
  if (onCrash) onCrash();
}

void BikeController::SetSteering(float steer, float throttle) {
  run_->steer = std::clamp(steer, -1.0f, 1.0f);
  run_->throttle = std::clamp(throttle, -1.0f, 1.0f);
}

CameraPose BikeController::cameraPose() const {
  const Transform& t = transform();
  Vector3 p = t.position();
  Vector3 f = FlatForward(t);
  if (cameraViewSwitch) return {p + Vector3{0, riderEyeHeight, 0}, Quaternion::LookRotation(f)};
  Vector3 eye = p - f * cameraDistance + Vector3{0, cameraHeight, 0};
  return {eye, Quaternion::LookRotation(p + Vector3{0, 1, 0} - eye)};
}

void BikeController::OnCreated() {
  if (Rigidbody* rb = object().GetComponent<Rigidbody>()) rb->isKinematic = true;  // the controller moves the bike
}

void BikeController::OnCollisionEnter(const Collision& c) {
  if (onHit) onHit(c);
}

void BikeController::OnFrame() {
  Run& r = *run_;
  Transform& t = transform();
  Rigidbody* rb = object().GetComponent<Rigidbody>();
  if (rb) rb->isKinematic = true;
  float dt = engine().time().deltaTime();
  if (!active || r.crashed) r.speed = 0;
  if (!active || r.crashed || dt <= 0) {
    if (rb) rb->velocity = FlatForward(t) * r.speed;
    return;
  }

  float yawDeg = t.eulerAngles().y;
  float desired = 0, turn = 0;
  float gap = kInfinity;  // how far it may go this frame without closing in on the guide
  bool brake = false;
  if (NavAgent* g = guide_.get()) {
    Vector3 to = g->transform().position() - t.position();
    to.y = 0;
    float dist = to.Length();
    if (dist > 1e-4f) {
      float diff = std::remainder(std::atan2(to.x, to.z) * kRad2Deg - yawDeg, 360.0f);
      turn = std::clamp(diff, -turnSpeed * dt, turnSpeed * dt);
    }
    gap = std::max(0.0f, dist - followDistance);
    desired = dist > followDistance ? topSpeed : std::min(topSpeed, g->velocity().Length());
  } else {
    if (r.speed > 0.1f) turn = r.steer * turnSpeed * dt;
    desired = topSpeed * std::max(0.0f, r.throttle);
    brake = r.throttle < 0;
  }
  if (!canDrive) desired = 0;
  float rate = desired > r.speed ? acceleration : braking * (brake ? -r.throttle : 1.0f);
  float speed = MoveTowards(r.speed, desired, rate * dt);

  t.SetRotation(Quaternion::Euler({0, yawDeg + turn, 0}));
  Vector3 f = FlatForward(t);
  float step = std::min(speed * dt, gap);
  if (rb) rb->velocity = f * speed;
  MoveResult res = engine().GetSystem<PhysicsWorld>().Move(object(), f * step, rb);
  Vector3 moved{res.moved.x, 0, res.moved.z};
  // Its speed is what it really covered: a wall stops it, the guide holds it back.
  r.speed = res.blockedHorizontally() || step < speed * dt ? moved.Length() / dt : speed;
  if (rb) rb->velocity = f * r.speed;
}

}  // namespace platform
