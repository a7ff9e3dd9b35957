// Scene 1: the city with its managers, HUD and in-city main menu.
#include "mapstore/ShopManager.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/DontDestroyObjects.h"
#include "shell/FileManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "world/CharacterSkills.h"

namespace scenes {

namespace {

// The main menu's children are addressed by position: child 7 is the play button.
void BuildMainMenu(platform::Engine& e, platform::Object& canvas, LevelManager& lm, ReferanceManager& refs) {
  using build::Button;
  platform::Object& menu = build::Panel(e, "MainMenuPanel", canvas, false);
  build::Label(e, "Title", menu, "<size=120%><b>CITY</b></size>");
  // Entries of features that come later stay hidden until they exist.
  for (const char* name : {"SettingsButton", "StoreButton", "MissionsButton", "LuckyWheelButton"})
    Button(e, name, menu, "").SetActive(false);
  platform::Object& savedGames =
      Button(e, "SavedGamesButton", menu, "Saved Games", [&lm] { lm.OpenBackUpSlots(); }, "LevelManager.OpenBackUpSlots");
  Button(e, "QuestsButton", menu, "").SetActive(false);
  Button(e, "PlayButton", menu, "Play", [&lm] { lm.LoadGamePlay(); }, "LevelManager.LoadGamePlay");
  build::Column(menu, 300, 110);
  refs.mainMenuPanel = &menu;
  refs.backUpSlotBtn = &savedGames;
  refs.mainMenuLoadButtonBg = {"play_new_game", "play_continue"};

  platform::Object& firstTime = build::Group(e, "FirstTimeMainMenuTutorial", menu, false);
  build::Place(build::Label(e, "Hint", firstTime, "Tap Play to begin your first day in the city."), 0, -420, 1600, 70);
  refs.FirstTimeMainMenuTutorial = &firstTime;
}

void BuildWorld(platform::Engine& e, ReferanceManager& refs) {
  platform::Object& env = e.CreateObject("Environment");
  refs.Environment = &env;
  refs.Patch_1 = &e.CreateObject("Patch_1", &env.transform());
  refs.Patch_2 = &e.CreateObject("Patch_2", &env.transform());
  platform::Object& east = e.CreateObject("EasternNPCs");
  platform::Object& west = e.CreateObject("WesternNPCs");
  for (int i = 0; i < 2; ++i) {
    platform::Object& a = e.CreateObject("EastSet" + std::to_string(i), &east.transform());
    a.SetActive(false);
    refs.EasternNPCs.emplace_back(&a);
    platform::Object& b = e.CreateObject("WestSet" + std::to_string(i), &west.transform());
    b.SetActive(false);
    refs.WesternNPCs.emplace_back(&b);
  }
  refs.FirstPersonPlayer = &e.CreateObject("FirstPersonPlayer");
  refs.playerLaptop = &e.CreateObject("PlayerLaptop", &env.transform());
  platform::Object& drawer = e.CreateObject("PlayerDrawer", &env.transform());
  drawer.SetActive(false);
  refs.playerDrawer = &drawer;
}

void BuildMinimap(platform::Engine& e, platform::Object& canvas, ReferanceManager& refs) {
  platform::Object& map = build::Group(e, "MiniMap", canvas);
  refs.miniMapPrent = &map;
  for (int i = 0; i < 3; ++i) {
    platform::Object& marker = e.CreateObject("CityTextIndicator" + std::to_string(i), &map.transform());
    refs.cityTextIndicatorOnMap.emplace_back(&marker);
  }
  refs.mapLockedDistrict = &e.CreateObject("MapLockedDistrict", &map.transform());
}

}  // namespace

void BuildCity(platform::Engine& e) {
  e.CreateObject("Persistent").AddComponent<DontDestroyObjects>();

  platform::Object& managers = e.CreateObject("Managers");
  ReferanceManager& refs = managers.AddComponent<ReferanceManager>();
  managers.AddComponent<ProgressManager>();
  managers.AddComponent<TimeManager>();
  managers.AddComponent<AnalyticsEventManager>();
  managers.AddComponent<SoundManager>();
  managers.AddComponent<DrugsManager>();
  managers.AddComponent<ClientManager>();
  managers.AddComponent<ShopManager>();
  managers.AddComponent<MissionManager>();
  managers.AddComponent<GangstersManager>();
  managers.AddComponent<QuestsManager>();
  managers.AddComponent<TutorialManager>();
  managers.AddComponent<CharacterSkills>();

  platform::Object& saving = e.CreateObject("SaveManager");
  saving.AddComponent<SaveAndLoadDataManager>();
  saving.AddComponent<FileManager>();

  platform::Object& canvas = build::Canvas(e, "HUDCanvas");
  platform::Object& controller = e.CreateObject("LevelManager");
  LevelManager& lm = controller.AddComponent<LevelManager>();

  BuildWorld(e, refs);
  BuildMinimap(e, canvas, refs);
  BuildMainMenu(e, canvas, lm, refs);
}

}  // namespace scenes
