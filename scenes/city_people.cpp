// The city's people: pedestrians, armed pedestrians and stop-and-go walkers in each district's pedestrian set, the
// gangsters' scared runners, and the quest's briefcase agents (hidden until their quest shows them).
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/animator.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "scenes/city_figures.h"
#include "scenes/city_parts.h"
#include "shell/ReferanceManager.h"
#include "story/Pickable.h"
#include "world/ArmedPedestrians.h"
#include "world/GenralFieldOfView.h"
#include "world/Pedestrians.h"
#include "world/PeopleTables.h"
#include "world/PoliceManager.h"
#include "world/PoliceTables.h"
#include "world/ScaredAndRun.h"

namespace scenes {

namespace {

using platform::AnimatorCondition;
using platform::Object;
using platform::Vector3;

// Turns the rows of the people tables into figures that walk the city. BuildCityPeople reads the
// tables and passes each row to the PeopleBuild method for its kind. Pedestrians, armed
// pedestrians and quest agents start on a node of a police walk graph, while loop walkers and
// runners bring their own points. Figure makes the body they all share, and Range connects the
// player's coming and going to those that react to it. The police manager, its graphs and the
// districts' pedestrian sets must exist first, or the build throws.
constexpr int kPedestrianSet = 0;
// Below the half metre at which the walkers take their next point.
constexpr float kStoppingDistance = 0.3f;

// Walk at a "speed" from calm to hurried, a flinch when a slow bike bumps into them, and two ways to fall.
std::shared_ptr<const platform::AnimatorController> PedestrianAnimation() {
  auto c = std::make_shared<platform::AnimatorController>();
  using T = platform::AnimatorParamType;
  c->parameters = {{"isWalking", T::Bool, 0},  {"speed", T::Float, 0},     {"HitOnBack", T::Trigger, 0},
                   {"Death_1", T::Trigger, 0}, {"Death_2", T::Trigger, 0}};
  c->states = {{"Idle", 1.0f, true, {}},      {"Walking", 1.0f, true, {}},  {"HitOnBack", 0.6f, false, {}},
               {"Death_1", 1.5f, false, {}}, {"Death_2", 1.5f, false, {}}};
  // Only isWalking moves a figure between Idle and Walking; speed takes part in no transition.
  // HitOnBack returns to Walking without a condition, so a figure that was standing passes through
  // Walking and then drops to Idle, because isWalking is still false.
  c->transitions = {
      {"", "Death_1", {AnimatorCondition::Trigger("Death_1")}, {}},
      {"", "Death_2", {AnimatorCondition::Trigger("Death_2")}, {}},
      {"", "HitOnBack", {AnimatorCondition::Trigger("HitOnBack")}, {}},
      {"HitOnBack", "Walking", {}, 1.0f},
      {"Idle", "Walking", {AnimatorCondition::If("isWalking")}, {}},
      {"Walking", "Idle", {AnimatorCondition::If("isWalking", false)}, {}},
  };
  c->defaultState = "Idle";
  return c;
}

// Holds references to the tables, registry and police manager, so it must not outlive the function
// that owns them. Callbacks that stay in the scene therefore capture a component reference and
// never this builder. The two controllers are shared by the figures instead of being built for
// each one.
struct PeopleBuild {
  platform::Engine& e;
  const PeopleTables& t;
  ReferanceManager& refs;
  PoliceManager& police;
  std::shared_ptr<const platform::AnimatorController> walking, armed;

  Object& Set(const std::string& district) {
    auto& sets = IsWestDistrict(district) ? refs.WesternNPCs : refs.EasternNPCs;
    // The size test comes first, so the entry is only read when it exists. A list that is too
    // short and an empty entry end in the same exception.
    if (static_cast<int>(sets.size()) <= kPedestrianSet || !sets[kPedestrianSet])
      throw std::logic_error("city people: the districts need a pedestrian set");
    return *sets[kPedestrianSet];
  }

  // The police walk graph a row names; a name off the graphs fails the build of the scene.
  Object& Graph(const PeopleWalk& w, const std::string& who) {
    // Stays null when the eastern parent is missing or has no child with the area's name, so the
    // single test below covers those cases as well as a missing western graph.
    Object* graph = nullptr;
    if (IsWestDistrict(w.district)) {
      // The west has one graph for the whole district, so the row's area is ignored here; in the
      // east the area picks a child of the parent.
      graph = police.police2ManWalkPointsParent.get();
    } else if (Object* east = police.policeManWalkPointsParent.get()) {
      platform::Transform* area = east->transform().ChildOrNull(w.area);
      graph = area ? &area->object() : nullptr;
    }
    // Nodes count from zero: on a graph with 4 children, node 3 passes and node 4 throws. Callers
    // rely on this when they fetch the start node without another check.
    if (!graph || w.node >= graph->transform().childCount())
      throw std::logic_error("city people: " + who + " walks a graph or node that is not there");
    return *graph;
  }

  // A figure: its solid capsule with a kinematic body (so a bike's hit is reported), its agent and its range volume.
  Object& Figure(Object& parent, const std::string& name, Vector3 at, float speed) {
    Object& o = e.CreateObject(name, &parent.transform());
    o.layer = t.peopleLayer;
    o.transform().SetPosition(at);
    auto& body = o.AddComponent<platform::CapsuleCollider>();
    // A centre at 0.9 with a height of 1.8 makes the capsule run from 0 to 1.8, so the figure's
    // origin is at its feet and can be set straight onto a walk point.
    body.center = {0, 0.9f, 0};
    body.height = 1.8f;
    body.radius = 0.35f;
    auto& rb = o.AddComponent<platform::Rigidbody>();
    // Kinematic and without gravity, so physics does not push or drop a body that the nav agent
    // moves.
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& agent = o.AddComponent<platform::NavAgent>();
    agent.speed = speed;
    agent.stoppingDistance = kStoppingDistance;
    return o;
  }

  // The label joins the figure's name and the handler, for example "Pedestrian3.PlayerInRange".
  // The radius is one table value for all figures; loop walkers and runners do not get a volume.
  template <class F>
  void Range(Object& o, const char* handler, F onChange) {
    RangeVolume(e, o, t.rangeRadius, "Range", o.name + "." + handler, onChange);
  }

  void Pedestrian(const PedestrianRow& row, int i) {
    // The graph is resolved before the figure is made, so a bad row throws without leaving a
    // half-built pedestrian behind.
    Object& graph = Graph(row.walk, "pedestrian " + std::to_string(i));
    Object& o = Figure(Set(row.walk.district), "Pedestrian" + std::to_string(i),
                       graph.transform().GetChild(row.walk.node).position(), row.speed);
    // Child 0 is the model with its animator and rag-doll limbs.
    Object& model = e.CreateObject("Model", &o.transform());
    model.AddComponent<platform::Animator>(walking);
    for (const char* name : {"Torso", "Legs"}) {
      Object& limb = e.CreateObject(name, &model.transform());
      limb.layer = t.peopleLayer;
      // The first letter picks the height: "Torso" goes to 1.3 and "Legs" to 0.5. A further limb
      // would land at 0.5 too unless its name began with T.
      limb.transform().localPosition = {0, name[0] == 'T' ? 1.3f : 0.5f, 0};
      auto& rb = limb.AddComponent<platform::Rigidbody>();
      rb.isKinematic = true;
      limb.AddComponent<platform::SphereCollider>().radius = 0.25f;
    }
    model.AddComponent<RagDollToggle>();
    auto& p = o.AddComponent<pedestrians>();
    p.wonderPointParent = &graph;
    // The same node that gave the start position, so the walk begins from where the figure stands.
    p.currentWonderPointIndex = row.walk.node;
    p._speed = row.speed;
    // The volume's callback can outlast the component, so it keeps a checked reference and does
    // nothing once the pedestrian is gone.
    platform::Ref<pedestrians> who = &p;
    Range(o, "PlayerInRange", [who](bool in) {
      if (!who) return;
      if (in) who->PlayerInRange();
      else who->PlayerExitFromRange();
    });
  }

  // The part that armed pedestrians and quest agents have in common. The caller must already have
  // made the figure, added its own kind of ArmedPedestrian and checked the node through Graph.
  void Armed(ArmedPedestrian& a, Object& o, Object& graph, int node) {
    a.wonderPointParent = &graph;
    a.currentWonderPointIndex = node;
    // The shot meets anything but the city's people.
    a.mask = platform::kAllLayers & ~platform::LayerBit(t.peopleLayer);
    // Child 0 is the model, which turns to the player with the figure; the animator sits on the figure, which takes
    // the attack clip's shot.
    e.CreateObject("Model", &o.transform());
    o.AddComponent<platform::Animator>(armed);
    GivePistol(e, o, a);
    platform::Ref<ArmedPedestrian> who = &a;
    Range(o, "TogglePlayerInrange", [who](bool in) {
      if (who) who->TogglePlayerInrange(in);
    });
  }

  void ArmedPedestrianFigure(const PeopleWalk& row, int i, const PoliceTables& police) {
    Object& graph = Graph(row, "armed pedestrian " + std::to_string(i));
    // The row is only a walk, so the speed is fixed at 1.5 here, whereas pedestrians and agents
    // take theirs from the table.
    Object& o = Figure(Set(row.district), "ArmedPedestrian" + std::to_string(i),
                       graph.transform().GetChild(row.node).position(), 1.5f);
    auto& view = o.AddComponent<GenralView::GenralFieldOfView>();
    // Sight uses the layer masks of the police tables, so a change to those tables also changes
    // what armed pedestrians see and what blocks their view.
    view.targetMask = police.TargetMask();
    view.obstacleMask = police.ObstacleMask();
    auto& a = o.AddComponent<pedestriansAI>();
    a.View = &view;
    Armed(a, o, graph, row.node);
  }

  // Agents go under the parent passed in and not into a district's set; the row's district only
  // serves to find the graph.
  void Agent(const AgentRow& row, int i, Object& parent) {
    Object& graph = Graph(row.walk, "quest agent " + std::to_string(i));
    Object& o = Figure(parent, "QuestAgent" + std::to_string(i), graph.transform().GetChild(row.walk.node).position(),
                       row.speed);
    o.AddComponent<platform::MapItem>();
    auto& a = o.AddComponent<AgentAI>();
    a.speed = row.speed;
    a.currentDamage = row.damage;
    // The briefcase in the agent's hand: physical and usable only once he falls.
    Object& bag = e.CreateObject("Briefcase", &o.transform());
    bag.transform().localPosition = {0.3f, 0.8f, 0};
    auto& rb = bag.AddComponent<platform::Rigidbody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    bag.AddComponent<platform::BoxCollider>().size = {0.4f, 0.3f, 0.1f};
    e.CreateObject("Glow", &bag.transform());
    // The agent has a map item of his own, so the bag's stays off while he carries it.
    bag.AddComponent<platform::MapItem>().SetEnabled(false);
    // Taking it is what counts toward the quest.
    bag.AddComponent<Pickable>().pickupSound = "pickup";
    a.Briefcase = &bag;
    Armed(a, o, graph, row.walk.node);
  }

  void LoopWalker(const LoopWalkerRow& row, int i) {
    // The walker starts on his first point, so a row must have at least one.
    Object& o = Figure(Set(row.district), "LoopWalker" + std::to_string(i), At(row.points[0]), 1);
    Object& model = e.CreateObject("Model", &o.transform());
    model.AddComponent<platform::Animator>(walking);
    auto& m = o.AddComponent<MoveBetweenPoints>();
    for (std::size_t p = 0; p < row.points.size(); ++p) {
      // The points hang under the district's set, not under the walker, since as his children they
      // would move along with him and never be reached.
      Object& point = e.CreateObject("LoopPoint" + std::to_string(i) + "_" + std::to_string(p),
                                     &Set(row.district).transform());
      point.transform().SetPosition(At(row.points[p]));
      m.points.emplace_back(&point);
    }
  }

  void Runner(const RunnerRow& row, int i) {
    // The start position is separate from the escape path, so a row with an empty path still
    // places a runner, with no points to run to.
    Object& o = Figure(Set(row.district), "ScaredRunner" + std::to_string(i), At(row.position), 0.7f);
    Object& model = e.CreateObject("Model", &o.transform());
    model.AddComponent<platform::Animator>(walking);
    auto& r = o.AddComponent<ScaredAndRun>();
    for (std::size_t p = 0; p < row.path.size(); ++p) {
      Object& point = e.CreateObject("RunPoint" + std::to_string(i) + "_" + std::to_string(p),
                                     &Set(row.district).transform());
      point.transform().SetPosition(At(row.path[p]));
      r._currentPath.emplace_back(&point);
    }
  }
};

}  // namespace

void BuildCityPeople(CityContext& c) {
  platform::Engine& e = c.e;
  const PeopleTables t = ReadPeopleTables(platform::SourceDataFolder());
  // The police tables are read for their sight masks, and the reader needs the registry's level
  // count, so that must be filled in before this call.
  const PoliceTables policeTables = ReadPoliceTables(platform::SourceDataFolder(), c.refs.maximumLevels);
  PoliceManager* police = c.managers.GetComponent<PoliceManager>();
  if (!police) throw std::logic_error("city people: the police's walk graphs come first");
  // The values are matched to the members by position, so this list must follow the order of the
  // struct's fields.
  PeopleBuild b{e, t, c.refs, *police, PedestrianAnimation(), PistolAnimation(ArmedPedestrian::kAttack)};
  // Numbering restarts for each kind, and the row's index becomes part of the object's name, so
  // reordering a table renames its figures.
  for (std::size_t i = 0; i < t.pedestrians.size(); ++i) b.Pedestrian(t.pedestrians[i], static_cast<int>(i));
  for (std::size_t i = 0; i < t.armedPedestrians.size(); ++i)
    b.ArmedPedestrianFigure(t.armedPedestrians[i], static_cast<int>(i), policeTables);
  for (std::size_t i = 0; i < t.loopWalkers.size(); ++i) b.LoopWalker(t.loopWalkers[i], static_cast<int>(i));
  for (std::size_t i = 0; i < t.runners.size(); ++i) b.Runner(t.runners[i], static_cast<int>(i));
  // The agents stand by, hidden, until the quest that hunts them shows them.
  Object& agents = e.CreateObject("QuestAgents");
  // Switched off before the agents are added, so none of them is active in the scene even while
  // being built.
  agents.SetActive(false);
  for (std::size_t i = 0; i < t.questAgents.size(); ++i) b.Agent(t.questAgents[i], static_cast<int>(i), agents);
}

}  // namespace scenes
