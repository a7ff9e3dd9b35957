// The gangster jobs: the two bosses' rows with their territories in the western district, their sub-missions'
// guards, cameras, briefcase, hostage, drug bags and bomb, the gangster bar and sub-mission panel, the bomb's
// countdown and the bosses' icons on the full map.
#include <string>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/Destroyable.h"
#include "story/GangsterAlertZone.h"
#include "story/GangsterNpc.h"
#include "story/GangstersManager.h"
#include "story/Hostage.h"
#include "story/Pickable.h"

namespace scenes {

namespace {

using build::At;
using build::Label;
using platform::Object;
using platform::Vector3;

// BuildBar places the bar this far along x and also leaves it inactive, so activating it alone
// does not bring it in from there.
constexpr float kBarHiddenX = 1500;

// Makes the object's picture catch touches, so that a tap on the bar's background stops there
// instead of reaching what lies behind. An object without an Image comes back unchanged; returning
// the argument lets the call wrap a build expression.
Object& Backed(Object& o) {
  if (auto* image = o.GetComponent<platform::Image>()) image->raycastTarget = true;
  return o;
}

// The first call creates the common parent when the references hold none and stores it there, so
// later calls find it and the territories, icons and yards of both bosses hang under one object.
Object& Area(CityContext& c, const std::string& name) {
  Object* parent = c.refs.GangstersMapParent.get();
  if (!parent) {
    parent = &c.e.CreateObject("GangsterAreas");
    c.refs.GangstersMapParent = parent;
  }
  return c.e.CreateObject(name, &parent->transform());
}

// A named point of the city the front end can walk to.
void Place(CityContext& c, const std::string& name, Vector3 at) {
  c.e.CreateObject(name, &c.places.transform()).transform().SetPosition(at);
}

// An NPC template, kept hidden; the job makes its copies.
platform::Ref<Object> NpcTemplate(CityContext& c, Object& area, const std::string& name) {
  Object& npc = c.e.CreateObject(name, &area.transform());
  npc.AddComponent<GangsterNpc>();
  npc.AddComponent<platform::MapItem>();
  auto& body = npc.AddComponent<platform::CapsuleCollider>();
  body.height = 1.8f;
  body.radius = 0.4f;
  npc.SetActive(false);
  return &npc;
}

// An empty object that marks a position. The jobs push one waypoint for each NPC template they
// push, in the same order, so entry j of the waypoint list belongs to entry j of the guard or boss
// list.
platform::Ref<Object> Waypoint(CityContext& c, Object& area, const std::string& name, Vector3 at) {
  Object& w = c.e.CreateObject(name, &area.transform());
  w.transform().SetPosition(at);
  return &w;
}

// A target shown by its sub-mission: hidden until then.
Object& Target(CityContext& c, Object& area, const std::string& name, Vector3 at, const std::string& tag) {
  Object& o = c.e.CreateObject(name, &area.transform());
  o.transform().SetPosition(at);
  o.tag = tag;
  o.AddComponent<platform::MapItem>();
  o.AddComponent<platform::BoxCollider>().size = {1, 1, 1};
  o.SetActive(false);
  return o;
}

// Built through Target, so the camera starts inactive with a map item and a unit box; what this
// adds is the Destroyable and its kind, which Petie's bomb leaves at the default.
Object& Camera(CityContext& c, Object& area, const std::string& name, Vector3 at) {
  Object& cam = Target(c, area, name, at, "SecurityCam");
  cam.AddComponent<Destroyable>().DestroyableThing = Destroyable::ObejctType::SecuirtyCam;
  return cam;
}

// A hidden target that can be picked up. Callers may rely on the Pickable being there: Petie's
// bomb fetches it and dereferences it without a test.
Object& Item(CityContext& c, Object& area, const std::string& name, Vector3 at) {
  Object& item = Target(c, area, name, at, "Usable");
  item.AddComponent<Pickable>().pickupSound = "pickup";
  return item;
}

// Held, then the release (its sound, and its end frees her), then walking away.
std::shared_ptr<const platform::AnimatorController> HostageAnimation() {
  using platform::AnimatorCondition;
  auto c = std::make_shared<platform::AnimatorController>();
  c->parameters = {{"isReleased", platform::AnimatorParamType::Bool, 0}, {"isWalking", platform::AnimatorParamType::Bool, 0}};
  // Held and Walk loop while Release plays once. Its events fall inside the two-second clip,
  // EndAction at 1.9 just before the end; if the clip is shortened, move the events with it.
  c->states = {{"Held", 1.0f, true, {}},
               {"Release", 2.0f, false, {{0.2f, "PlaySound"}, {1.9f, "EndAction"}}},
               {"Walk", 1.0f, true, {}}};
  // Neither step happens by time alone. When the release clip has ended the figure still stays in
  // Release until isWalking is set, so whoever frees her must set both parameters, one after the
  // other.
  c->transitions = {{"Held", "Release", {AnimatorCondition::If("isReleased")}, {}},
                    {"Release", "Walk", {AnimatorCondition::If("isWalking")}, {}}};
  c->defaultState = "Held";
  return c;
}

// Gives a sub-mission its text and its two row pictures and leaves the target lists empty. The
// caller fills those before the sub-mission goes into the boss's list.
Gangster_Sub_Mission Task(const std::string& info) {
  Gangster_Sub_Mission s;
  s.MissionInfo = info;
  s.DimLayer = platform::Sprite::Named("task_dim");
  s.DarkLayer = platform::Sprite::Named("task_dark");
  return s;
}

// RP, pistol and gems, in that order. The count of three matches the three requirement marks that
// BuildBar creates, so a fourth entry would have no mark. The pistol row is the same for both
// bosses; the amounts of the other two come from the caller.
std::vector<GangsterRequirement> Requirements(int rp, int gems) {
  return {{"RP", platform::Sprite::Named("rp"), rp, 0, RequirementType::RP},
          {"Pistol", platform::Sprite::Named("pistol"), 1, 1, RequirementType::Gun},
          {"Gems", platform::Sprite::Named("gems"), gems, 0, RequirementType::Gems}};
}

// Fills in what both bosses share and makes two map objects at the same point: the territory
// overlay with size 6 and the icon with the default size. Requirements, rewards and sub-missions
// are left to the caller.
Gangster Boss(CityContext& c, const std::string& name, const std::string& title, const std::string& announcement,
              Vector3 at) {
  Gangster g;
  g.name = name;
  g.title = title;
  g.Missiontitle = announcement;
  // The sprite name is built from the full name, space included: "Carl Goagi" asks for "boss_Carl
  // Goagi". Renaming a boss therefore also changes the picture that is looked up.
  g.icon = platform::Sprite::Named("boss_" + name);
  g.overlayIcon = platform::Sprite::Named("territory");
  Object& overlay = Area(c, name + "Territory");
  overlay.transform().SetPosition(at);
  overlay.AddComponent<platform::MapItem>().size = 6;
  Object& icon = Area(c, name + "Icon");
  icon.transform().SetPosition(at);
  icon.AddComponent<platform::MapItem>();
  g.OverlayIconObjectOnMap = &overlay;
  g.IconObjectOnMap = &icon;
  // Both lists get three equal entries. The indicator position turns world x and z into map x and
  // y with the sign reversed: Goagi's yard at (340, 0, 40) gives (-340, -40, 0).
  for (int d = 0; d < 3; ++d) {
    g.mapIndicatorPos.push_back({-at.x, -at.z, 0});
    g.OverlayIconObjectOnMapScale.push_back({1, 1, 1});
  }
  // The player comes back at ground level, 20 units down the x axis from the boss's centre: x 320
  // for Goagi, x 340 for Petie.
  g.playerRevivePosition = {at.x - 20, 0, at.z};
  return g;
}

// Three sub-missions around one yard: guards with a camera, the briefcase, then the boss himself.
// All positions are offsets from kYard, so moving the yard moves the whole job with it.
Gangster Goagi(CityContext& c) {
  constexpr Vector3 kYard{340, 0, 40};
  Gangster g = Boss(c, "Carl Goagi", "CARL GOAGI", "Carl Goagi runs the west. Take his territory from him.", kYard);
  g.RequirementForAttack = Requirements(50, 10);
  g.rewards = {{150, RequirementType::RP}, {20, RequirementType::Gems}};
  Object& area = Area(c, "GoagiYard");
  Gangster_Sub_Mission yard = Task("Destroy the camera and kill the guards");
  // Guard j is pushed together with patrol point j, which keeps the two lists equally long. The
  // points come out at (340, 0, 46) and (344, 0, 46).
  for (int j = 0; j < 2; ++j) {
    yard.GangsterGuard.push_back(NpcTemplate(c, area, "GoagiGuard" + std::to_string(j)));
    yard.GuardWaypoints.push_back(Waypoint(c, area, "GoagiPatrol" + std::to_string(j), {kYard.x + 4.f * j, 0, kYard.z + 6}));
  }
  yard.ObjectsToEnable.push_back(&Camera(c, area, "GoagiCamera", {kYard.x, 3, kYard.z - 4}));
  // The way into the yard: riding in during the job says to get off the bike.
  Object& alert = Area(c, "GoagiYardAlert");
  // Centred 12 units before the yard, the volume covers x from 326 to 330 and z from 34 to 46. It
  // is a trigger, so it reports an entry without blocking the way, and unlike the targets it is
  // not switched off here.
  alert.transform().SetPosition({kYard.x - 12, 1, kYard.z});
  alert.tag = "Alert";
  auto& volume = alert.AddComponent<platform::BoxCollider>();
  volume.size = {4, 3, 12};
  volume.isTrigger = true;
  alert.AddComponent<GangsterAlertZone>();
  Gangster_Sub_Mission briefcase = Task("Steal the briefcase");
  // The briefcase lies at x 348 and its named place below at 346.5. The two offsets are written
  // separately, so change both when the item moves.
  briefcase.ObjectsToEnable.push_back(&Item(c, area, "GoagiBriefcase", {kYard.x + 8, 0, kYard.z}));
  Gangster_Sub_Mission boss = Task("Kill Carl Goagi");
  boss.GangsterBoss.push_back(NpcTemplate(c, area, "CarlGoagi"));
  boss.BossWaypoints.push_back(Waypoint(c, area, "GoagiOffice", {kYard.x + 12, 0, kYard.z + 4}));
  // The braces copy the sub-missions, so each must be complete by this line; a target pushed into
  // one of the locals afterwards would not reach the boss.
  g.Sub_Missions = {yard, briefcase, boss};
  Place(c, "GoagiYard", kYard);
  // The items' places stand a step short of them, where the use action reaches them.
  Place(c, "Briefcase", {kYard.x + 6.5f, 0, kYard.z});
  return g;
}

// Five sub-missions, as many as the task rows that BuildSubMissionPanel makes. A sixth would need
// another row there.
Gangster Petie(CityContext& c) {
  constexpr Vector3 kDocks{360, 0, -60};
  Gangster g = Boss(c, "Pistol Petie", "PISTOL PETIE", "Pistol Petie holds the docks. Break his hold.", kDocks);
  g.RequirementForAttack = Requirements(80, 20);
  g.rewards = {{250, RequirementType::RP}, {40, RequirementType::Gems}};
  Object& area = Area(c, "PetieDocks");
  Gangster_Sub_Mission guards = Task("Kill Petie's guards");
  guards.GangsterGuard.push_back(NpcTemplate(c, area, "PetieGuard"));
  guards.GuardWaypoints.push_back(Waypoint(c, area, "PetiePatrol", {kDocks.x, 0, kDocks.z + 6}));
  Gangster_Sub_Mission meeting = Task("Stop the secret meeting");
  for (int j = 0; j < 2; ++j) {
    meeting.GangsterGuard.push_back(NpcTemplate(c, area, "PetieDealer" + std::to_string(j)));
    meeting.GuardWaypoints.push_back(Waypoint(c, area, "PetieMeeting" + std::to_string(j), {kDocks.x + 6, 0, kDocks.z + 2.f * j}));
  }
  Gangster_Sub_Mission girl = Task("Release the kidnapped girl");
  Object& hostage = Target(c, area, "Hostage", {kDocks.x + 10, 0, kDocks.z}, "Hostage");
  auto& h = hostage.AddComponent<Hostage>();
  hostage.AddComponent<platform::Animator>(HostageAnimation());
  hostage.AddComponent<platform::AudioSource>();
  // Her way out runs straight along x: she is held at 370, passes 374 and ends at 390. The order
  // of the list is the order of the path.
  h._currentPath = {Waypoint(c, area, "HostageExit0", {kDocks.x + 14, 0, kDocks.z}),
                    Waypoint(c, area, "HostageExit1", {kDocks.x + 30, 0, kDocks.z})};
  // The kidnapper's waypoint is one unit before the hostage and two to the side, at (369, 0, -58),
  // so his post is right beside her.
  girl.GangsterGuard.push_back(NpcTemplate(c, area, "PetieKidnapper"));
  girl.GuardWaypoints.push_back(Waypoint(c, area, "HostageRoom", {kDocks.x + 9, 0, kDocks.z + 2}));
  girl.ObjectsToEnable.push_back(&hostage);
  Gangster_Sub_Mission bags = Task("Collect the drug bags from Petie's car");
  bags.ObjectsToEnable.push_back(&Item(c, area, "PetieDrugBags", {kDocks.x + 16, 0, kDocks.z - 6}));
  Gangster_Sub_Mission bomb = Task("Activate the bomb and burn the production unit");
  Object& charge = Item(c, area, "PetieBomb", {kDocks.x + 20, 0, kDocks.z - 10});
  // The bomb starts as an ordinary item and is then marked as a bomb. The extra Destroyable and
  // audio source stand on the same object, so picking up, destroying and sounding all concern this
  // one charge.
  charge.GetComponent<Pickable>()->isbomb = true;
  charge.AddComponent<Destroyable>();
  charge.AddComponent<platform::AudioSource>();
  bomb.ObjectsToEnable.push_back(&charge);
  g.Sub_Missions = {guards, meeting, girl, bags, bomb};
  Place(c, "PetieDocks", kDocks);
  // The bags lie at x 376 and the bomb at 380; their places are 1.5 units short, at 374.5 and
  // 378.5, with the same z as the item.
  Place(c, "DrugBags", {kDocks.x + 14.5f, 0, kDocks.z - 6});
  Place(c, "Bomb", {kDocks.x + 18.5f, 0, kDocks.z - 10});
  return g;
}

// 0 heading, 1 owner, 2 the player's control, 3 the gangster's, 4 portrait (0 name), 5 fill, 6 RP asked, 7 marks,
// 8 start (0 caption, 1 price: 0 icon, 1 amount), 9 back.
void BuildBar(CityContext& c) {
  // The indices listed above follow from the order of creation, so a new element belongs after the
  // back button; one inserted earlier shifts everything behind it.
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  Object& bar = Backed(At(build::Picture(e, "GangsterBar", c.hud, "gangster_bar"), kBarHiddenX, 0, 760, 1000));
  At(Label(e, "Title", bar, ""), 0, 440, 700, 60);
  At(Label(e, "Owner", bar, ""), 0, 380, 700, 50);
  At(Label(e, "PlayerControl", bar, ""), -200, 300, 200, 50);
  At(Label(e, "GangsterControl", bar, ""), 200, 300, 200, 50);
  Object& portrait = At(build::Picture(e, "Portrait", bar, ""), 0, 150, 220, 220);
  At(Label(e, "Name", portrait, ""), 0, -130, 400, 50);
  At(build::Picture(e, "ControlFill", bar, "control_fill"), 0, 240, 600, 30);
  At(Label(e, "RpAsked", bar, ""), 0, -20, 300, 50);
  Object& marks = At(e.CreateObject("Requirements", &bar.transform()), 0, -130, 700, 120);
  for (int k = 0; k < 3; ++k) {
    Object& mark = At(build::Picture(e, "Requirement" + std::to_string(k), marks, ""), -200 + 200.f * k, 0, 120, 120);
    At(build::Picture(e, "Icon", mark, ""), 0, 0, 80, 80);
  }
  Object& start = build::Button(e, "GangsterStartButton", bar, "");
  At(start, 0, -380, 500, 110);
  // The caption and the price share the middle of the button and both start hidden, so that one of
  // them can be shown without the other lying over it.
  At(Label(e, "Caption", start, ""), 0, 0, 300, 60).SetActive(false);
  Object& price = At(e.CreateObject("Price", &start.transform()), 0, 0, 300, 60);
  At(build::Picture(e, "Icon", price, "gems"), -60, 0, 50, 50);
  At(Label(e, "Amount", price, ""), 40, 0, 120, 50);
  price.SetActive(false);
  At(build::Button(e, "BackButton", bar, "Back", [&lm] { lm.OnBackButtonClickOnMapInformationPanel(); },
                   "LevelManager.OnBackButtonClickOnMapInformationPanel"),
     -260, 470, 180, 60);
  bar.SetActive(false);
  c.refs.gangsterInfoBar = &bar;
}

// 0 heading, 1 portrait (0 name), 2 the gangster's control, 3 the player's, 4 fill, 5 tasks, 6 continue.
void BuildSubMissionPanel(CityContext& c) {
  // The sides are the reverse of the bar's: here the gangster's control is child 2 on the left and
  // the player's child 3 on the right. Code that fills both screens cannot use the same indices.
  platform::Engine& e = c.e;
  Object& panel = build::Panel(e, "GangsterSubMissionPanel", c.overlay, false);
  At(Label(e, "Heading", panel, ""), 0, 440, 900, 70);
  Object& portrait = At(build::Picture(e, "Portrait", panel, ""), -500, 200, 220, 220);
  At(Label(e, "Name", portrait, ""), 0, -130, 400, 50);
  At(Label(e, "GangsterControl", panel, ""), -200, 300, 200, 50);
  At(Label(e, "PlayerControl", panel, ""), 200, 300, 200, 50);
  At(build::Picture(e, "ControlFill", panel, "control_fill"), 0, 240, 600, 30);
  Object& tasks = At(e.CreateObject("Tasks", &panel.transform()), 200, -60, 1000, 600);
  for (int k = 0; k < 5; ++k) {
    // The rows step down by 110 from 240, which gives 240, 130, 20, -90 and -200. Row, tick and
    // info text all start hidden, so showing a row does not yet reveal the other two.
    Object& task = At(build::Picture(e, "Task" + std::to_string(k), tasks, "task_dim"), 0, 240 - 110.f * k, 900, 100);
    At(build::Picture(e, "Done", task, "task_done"), -400, 0, 60, 60).SetActive(false);
    At(Label(e, "Label", task, ""), -260, 0, 200, 60);
    At(Label(e, "Info", task, ""), 150, 0, 600, 60).SetActive(false);
    task.SetActive(false);
  }
  build::Button(e, "ContinueButton", panel, "Continue");
  // Fetches the button just made by its index. Six children come before it, so adding one above
  // without raising this number would place the wrong object.
  At(panel.transform().GetChild(6).object(), 0, -440, 400, 90);
  c.refs.gangsterSubMissionPanel = &panel;
}

// The countdown of an armed bomb; its second child holds the time.
void BuildBombTimer(CityContext& c) {
  // A timer that is already in the references is kept, and no second one is built.
  if (c.refs.bombTimer) return;
  Object& timer = At(build::Picture(c.e, "BombTimer", c.hud, "bomb_timer"), 0, 420, 300, 90);
  At(build::Picture(c.e, "Icon", timer, "bomb"), -100, 0, 60, 60);
  At(Label(c.e, "Time", timer, "00:05"), 40, 0, 180, 70);
  timer.SetActive(false);
  c.refs.bombTimer = &timer;
}

// The bosses' icons on the full map's button layer, shown while the row is unlocked and not completed; a tap goes
// through the map's own icon handler.
void BuildIcons(CityContext& c, GangstersManager& gangsters) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  // The icons go under the first child of the map panel. Without a panel, or with an empty one,
  // they fall back to the UI parent and then to the HUD, so there is a parent in each case.
  Object* map = c.refs.missionInformationPanel.get();
  Object& layer = map && map->transform().childCount() > 0 ? map->transform().GetChild(0).object()
                                                            : (c.refs.UIParent ? *c.refs.UIParent : c.hud);
  Object& icons = build::Group(e, "GangsterIconsOnMap", layer);
  for (int i = 0; i < static_cast<int>(gangsters.Gangsters.size()); ++i) {
    // The id carries the boss's index in the list, so Goagi is "Gangster_0" and Petie
    // "Gangster_1". It serves both as the object's name and as the handler's argument. The lambda
    // copies it because this string ends with the loop pass.
    std::string id = "Gangster_" + std::to_string(i);
    At(build::Button(
           e, id, icons, gangsters.Gangsters[i].name, [&lm, id] { lm.MapMissionButtonClick(id); },
           "LevelManager.MapMissionButtonClick(" + id + ")"),
       760, -200 - 90 * i, 360, 80);
  }
  c.refs.gangsterIconsOnMap = &icons;
}

}  // namespace

// Does nothing without the manager. The bosses must be in its list before BuildIcons runs, since
// that reads their number and names. Braced initialisers run left to right, so Goagi's objects are
// created before Petie's.
void BuildCityGangsters(CityContext& c) {
  GangstersManager* gangsters = c.managers.GetComponent<GangstersManager>();
  if (!gangsters) return;
  gangsters->Gangsters = {Goagi(c), Petie(c)};
  gangsters->GoagiMissionInstructions = {31, 32, 33, 34, 48};
  gangsters->PetieMissionInstructions = {35, 36, 37, 38, 39};
  BuildBar(c);
  BuildSubMissionPanel(c);
  BuildBombTimer(c);
  BuildIcons(c, *gangsters);
}

}  // namespace scenes
