// Where the player is: the apartment house and its room with their door, the two city gates between the districts,
// and the fade and loading panels of the district switch.
#include <functional>
#include <string>

#include "platform/audio.h"
#include "platform/physics.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/TrrigerEvents.h"
#include "world/CityDoor.h"
#include "world/Door.h"

namespace scenes {

namespace {

using platform::Object;
using platform::Vector3;

// A volume that tells the level manager when the player comes and goes.
using Handler = std::function<void(LevelManager&)>;
void Zone(CityContext& c, const std::string& name, Vector3 centre, Vector3 size, const std::string& enterName,
          Handler enter, const std::string& leaveName, Handler leave) {
  Object& zone = c.e.CreateObject(name, &c.refs.Environment->transform());
  zone.transform().SetPosition(centre);
  auto& box = zone.AddComponent<platform::BoxCollider>();
  box.size = size;
  box.isTrigger = true;
  // The player leaves every volume as the scene is torn down, after the level manager may be gone.
  platform::Ref<LevelManager> lm(&c.lm);
  auto& events = zone.AddComponent<TrrigerEvents>();
  events.TriggerEnterEvent.BindInScene([lm, enter] { if (lm) enter(*lm); }, "LevelManager." + enterName);
  events.TriggerExitEvent.BindInScene([lm, leave] { if (lm) leave(*lm); }, "LevelManager." + leaveName);
}

void BuildApartment(CityContext& c) {
  Zone(c, "HouseZone", {0, 1.5f, 0}, {14, 3, 14}, "PlayerEnterInHouse", [](LevelManager& lm) { lm.PlayerEnterInHouse(); },
       "PlayerExitHouse", [](LevelManager& lm) { lm.PlayerExitHouse(); });
  Zone(c, "RoomZone", {0, 1.5f, 1}, {8, 3, 6}, "PlayerEnterInRoom", [](LevelManager& lm) { lm.PlayerEnterInRoom(); },
       "PlayerExitRoom", [](LevelManager& lm) { lm.PlayerExitRoom(); });
  Object& interior = c.e.CreateObject("PlayerHouseInterior", &c.refs.Environment->transform());
  interior.SetActive(false);
  c.refs.playerHouseInterior = &interior;
  Object& detection = c.e.CreateObject("PlayerDetectionAtBar", &c.refs.Environment->transform());
  detection.SetActive(false);
  c.refs.playerDetectionAtBar = &detection;

  // The apartment's door: usable from inside and out, turning on its hinge; its volume lets the player through.
  Object& door = c.e.CreateObject("ApartmentDoor", &c.refs.Environment->transform());
  door.tag = "Usable";
  door.transform().SetPosition({-6.5f, 0, 4});
  auto& box = door.AddComponent<platform::BoxCollider>();
  box.center = {0, 1, 0};
  box.size = {1.2f, 2.2f, 0.2f};
  box.isTrigger = true;
  door.AddComponent<platform::AudioSource>();
  door.AddComponent<Door>();
  c.refs.playerRoomDoor = &door;
  Object& frame = c.e.CreateObject("Frame", &door.transform());
  c.e.CreateObject("Handle", &frame.transform());
  c.e.CreateObject("Knob", &frame.transform());
  c.e.CreateObject("ApartmentDoor", &c.places.transform()).transform().SetPosition({-5.5f, 0, 4});
}

// A gate stands in its district's child of the unlocked gate objects, which show only the current district's gate.
Object& Gate(CityContext& c, Object& parent, const std::string& name, Vector3 at, Object& eastExit, Object& westExit) {
  Object& gate = c.e.CreateObject(name, &parent.transform());
  gate.transform().SetPosition(at);
  auto& box = gate.AddComponent<platform::BoxCollider>();
  box.center = {0, 1.5f, 0};
  box.size = {2, 3, 10};
  box.isTrigger = true;
  auto& door = gate.AddComponent<CityDoor>();
  door.leftDoor = &c.e.CreateObject("LeftWing", &gate.transform());
  door.rightDoor = &c.e.CreateObject("RightWing", &gate.transform());
  door.leftDoor->transform().localPosition = {0, 0, -2.5f};
  door.rightDoor->transform().localPosition = {0, 0, 2.5f};
  door.PlayerPositionPatch1 = &eastExit;
  door.PlayerPositionPatch2 = &westExit;
  return gate;
}

void BuildGates(CityContext& c) {
  constexpr Vector3 kEastGate{150, 0, 0}, kWestGate{300, 0, 0};
  // Each side's way out lies clear of the gate it arrives by.
  Object& eastExit = c.e.CreateObject("EastGateExit", &c.refs.Environment->transform());
  eastExit.transform().SetPosition({140, 0, 0});
  Object& westExit = c.e.CreateObject("WestGateExit", &c.refs.Environment->transform());
  westExit.transform().SetPosition({310, 0, 0});
  Object& open = *c.refs.doorUnlockedThings.at(0);
  Gate(c, open.transform().GetChild(0).object(), "EastCityGate", kEastGate, eastExit, westExit);
  Gate(c, open.transform().GetChild(1).object(), "WestCityGate", kWestGate, eastExit, westExit);
  c.e.CreateObject("EastGate", &c.places.transform()).transform().SetPosition(kEastGate);
  c.e.CreateObject("WestGate", &c.places.transform()).transform().SetPosition(kWestGate);
}

// Over everything: the black of the switch, and the loading bar with its text.
void BuildSwitchPanels(CityContext& c) {
  Object& fade = build::Picture(c.e, "FadeInOutPanel", c.overlay, "black");
  build::Place(fade, 0, 0, 1920, 1080);
  fade.SetActive(false);
  c.refs.FadeInOutpanel = &fade;
  Object& loading = build::Panel(c.e, "LoadingPanel", c.overlay, false);
  Object& bar = build::Picture(c.e, "LoadingBar", loading, "loading_bar");
  build::Place(bar, 0, -400, 1200, 40);
  build::Place(build::Label(c.e, "Text", bar, ""), 0, 60, 1200, 60);
  c.refs.LoadingPanel = &loading;
}

}  // namespace

void BuildCityZones(CityContext& c) {
  BuildApartment(c);
  BuildGates(c);
  BuildSwitchPanels(c);
}

}  // namespace scenes
