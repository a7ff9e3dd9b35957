/*
 * Supplies building blocks for figures that carry a pistol: an animator controller, the pistol's
 * child objects, and a trigger sphere that reports entering and leaving. The functions keep no
 * state between calls and do not call one another. The caller joins them, for instance by passing
 * PistolAnimation the name of the event that its attack state carries.
 */
#include "scenes/city_figures.h"

#include "platform/physics.h"
#include "shell/effects/TrrigerEvents.h"

namespace scenes {

using platform::AnimatorCondition;
using platform::Object;

platform::Vector3 At(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

std::shared_ptr<platform::AnimatorController> PistolAnimation(const char* attack) {
  auto c = std::make_shared<platform::AnimatorController>();
  using T = platform::AnimatorParamType;
  c->parameters = {{"Walking", T::Bool, 0},   {"Running", T::Bool, 0},  {"isLoading", T::Bool, 0},
                   {"isAttack", T::Bool, 0},  {"isPlayerHaveWeapon", T::Float, 0},
                   {"Death_1", T::Trigger, 0}, {"Death_2", T::Trigger, 0}};
  // Attack loops, so its event comes round again for as long as the state lasts. The death states
  // do not loop.
  c->states = {{"Idle", 1.0f, true, {}},
               {"Walking", 1.0f, true, {}},
               {"Running", 0.7f, true, {}},
               {"Attack", 0.8f, true, {{0.4f, attack}}},
               {"Loading", 1.0f, true, {}},
               {"Death_1", 1.5f, false, {}},
               {"Death_2", 1.5f, false, {}}};
  auto If = [](const char* p, bool v = true) { return AnimatorCondition::If(p, v); };
  // Reloading interrupts an attack: isLoading moves Attack to Loading, and when it clears,
  // isAttack decides between Attack and Idle. Attack has no direct way to Walking or Running; it
  // passes through Idle.
  c->transitions = {
      {"", "Death_1", {AnimatorCondition::Trigger("Death_1")}, {}},
      {"", "Death_2", {AnimatorCondition::Trigger("Death_2")}, {}},
      {"Idle", "Attack", {If("isAttack"), If("isLoading", false)}, {}},
      {"Walking", "Attack", {If("isAttack"), If("isLoading", false)}, {}},
      {"Running", "Attack", {If("isAttack"), If("isLoading", false)}, {}},
      {"Attack", "Loading", {If("isLoading")}, {}},
      {"Attack", "Idle", {If("isAttack", false)}, {}},
      {"Loading", "Attack", {If("isLoading", false), If("isAttack")}, {}},
      {"Loading", "Idle", {If("isLoading", false), If("isAttack", false)}, {}},
      {"Idle", "Running", {If("Running")}, {}},
      {"Walking", "Running", {If("Running")}, {}},
      {"Idle", "Walking", {If("Walking")}, {}},
      {"Walking", "Idle", {If("Walking", false)}, {}},
      {"Running", "Walking", {If("Running", false), If("Walking")}, {}},
      {"Running", "Idle", {If("Running", false), If("Walking", false)}, {}},
  };
  c->defaultState = "Idle";
  return c;
}

// The pistol in the hands starts hidden. A holstered figure also gets one in the pocket, visible
// from the start.
PistolObjects BuildPistol(platform::Engine& e, Object& figure, bool holstered) {
  auto part = [&](const char* name, platform::Vector3 local, bool active) -> Object* {
    Object& p = e.CreateObject(name, &figure.transform());
    p.transform().localPosition = local;
    p.SetActive(active);
    return &p;
  };
  PistolObjects p;
  p.bulletPoint = part("BulletPoint", {0.2f, 1.4f, 0.5f}, true);
  p.pistolInHands = part("PistolInHands", {0.2f, 1.2f, 0.3f}, false);
  if (holstered) p.pistolInPocket = part("PistolInPocket", {0.2f, 0.9f, 0}, true);
  p.muzellflash = part("MuzzleFlash", {0.2f, 1.4f, 0.6f}, false);
  p.spark = part("Spark", {}, false);
  return p;
}

Object& RangeVolume(platform::Engine& e, Object& owner, float radius, const std::string& name,
                    const std::string& handler, std::function<void(bool)> onChange, int playerOnly) {
  Object& range = e.CreateObject(name, &owner.transform());
  range.layer = owner.layer;
  auto& sphere = range.AddComponent<platform::SphereCollider>();
  sphere.radius = radius;
  sphere.isTrigger = true;
  // A negative number leaves the contact layers as they are. Zero is a valid layer, hence the test
  // for >= 0.
  if (playerOnly >= 0) sphere.contactLayers = platform::LayerBit(playerOnly);
  auto& relay = range.AddComponent<TrrigerEvents>();
  // Each handler keeps its own copy of the callback, so the caller's may go out of scope.
  relay.TriggerEnterEvent.BindInScene([onChange] { onChange(true); }, handler + "(true)");
  relay.TriggerExitEvent.BindInScene([onChange] { onChange(false); }, handler + "(false)");
  return range;
}

}  // namespace scenes
