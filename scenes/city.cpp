// Scene 1: the city with its managers, HUD and in-city main menu.
#include "mapstore/ShopManager.h"
#include "platform/minimap.h"
#include "scenes/city_parts.h"
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "services/HouseAdServerData.h"
#include "services/RewardManager.h"
#include "services/SpinnerManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/DontDestroyObjects.h"
#include "shell/FileManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SaveAndLoadDataManager.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "story/CutSceneManager.h"
#include "story/FreeTipsManager.h"
#include "story/GangstersManager.h"
#include "story/InstructionManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "world/BikeManager.h"
#include "world/CharacterSkills.h"
#include "world/PoliceManager.h"
#include "world/PoliceManager_Abstract.h"
#include "world/RunBtnManager.h"

namespace scenes {

namespace {
// Game code addresses these objects by position and tag: a wrong layout is a build error, not odd play.
void CheckCityLayout(CityContext& c) {
  // Every rule goes through this helper: a false condition throws std::logic_error with the prefix
  // "city layout: ", which ends the build of the scene.
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city layout: " + what);
  };
  // The conditions rely on the short circuit of &&: the pointer is tested first, then the child
  // count, and only then is a child fetched. With seven children the count test is already false,
  // so GetChild(7) is not called.
  ReferanceManager& r = c.refs;
  require(r.mainMenuPanel && r.mainMenuPanel->transform().childCount() > 7 &&
              r.mainMenuPanel->transform().GetChild(7).object().name == "PlayButton",
          "main menu child 7 must be the play button");
  require(r.miniMapPrent && r.miniMapPrent->transform().childCount() >= 3,
          "the locked district's icon goes after the minimap's first three children");
  require(r.mapLockedDistrict && r.mapLockedDistrict->GetComponent<platform::MapItem>(),
          "the locked district is a map item");
  // An empty list passes, since only the labels present are tested; a null entry in it fails.
  for (auto& label : r.cityTextIndicatorOnMap)
    require(label && label->GetComponent<platform::MapItem>(), "every district and place label is a map item");
}
}  // namespace

// The order is managers, canvases and LevelManager, then the building steps, then the layout
// check. The steps look the managers up on one shared object: BuildCityBikes takes ShopManager and
// BikeManager from it as given, and BuildCityCutScenes throws when CutSceneManager is not there.
void BuildCity(platform::Engine& e) {
  e.CreateObject("Persistent").AddComponent<DontDestroyObjects>();

  platform::Object& managers = e.CreateObject("Managers");
  ReferanceManager& refs = managers.AddComponent<ReferanceManager>();
  // Enabled right after the registry, so the device's layout is in it before anything reads it.
  managers.AddComponent<UIManager>();
  managers.AddComponent<ProgressManager>().totalPlayerMoney = 500;  // the wallet of a new game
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
  managers.AddComponent<FreeTipsManager>();
  managers.AddComponent<CharacterSkills>();
  managers.AddComponent<CutSceneManager>();
  managers.AddComponent<InstructionManager>();
  managers.AddComponent<BikeManager>();
  managers.AddComponent<SpinnerManager>();
  managers.AddComponent<RewardManager>();
  managers.AddComponent<HouseAdServerData>();
  managers.AddComponent<PoliceManager>();
  managers.AddComponent<PoliceManager_Abstract>();
  managers.AddComponent<RunBtnManager>();

  platform::Object& saving = e.CreateObject("SaveManager");
  saving.AddComponent<SaveAndLoadDataManager>();
  saving.AddComponent<FileManager>();

  // The second number is the canvas's sort order, so the overlay at 10 is drawn over the HUD at 0;
  // the cut-scene canvas comes later at 20, above both. A new canvas has to pick its number
  // against these three.
  platform::Object& hud = build::Canvas(e, "HUDCanvas", 0);
  platform::Object& overlay = build::Canvas(e, "OverlayCanvas", 10);
  platform::Object& controller = e.CreateObject("LevelManager");
  LevelManager& lm = controller.AddComponent<LevelManager>();

  platform::Object& places = e.CreateObject("Places");
  // The context is a local that ends with this function. Handlers bound by the steps outlive it,
  // so they must capture the manager or object they need and not the context.
  CityContext c{e, managers, hud, overlay, lm, refs, places};
  // The steps fill the registry for one another, so their order matters. BuildCityBikes hangs its
  // objects under refs.Environment, and BuildCityCutScenes throws unless the tablet panel with its
  // call view is already registered.
  BuildCityWorld(c);
  BuildCityMap(c);
  BuildCityTrade(c);
  BuildCityPolice(c);
  BuildCityPeople(c);
  BuildCityDarkWeb(c);
  BuildCityShell(c);
  BuildCityStore(c);
  BuildCityWeapons(c);
  BuildCitySearch(c);
  BuildCityInventory(c);
  BuildCityZones(c);
  BuildCityProperties(c);
  BuildCityBikes(c);
  BuildCityStory(c);
  BuildCityTutorial(c);
  BuildCityCutScenes(c);
  BuildCityGangsters(c);
  BuildCitySkills(c);
  BuildCityServices(c);
  BuildCityOnline(c);
  AuthorDeviceLayouts(c);
  // Runs last, after the device layouts too, so that it judges the hierarchy as the game will find
  // it. A step added below this call would go unchecked.
  CheckCityLayout(c);
}

}  // namespace scenes
