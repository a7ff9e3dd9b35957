#include "platform/bike.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/scene.h"

namespace platform {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

Vector3 FlatForward(const Transform& t) {
  Vector3 f = Flat(t.forward()).Normalized();
  return f.SqrLength() > 0 ? f : Vector3::Forward();
}

float MoveTowards(float from, float to, float step) {
  if (from < to) return std::min(to, from + step);
  return std::max(to, from - step);
}

// Degrees to turn from the yaw to face along `to` (flat), in (-180, 180].
float HeadingError(float yawDeg, Vector3 to) { return std::remainder(std::atan2(to.x, to.z) * kRad2Deg - yawDeg, 360.0f); }

}  // namespace

// ---- BikeController

void BikeController::Crash() {
  if (run_->crashed) return;
  run_->crashed = true;
  run_->speed = 0;
  run_->restLeft = crashRestTime;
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
  if (cameraViewSwitch) {
    Vector3 seat = riderModel ? riderModel->transform().position() : p;
    return {seat + Vector3{0, riderEyeHeight, 0}, Quaternion::LookRotation(f)};
  }
  Vector3 eye = p - f * cameraDistance + Vector3{0, cameraHeight, 0};
  return {eye, Quaternion::LookRotation(p + Vector3{0, 1, 0} - eye)};
}

void BikeController::OnCreated() {
  if (Rigidbody* rb = object().GetComponent<Rigidbody>()) rb->isKinematic = true;  // the controller moves the bike
}

void BikeController::OnFixedStep() {
  if (Rigidbody* rb = object().GetComponent<Rigidbody>()) rb->isKinematic = true;
}

void BikeController::OnCollisionEnter(const Collision& c) {
  if (onHit) onHit(c);
}

namespace {
// The nearest point of a path's legs after its first corner (the first leg of equal distance): the leg, how far along
// it, and how far from the point.
struct PathPoint {
  std::size_t leg = 1;
  float along = 0;
  float distance = kInfinity;
};
PathPoint NearestOnPath(const std::vector<Vector3>& c, Vector3 at) {
  PathPoint best;
  if (c.size() == 2) best.distance = Vector3::Distance(at, Flat(c[1]));
  for (std::size_t j = 1; j + 1 < c.size(); ++j) {
    Vector3 a = Flat(c[j]), d = Flat(c[j + 1]) - a;
    float len = d.Length();
    float t = len > 1e-5f ? std::clamp(Vector3::Dot(at - a, d) / len, 0.0f, len) : 0;
    float dist = Vector3::Distance(at, len > 1e-5f ? a + d * (t / len) : a);
    if (dist < best.distance - 1e-3f) best = {j, t, dist};
  }
  return best;
}
// The path left from a point of it to its end.
float PathLeft(const std::vector<Vector3>& c, const PathPoint& p) {
  float rest = -p.along;
  for (std::size_t j = p.leg; j + 1 < c.size(); ++j) rest += Vector3::Distance(Flat(c[j]), Flat(c[j + 1]));
  return rest;
}
}  // namespace

bool BikeController::GuideAim(Vector3& aim, float& left) const {
  const NavAgent* g = guide_.get();
  if (!g || !g->hasPath() || g->corners().size() < 2) return false;
  const std::vector<Vector3>& c = g->corners();
  // The guide may run ahead or be held in front of the bike, so its position and the corners it keeps say little of
  // how far the bike has come: the bike heads for the point `cornerReach` on from its nearest point of the path.
  const PathPoint mine = NearestOnPath(c, Flat(transform().position()));
  float ahead = mine.along + cornerReach;
  aim = c.back();
  for (std::size_t j = mine.leg; j + 1 < c.size(); ++j) {
    float len = Vector3::Distance(Flat(c[j]), Flat(c[j + 1]));
    if (ahead <= len) {
      aim = len > 1e-5f ? c[j] + (c[j + 1] - c[j]) * (ahead / len) : c[j + 1];
      break;
    }
    ahead -= len;
  }
  // It stops once the guide it carries is within the guide's stopping distance of the end.
  const PathPoint guide = NearestOnPath(c, Flat(g->transform().position()));
  left = guide.distance + PathLeft(c, guide) - g->stoppingDistance;
  return true;
}

void BikeController::OnFrame() {
  Run& r = *run_;
  Transform& t = transform();
  Rigidbody* rb = object().GetComponent<Rigidbody>();
  if (rb) rb->isKinematic = true;
  float dt = engine().time().deltaTime();
  if (r.crashed && crashRestTime > 0 && dt > 0) {
    r.restLeft -= dt;
    if (r.restLeft <= 0) {
      r.crashed = false;
      if (onRecovered) onRecovered();
    }
  }
  if (!active || r.crashed) r.speed = 0;
  if (!active || r.crashed || dt <= 0) {
    if (rb) rb->velocity = FlatForward(t) * r.speed;
    return;
  }

  float yawDeg = t.eulerYaw();
  float desired = 0, turn = 0;
  float gap = kInfinity;  // how far it may go this frame without passing the end of the guide's path
  bool brake = false;
  if (guide_) {
    Vector3 aim;
    float left = 0;
    gap = 0;
    if (GuideAim(aim, left) && left > 0.05f) {
      Vector3 to = Flat(aim - t.position());
      float diff = to.Length() > 1e-4f ? HeadingError(yawDeg, to) : 0;
      turn = std::clamp(diff, -turnSpeed * dt, turnSpeed * dt);
      // Slower into a sharp turn, and braking in time to stop at the end of the path.
      float turning = std::max(0.3f, std::cos(std::min(std::fabs(diff), 90.0f) * kDeg2Rad));
      desired = std::min(topSpeed * turning, std::sqrt(2 * braking * left));
      gap = left;
    }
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
  // Its speed is what it really covered: a wall stops it, the end of the guide's path holds it.
  r.speed = res.blockedHorizontally() || step < speed * dt ? moved.Length() / dt : speed;
  if (rb) rb->velocity = f * r.speed;
}

// ---- BikeFollowCamera

void BikeFollowCamera::Follow(BikeController* bike) {
  target = bike;
  OnAfterFrame();
}

void BikeFollowCamera::OnAfterFrame() {
  BikeController* bike = target.get();
  if (!bike) return;
  CameraPose pose = bike->cameraPose();
  transform().SetPosition(pose.position);
  transform().SetRotation(pose.rotation);
}

// ---- LightBar

AudioSource* LightBar::Siren() const { return object().GetComponent<AudioSource>(); }

void LightBar::SetOn(bool on) {
  Run& r = *run_;
  if (r.on == on) return;
  r.on = on;
  r.lamp = 0;
  r.sinceFlash = 0;
  AudioSource* siren = Siren();
  if (!siren) return;
  if (on && siren->isActiveAndEnabled()) {
    siren->clip = sirenClip;
    siren->loop = true;
    siren->Play();
  } else if (!on) {
    siren->Stop();
  }
}

void LightBar::OnFrame() {
  Run& r = *run_;
  if (!r.on || flashInterval <= 0) return;
  r.sinceFlash += engine().time().deltaTime();
  while (r.sinceFlash >= flashInterval) {
    r.sinceFlash -= flashInterval;
    r.lamp = 1 - r.lamp;
  }
}

// A hidden bike is dark and quiet; it lights up again when next switched on.
void LightBar::OnDisabled() { SetOn(false); }

}  // namespace platform
