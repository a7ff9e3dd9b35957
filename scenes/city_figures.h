#pragma once
// What the builders of the city's people and police share: table points, the animator table of everyone who carries
// a pistol, the pistol's parts under a figure, and the range volume that tells a figure when the player is near.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/scene.h"

namespace scenes {

platform::Vector3 At(const std::array<float, 3>& a);

// Idle, walk and run, the pistol's attack (whose clip sends the shot by the method `attack`) and reload, and two ways
// to fall. A kind adds its own states, transitions and parameters before the table is shared.
std::shared_ptr<platform::AnimatorController> PistolAnimation(const char* attack);

// The pistol's parts under a figure, in this order: the bullet point, the drawn pistol (hidden), the holstered pistol
// (shown; only when asked for), the muzzle flash and the spark (both hidden).
struct PistolObjects {
  platform::Object* bulletPoint = nullptr;
  platform::Object* pistolInHands = nullptr;
  platform::Object* pistolInPocket = nullptr;
  platform::Object* muzellflash = nullptr;
  platform::Object* spark = nullptr;
};
PistolObjects BuildPistol(platform::Engine& e, platform::Object& figure, bool holstered);

// Builds the pistol under a figure and hands its parts to the figure's behaviour (the holster to those that have one).
template <class Shooter>
void GivePistol(platform::Engine& e, platform::Object& figure, Shooter& who) {
  constexpr bool holstered = requires { who.pistolInPocket; };
  PistolObjects p = BuildPistol(e, figure, holstered);
  who.bulletPoint = p.bulletPoint;
  who.pistolInHands = p.pistolInHands;
  if constexpr (holstered) who.pistolInPocket = p.pistolInPocket;
  who.muzellflash = p.muzellflash;
  who.spark = p.spark;
}

// A trigger sphere under the owner, on the owner's layer, whose relays tell `onChange` when the player comes (true)
// and goes (false); `handler` names them in the scene. With `playerOnly` the volume meets nothing but the player's
// layer (a wide one would otherwise meet every building and figure around).
platform::Object& RangeVolume(platform::Engine& e, platform::Object& owner, float radius, const std::string& name,
                              const std::string& handler, std::function<void(bool)> onChange,
                              int playerOnly = -1);

}  // namespace scenes
