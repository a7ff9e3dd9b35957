// The city itself: districts with their NPC sets, the player body and the apartment.
#include "platform/fps_body.h"
#include "platform/physics.h"
#include "scenes/city_parts.h"
#include "shell/ReferanceManager.h"
#include "world/InputControl.h"

namespace scenes {

void BuildCityWorld(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& refs = c.refs;
  platform::Object& env = e.CreateObject("Environment");
  refs.Environment = &env;
  refs.Patch_1 = &e.CreateObject("Patch_1", &env.transform());
  refs.Patch_2 = &e.CreateObject("Patch_2", &env.transform());
  platform::Object& east = e.CreateObject("EasternNPCs");
  platform::Object& west = e.CreateObject("WesternNPCs");
  // Each district's NPC sets: 0 pedestrians, 1 biker police, 2 police on foot.
  for (int i = 0; i < 3; ++i) {
    platform::Object& a = e.CreateObject("EastSet" + std::to_string(i), &east.transform());
    a.SetActive(false);
    refs.EasternNPCs.emplace_back(&a);
    platform::Object& b = e.CreateObject("WestSet" + std::to_string(i), &west.transform());
    b.SetActive(false);
    refs.WesternNPCs.emplace_back(&b);
  }
  platform::Object& player = e.CreateObject("FirstPersonPlayer");
  player.tag = "Player";
  player.AddComponent<platform::FirstPersonBody>();
  player.AddComponent<platform::CapsuleCollider>();
  player.AddComponent<InputControl>();
  refs.FirstPersonPlayer = &player;
  // The apartment, where a new game begins.
  e.CreateObject("Home", &c.places.transform());
  refs.playerLaptop = &e.CreateObject("PlayerLaptop", &env.transform());
  platform::Object& drawer = e.CreateObject("PlayerDrawer", &env.transform());
  drawer.SetActive(false);
  refs.playerDrawer = &drawer;
}

}  // namespace scenes
