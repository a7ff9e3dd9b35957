#pragma once
// The city is built by area; each builder adds its objects and fills the registry's references.
#include "platform/scene.h"

class LevelManager;
class ReferanceManager;

namespace scenes {

struct CityContext {
  platform::Engine& e;
  platform::Object& managers;  // the object that carries the scene managers
  platform::Object& hud;       // the HUD canvas (sort order 0)
  platform::Object& overlay;   // dialogs and pop-ups (sort order 10)
  LevelManager& lm;
  ReferanceManager& refs;
  platform::Object& places;    // named points of the city (the front end's goto): its children, by name
};

// The in-city main menu, the HUD counters, dialogs and the other shell panels.
void BuildCityShell(CityContext& c);
// The police searches of the player: their cut-scenes, the bribe button and texts; after the shell.
void BuildCitySearch(CityContext& c);
// The city itself: districts, NPC sets, the player body, the apartment.
void BuildCityWorld(CityContext& c);
// The police: the dispatcher's tables, the walk areas and nodes, and the officer pairs in their districts' sets; after
// the world and the trade, whose sets and level table it uses.
void BuildCityPolice(CityContext& c);
// The body's weapon slots and the weapon HUD; after the shell, whose player controls it joins, and the store.
void BuildCityWeapons(CityContext& c);
// The house and room zones with the apartment's door, the city gates and the district switch's panels; after the
// inventory, which lays out the gate objects.
void BuildCityZones(CityContext& c);
// The store's bikes: parked and ridden twins, the bike camera and the bike HUD; before the store first runs.
void BuildCityBikes(CityContext& c);
// The city's people: pedestrians, armed pedestrians, stop-and-go walkers, scared runners and the quest agents, on the
// police's walk graphs; after the police.
void BuildCityPeople(CityContext& c);
// The apartment, the bar, the chem lab and the hideout with their staff, the store's property rows and the bandit
// table; after the world, the map and the trade, whose tables the chem lab uses.
void BuildCityProperties(CityContext& c);
// The corner minimap and the city map.
void BuildCityMap(CityContext& c);
// The full-screen map's panel, the store over it with its rows, and their HUD and main-menu entries; after the
// shell, whose HUD and menu it joins, and before the weapons, which read the store's weapon rows.
void BuildCityStore(CityContext& c);
// The drug trade: its managers' tables, the supplier points, the client areas and the trade screens.
void BuildCityTrade(CityContext& c);
// The laptop and tablet dark-web screens and the phone.
void BuildCityDarkWeb(CityContext& c);
// The inventory with its boxes and quantity selector, the order-complete screen, the reward and new-drug panels,
// the client figures and the places where suppliers and clients are met; after the shell, whose HUD it uses.
void BuildCityInventory(CityContext& c);
// The story missions' table, the objective panel, the unlock panel, the mission bar and the notice board; after the
// shell and the world.
void BuildCityStory(CityContext& c);
// The first-play tutorial's pointers, hands, overlays and guide layers, the stair block and the volume in front of
// the laptop; after the story, the dark web, the inventory and the weapons, whose controls it points at.
void BuildCityTutorial(CityContext& c);
// The three device layouts, from the registry as every area built it; after all of them.
void AuthorDeviceLayouts(CityContext& c);
// The story's cut-scenes and their talk canvases, the informer, the tablet's call view and the crime board; after the
// dark web, whose tablet it fills, and the properties, whose staff it shows.
void BuildCityCutScenes(CityContext& c);
// The gangster jobs' rows, targets, bar, sub-mission panel and icons; after the story.
void BuildCityGangsters(CityContext& c);
// The skills' tuning, pop-up and screen, the controls' jump button and value text, climbing edges and jump pads;
// last, as the value text must stay the controls' second-to-last child.
void BuildCitySkills(CityContext& c);

// The ad manager, the lucky wheel, the new-reward pop-up, the HUD's tablet offer, the main menu's wheel entry and
// video buttons and the inventory's flying drug icon; after the shell, the inventory and the skills.
void BuildCityServices(CityContext& c);

// The online services: remote tuning, comeback notifications, the cross-promotion panel, the country lookup, the
// review flow and the offline overlay; after the shell, whose dialogs they use.
void BuildCityOnline(CityContext& c);

}  // namespace scenes
