// The full-screen city map, its screens and back button, and its markers.
#include "mapstore/LevelManagerMapStore.h"

#include <cctype>

#include "platform/device.h"
#include "platform/minimap.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/GangstersManager.h"
#include "story/InstructionManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "world/CharacterSkills.h"

using widgets::Child;
using widgets::Show;

// Tells closeQuestsPanel where the lists were opened from: 0 is play or the map, 1 is the main
// menu, and 50 is the value at rest, which leads back to neither.
int LevelManagerMapStore::questsOpenFrom = 50;

namespace {
// The value is static and so outlives a single LevelManager. Registering here, while statics are
// initialised, puts it back to 50 on a process reset.
const bool kResetRegistered =
    (platform::ProcessState::OnReset([] { LevelManagerMapStore::questsOpenFrom = 50; }), true);

// ApplyMapZoom schedules the pause under this name and CloseMapAndMenuForCutScene cancels it by
// the same name, so both must use this constant.
constexpr const char* kGamePlayPause = "GamePlayPause";
constexpr float kCornerCameraHeight = 30;
// With the map open the far plane is pulled in to 0.1, so the view camera draws next to nothing of
// the world behind the map and shows its plain black background. On closing, 80 gives the view
// back.
constexpr float kOpenFarClip = 0.1f, kClosedFarClip = 80;
const platform::Color kSky{0, 0.6f, 1, 1};
const platform::Color kYellowTitle{1, 0.92f, 0.016f, 1};

// The map's widget: on the first child of its parent object, or on the parent itself.
platform::Minimap* Widget(ReferanceManager* refs) {
  if (!refs || !refs->miniMapPrent) return nullptr;
  // A widget on the first child is preferred to one on the parent, so if both carry one, the
  // child's is used.
  if (platform::Object* first = Child(refs->miniMapPrent, 0))
    if (auto* m = first->GetComponent<platform::Minimap>()) return m;
  return refs->miniMapPrent->GetComponent<platform::Minimap>();
}

platform::MapItem* PlayerMapItem(ReferanceManager* refs) {
  return refs && refs->PlayerCamera ? refs->PlayerCamera->GetComponent<platform::MapItem>() : nullptr;
}

platform::Camera* ViewCamera(ReferanceManager* refs) {
  // The camera sits on the first child of PlayerCamera, while the player's map item sits on
  // PlayerCamera itself.
  platform::Object* view = refs ? Child(refs->PlayerCamera, 0) : nullptr;
  return view ? view->GetComponent<platform::Camera>() : nullptr;
}

platform::ScrollView* ScrollOf(platform::Object* content) {
  return content ? content->GetComponentInParent<platform::ScrollView>() : nullptr;
}

// Where the map view sits on the screen widths the layouts were drawn for.
platform::Vector3 MapViewPosition(int width, const MapInfo& info) {
  // The widths must match exactly: 1920 gives (-100, 60, 0), while 2400 matches no case and takes
  // the position from the map info.
  switch (width) {
    case 1806: return {-125, 72, 0};
    case 2560: return {-75, 44, 0};
    case 1920: return {-100, 60, 0};
    default: return info.cameraPosition;
  }
}

void Click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

bool FullTutorial() { return TutorialManager::IsFullTutorialRunning(); }

// The map content is placed in x and y; its z stays.
void PlaceXY(platform::Transform& t, float x, float y) {
  // The position is copied, changed and written back whole, which is what carries the old z over.
  platform::Vector3 at = t.localPosition;
  at.x = x;
  at.y = y;
  t.localPosition = at;
}
}  // namespace

// The cast is unchecked. It holds as long as this object is the base part of a LevelManager, so
// this class must not be created on its own.
LevelManager& LevelManagerMapStore::Whole() { return static_cast<LevelManager&>(*this); }
const LevelManager& LevelManagerMapStore::Whole() const { return static_cast<const LevelManager&>(*this); }

// The panel is looked up afresh on each call and no pointer to it is kept. The result is null
// while there is no ReferanceManager.
platform::Object* LevelManagerMapStore::MapPanelChild(int index) const {
  ReferanceManager* refs = ReferanceManager::Instance();
  return refs ? Child(refs->missionInformationPanel, index) : nullptr;
}

platform::Object* LevelManagerMapStore::NavigationElement() const {
  return Child(Child(MapPanelChild(topBarOnMapIndex), 0), 0);
}

// The widget's fullScreen flag is the one record of whether the map is open; the other methods ask
// here instead of keeping a copy. Without a widget the map counts as closed.
bool LevelManagerMapStore::IsMapZoomed() const {
  (void)kResetRegistered;
  platform::Minimap* map = Widget(ReferanceManager::Instance());
  return map && map->fullScreen;
}

// ---- open and close

void LevelManagerMapStore::ApplyMapZoom() {
  // This is a toggle: the widget's present state decides whether the map opens or closes. A caller
  // that wants one direction must ask IsMapZoomed first, as onMapZoomButtonClick does. The steps
  // before the branch run both ways, and the first of them run even if there is no widget to
  // toggle.
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (MissionManager* m = MissionManager::Instance()) m->CheckForMissions();
  if (GangstersManager* g = GangstersManager::Instance()) g->CheckForMissions();
  MobileManager* phone = MobileManager::Instance();
  if (phone) {
    phone->NotificationPeriorityCheck(0);
    phone->HideMobileView();
  }
  if (refs) Show(refs->mapBlackOverlay.get(), false);
  platform::MapItem* player = PlayerMapItem(refs);
  if (player && !player->enabled()) player->SetEnabled(true);
  platform::Minimap* map = Widget(refs);
  if (!refs || !map) return;
  platform::Object* view = Child(&map->object(), 0);
  platform::Camera* camera = ViewCamera(refs);
  platform::Object* content = refs->mapContent.get();
  platform::ScrollView* scroll = ScrollOf(content);

  if (!map->fullScreen) {
    if (phone) phone->HideMobileNotificationForCutScene();
    if (MissionManager* m = MissionManager::Instance()) m->CheckForMissionOnMapVisibility(true);
    if (GangstersManager* g = GangstersManager::Instance()) g->CheckForMissionOnMapVisibility(true);
    // Bars left over from an earlier visit are put away before the map shows, so it opens on the
    // plain map.
    HideMissionDetials(missionInfoBarOnMapIndex);
    HidePropertyInfoBar();
    HideGangsterInfoDetails(gangsterInfoBarIndex);
    // From here IsMapZoomed answers true. A PlaceContentAgain still waiting from the last close
    // sees this and leaves the opened map's content where it is.
    map->fullScreen = true;
    map->cameraHeight = refs->mapInfo.fullMapdefultHeight;
    if (view) view->transform().localPosition = MapViewPosition(lm.engine().GetSystem<platform::Device>().screenWidth(), refs->mapInfo);
    map->mode = platform::MinimapMode::World;
    map->transform().SetPosition({0, 0, 0});
    lm.TogglePlayerControlUI(true, false, false, false, true);
    // A count of 0 permits one more try half a second later, in case the player's icon does not
    // exist yet.
    RetryToShowPlayerIcon(0);
    // Set before the top bar is shown, because the bar takes its title from this value.
    currentMapScreen = MapScreens::Map;
    ShowMapTopBar();
    // During the full tutorial the mission and gangster markers are not switched on, which also
    // keeps the marker effects from starting.
    if (!FullTutorial()) {
      ToggleMissionsPoints(true);
      if (GangstersManager* g = GangstersManager::Instance()) g->ToggleGangsterMissionsPoints(true);
    }
    if (content) {
      float zoom = refs->mapInfo.contentZoomSize;
      content->transform().localScale = {zoom, zoom, zoom};
    }
    if (scroll) scroll->SetEnabled(true);
    if (camera) {
      camera->clearFlags = platform::CameraClear::SolidColor;
      camera->backgroundColor = {0, 0, 0, 1};
      camera->farClip = kOpenFarClip;
    }
    // A close before it is due cancels it (a return to play cancels a pending pause).
    lm.CallLater(kGamePlayPause, 0.5f);
    return;
  }

  // The closing half. The shared method brings back the corner map, and the lines after it do what
  // belongs to an ordinary return to play: the icon, the controls, the follow-up calls and the
  // delayed instruction.
  CloseMapForCutScene();
  if (player && player->enabled() && player->icon()) player->ShowIcon(false);
  lm.TogglePlayerControlUI(true, true, true, false, false);
  // The flag skips the follow-up routine for one close. It is cleared here, so the next close runs
  // the routine again.
  if (lm.isAddShowPanding)
    lm.isAddShowPanding = false;
  else
    lm.StartRoutine(lm.CallsAfterDarkWebExit());
  if (InstructionManager* objectives = InstructionManager::Instance()) objectives->ShowInstructionAfterDely(3);
}

// The corner map again: camera, size, view, markers, content and sky. The player's icon and the controls are the
// callers' to restore.
void LevelManagerMapStore::CloseMapForCutScene() {
  // Shared by the ordinary close in ApplyMapZoom and by CloseMapAndMenuForCutScene. Unlike
  // ApplyMapZoom it does not toggle, so it cannot open the map by mistake.
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Minimap* map = Widget(refs);
  if (!refs || !map) return;
  map->cameraHeight = kCornerCameraHeight;
  map->fullScreen = false;
  if (platform::Object* view = Child(&map->object(), 0)) view->transform().localPosition = {0, 0, 0};
  map->mode = platform::MinimapMode::FollowTarget;
  // The counterpart of RetryToShowPlayerIcon, which hides this object once the player's icon on
  // the open map has taken over.
  Show(refs->playerIconOnMap.get(), true);
  if (MissionManager* m = MissionManager::Instance()) m->CheckForMissionOnMapVisibility(false);
  if (GangstersManager* g = GangstersManager::Instance()) g->CheckForMissionOnMapVisibility(false);
  HideMapTopBar();
  ToggleMissionsPoints(false);
  if (platform::Object* content = refs->mapContent.get()) {
    content->transform().localScale = {1, 1, 1};
    if (platform::ScrollView* scroll = ScrollOf(content)) scroll->SetEnabled(false);
    platform::Vector3 at = refs->mapInfo.contentUnZoomedCoordinates;
    PlaceXY(content->transform(), at.x, at.y);
  }
  // The count goes up before the routine starts, so the routine remembers the new number. If two
  // closes within a second make it 4 and then 5, the first routine wakes with 4, finds 5 and
  // stops, and the second one places the content.
  ++contentPlacement_;
  Whole().StartRoutine(PlaceContentAgain());
  if (platform::Camera* camera = ViewCamera(refs)) {
    camera->clearFlags = platform::CameraClear::Skybox;
    camera->backgroundColor = kSky;
    camera->farClip = kClosedFarClip;
  }
}

// The content is placed once more a second after a close, unless the map has opened again since.
platform::Routine LevelManagerMapStore::PlaceContentAgain() {
  int placement = contentPlacement_;
  co_await platform::Seconds{1};
  // Looked up again after the wait, because the scene may have changed during that second. The
  // tests below also cover a map that was opened or closed again in the meantime.
  ReferanceManager* refs = ReferanceManager::Instance();
  if (placement != contentPlacement_ || IsMapZoomed() || !refs || !refs->mapContent) co_return;
  platform::Vector3 at = refs->mapInfo.contentUnZoomedCoordinates;
  PlaceXY(refs->mapContent->transform(), at.x, at.y);
}

void LevelManagerMapStore::onMapZoomButtonClick() {
  TutorialManager* tm = TutorialManager::Instance();
  // In the full tutorial the button works just during the store bag part. The next test makes it
  // open the map but not close it, so the event counts real openings.
  if (FullTutorial() && !(tm && tm->isStoreBagTutorialRunning)) return;
  if (IsMapZoomed()) return;
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(35);
  ApplyMapZoom();
}

// ---- top bar and title

void LevelManagerMapStore::ShowMapTopBar() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->missionInformationPanel) return;
  refs->missionInformationPanel->SetActive(true);
  platform::Object* sub = MapPanelChild(gangsterSubMissionInfoIndex);
  platform::Object* progress = refs->gangsterSubMissionPanel.get();
  // The navigation element and the bar's third child stay hidden while a gangster's sub-mission
  // information or progress panel is showing.
  bool buttons = !(sub && sub->activeSelf()) && !(progress && progress->activeSelf());
  Show(NavigationElement(), buttons);
  Show(Child(MapPanelChild(topBarOnMapIndex), 2), buttons);
  ShowMapScreenName();
}

void LevelManagerMapStore::HideMapTopBar() {
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->missionInformationPanel.get(), false);
}

std::string LevelManagerMapStore::MapScreenTitle(MapScreens screen) {
  // The enum's value is the index into this list, so the names must stand in the order of
  // MapScreens, and a screen added there needs its name at the same place here. Mission_Details
  // becomes "MISSION DETAILS", and a value outside the list gives an empty title.
  static const char* const kNames[] = {"Map",    "Mission_Details", "Store",   "Property_Details",
                                       "Bikes",  "Gangster_Details", "Carl_Goagi", "Pistol_Petie",
                                       "Quests", "Lucky_Wheel",      "Skills",  "Missions"};
  int i = static_cast<int>(screen);
  if (i < 0 || i >= static_cast<int>(std::size(kNames))) return "";
  std::string title;
  // toupper is undefined for negative values, which a plain char may hold, so the character goes
  // through unsigned char first.
  for (const char* c = kNames[i]; *c; ++c)
    title += *c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return title;
}

void LevelManagerMapStore::ShowMapScreenName() {
  platform::Object* title = Child(MapPanelChild(topBarOnMapIndex), 1);
  auto* text = title ? title->GetComponent<platform::Text>() : nullptr;
  if (!text) return;
  text->SetText(MapScreenTitle(currentMapScreen));
  bool yellow = currentMapScreen == MapScreens::Lucky_Wheel || currentMapScreen == MapScreens::Skills;
  text->color = yellow ? kYellowTitle : platform::Color::White();
  title->SetActive(true);
}

// The flag is the visibility itself: true shows the children and false hides them, whatever the
// name suggests. It covers the children before storeOnMapIndex, so the store and what follows it
// keep their state.
void LevelManagerMapStore::HideMapChild(bool flag) {
  for (int i = 0; i < storeOnMapIndex; ++i) Show(MapPanelChild(i), flag);
}

void LevelManagerMapStore::ToggleMapButtonHandle(bool flag) { Show(Child(MapPanelChild(topBarOnMapIndex), 2), flag); }

// ---- back

void LevelManagerMapStore::OnBackButtonClickOnMapInformation_Panel(bool isInfoBack) {
  // Goes one step back from the current screen. Screens opened over the map return to it, and the
  // plain map itself closes. The title is written at the end from whatever screen the step has led
  // to.
  Show(NavigationElement(), true);
  Click();
  // The store's information panel takes the first step. The flag is used up here, and the step
  // ends with it for an information back button or in the full tutorial; otherwise the screen
  // below steps back as well.
  if (_isMapStoreINfoPanelVisible) {
    _isMapStoreINfoPanelVisible = false;
    if (isInfoBack || FullTutorial()) return;
  }
  switch (currentMapScreen) {
    case MapScreens::Map:
      // ApplyMapZoom would open a closed map, so it is called just when there is one to close.
      if (IsMapZoomed()) ApplyMapZoom();
      break;
    case MapScreens::Mission_Details:
      HideMissionDetials(missionInfoBarOnMapIndex);
      if (SoundManager* s = SoundManager::Instance()) s->StopMissionIconButtonAnimationSound();
      currentMapScreen = MapScreens::Map;
      break;
    case MapScreens::Store: {
      // The store closes in two steps: the first press puts away an open information panel and the
      // next one leaves the store. In the full tutorial the store closes at once.
      platform::Object* info = StoreInfoPanel();
      if (!FullTutorial() && info && info->activeSelf()) {
        HideStoreInfoFromMap();
      } else {
        currentMapScreen = MapScreens::Map;
        HideStoreFromMap();
      }
      break;
    }
    case MapScreens::Property_Details:
      currentMapScreen = MapScreens::Map;
      HideMissionDetials(propertyInfoBarIndex);
      break;
    case MapScreens::Gangster_Details:
    case MapScreens::Carl_Goagi:
    case MapScreens::Pistol_Petie:
      // The job's progress panel goes with its screen: a panel of its own, it is not among the map's children.
      if (currentMapScreen != MapScreens::Gangster_Details)
        if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->gangsterSubMissionPanel.get(), false);
      currentMapScreen = MapScreens::Map;
      HideGangsterInfoDetails(gangsterInfoBarIndex);
      break;
    case MapScreens::Quests:
    case MapScreens::Missions:
      // closeQuestsPanel may call this method again to close the map. It sets the screen to Map
      // before that, so the second pass takes the Map case and does not come back here.
      closeQuestsPanel();
      break;
    case MapScreens::Lucky_Wheel:
      currentMapScreen = MapScreens::Map;
      Whole().CloseSpinPanel();
      break;
    case MapScreens::Skills:
      if (CharacterSkills* skills = CharacterSkills::Instance()) skills->closeCharacterSkillPanel();
      break;
    case MapScreens::Bikes:
    default:
      currentMapScreen = MapScreens::Map;
      HideStoreFromMap();
      break;
  }
  ShowMapScreenName();
}

// ---- the right-side bars

void LevelManagerMapStore::HideMissionDetials(int index) {
  // Serves the property bar as well, through its index. The mission bar is handled at once and
  // other indexes slide out in a routine.
  ReferanceManager* refs = ReferanceManager::Instance();
  // The mission bar stands as its own panel until it sits on the map: out of sight is also out of reach.
  if (index == missionInfoBarOnMapIndex && refs && refs->missionBar) {
    widgets::MoveX(refs->missionBar.get(), refs->missionRightBarHidePos, 0.5f);
    Show(refs->mapBlackOverlay.get(), false);
    // The screen changes just if it was this bar's own, because the method is also called while
    // other screens may be current.
    if (currentMapScreen == MapScreens::Mission_Details) currentMapScreen = MapScreens::Map;
    refs->missionBar->SetActive(false);
    return;
  }
  Whole().StartRoutine(SlideBarOut(index));
}
void LevelManagerMapStore::HideGangsterInfoDetails(int index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  // The gangster bar, like the mission bar, stands as its own panel until it sits on the map.
  if (index == gangsterInfoBarIndex && refs && refs->gangsterInfoBar) {
    widgets::MoveX(refs->gangsterInfoBar.get(), refs->missionRightBarHidePos, 0.5f);
    Show(refs->mapBlackOverlay.get(), false);
    // Carl_Goagi and Pistol_Petie are left as they are here. The back button sets Map before it
    // calls this, so this line matters for the other callers.
    if (currentMapScreen == MapScreens::Gangster_Details) currentMapScreen = MapScreens::Map;
    refs->gangsterInfoBar->SetActive(false);
    return;
  }
  Whole().StartRoutine(SlideBarOut(index));
}

// The black overlay stays until the bar has gone: the wait of 0.5 equals the length of the move,
// and the two must be changed together.
platform::Routine LevelManagerMapStore::SlideBarOut(int index) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) co_return;
  widgets::MoveX(MapPanelChild(index), refs->missionRightBarHidePos, 0.5f);
  co_await platform::Seconds{0.5f};
  if (ReferanceManager* now = ReferanceManager::Instance()) Show(now->mapBlackOverlay.get(), false);
}

// ---- the lists

void LevelManagerMapStore::openQuestsPanel(int index) {
  // Opens the lists over the map, with 1 for quests and 0 for missions. Another index fills
  // neither list but still shows the panel.
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  questsOpenFrom = 0;
  // The map must be open before the lines below, because opening it shows the navigation element
  // again, which has to be hidden while a list is up.
  if (!IsMapZoomed()) ApplyMapZoom();
  if (refs && refs->mainMenuPanel && refs->mainMenuPanel->activeSelf()) {
    // The main menu is put away and remembered, so that closeQuestsPanel can bring it back.
    questsOpenFrom = 1;
    refs->mainMenuPanel->SetActive(false);
  }
  Show(NavigationElement(), false);
  if (index == 1)
    lm.OpenQuestContentPanel();
  else if (index == 0)
    lm.OpenMissionContentPanel();
  if (refs) Show(refs->missionsQuestPanel.get(), true);
  HideMapChild(false);
}

void LevelManagerMapStore::closeQuestsPanel() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  HideMapChild(true);
  // Must come before the back call below. With the screen still at Quests or Missions, that call
  // would enter this method again instead of closing the map.
  currentMapScreen = MapScreens::Map;
  ShowMapScreenName();
  if (refs) Show(refs->missionsQuestPanel.get(), false);
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  // With a mission or a gangster's job running, neither the main menu nor the map is opened, so a
  // list closed because its mission has started leads back to neither.
  if (!(missions && missions->isMissionStarted) && !(gangsters && gangsters->isMissionStarted)) {
    if (questsOpenFrom == 1) {
      // With questsOpenFrom at 1 the way back has two parts: the back step finds the plain map and
      // closes it, and then the main menu opens. Otherwise an open map stays open and a closed one
      // is opened.
      OnBackButtonClickOnMapInformation_Panel(false);
      lm.OpenMainMenu();
    } else if (!IsMapZoomed()) {
      ApplyMapZoom();
    }
  }
  // Put back to rest at the end, because the branch above still needs questsOpenFrom.
  missionQuestIndex = 50;
  questsOpenFrom = 50;
}

// ---- moving the content

void LevelManagerMapStore::ScrollMapToPosition(platform::Vector3 pos) {
  // The z of pos is ignored; the content keeps its own.
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->mapContent) return;
  PlaceXY(refs->mapContent->transform(), pos.x, pos.y);
}

void LevelManagerMapStore::SnapTo(platform::Object* scrollRect, platform::Object* contentPanel, platform::Object* target,
                                  bool isMoveByCut) {
  if (!scrollRect || !contentPanel || !target) return;
  platform::Transform& space = scrollRect->transform();
  // Both positions are converted into the scroll object's space so that they can be subtracted.
  // The result is written as the content's local position, so the content should be a direct child
  // of scrollRect, as it is in ShowMissionAppearEffect.
  platform::Vector3 content = space.InverseTransformPoint(contentPanel->transform().position());
  platform::Vector3 at = space.InverseTransformPoint(target->transform().position());
  const platform::Vector2 offset = Whole().offSetForMappZoom;
  // Shifts the content until the target lies at the scroll object's origin plus the offset. With
  // the content at x 40, the target at 100 and no offset, the content goes to -60: it moves by
  // -100, which takes the target from 100 to 0.
  platform::Vector3 to{content.x - at.x + offset.x, content.y - at.y + offset.y, 0};
  if (isMoveByCut) {
    // The cut keeps the content's z, while the tween below moves it to z 0.
    PlaceXY(contentPanel->transform(), to.x, to.y);
  } else {
    platform::tween::LocalMove(contentPanel->transform(), to, 0.5f);
  }
}

// ---- before a cut-scene

void LevelManagerMapStore::CloseMapAndMenuForCutScene() {
  // Clears the screen in order: delivery and inventory panels, then screens over the map, then the
  // weapon and dark web panels, and last the map itself. The map comes last because the back steps
  // need it open.
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (lm.isClientDeliverPanelOpen)
    lm.OnDeclineButtonClickFromClientDeliveryPanel();
  else if (lm.isSupplierDeliverPanelOpen || lm.isInventoryPanelOpen)
    lm.OnBackButtonClickFromInventoryPanel_ForCutScene();
  // Every screen steps back to the plain map, and none of them returns to the main menu or reopens what it was
  // opened over: the cut-scene takes the screen.
  storeOpenIndex = luckyWheelOpenIndex = missionQuestIndex = questsOpenFrom = 50;
  // A single back press may not be enough: a store with its information panel open needs one step
  // for the panel and one for the store. The limit of four ends the loop even if a screen does not
  // change when it is told to go back.
  for (int depth = 0; depth < 4 && IsMapZoomed() && currentMapScreen != MapScreens::Map; ++depth) {
    // Noted before the step, because the step may change currentMapScreen.
    bool skills = currentMapScreen == MapScreens::Skills;
    OnBackButtonClickOnMapInformation_Panel(false);
    if (skills && refs && refs->mainMenuPanel) {
      // After the skills screen the main menu is hidden and the pending pause cancelled, so
      // neither a menu nor a stopped game meets the cut-scene.
      refs->mainMenuPanel->SetActive(false);
      lm.CancelCall(kGamePlayPause);
    }
  }
  if (refs) Show(refs->weaponPnel.get(), false);
  lm.ExitButtonClickFromDarkWebHomePanel();
  // Closes directly instead of through ApplyMapZoom, so the follow-up routine and the delayed
  // instruction of an ordinary close do not start during the cut-scene.
  if (IsMapZoomed()) {
    currentMapScreen = MapScreens::Map;
    if (platform::MapItem* player = PlayerMapItem(refs); player && player->icon()) player->ShowIcon(false);
    CloseMapForCutScene();
    if (GangstersManager* g = GangstersManager::Instance()) g->ToggleGangsterPointOnMap(false);
    lm.TogglePlayerControlUI(true, true, true, false, false);
  }
}

// ---- markers

void LevelManagerMapStore::MapMissionButtonClick(const std::string& id) {
  // Marker ids are a kind and a number joined by an underscore, such as "Mission_3". Presses count
  // just on the plain map, so a marker behind an open screen does nothing.
  if (!IsMapZoomed() || currentMapScreen != MapScreens::Map) return;
  Click();
  std::size_t cut = id.find('_');
  if (cut == std::string::npos) return;
  std::string kind = id.substr(0, cut);
  int n = 0;
  try {
    std::size_t used = 0;
    n = std::stoi(id.substr(cut + 1), &used);
    // The whole rest must be a number. In "Mission_3" one character follows the underscore and one
    // is used. In "Mission_3b" two follow and one is used, so the press is dropped. Negative
    // numbers are dropped because n serves as an index.
    if (used != id.size() - cut - 1 || n < 0) return;
  } catch (const std::exception&) {
    return;  // an id the scene got wrong opens nothing
  }
  ReferanceManager* refs = ReferanceManager::Instance();
  // The refusal has an okay button that hides the dialog and no close button. Its amount is empty,
  // which keeps the dialog from looking for a video.
  auto refuse = [this, refs](const std::string& message) {
    conFigureConfirmationPanelOnMapStore(
        message, [this](int) { HideMapDialog(); }, true, refs ? refs->okayButtonSprite : platform::Sprite{}, 0, {},
        false, {}, 0, {}, false, {}, 0, {}, false, CurrencyType::Cash, "");
    if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
  };
  QuestsManager* quests = QuestsManager::Instance();
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  bool missionRuns = missions && missions->isMissionStarted;
  bool jobRuns = gangsters && gangsters->isMissionStarted;
  // A running quest blocks markers of every kind, properties included. A running mission or job is
  // tested further down, for missions and gangsters.
  if (quests && quests->isQuestStarted) return refuse("Complete Quest first.");
  if (kind == "Mission") {
    if (missionRuns) return refuse("Complete previous mission first.");
    Whole().ShowMapMissionOverlay(n);
    if (SoundManager* s = SoundManager::Instance()) s->PlayMissionIconButtonAnimationSound();
    return;
  }
  if (kind == "Gangster") {
    // The boss's bar while nothing runs, his sub-missions while his own job runs.
    if (!gangsters || n >= static_cast<int>(gangsters->Gangsters.size())) return;
    if (!missionRuns && !jobRuns) {
      Whole().FillGangsterDataOnInfoBar(n);
      if (SoundManager* s = SoundManager::Instance()) s->PlayMissionIconButtonAnimationSound();
      return;
    }
    const GangsterStatus& g = gangsters->Gangsters[static_cast<std::size_t>(n)].gangsterStatus;
    // The boss's own status decides, not which of the two managers is busy. A boss who is inactive
    // or already completed gets the refusal.
    if (g.isActive && !g.isCompleted) {
      gangsters->subMissionOpenFromMap = true;
      Whole().FillGangsterSubMission(n);
      return;
    }
    return refuse("Complete previous mission first.");
  }
  // Whatever is neither Mission nor Gangster ends here, and a kind other than "Property" is passed
  // on as not buyable.
  bool buyable = kind == "Property";
  FillPropertyItemDataOnMapButtonClick(n, !buyable);
  // 132 to 134 name the bar, the hideout and the chem lab; 131 the apartment.
  int event = buyable ? (n < 3 ? 132 + n : -1) : 131;
  // A value of -1 means there is no event: property 2 sends 134, while property 3 and those after
  // it send nothing.
  if (event >= 0)
    if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(event);
}

namespace {
platform::MapItem* MarkerOf(const Mission& m) {
  return m.missionActivatorOnMap ? m.missionActivatorOnMap->GetComponent<platform::MapItem>() : nullptr;
}
// A device index outside the list falls back to the first position, and an empty list gives a
// default vector. With two positions and device 5, the first one is used.
platform::Vector3 IndicatorOf(const Mission& m, int device) {
  if (device >= 0 && device < static_cast<int>(m.mapIndicatorPos.size())) return m.mapIndicatorPos[static_cast<std::size_t>(device)];
  return m.mapIndicatorPos.empty() ? platform::Vector3{} : m.mapIndicatorPos.front();
}
}  // namespace

void LevelManagerMapStore::ToggleMissionsPoints(bool _isVisible) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  // While a mission or a job runs, the markers of open missions stay hidden even on a visible map.
  bool running = (missions && missions->isMissionStarted) || (gangsters && gangsters->isMissionStarted);
  for (Mission& m : refs->missionIngredients) {
    platform::MapItem* marker = MarkerOf(m);
    platform::Object* icon = marker ? marker->icon() : nullptr;
    if (!icon) continue;
    // A finished mission whose end effect has not been shown keeps its icon even when the points
    // are being hidden, because ShowMissionEndEffect still has to shrink it. Once that is done the
    // marker is removed. An unfinished mission shows its icon if it is unlocked, the points are
    // visible and nothing is running.
    const MissionStatus& s = m.missionStatus;
    // A finished marker goes for good: the widget would make a destroyed icon again for a live item.
    if (s.isMissionCompleted && s.isMissionEndEffectShown)
      marker->Remove();
    else if (s.isMissionCompleted)
      marker->ShowIcon(true);
    else
      marker->ShowIcon(s.isMissionUnLocked && _isVisible && !running);
  }
  for (auto& label : refs->cityTextIndicatorOnMap) {
    platform::MapItem* item = label ? label->GetComponent<platform::MapItem>() : nullptr;
    if (!item) continue;
    item->ShowIcon(_isVisible);
    if (_isVisible)
      if (platform::Object* icon = item->icon())
        for (auto* g : icon->GetComponentsInChildren<platform::Graphic>(true)) g->SetAlpha(1);
  }
  // The effects run one after the other: the end effect starts the appear effect when it is done
  // or has nothing to do, so the two do not move the map at the same time.
  if (_isVisible) Whole().StartRoutine(ShowMissionEndEffect());
}

platform::Routine LevelManagerMapStore::ShowMissionEndEffect() {
  co_await platform::NextFrame{};
  ReferanceManager* refs = ReferanceManager::Instance();
  Mission* last = nullptr;
  // The last match in the list wins and one effect plays per run. With two finished missions
  // waiting, the later one goes now and the other keeps its icon until the points are shown again.
  if (refs)
    for (Mission& m : refs->missionIngredients)
      if (m.missionStatus.isMissionCompleted && !m.missionStatus.isMissionEndEffectShown) last = &m;
  if (!last) {
    Whole().StartRoutine(ShowMissionAppearEffect());
    co_return;
  }
  platform::MapItem* marker = MarkerOf(*last);
  if (refs->mapContent)
    platform::tween::LocalMove(refs->mapContent->transform(), IndicatorOf(*last, refs->deviceIndex), 0.5f).SetDelay(0.2f);
  // The six seconds include the 0.2 delay and 0.5 of movement, so the icon stands in view for a
  // little over five before it shrinks.
  co_await platform::Seconds{6};
  platform::Object* icon = marker ? marker->icon() : nullptr;
  Show(Child(icon, 2), false);
  // Marks the effect as shown, so the next ToggleMissionsPoints removes the marker for good. Until
  // then the icon is shrunk and hidden here.
  last->missionStatus.isMissionEndEffectShown = true;
  if (icon) platform::tween::Scale(icon->transform(), {0, 0, 0}, 0.3f);
  // As long as the shrinking lasts; hiding the icon earlier would cut the animation short.
  co_await platform::Seconds{0.3f};
  if (marker) marker->ShowIcon(false);
  Whole().StartRoutine(ShowMissionAppearEffect());
}

platform::Routine LevelManagerMapStore::ShowMissionAppearEffect() {
  // Moves the map to the mission to look at next, or to the player if there is none, and lets a
  // newly unlocked mission's icon grow in.
  co_await platform::NextFrame{};
  co_await platform::Seconds{0.4f};
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) co_return;
  Mission* focus = nullptr;
  bool due = false;
  for (Mission& m : refs->missionIngredients) {
    const MissionStatus& s = m.missionStatus;
    if (!s.isMissionUnLocked || s.isMissionCompleted) continue;
    // Tested before the break below, so the mission that ends the search can be the focus itself.
    // If the first mission has had its panel and effect and the second its panel but no effect,
    // the search stops at the second with focus on it and due set.
    if (s.isMissionStartPanelShown) focus = &m;
    if (!s.isMissionStartEffectShown) {
      due = true;
      break;
    }
  }
  // No open mission has had its start panel, so the map glides to the player's icon. The map may
  // have been closed during the waits, hence the test.
  if (!focus) {
    platform::MapItem* player = PlayerMapItem(refs);
    if (IsMapZoomed() && player && player->icon() && refs->mapContent)
      SnapTo(refs->mapContent->transform().parent() ? &refs->mapContent->transform().parent()->object() : nullptr,
             refs->mapContent.get(), player->icon(), false);
    co_return;
  }
  if (refs->mapContent)
    platform::tween::LocalMove(refs->mapContent->transform(), IndicatorOf(*focus, refs->deviceIndex), 0.5f).SetDelay(0.2f);
  // Without an effect to show, moving the map to the mission was all there was to do.
  if (!due) co_return;
  platform::MapItem* marker = MarkerOf(*focus);
  // Held through a Ref and tested again after each wait, because the icon may go while the routine
  // sleeps.
  platform::Ref<platform::Object> icon(marker ? marker->icon() : nullptr);
  if (icon) {
    icon->transform().localScale = {0, 0, 0};
    Show(Child(icon.get(), 2), false);
  }
  // Matches the scroll above, 0.2 of delay and 0.5 of movement, so the icon starts to grow as the
  // map arrives. The next wait of 0.3 is the length of the growing, after which the icon's third
  // child comes back.
  co_await platform::Seconds{0.7f};
  if (icon) platform::tween::Scale(icon->transform(), {1, 1, 1}, 0.3f).SetEase(platform::tween::Ease::OutBack);
  co_await platform::Seconds{0.3f};
  if (icon) Show(Child(icon.get(), 2), true);
  // Set at the very end, so the effect counts as shown once it has run through.
  focus->missionStatus.isMissionStartEffectShown = true;
}

// The icon may not exist yet when the map opens. A count of 0 allows one later try; with another
// count the method gives up quietly and the playerIconOnMap object stays as it was.
void LevelManagerMapStore::RetryToShowPlayerIcon(int _count) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::MapItem* player = PlayerMapItem(refs);
  platform::Object* icon = player ? player->icon() : nullptr;
  if (icon) {
    // The arrow is copied onto the icon from the first child of playerIconOnMap. The check below
    // finds an earlier copy by the "(Clone)" ending of its name, so renaming the copy would add
    // another arrow each time the map opens.
    platform::Object* arrow = Child(refs->playerIconOnMap, 0);
    // The arrow goes on once: an icon that already holds it keeps that one.
    if (arrow && !icon->transform().Find(arrow->name + "(Clone)")) Whole().engine().Instantiate(*arrow, &icon->transform());
    player->ShowIcon(true);
    // The icon on the open map replaces this one; CloseMapForCutScene shows it again.
    Show(refs->playerIconOnMap.get(), false);
    return;
  }
  if (_count == 0) Whole().StartRoutine(RetryPlayerIconLater());
}

platform::Routine LevelManagerMapStore::RetryPlayerIconLater() {
  // Passes 1 afterwards, so a second failure does not start another wait.
  co_await platform::Seconds{0.5f};
  RetryToShowPlayerIcon(1);
}

// The list is empty, so this part of the class offers no methods to be called by name.
std::vector<platform::MethodEntry<LevelManager>> LevelManagerMapStore::NamedMethods() { return {}; }
