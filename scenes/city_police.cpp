// The police of the city: the dispatcher's tables, the walk areas of the east and the walk nodes of the west, and the
// officer pairs in the police-on-foot set of their district, each officer with its view cone, range trigger, pistols
// and animator.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/animator.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "scenes/city_parts.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/TriggerEventsExtended.h"
#include "shell/effects/TrrigerEvents.h"
#include "world/BikerPoliceManager.h"
#include "world/GenralFieldOfView.h"
#include "world/PoliceMan.h"
#include "world/PoliceManager.h"
#include "world/PoliceTables.h"
#include "world/WonderNod.h"

namespace scenes {

namespace {

using platform::AnimatorCondition;
using platform::Object;

constexpr int kPoliceOnFootSet = 2;
constexpr float kRangeRadius = 2.5f;

platform::Vector3 At(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

// Walk, run, the search pose, the pistol's attack and reload, and two ways to fall. The attack clip sends the shot.
std::shared_ptr<const platform::AnimatorController> OfficerAnimation() {
  auto c = std::make_shared<platform::AnimatorController>();
  using T = platform::AnimatorParamType;
  c->parameters = {{"Walking", T::Bool, 0},   {"Running", T::Bool, 0},          {"Checking", T::Bool, 0},
                   {"isLoading", T::Bool, 0}, {"isAttack", T::Bool, 0},         {"isPlayerHaveWeapon", T::Float, 0},
                   {"Death_1", T::Trigger, 0}, {"Death_2", T::Trigger, 0}};
  c->states = {{"Idle", 1.0f, true, {}},
               {"Walking", 1.0f, true, {}},
               {"Running", 0.7f, true, {}},
               {"Checking", 3.0f, true, {}},
               {"Attack", 0.8f, true, {{0.4f, PoliceMan::kAttack}}},
               {"Loading", 1.0f, true, {}},
               {"Death_1", 1.5f, false, {}},
               {"Death_2", 1.5f, false, {}}};
  auto If = [](const char* p, bool v = true) { return AnimatorCondition::If(p, v); };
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
      {"Idle", "Checking", {If("Checking")}, {}},
      {"Checking", "Idle", {If("Checking", false)}, {}},
  };
  c->defaultState = "Idle";
  return c;
}

// Nodes under a parent, in table order, each with its neighbours among the same parent's children.
void BuildWalkNodes(platform::Engine& e, Object& parent, const std::vector<PoliceWalkNode>& nodes) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    Object& node = e.CreateObject("Node" + std::to_string(i), &parent.transform());
    node.transform().SetPosition(At(nodes[i].position));
    node.AddComponent<WonderNod>();
  }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    auto* nod = parent.transform().GetChild(static_cast<int>(i)).object().GetComponent<WonderNod>();
    for (int n : nodes[i].neighbours) nod->neighbours.emplace_back(&parent.transform().GetChild(n).object());
  }
}

Object& BuildOfficer(platform::Engine& e, Object& set, const PoliceTables& t, int group, int identity,
                     const std::shared_ptr<const platform::AnimatorController>& animation) {
  const PolicePair& pair = t.pairs[group];
  Object& o = e.CreateObject("PoliceMan" + std::to_string(group) + "_" + std::to_string(identity), &set.transform());
  o.layer = t.officerLayer;
  o.transform().SetPosition(At(pair.officers[identity]));
  o.transform().SetEulerAngles({0, pair.yaw, 0});
  // Child 0 is the model, which turns to the player with the officer.
  e.CreateObject("Model", &o.transform());
  auto& body = o.AddComponent<platform::CapsuleCollider>();
  body.center = {0, 0.9f, 0};
  body.height = 1.8f;
  body.radius = 0.4f;
  auto& rb = o.AddComponent<platform::Rigidbody>();
  rb.isKinematic = true;
  rb.useGravity = false;
  auto& agent = o.AddComponent<platform::NavAgent>();
  agent.speed = t.levels.size() > 1 ? t.levels[1].policeManWalkingSpeed : 1.5f;
  o.AddComponent<platform::Animator>(animation);
  auto& view = o.AddComponent<GenralView::GenralFieldOfView>();
  view.targetMask = t.TargetMask();
  view.obstacleMask = t.ObstacleMask();
  auto& icon = o.AddComponent<platform::MapItem>();
  icon.iconSprite = 3;
  auto& officer = o.AddComponent<PoliceMan>();
  officer.policeGroupNumber = group;
  officer.policeManIdentityNumber = identity;
  officer.isLeader = identity == 0;
  officer.View = &view;
  // The shot meets anything but the officers themselves.
  officer.mask = platform::kAllLayers & ~platform::LayerBit(t.officerLayer);
  auto part = [&](const char* name, platform::Vector3 local, bool active) -> Object& {
    Object& p = e.CreateObject(name, &o.transform());
    p.transform().localPosition = local;
    p.SetActive(active);
    return p;
  };
  officer.bulletPoint = &part("BulletPoint", {0.2f, 1.4f, 0.5f}, true);
  officer.pistolInHands = &part("PistolInHands", {0.2f, 1.2f, 0.3f}, false);
  officer.pistolInPocket = &part("PistolInPocket", {0.2f, 0.9f, 0}, true);
  officer.muzellflash = &part("MuzzleFlash", {0.2f, 1.4f, 0.6f}, false);
  officer.spark = &part("Spark", {}, false);

  Object& range = e.CreateObject("Range", &o.transform());
  range.layer = t.officerLayer;
  auto& sphere = range.AddComponent<platform::SphereCollider>();
  sphere.radius = kRangeRadius;
  sphere.isTrigger = true;
  platform::Ref<PoliceMan> who = &officer;
  auto& relay = range.AddComponent<TrrigerEvents>();
  relay.TriggerEnterEvent.BindInScene(
      [who] {
        if (who) who->TogglePlayerInrange(true);
      },
      "PoliceMan.TogglePlayerInrange(true)");
  relay.TriggerExitEvent.BindInScene(
      [who] {
        if (who) who->TogglePlayerInrange(false);
      },
      "PoliceMan.TogglePlayerInrange(false)");
  auto& stay = range.AddComponent<TriggerEventsExtended>();
  stay.triggerEnter = false;
  stay.triggerExit = false;
  stay.EventCallOnStayTime.BindInScene(
      [who] {
        if (who) who->PlayerStayForSpecificTime();
      },
      "PoliceMan.PlayerStayForSpecificTime");
  return o;
}

// The officers and the dispatcher address these by index: a wrong layout fails the build of the scene.
void CheckPoliceLayout(const PoliceManager& police, int maximumLevels) {
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city police: " + what);
  };
  require(police.policeManWalkPointsParent &&
              police.policeManWalkPointsParent->transform().childCount() >= std::max(maximumLevels, 2),
          "the east needs a walk area per level");
  require(police.police2ManWalkPointsParent != nullptr, "the west needs its walk nodes");
  require(!police.policeGroup.empty(), "at least one pair");
  for (std::size_t g = 0; g < police.policeGroup.size(); ++g) {
    const auto& officers = police.policeGroup[g].PoliceMan;
    require(officers.size() == 2, "pair " + std::to_string(g) + " needs two officers");
    for (std::size_t i = 0; i < officers.size(); ++i) {
      const PoliceMan* o = officers[i] ? officers[i]->GetComponent<PoliceMan>() : nullptr;
      require(o && o->policeGroupNumber == static_cast<int>(g) && o->policeManIdentityNumber == static_cast<int>(i),
              "officer " + std::to_string(i) + " of pair " + std::to_string(g) + " must carry its numbers");
    }
  }
}

}  // namespace

void BuildCityPolice(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& refs = c.refs;
  const PoliceTables t = ReadPoliceTables(platform::SourceDataFolder(), refs.maximumLevels);
  PoliceManager* police = c.managers.GetComponent<PoliceManager>();
  if (!police) police = &c.managers.AddComponent<PoliceManager>();
  if (!c.managers.GetComponent<BikerPoliceManager>()) c.managers.AddComponent<BikerPoliceManager>();
  police->timeToRestAfterChecking = t.timeToRestAfterChecking;
  police->checkingDistance = t.checkingDistance;
  police->supportingPersonStoppingDistance = t.supportingPersonStoppingDistance;
  police->levels = t.levels;
  // The view cones see the player body on its own layer.
  if (refs.FirstPersonPlayer) refs.FirstPersonPlayer->layer = t.playerLayer;

  Object& east = e.CreateObject("PoliceWalkAreas");
  for (std::size_t a = 0; a < t.eastAreas.size(); ++a) {
    // An area stands at the middle of its nodes: a crime's nearest walk point is the nearest area.
    Object& area = e.CreateObject("Area" + std::to_string(a), &east.transform());
    platform::Vector3 middle{};
    for (const PoliceWalkNode& n : t.eastAreas[a].nodes) middle += At(n.position);
    area.transform().SetPosition(middle / static_cast<float>(t.eastAreas[a].nodes.size()));
    BuildWalkNodes(e, area, t.eastAreas[a].nodes);
  }
  police->policeManWalkPointsParent = &east;
  Object& west = e.CreateObject("Police2WalkPoints");
  BuildWalkNodes(e, west, t.westNodes);
  police->police2ManWalkPointsParent = &west;

  auto animation = OfficerAnimation();
  police->policeGroup.clear();
  for (int g = 0; g < static_cast<int>(t.pairs.size()); ++g) {
    auto& sets = g <= kLastEastPair ? refs.EasternNPCs : refs.WesternNPCs;
    if (static_cast<int>(sets.size()) <= kPoliceOnFootSet || !sets[kPoliceOnFootSet])
      throw std::logic_error("city police: the districts need a police-on-foot set");
    PoliceGroup pair;
    for (int i = 0; i < 2; ++i) pair.PoliceMan.emplace_back(&BuildOfficer(e, *sets[kPoliceOnFootSet], t, g, i, animation));
    // A range trigger is for the player: the partner who walks beside the officer never enters it.
    auto& physics = e.GetSystem<platform::PhysicsWorld>();
    for (int i = 0; i < 2; ++i) {
      Object& range = pair.PoliceMan[i]->transform().Find("Range")->object();
      Object& partner = *pair.PoliceMan[(i + 1) % 2];
      for (platform::Collider* other : partner.GetComponentsInChildren<platform::Collider>(true))
        physics.IgnoreCollision(*range.GetComponent<platform::SphereCollider>(), *other);
    }
    police->policeGroup.push_back(std::move(pair));
  }
  CheckPoliceLayout(*police, refs.maximumLevels);
}

}  // namespace scenes
