#pragma once
// The first-person body the player walks with: it reads movement, look and buttons from the game's input each frame,
// walks and sprints on flat ground with the solid colliders as walls, aims at usable objects, takes damage, and
// carries the weapon set.
#include <functional>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/run_state.h"

namespace platform {

// What the body reads each frame; the game's input component implements it.
struct BodyInput {
  virtual ~BodyInput() = default;
  virtual Vector2 Move() { return {}; }    // x to the right, y forward; cut to length 1
  virtual Vector2 Look() { return {}; }    // degrees this frame before sensitivity: x turns right, y looks up
  virtual bool Sprint() { return false; }  // held
  virtual bool Jump() { return false; }    // pressed this frame
  virtual bool Use() { return false; }     // pressed this frame
};

struct Ray {
  Vector3 origin{};
  Vector3 direction{};  // unit length
};

// Weapons by slot: owned flag and ammunition each; switching takes switchTime and ends with onSwitchEnded.
class WeaponSet {
 public:
  float switchTime = 0.5f;
  std::function<void(int slot)> onSwitchEnded;

  void SetSlotCount(int n);  // keeps the slots that remain
  int slotCount() const { return static_cast<int>(slots_.size()); }
  // Slot accessors throw std::out_of_range on a bad slot.
  bool owned(int slot) const;
  void SetOwned(int slot, bool owned);
  int ammo(int slot) const;
  void SetAmmo(int slot, int ammo);

  int currentSlot() const { return current_; }  // -1 before the first switch ends
  bool switching() const { return switching_; }
  int switchingTo() const { return switching_ ? target_ : -1; }
  // Starts a switch (a later one replaces a switch in progress); false for a slot out of range or not owned.
  bool SwitchTo(int slot);
  // The weapon put away in the hand, or shown again.
  bool hidden() const { return hidden_; }
  void SetHidden(bool hidden) { hidden_ = hidden; }

  void Tick(float dt);

 private:
  struct Slot {
    bool owned = false;
    int ammo = 0;
  };
  const Slot& At(int slot) const;
  Slot& At(int slot) { return const_cast<Slot&>(static_cast<const WeaponSet*>(this)->At(slot)); }
  std::vector<Slot> slots_;
  int current_ = -1;
  int target_ = -1;
  bool switching_ = false;
  float left_ = 0;
  bool hidden_ = false;
};

// Position is the object's (at the feet), yaw is the object's rotation about the up axis, pitch is the body's own
// (degrees, up positive). A rigid body on the object is made kinematic and carries the body's velocity.
class FirstPersonBody : public Component {
 public:
  float walkSpeed = 4;
  float sprintSpeed = 7;
  bool limitedSprint = false;   // sprinting spends stamina; at none it stops until the sprint button is let go
  float sprintStamina = 5;      // seconds of sprint when full
  float staminaRegenTime = 5;   // seconds from empty to full
  float jumpSpeed = 5;
  bool climbable = false;       // forward and back move up and down (a ladder, a climbing edge)
  float eyeHeight = 1.6f;
  float reach = 2.5f;           // of the aim ray
  LayerMask aimMask = kAllLayers;
  float lookSensitivity = 1;
  bool lookEnabled = true;
  float minimumLookAngle = -60;  // the lowest pitch
  float maximumLookAngle = 60;
  bool frozen = false;           // neither moves nor looks
  std::function<void(int damage)> onDamaged;
  std::function<void()> onDied;
  WeaponSet weapons;

  // The input read each frame (none: the body stands still). A component input is dropped once destroyed.
  void SetInput(BodyInput* input);

  Vector3 position() const { return transform().position(); }
  void SetPosition(Vector3 p) { transform().SetPosition(p); }
  float yaw() const { return transform().eulerYaw(); }
  float pitch() const { return pitch_; }
  void SetLook(float yaw, float pitch);
  void LookAt(Vector3 point);
  Vector3 lookDirection() const;
  Vector3 velocity() const { return run_->velocity; }
  bool grounded() const { return run_->grounded; }
  bool sprinting() const { return run_->sprinting; }

  float currentStamina() const { return stamina_ < 0 ? sprintStamina : stamina_; }
  void SetCurrentStamina(float s);

  int hitPoints() const { return hitPoints_; }
  void SetHitPoints(int hp);  // above 0 brings a dead body back
  void ApplyDamage(int damage);
  bool dead() const { return dead_; }

  // The screen fades from black (1) to clear (0) over the given real seconds.
  void LevelFadeIn(float seconds);
  float fade() const { return run_->fade; }

  Ray AimRay() const;
  // The object tagged "Usable" that the aim ray meets first (triggers that are not usable let it through).
  Object* aimedUsable() const { return run_->aimed.get(); }
  void RefreshAim();
  // Sends the use action ("PickUpItem" to the aimed object and its parents); false when nothing usable is aimed at.
  bool Use();

  // Walks (at walk speed, facing the way) to a point on the ground, instead of the input's movement, until it is
  // there or a wall stops it.
  void WalkTo(Vector3 point);
  void StopWalking() { run_->walkTarget.reset(); }
  bool walking() const { return run_->walkTarget.has_value(); }
  bool walkBlocked() const { return run_->walkBlocked; }

  void OnCreated() override;
  void OnFrame() override;

 private:
  BodyInput* input() const;
  bool UseAimed();
  struct Run {
    BodyInput* input = nullptr;
    Ref<Component> inputOwner;
    bool inputIsComponent = false;
    Vector3 velocity{};
    float verticalSpeed = 0;
    bool grounded = false;
    bool sprinting = false;
    bool exhausted = false;
    float fade = 0;
    float fadeRate = 0;
    Ref<Object> aimed;
    std::optional<Vector3> walkTarget;
    bool walkBlocked = false;
    std::vector<RaycastHit> hits;
  };
  float pitch_ = 0;
  float stamina_ = -1;  // below 0: full
  int hitPoints_ = 100;
  bool dead_ = false;
  RunState<Run> run_;
};

}  // namespace platform
