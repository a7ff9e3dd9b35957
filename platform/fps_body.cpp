/*
 * Moves a first-person body each frame and finds what it aims at. OnFrame reads the input, lets a
 * walk target override it, works out stamina and velocity, and hands the displacement to
 * PhysicsWorld::Move, whose grounded and blocked results steer the next frame. Yaw lives in the
 * object's rotation and pitch in the body; both feed AimRay, which RefreshAim turns into the
 * object that UseAimed acts on.
 */
#include "platform/fps_body.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/scene.h"

namespace platform {

// ---- weapons

void WeaponSet::SetSlotCount(int n) { slots_.resize(static_cast<std::size_t>(std::max(0, n))); }

const WeaponSet::Slot& WeaponSet::At(int slot) const {
  if (slot < 0 || slot >= slotCount())
    throw std::out_of_range("weapon slot " + std::to_string(slot) + " of " + std::to_string(slotCount()));
  return slots_[static_cast<std::size_t>(slot)];
}

bool WeaponSet::owned(int slot) const { return At(slot).owned; }
void WeaponSet::SetOwned(int slot, bool owned) { At(slot).owned = owned; }
int WeaponSet::ammo(int slot) const { return At(slot).ammo; }
void WeaponSet::SetAmmo(int slot, int ammo) { At(slot).ammo = ammo; }

bool WeaponSet::SwitchTo(int slot) {
  if (slot < 0 || slot >= slotCount() || !slots_[static_cast<std::size_t>(slot)].owned) return false;
  switching_ = true;
  target_ = slot;
  left_ = switchTime;
  return true;
}

void WeaponSet::Tick(float dt) {
  if (!switching_) return;
  left_ -= dt;
  if (left_ > 0) return;
  // The state is settled before the callback, so a handler may call SwitchTo and the new switch
  // stays in progress.
  switching_ = false;
  current_ = target_;
  if (onSwitchEnded) onSwitchEnded(current_);
}

// ---- body

void FirstPersonBody::SetInput(BodyInput* in) {
  // Only a component can be watched for destruction, through inputOwner; other input is held as a
  // raw pointer and must outlive its use here.
  run_->input = in;
  auto* c = dynamic_cast<Component*>(in);
  run_->inputIsComponent = c != nullptr;
  run_->inputOwner = c;
}

BodyInput* FirstPersonBody::input() const {
  if (run_->inputIsComponent && !run_->inputOwner) return nullptr;
  return run_->input;
}

void FirstPersonBody::SetLook(float yawDeg, float pitchDeg) {
  transform().SetRotation(Quaternion::Euler({0, yawDeg, 0}));
  pitch_ = std::clamp(pitchDeg, minimumLookAngle, maximumLookAngle);
}

void FirstPersonBody::LookAt(Vector3 point) {
  Vector3 d = point - AimRay().origin;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  if (flat < 1e-6f && std::fabs(d.y) < 1e-6f) return;
  // Straight above or below there is no heading, so the yaw is kept; otherwise an offset of x 1
  // and z 1 gives 45 degrees.
  float y = flat < 1e-6f ? yaw() : std::atan2(d.x, d.z) * kRad2Deg;
  SetLook(y, std::atan2(d.y, flat) * kRad2Deg);
}

Vector3 FirstPersonBody::lookDirection() const {
  return Quaternion::Euler({-pitch_, yaw(), 0}) * Vector3::Forward();
}

void FirstPersonBody::SetCurrentStamina(float s) { stamina_ = std::clamp(s, 0.0f, std::max(0.0f, sprintStamina)); }

void FirstPersonBody::SetHitPoints(int hp) {
  hitPoints_ = std::max(0, hp);
  if (hitPoints_ > 0) dead_ = false;
}

void FirstPersonBody::ApplyDamage(int damage) {
  if (dead_ || damage <= 0) return;
  hitPoints_ = std::max(0, hitPoints_ - damage);
  if (onDamaged) onDamaged(damage);
  // The onDamaged handler may heal or hurt the body again, so both values are read afresh: healing
  // prevents the death, and a nested killing blow does not raise onDied twice.
  if (hitPoints_ == 0 && !dead_) {
    dead_ = true;
    if (onDied) onDied();
  }
}

void FirstPersonBody::LevelFadeIn(float seconds) {
  run_->fade = seconds > 0 ? 1.0f : 0.0f;
  // Two seconds give 0.5 per second, which OnFrame takes off in unscaled time, so slowed game time
  // does not stretch the fade.
  run_->fadeRate = seconds > 0 ? 1.0f / seconds : 0.0f;
}

Ray FirstPersonBody::AimRay() const { return {position() + Vector3{0, eyeHeight, 0}, lookDirection()}; }

void FirstPersonBody::RefreshAim() {
  Run& r = *run_;
  r.aimed = nullptr;
  if (!isActiveAndEnabled()) return;
  Ray ray = AimRay();
  PhysicsWorld& world = engine().GetSystem<PhysicsWorld>();
  // Room for a crowd in reach at once, so that more hits than ever before take nothing from the heap.
  if (r.hits.capacity() == 0) r.hits.reserve(16);
  world.RaycastAll(ray.origin, ray.direction, reach, aimMask, TriggerMode::Collide, r.hits);
  // The first hit that counts ends the loop, so the hits must come nearest first. A solid collider
  // that is not usable stops the ray and leaves nothing aimed at.
  for (const RaycastHit& h : r.hits) {
    if (h.collider->transform().IsChildOf(transform())) continue;  // our own colliders
    bool usable = h.object().CompareTag("Usable");
    if (h.collider->isTrigger && !usable) continue;
    if (usable) r.aimed = &h.object();
    break;
  }
}

bool FirstPersonBody::Use() {
  RefreshAim();
  return UseAimed();
}

bool FirstPersonBody::UseAimed() {
  Object* o = run_->aimed.get();
  if (!o) return false;
  o->SendMessageUpwards("PickUpItem");
  return true;
}

void FirstPersonBody::WalkTo(Vector3 point) {
  run_->walkTarget = point;
  run_->walkBlocked = false;
}

void FirstPersonBody::OnCreated() {
  if (Rigidbody* rb = object().GetComponent<Rigidbody>()) rb->isKinematic = true;  // the body moves itself
  PhysicsWorld& world = engine().GetSystem<PhysicsWorld>();
  // OnFrame tests grounded before its first Move, so without this a jump in the first frame would
  // be lost.
  run_->grounded = position().y <= world.groundHeight + 1e-4f;
}

void FirstPersonBody::OnFrame() {
  Run& r = *run_;
  const Time& time = engine().time();
  float dt = time.deltaTime();
  r.fade = std::max(0.0f, r.fade - r.fadeRate * time.unscaledDeltaTime());
  weapons.Tick(dt);

  Vector2 move, look;
  bool sprint = false, jump = false, use = false;
  if (BodyInput* in = input()) {
    move = in->Move();
    look = in->Look();
    sprint = in->Sprint();
    jump = in->Jump();
    use = in->Use();
  }
  Rigidbody* rb = object().GetComponent<Rigidbody>();
  if (rb) rb->isKinematic = true;  // the body moves itself, whenever its body was added
  // The walk target is kept, so a walk goes on once the body is released; a use pressed meanwhile
  // is dropped, though the aim stays current.
  if (frozen || dead_) {
    r.velocity = {};
    r.verticalSpeed = 0;
    r.sprinting = false;
    if (rb) rb->velocity = {};
    RefreshAim();
    return;
  }

  float yawDeg = yaw();
  if (lookEnabled) {
    yawDeg += look.x * lookSensitivity;
    pitch_ = std::clamp(pitch_ + look.y * lookSensitivity, minimumLookAngle, maximumLookAngle);
  }
  if (r.walkTarget) {
    Vector3 to = *r.walkTarget - position();
    to.y = 0;
    float dist = to.Length();
    if (dist < 0.01f) {
      r.walkTarget.reset();
      move = {};
    } else {
      yawDeg = std::atan2(to.x, to.z) * kRad2Deg;
      float step = walkSpeed * dt;
      // Shortens the last step: at speed 4 and dt 0.1 a step is 0.4, so with 0.1 left move is 0.25
      // and the body lands on the point instead of passing it.
      move = {0, step > dist ? dist / step : 1.0f};
      sprint = false;
    }
  }
  if (float l = move.Length(); l > 1) move = move / l;

  // Sprint: forward only; a limited sprint that runs dry waits for the button to be let go.
  if (!sprint) r.exhausted = false;
  bool canSprint = sprint && move.y > 0.1f && !(limitedSprint && (r.exhausted || currentStamina() <= 0));
  r.sprinting = canSprint;
  if (limitedSprint) {
    if (canSprint) {
      float s = currentStamina() - dt;
      if (s <= 0) {
        s = 0;
        // Stamina refills even while the button is held; without this flag the sprint would
        // flicker on again after a frame of refill.
        r.exhausted = true;
      }
      stamina_ = s;
    } else if (currentStamina() < sprintStamina) {
      float rate = staminaRegenTime > 0 ? sprintStamina / staminaRegenTime : sprintStamina / std::max(dt, 1e-6f);
      stamina_ = std::min(sprintStamina, currentStamina() + rate * dt);
    }
  }

  Quaternion facing = Quaternion::Euler({0, yawDeg, 0});
  transform().SetRotation(facing);
  float speed = canSprint ? sprintSpeed : walkSpeed;
  Vector3 horizontal = facing * Vector3{move.x, 0, move.y} * speed;
  PhysicsWorld& world = engine().GetSystem<PhysicsWorld>();
  if (climbable) {
    // Set anew each frame, so gravity does not build up while climbing.
    r.verticalSpeed = move.y * walkSpeed;
    horizontal = facing * Vector3{move.x, 0, 0} * speed;
  } else {
    if (jump && r.grounded) r.verticalSpeed = jumpSpeed;
    r.verticalSpeed += world.gravity.y * dt;
  }
  r.velocity = horizontal + Vector3{0, r.verticalSpeed, 0};
  if (rb) rb->velocity = r.velocity;
  if (dt > 0) {
    MoveResult res = world.Move(object(), r.velocity * dt, rb);
    if (res.blockedY) r.verticalSpeed = 0;
    r.grounded = res.grounded;
    // Sliding along a wall still counts as progress; the walk is given up when a blocked move
    // covers less than 0.0001 on the ground.
    if (r.walkTarget && res.blockedHorizontally() && (res.moved.x * res.moved.x + res.moved.z * res.moved.z) < 1e-8f) {
      r.walkTarget.reset();
      r.walkBlocked = true;
    }
  }
  // Aims after the move, so that a use pressed this frame acts on what lies ahead from the new
  // position.
  RefreshAim();
  if (use) UseAimed();
}

}  // namespace platform
