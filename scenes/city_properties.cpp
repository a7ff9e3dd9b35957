// The places the player can own: the apartment, and the bar, the chem lab and the hideout with their buildings,
// doors, for-sale boards, map icons and money markers; the bar's guests and bartender, the chemist, the hideout's
// laptop; the store's property rows; and the bandit table.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "mapstore/ShopManager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/city_parts.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/ActionReceiver.h"
#include "story/MissionManager.h"
#include "trade/BanditsManager.h"
#include "trade/BarManager.h"
#include "trade/BarTender.h"
#include "trade/ChemLab.h"
#include "trade/Chemist.h"
#include "trade/FollowPlayer.h"
#include "trade/HideOut.h"
#include "world/Door.h"

namespace scenes {

namespace {

using platform::Object;
using platform::Vector3;

// Store rows of the properties: the analytics of a purchase name them in this order.
constexpr int kBarRow = 0, kHideOutRow = 1, kChemLabRow = 2;

// One row per place, read by Commercial. The name is used three times: for the scene object, for
// propertyName and for the marker under places. The position is in world space. A rentPerDay of
// zero marks the place as not rented, and profitAmounts must hold at least one value, because
// Commercial marks each place as profitable and the layout check rejects an empty list.
struct PropertyDesign {
  const char* name;
  const char* location;
  Vector3 at;
  int priceCash;
  std::vector<int> profitAmounts;
  int rentPerDay;
};

// Read across, the bar stands at (30, 0, 40), costs 5000, has five profit amounts and owes 120 of
// rent a day. Its marker under places then lands at (30, 0, 47).
const PropertyDesign kBar{"Bar", "Harbour Row", {30, 0, 40}, 5000, {400, 520, 450, 600, 480}, 120};
const PropertyDesign kHideOut{"HideOut", "Old Market", {-40, 0, 40}, 8000, {300, 380, 340}, 150};
const PropertyDesign kChemLab{"ChemLab", "Docks", {60, 0, -50}, 12000, {700, 820, 760}, 200};

// Staff walk and stand; FollowPlayer drives "isWalking".
std::shared_ptr<const platform::AnimatorController> StaffAnimation() {
  // Each call makes a fresh controller, so no two staff figures share one. The parameter name must
  // match the flag that FollowPlayer sets, or the figure stays in Idle.
  auto c = std::make_shared<platform::AnimatorController>();
  c->parameters = {{"isWalking", platform::AnimatorParamType::Bool, 0}};
  c->states = {{"Idle", 1.0f, true, {}}, {"Walking", 1.0f, true, {}}};
  c->transitions = {{"Idle", "Walking", {platform::AnimatorCondition::If("isWalking", true)}, {}},
                    {"Walking", "Idle", {platform::AnimatorCondition::If("isWalking", false)}, {}}};
  c->defaultState = "Idle";
  return c;
}

// The position is relative to the parent. The order of calls matters to callers: children are
// later fetched by index, so a new child created before an existing one shifts the positions that
// other code relies on.
Object& Child(platform::Engine& e, const std::string& name, Object& parent, Vector3 local, bool active = true) {
  Object& o = e.CreateObject(name, &parent.transform());
  o.transform().localPosition = local;
  o.SetActive(active);
  return o;
}

// The main door: a Door on the door's child, laid out as the apartment's door (a frame with handle and knob).
Object& MainDoor(platform::Engine& e, Object& property) {
  // The holder is returned, not the object with the Door component, so anyone who needs the Door
  // has to search below it, as CheckPropertiesLayout does.
  Object& holder = Child(e, "MainDoor", property, {0, 0, 5});
  Object& door = Child(e, "Door", holder, {0, 0, 0});
  auto& box = door.AddComponent<platform::BoxCollider>();
  box.center = {0, 1, 0};
  box.size = {1.2f, 2.2f, 0.2f};
  box.isTrigger = true;
  door.AddComponent<platform::AudioSource>();
  door.AddComponent<Door>();
  Object& frame = Child(e, "Frame", door, {});
  Child(e, "Handle", frame, {});
  Child(e, "Knob", frame, {});
  return holder;
}

// Builds what the three places have in common and returns the manager component, to whose object
// the caller then adds its own staff, markers or laptop. T must have the commercial property
// fields set here.
template <class T>
T& Commercial(CityContext& c, Object& parent, const PropertyDesign& d, int mapIcon) {
  platform::Engine& e = c.e;
  Object& o = Child(e, d.name, parent, {});
  // Overrides the zero local offset with a world position, so the place stands where its design
  // says even if the parent is moved. Children made afterwards are laid out relative to this
  // point.
  o.transform().SetPosition(d.at);
  T& p = o.AddComponent<T>();
  p.propertyName = d.name;
  p.location = d.location;
  p.propertyType = PropertyType::Commercial;
  p.propertyPriceCash = d.priceCash;
  p.profitAmounts = d.profitAmounts;
  // Profit is switched on for every design, while rent follows the number: 120 gives a rented
  // place, 0 one that owes nothing.
  p.isProfitAble = true;
  p.isRented = d.rentPerDay > 0;
  p.RentAmountToBePaid = d.rentPerDay;
  // The buy point hangs under the building, so it disappears whenever the building is deactivated.
  // The door, board and map icon are siblings of the building and are unaffected by that.
  Object& building = Child(e, "Building", o, {});
  // Offers the purchase until the property is bought.
  Child(e, "BuyPoint", building, {0, 0, 6}).tag = "Usable";
  p.prpertyObject = &building;
  p.prpertyMainDoor = &MainDoor(e, o);
  p.sellBoard = &Child(e, "SellBoard", o, {2, 0, 6});
  Object& icon = Child(e, "MapIcon", o, {});
  auto& item = icon.AddComponent<platform::MapItem>();
  item.iconSprite = mapIcon;
  item.color = c.lm.buyableItemsColor;
  p.mapIconPoint = &icon;
  // The marker is a separate object under places, not a child of the property, so hiding the
  // property leaves it alone. It stands 7 in front of the centre, beyond the door at 5 and the buy
  // point at 6.
  c.e.CreateObject(d.name, &c.places.transform()).transform().SetPosition(d.at + Vector3{0, 0, 7});
  return p;
}

// A staff figure: walks with FollowPlayer, is used through its ActionReceiver; a solid body for the use action and,
// on a child, the volume that tells it the player is near (the body's kinematic rigidbody hands it the volume's
// events).
Object& StaffFigure(CityContext& c, const std::string& name, Object& parent, Vector3 local, Object& destination) {
  // The parent must already stand in its final place when this is called, because the starting
  // position is recorded here. The figure comes back active and with no action bound: the caller
  // adds the staff component, binds the event and hides the figure if needed.
  platform::Engine& e = c.e;
  Object& figure = Child(e, name, parent, local);
  figure.tag = "Usable";
  figure.AddComponent<platform::Rigidbody>().isKinematic = true;
  auto& body = figure.AddComponent<platform::CapsuleCollider>();
  body.center = {0, 0.9f, 0};
  body.height = 1.8f;
  body.radius = 0.4f;
  figure.AddComponent<platform::NavAgent>().speed = 1.5f;
  // Model has to be created before PlayerDetection. Callers take the detection volume as child 1,
  // so swapping the two would hand them the model instead.
  Object& model = Child(e, "Model", figure, {});
  auto& animator = model.AddComponent<platform::Animator>(StaffAnimation());
  auto& mesh = model.AddComponent<platform::Renderer>();
  Object& range = Child(e, "PlayerDetection", figure, {});
  auto& sphere = range.AddComponent<platform::SphereCollider>();
  sphere.radius = 4;
  sphere.isTrigger = true;
  auto& walk = figure.AddComponent<FollowPlayer>();
  // Stored in world space. For the chemist, the lab at (60, 0, -50) plus the offset (1, 0, -2)
  // gives (61, 0, -52), as long as the parents are neither turned nor scaled.
  walk.startingPos = figure.transform().position();
  walk.destination = &destination;
  walk.bodyMesh = &mesh;
  walk.animator = &animator;
  figure.AddComponent<ActionReceiver>();
  return figure;
}

void BuildBar(CityContext& c, Object& parent) {
  platform::Engine& e = c.e;
  BarManager& bar = Commercial<BarManager>(c, parent, kBar, c.refs.mapIndex_Bar);
  bar.textWhenMoneyAvialable = "Today's profit is ready at the bar.";
  bar.textWhenMoneyAvialableAtPhone = "Your bar has made today's profit.";
  // Must be the same row that BuildCityProperties links to the bar, which is why both use the
  // constant.
  bar.propertyIndex = kBarRow;
  bar.moneyCollectPoint = &Child(e, "MoneyMarker", bar.object(), {0, 2, 1}, false);
  Object& people = Child(e, "BarPeople", bar.object(), {});
  // Child 0: the guests, with the bartender behind the counter; shown while the bartender is hired.
  Object& guests = Child(e, "Guests", people, {}, false);
  // The guests stand in a line at x = -2, 0 and 2, and become children 0 to 2. The bartender,
  // created later, is child 3.
  for (int i = 0; i < 3; ++i) Child(e, "Guest" + std::to_string(i), guests, {-2.0f + 2.0f * i, 0, -2});
  // The counter belongs to the bar and not to the guests, so it remains in the scene while they
  // are hidden. It is both the bartender's walking destination and the reference point for the
  // player's marker.
  Object& counter = Child(e, "Counter", bar.object(), {0, 0, -4});
  // Being a child of Guests, he is shown and hidden with them and needs no switch of his own.
  Object& bartender = StaffFigure(c, "BarTender", guests, {0, 0, -3}, counter);
  auto& staff = bartender.AddComponent<BarTender>();
  staff.TitleText = "BARTENDER";
  staff.Massage = "Good day at the bar, boss. Your share after the rent:";
  staff.MassageWhenNoMoney = "Nothing for you yet, boss.";
  staff.Icon = platform::Sprite::Named("bartender");
  bartender.GetComponent<FollowPlayer>()->playerFollowCharacterType = PlayerFollowCharacterType::BarTender;
  // The handle is captured by value and tested when the action fires, so the binding does nothing
  // if the handle is empty by then.
  platform::Ref<BarTender> talk = &staff;
  bartender.GetComponent<ActionReceiver>()->Event.BindInScene(
      [talk] {
        if (talk) talk->ClickedOnBarTender();
      },
      "BarTender.ClickedOnBarTender");
  // Where the player stands to talk to him: before the counter, where he stands.
  Child(e, "BarTender", c.places, {}).transform().SetPosition(counter.transform().position() + Vector3{0, 0, 1.5f});
  // This is the outer object, which stays active; the part to be shown or hidden is its child 0.
  c.refs.barPeopleParent = &people;
  c.refs.barTenderFollowing = &bartender;
  c.refs.barTenderPlayerDetection = &bartender.transform().GetChild(1).object();
  c.refs.mapPoint_Bar = bar.mapIconPoint;
}

void BuildChemLab(CityContext& c, Object& parent) {
  platform::Engine& e = c.e;
  ChemLab& lab = Commercial<ChemLab>(c, parent, kChemLab, c.refs.mapIndex_chemLab);
  lab.textWhenMoneyAvialable = "The lab's batch is ready.";
  lab.textWhenMoneyAvialableAtPhone = "Your chem lab has finished a batch.";
  lab.moneyCollectPoint = &Child(e, "MoneyMarker", lab.object(), {0, 2, 1}, false);
  Object& bench = Child(e, "Bench", lab.object(), {0, 0, -3});
  // Shown while the chemist is hired.
  Object& chemist = StaffFigure(c, "Chemist", lab.object(), {1, 0, -2}, bench);
  // The chemist hangs directly under the lab, with no hidden group around him, so he has to be
  // switched off himself.
  chemist.SetActive(false);
  auto& staff = chemist.AddComponent<Chemist>();
  staff.Icon = platform::Sprite::Named("chemist");
  chemist.GetComponent<FollowPlayer>()->playerFollowCharacterType = PlayerFollowCharacterType::Chemist;
  platform::Ref<Chemist> talk = &staff;
  chemist.GetComponent<ActionReceiver>()->Event.BindInScene(
      [talk] {
        if (talk) talk->ClickedOnChemist();
      },
      "Chemist.ClickedOnChemist");
  Child(e, "Chemist", c.places, {}).transform().SetPosition(bench.transform().position() + Vector3{0, 0, 1.5f});
  // Both references name the same figure, so a change made through one is seen through the other.
  c.refs.chemistAtChemlab = &chemist;
  c.refs.chemistFollowing = &chemist;
  c.refs.ChemistPlayerDetectionAtChemlab = &chemist.transform().GetChild(1).object();
  c.refs.mapPoint_chemLab = lab.mapIconPoint;
}

void BuildHideOut(CityContext& c, Object& parent) {
  HideOut& hideout = Commercial<HideOut>(c, parent, kHideOut, c.refs.mapIndex_hideOut);
  // Starts hidden and is handed to the hideout through its laptop field. The box is a trigger, so
  // it can be found without blocking movement.
  Object& laptop = Child(c.e, "Laptop", hideout.object(), {0, 1, -2}, false);
  laptop.tag = "Usable";
  auto& box = laptop.AddComponent<platform::BoxCollider>();
  box.size = {0.5f, 0.1f, 0.4f};
  box.isTrigger = true;
  platform::Ref<LevelManager> lm = &c.lm;
  laptop.AddComponent<ActionReceiver>().Event.BindInScene(
      [lm] {
        if (lm) lm->OnLaptopClickFromPlayerHouse();
      },
      "LevelManager.OnLaptopClickFromPlayerHouse");
  hideout.laptop = &laptop;
  c.refs.mapPoint_hideOut = hideout.mapIconPoint;
}

void BuildBandits(CityContext& c) {
  BanditsManager& bm = c.managers.AddComponent<BanditsManager>();
  // The nickname is also part of the icon's name: "Switch" looks up "bandit_Switch", so renaming a
  // bandit means renaming the sprite too. All bandits share the same four numbers and differ in
  // drug and in the RP needed.
  auto bandit = [](const char* full, const char* nick, const char* history, int rp, DrugType drug) {
    Bandit b;
    b.FullName = full;
    b.NickName = nick;
    b.History = history;
    b.BanditIcon = platform::Sprite::Named(std::string("bandit_") + nick);
    b.BanditProperties = {0.6f, 0.5f, 0.3f, 4, drug};
    b.RequirementToHierd.push_back({"RP", platform::Sprite::Named("rp"), rp, RequirementType::RP});
    return b;
  };
  bm.Bandits = {bandit("Milo Vance", "Switch", "Ran errands on Harbour Row before he ran his own corner.", 2000,
                       DrugType::Marijuana),
                bandit("Rosa Keel", "Ledger", "Counts every gram twice and never loses a client.", 6000,
                       DrugType::Cocaine),
                bandit("Dex Arlow", "Ghost", "Nobody sees him deal; everybody knows he does.", 12000,
                       DrugType::Heroin)};
}

// Property code addresses these by child position: a wrong layout fails the build, not play.
void CheckPropertiesLayout(CityContext& c, ShopManager& shop) {
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city layout (properties): " + what);
  };
  // Covers every row of the store, not just the three linked here. An empty row gives a null cast
  // and throws at the first test, so the later tests can use p freely.
  for (std::size_t i = 0; i < shop.properties.size(); ++i) {
    auto* p = dynamic_cast<CommercialProperty*>(shop.properties[i].property.get());
    require(p != nullptr, "store property row " + std::to_string(i) + " needs a commercial property");
    require(!p->isProfitAble || !p->profitAmounts.empty(), p->propertyName + " makes profit but has no amounts");
    require(p->prpertyMainDoor && p->prpertyMainDoor->GetComponentInChildren<Door>(true),
            p->propertyName + "'s main door needs a Door");
  }
  require(c.refs.barPeopleParent && c.refs.barPeopleParent->transform().childCount() > 0,
          "the bar's people need their guests as child 0");
  // The comparison is strict because the constant is used as an index: row n exists only when the
  // list holds at least n + 1 items.
  require(static_cast<int>(c.refs.drugItems.size()) > ChemLab::kProducedDrugRow, "the chem lab's drug row");
  for (const Bandit& b : BanditsManager::Require().Bandits)
    require(!b.RequirementToHierd.empty(), "bandit " + b.FullName + " needs a requirement to unlock");
}

}  // namespace

// The environment object, the ShopManager and the drug items must exist before this runs, since it
// uses them without creating them.
void BuildCityProperties(CityContext& c) {
  Object& parent = Child(c.e, "Properties", *c.refs.Environment, {});
  Object& home = Child(c.e, "PlayerHouse", parent, {});
  PlayerHouse& house = home.AddComponent<PlayerHouse>();
  house.propertyName = "Apartment";
  house.location = "Apartment Block";
  house.isPropertyBaughted = true;  // where the game starts

  BuildBar(c, parent);
  BuildHideOut(c, parent);
  BuildChemLab(c, parent);

  ShopManager& shop = *c.managers.GetComponent<ShopManager>();
  // The store's property rows sell these places: each row gets its place, with the place's own name and price.
  if (shop.properties.size() < 3) shop.properties.resize(3);
  // The list has at least three rows by now, so the index is valid. Just the name, price and
  // property are overwritten and the row's other fields are kept; row 2, for instance, becomes
  // "ChemLab" at 12000.
  auto link = [&shop](int at, Property& p) {
    PropertyShopItem& r = shop.properties[static_cast<std::size_t>(at)];
    r.name = p.propertyName;
    r.itemPrice = p.propertyPriceCash;
    r.property = &p;
  };
  // Each place is found by its component type, so the three builders must have run and there
  // should be one of each type under the parent.
  link(kBarRow, *parent.GetComponentInChildren<BarManager>(true));
  link(kHideOutRow, *parent.GetComponentInChildren<HideOut>(true));
  link(kChemLabRow, *parent.GetComponentInChildren<ChemLab>(true));
  // The map's apartment row shows the apartment itself.
  if (!shop.unBuyableProperties.empty()) shop.unBuyableProperties[0].property = &house;
  // Replaces the whole list with the hideout's laptop row. Without a mission manager the step is
  // skipped, so that manager has to be built earlier for this to take effect.
  if (MissionManager* mm = c.managers.GetComponent<MissionManager>())
    mm->laptopsShopIndexs = {ShopManager::kHideoutLaptopRow};

  // Must come before the layout check, which fetches the bandit manager and reads its table.
  BuildBandits(c);
  CheckPropertiesLayout(c, shop);
}

}  // namespace scenes
