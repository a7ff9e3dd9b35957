// The police of the city: the dispatcher's tables, the walk areas of the east and the walk nodes of the west, the
// officer pairs in the police-on-foot set of their district, each officer with its view cone, range trigger, pistols
// and animator, and the police bikes in the biker set of their district.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/bike.h"
#include "platform/render.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "scenes/city_figures.h"
#include "scenes/city_parts.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/TriggerEventsExtended.h"
#include "world/BikerPoliceBehaviour.h"
#include "world/BikerPoliceManOnFoot.h"
#include "world/BikerPoliceManager.h"
#include "world/CheckIfAgentIsInCorrectPosition.h"
#include "world/GenralFieldOfView.h"
#include "world/PoliceMan.h"
#include "world/PoliceManOnFootDecider.h"
#include "world/PoliceManager.h"
#include "world/PoliceTables.h"
#include "world/WonderNod.h"

namespace scenes {

namespace {

using platform::AnimatorCondition;
using platform::Object;

constexpr int kBikerPoliceSet = 1;
constexpr float kSirenSeconds = 4;
constexpr int kPoliceOnFootSet = 2;
constexpr float kRangeRadius = 2.5f;

// The pistol carrier's table with the search pose.
std::shared_ptr<const platform::AnimatorController> OfficerAnimation() {
  auto c = PistolAnimation(PoliceMan::kAttack);
  c->parameters.push_back({"Checking", platform::AnimatorParamType::Bool, 0});
  c->states.push_back({"Checking", 3.0f, true, {}});
  c->transitions.push_back({"Idle", "Checking", {AnimatorCondition::If("Checking")}, {}});
  c->transitions.push_back({"Checking", "Idle", {AnimatorCondition::If("Checking", false)}, {}});
  return c;
}

// The rider of a police bike: the pistol carrier's table with getting off and on, whose clips end by telling the
// rider.
std::shared_ptr<const platform::AnimatorController> RiderAnimation() {
  auto c = PistolAnimation(BikerPoliceManOnFoot::kAttack);
  c->parameters.push_back({"Idle", platform::AnimatorParamType::Bool, 0});
  c->states.push_back({BikerPoliceManOnFoot::kGetOffBikeState, 1.0f, false, {{0.95f, BikerPoliceManOnFoot::kGettingOff}}});
  c->states.push_back({BikerPoliceManOnFoot::kGetOnBikeState, 1.0f, false, {{0.95f, BikerPoliceManOnFoot::kGettingOn}}});
  c->transitions.push_back({BikerPoliceManOnFoot::kGetOffBikeState, "Running", {}, 1.0f});
  c->transitions.push_back({BikerPoliceManOnFoot::kGetOnBikeState, "Idle", {}, 1.0f});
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
  GivePistol(e, o, officer);

  platform::Ref<PoliceMan> who = &officer;
  Object& range = RangeVolume(e, o, kRangeRadius, "Range", "PoliceMan.TogglePlayerInrange", [who](bool in) {
    if (who) who->TogglePlayerInrange(in);
  });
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

// A police bike of a district's biker set: the motorbike with its guide ahead, light bar and siren, obstacle ray,
// the seated rider, the rider on foot (hidden until he gets off) with his pistol, and the chase and get-off ranges.
Object& BuildPoliceBike(platform::Engine& e, Object& set, Object& loops, const PoliceTables& t, const PoliceBikeRow& row,
                        int index, const std::shared_ptr<const platform::AnimatorController>& riderAnimation) {
  const PoliceBikeSizes& sizes = t.bikeSizes;
  Object& o = e.CreateObject("PoliceBike" + std::to_string(index), &set.transform());
  o.layer = t.officerLayer;
  o.transform().SetPosition(At(row.position));
  o.transform().SetEulerAngles({0, row.yaw, 0});
  o.AddComponent<platform::Rigidbody>();
  auto& frame = o.AddComponent<platform::BoxCollider>();
  frame.center = {0, 0.6f, 0};
  frame.size = {0.8f, 1.2f, 2};
  o.AddComponent<platform::MapItem>().iconSprite = 4;
  o.AddComponent<platform::AudioSource>().spatialBlend = 1;
  o.AddComponent<platform::LightBar>();
  Object& loop = e.CreateObject("PoliceBikeLoop" + std::to_string(index), &loops.transform());
  for (std::size_t p = 0; p < row.loop.size(); ++p)
    e.CreateObject("Point" + std::to_string(p), &loop.transform()).transform().SetPosition(At(row.loop[p]));
  auto& riding = o.AddComponent<BikerPoliceBehaviour>();
  riding.wanderPointParent = &loop;
  auto& decider = o.AddComponent<PoliceManOnFootDecider>();
  auto& ray = o.AddComponent<CheckIfAgentIsInCorrectPosition>();
  ray.rayLength = sizes.rayLength;
  // The controller moves the bike last, after the ray and the rider have said whether it may.
  auto& bike = o.AddComponent<platform::BikeController>();
  bike.topSpeed = t.bikers.maxSpeedMarch;
  bike.crashRestTime = sizes.crashRestTime;

  Object& guide = e.CreateObject("Agent", &o.transform());
  guide.transform().localPosition = {0, 0, 2};
  // It finds the way; the bike carries it.
  guide.AddComponent<platform::NavAgent>().speed = 0;
  riding.agent = &guide;
  Object& seated = e.CreateObject("PoliceManOnBike", &o.transform());
  seated.transform().localPosition = {0, 0.6f, -0.2f};
  seated.AddComponent<platform::Renderer>();
  bike.riderModel = &seated;
  Object& point = e.CreateObject("BikePoint", &o.transform());
  point.transform().localPosition = {1.2f, 0, 0};

  Object& rider = e.CreateObject("PoliceManOnFoot", &o.transform());
  rider.layer = t.officerLayer;
  rider.transform().localPosition = point.transform().localPosition;
  auto& capsule = rider.AddComponent<platform::CapsuleCollider>();
  capsule.center = {0, 0.9f, 0};
  capsule.height = 1.8f;
  capsule.radius = 0.4f;
  capsule.SetEnabled(false);
  auto& body = rider.AddComponent<platform::Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  rider.AddComponent<platform::NavAgent>().SetEnabled(false);
  auto& animator = rider.AddComponent<platform::Animator>(riderAnimation);
  auto& onFoot = rider.AddComponent<BikerPoliceManOnFoot>();
  // Child 0 turns to the player with the rider; child 3 is the body hidden while he searches.
  e.CreateObject("Model", &rider.transform()).AddComponent<platform::Renderer>();
  GivePistol(e, rider, onFoot);
  Object& riderBody = e.CreateObject("Body", &rider.transform());
  riderBody.AddComponent<platform::Renderer>();
  riderBody.transform().SetSiblingIndex(3);
  onFoot.mask = platform::kAllLayers & ~platform::LayerBit(t.officerLayer);
  onFoot.myAnimator = &animator;
  onFoot.myBikePoint = &point;
  onFoot.PoliceManOnFoot = &rider;
  onFoot.PoliceManOnBike = &seated;
  platform::Ref<BikerPoliceManOnFoot> who = &onFoot;
  RangeVolume(
      e, rider, sizes.riderRange, "Range", "BikerPoliceManOnFoot.TogglePlayerInRange",
      [who](bool in) {
        if (who) who->TogglePlayerInRange(in);
      },
      t.playerLayer);
  rider.SetActive(false);
  decider.myBikePoint = &point;
  decider.PoliceManOnFoot = &rider;
  decider.PoliceManOnBike = &seated;

  platform::Ref<PoliceManOnFootDecider> switcher = &decider;
  RangeVolume(
      e, o, sizes.chaseRange, "ChaseRange", "PoliceManOnFootDecider.TogglePlayerOutRange",
      [switcher](bool in) {
        if (switcher) switcher->TogglePlayerOutRange(in);
      },
      t.playerLayer);
  RangeVolume(
      e, o, sizes.getOffRange, "GetOffRange", "PoliceManOnFootDecider.ToggleCanGetOffBikeRange",
      [switcher](bool in) {
        if (switcher) switcher->ToggleCanGetOffBikeRange(in);
      },
      t.playerLayer);
  // The rider standing at his bike does not bump into it.
  e.GetSystem<platform::PhysicsWorld>().IgnoreCollision(capsule, frame);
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
  BikerPoliceManager* bikers = c.managers.GetComponent<BikerPoliceManager>();
  if (!bikers) bikers = &c.managers.AddComponent<BikerPoliceManager>();
  static_cast<BikerPoliceTuning&>(*bikers) = t.bikers;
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

  platform::AudioClips::Register(platform::LightBar::kSirenClip, kSirenSeconds);
  Object& loops = e.CreateObject("PoliceBikeLoops");
  auto riderAnimation = RiderAnimation();
  bikers->BikerPolice.clear();
  for (std::size_t i = 0; i < t.policeBikes.size(); ++i) {
    const PoliceBikeRow& row = t.policeBikes[i];
    auto& sets = row.district == "west" ? refs.WesternNPCs : refs.EasternNPCs;
    if (static_cast<int>(sets.size()) <= kBikerPoliceSet || !sets[kBikerPoliceSet])
      throw std::logic_error("city police: the districts need a biker police set");
    bikers->BikerPolice.emplace_back(
        &BuildPoliceBike(e, *sets[kBikerPoliceSet], loops, t, row, static_cast<int>(i), riderAnimation));
  }
}

}  // namespace scenes
