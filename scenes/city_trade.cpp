// The drug trade in the city: the trade tables, the supplier agents at their meeting points, the client areas and
// the hide points, and the client figures that the roster loads by name.
#include <memory>
#include <stdexcept>

#include "platform/animator.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/settings.h"
#include "scenes/city_parts.h"
#include "shell/ReferanceManager.h"
#include "trade/ClientManager.h"
#include "trade/SupplierManager.h"
#include "trade/SupplierModel.h"
#include "trade/TradeTables.h"

namespace scenes {

namespace {

// Supplier agents only stand or walk; SupplierModel drives the "Walking" flag.
std::shared_ptr<const platform::AnimatorController> AgentAnimation() {
  auto c = std::make_shared<platform::AnimatorController>();
  c->parameters = {{"Walking", platform::AnimatorParamType::Bool, 0}};
  c->states = {{"Idle", 1.0f, true, {}}, {"Walking", 1.0f, true, {}}};
  // The two transitions mirror each other on one flag: setting "Walking" leaves Idle, and clearing
  // it leads back. Without the second, an agent that had once set off would keep its walking state
  // after stopping.
  c->transitions = {{"Idle", "Walking", {platform::AnimatorCondition::If("Walking", true)}, {}},
                    {"Walking", "Idle", {platform::AnimatorCondition::If("Walking", false)}, {}}};
  c->defaultState = "Idle";
  return c;
}

platform::Object& Point(platform::Engine& e, const std::string& name, platform::Object& parent, platform::Vector3 at) {
  platform::Object& o = e.CreateObject(name, &parent.transform());
  o.transform().SetPosition(at);
  return o;
}

// Rows are appended in table order, so index s or a in the refs lists matches the same row of the
// tables. Nothing is cleared first: a second call on the same refs would double supplierPoints,
// and CheckTradeLayout would then throw on the count.
void BuildPoints(CityContext& c, const TradeTables& t) {
  platform::Engine& e = c.e;
  ReferanceManager& refs = c.refs;
  platform::Object& areas = e.CreateObject("ClientAreas");
  refs.ClientAriasParent = &areas;
  for (std::size_t a = 0; a < t.clientAreas.size(); ++a) {
    platform::Object& area = e.CreateObject("Area" + std::to_string(a), &areas.transform());
    ClientAria row;
    row.aria = &area;
    for (std::size_t p = 0; p < t.clientAreas[a].points.size(); ++p)
      row.ariaPoints.emplace_back(&Point(e, "Point" + std::to_string(p), area, t.clientAreas[a].points[p]));
    refs.clientGenrationArias.push_back(std::move(row));
  }
  platform::Object& hide = e.CreateObject("ClientHidePoints");
  refs.clientsHidePointsParent = &hide;
  // Hide points go into no list; they are reached only as children of clientsHidePointsParent, so
  // nothing else should be parented there.
  for (std::size_t h = 0; h < t.hidePoints.size(); ++h)
    Point(e, "HidePoint" + std::to_string(h), hide, t.hidePoints[h]);
  // The opposite holds here: each point is listed in refs.supplierPoints, and the parent itself is
  // not recorded.
  platform::Object& meeting = e.CreateObject("SupplierPoints");
  for (std::size_t s = 0; s < t.supplierPoints.size(); ++s)
    refs.supplierPoints.emplace_back(&Point(e, "SupplierPoint" + std::to_string(s), meeting, t.supplierPoints[s]));
}

// Runs over sm.suppliers, so that list must be filled beforehand; while it is empty no agent is
// made. Supplier s starts at row s of supplierPoints, which ties the order of the two tables
// together.
void BuildSupplierAgents(CityContext& c, const TradeTables& t, SupplierManager& sm) {
  platform::Engine& e = c.e;
  // One controller is shared by all the agents; each still gets an Animator of its own.
  auto animation = AgentAnimation();
  platform::Object& parent = e.CreateObject("SupplierAgents");
  for (std::size_t s = 0; s < sm.suppliers.size(); ++s) {
    platform::Object& agent = e.CreateObject("Supplier_" + sm.suppliers[s].name, &parent.transform());
    agent.transform().SetPosition(t.supplierPoints[s]);
    auto& nav = agent.AddComponent<platform::NavAgent>();
    nav.speed = 2.0f;
    agent.AddComponent<platform::MapItem>().iconSprite = t.mapIndex_supplier;
    auto& model = agent.AddComponent<SupplierModel>();
    model.waitTime = t.supplierWaitTime;
    // Must stay the agent's first child, since CheckTradeLayout looks for the animator on child 0.
    platform::Object& body = e.CreateObject("Model", &agent.transform());
    body.AddComponent<platform::Animator>(animation);
    agent.SetActive(false);  // sent out when an order ships
    sm.suppliers[s].supplierModel = &agent;
  }
}

// Trade code addresses these by index and child position: a wrong layout fails the build, not play.
void CheckTradeLayout(CityContext& c, SupplierManager& sm) {
  // The first failed rule throws and ends the build, so later rules go unreported.
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city layout (trade): " + what);
  };
  ReferanceManager& r = c.refs;
  // The counts must be equal, not merely sufficient: 3 suppliers with 4 points fail too.
  require(r.supplierPoints.size() == sm.suppliers.size(), "one meeting point per supplier");
  require(r.clientsHidePointsParent && r.clientsHidePointsParent->transform().childCount() > 0,
          "the hide-point parent needs children");
  for (const Supplier& s : sm.suppliers) {
    require(s.supplierModel && s.supplierModel->GetComponent<SupplierModel>(), s.name + " needs an agent");
    platform::Transform* body = s.supplierModel->transform().ChildOrNull(0);
    // A missing child gives a null animator, which fails the next rule with a message naming the
    // supplier.
    auto* animator = body ? body->object().GetComponent<platform::Animator>() : nullptr;
    require(animator && animator->controller() && animator->controller()->FindParameter("Walking"),
            "child 0 of " + s.name + "'s agent animates \"Walking\"");
  }
  // An area with 0 or 1 points fails, while having no areas at all passes, as the loop never runs.
  for (std::size_t a = 0; a < r.clientGenrationArias.size(); ++a)
    require(r.clientGenrationArias[a].ariaPoints.size() >= 2, "area " + std::to_string(a) + " needs two points");
}

}  // namespace

// The order matters: the tables are applied before the agents are built, because those are made
// from sm.suppliers, and the check comes last, because it reads what both builders stored.
void BuildCityTrade(CityContext& c) {
  TradeTables tables = LoadTradeTables(platform::SourceDataFolder());
  // An existing ClientManager is reused, whereas each call adds a SupplierManager.
  ClientManager* cm = c.managers.GetComponent<ClientManager>();
  if (!cm) cm = &c.managers.AddComponent<ClientManager>();
  SupplierManager& sm = c.managers.AddComponent<SupplierManager>();
  ApplyTradeTables(tables, c.refs, *cm, sm);
  BuildPoints(c, tables);
  BuildSupplierAgents(c, tables, sm);
  CheckTradeLayout(c, sm);
}

}  // namespace scenes
