// The city's shell panels: the in-city main menu first.
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"

namespace scenes {

namespace {

// The main menu's children are addressed by position: child 7 is the play button.
void BuildMainMenu(CityContext& c) {
  using build::Button;
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  platform::Object& menu = build::Panel(e, "MainMenuPanel", c.hud, false);
  build::Label(e, "Title", menu, "<size=120%><b>CITY</b></size>");
  // Entries of features that come later stay hidden until they exist.
  for (const char* name : {"SettingsButton", "StoreButton", "MissionsButton", "LuckyWheelButton"})
    Button(e, name, menu, "").SetActive(false);
  platform::Object& savedGames =
      Button(e, "SavedGamesButton", menu, "Saved Games", [&lm] { lm.OpenBackUpSlots(); }, "LevelManager.OpenBackUpSlots");
  Button(e, "QuestsButton", menu, "").SetActive(false);
  Button(e, "PlayButton", menu, "Play", [&lm] { lm.LoadGamePlay(); }, "LevelManager.LoadGamePlay");
  build::Column(menu, 300, 110);
  c.refs.mainMenuPanel = &menu;
  c.refs.backUpSlotBtn = &savedGames;
  c.refs.mainMenuLoadButtonBg = {"play_new_game", "play_continue"};

  platform::Object& firstTime = build::Group(e, "FirstTimeMainMenuTutorial", menu, false);
  build::Place(build::Label(e, "Hint", firstTime, "Tap Play to begin your first day in the city."), 0, -420, 1600, 70);
  c.refs.FirstTimeMainMenuTutorial = &firstTime;
}

}  // namespace

void BuildCityShell(CityContext& c) { BuildMainMenu(c); }

}  // namespace scenes
