// The city's shell: the HUD with its counters, the in-city main menu, the shared dialogs, the sounds and the hosts
// of delayed work.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/AudioPause.h"
#include "shell/GameTest.h"
#include "shell/GameMainThread.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"
#include "shell/effects/ExtentionMethodSport.h"
#include "shell/effects/TrrigerEvents.h"

namespace scenes {

namespace {

using build::At;
using build::Button;
using build::Label;
using build::Place;

// Drawn first in the HUD canvas, so the main menu and every panel shown over it cover it. Counters read left to
// right: cash, gems, RP, level; the RP bar (fill, then its "+N RP" text) below them.
void BuildHud(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  platform::Object& hud = build::Group(e, "HUD", c.hud);
  r.UIParent = &hud;
  platform::Object& top = build::Group(e, "TopBar", hud);
  // The HUD's counters come first: the screens that fly rows to the wallet read the first label's place.
  r.playerMoney.emplace(r.playerMoney.begin(), &At(Label(e, "CashLabel", top, ""), -600, 480, 300, 60));
  r.playerGems.emplace(r.playerGems.begin(), &At(Label(e, "GemsLabel", top, ""), -200, 480, 300, 60));
  r.playerRp.emplace(r.playerRp.begin(), &At(Label(e, "RpLabel", top, ""), 200, 480, 300, 60));
  r.gameLevel.emplace_back(&At(Label(e, "LevelLabel", top, ""), 600, 480, 300, 60));
  platform::Object& bar = At(e.CreateObject("RpBar", &top.transform()), 200, 420, 300, 30);
  platform::Object& fill = build::Picture(e, "Fill", bar, "rp_bar_fill");
  Place(fill, 0, 0, 300, 30);
  fill.GetComponent<platform::Image>()->SetFillAmount(0);
  At(Label(e, "Text", bar, ""), 0, 0, 300, 30);
  r.rPTextParent = &bar;

  // The bike HUD's RP element shows only while riding.
  platform::Object& bikeRp = At(e.CreateObject("BikeHudRp", &hud.transform()), 200, 360, 300, 40);
  build::Picture(e, "Icon", bikeRp, "rp_icon");
  At(Label(e, "Text", bikeRp, ""), 0, 0, 300, 40);
  bikeRp.SetActive(false);
  r.rPTextForBikeHUD = &bikeRp;

  r.PlayerContol = &build::Group(e, "PlayerControls", hud);
  LevelManager& lm = c.lm;
  At(Button(e, "MenuButton", *r.PlayerContol, "Menu", [&lm] { lm.OnPauseBtnClick(); }, "LevelManager.OnPauseBtnClick"),
     -860, 300, 160, 80);
  // The run control's two forms, of which the stored setting shows one: hold to run (off), the auto-run toggle (on).
  platform::Object& sprint = At(e.CreateObject("SprintButton", &r.PlayerContol->transform()), 800, -300, 160, 160);
  Place(build::Picture(e, "HoldToRun", sprint, "sprint_hold"), 0, 0, 160, 160);
  Place(build::Picture(e, "AutoRunToggle", sprint, "sprint_off"), 0, 0, 160, 160);
  r.sprintButton = &sprint;
  r.sprintBtns = {platform::Sprite::Named("sprint_off"), platform::Sprite::Named("sprint_on")};
  r.instructionButton = &At(e.CreateObject("InstructionButton", &hud.transform()), 860, 300, 120, 120);
  platform::Object& cross = build::Picture(e, "CrossHair", hud, "cross_hair");
  Place(cross, 0, 0, 40, 40);
  r.crossHair = &cross;
}

// The main menu's children are addressed by position: child 7 is the play button.
void BuildMainMenu(CityContext& c) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  platform::Object& menu = build::Panel(e, "MainMenuPanel", c.hud, false);
  Label(e, "Title", menu, "<size=120%><b>CITY</b></size>");
  Button(e, "SettingsButton", menu, "Settings", [&lm] { lm.OnSettingBtnClick(); }, "LevelManager.OnSettingBtnClick");
  // Entries of features that come later stay hidden until they exist.
  for (const char* name : {"StoreButton", "LuckyWheelButton"})
    Button(e, name, menu, "").SetActive(false);
  Button(e, "MissionsButton", menu, "Missions", [&lm] { lm.openQuestsPanel(0); }, "LevelManager.openQuestsPanel");
  platform::Object& savedGames =
      Button(e, "SavedGamesButton", menu, "Saved Games", [&lm] { lm.OpenBackUpSlots(); }, "LevelManager.OpenBackUpSlots");
  Button(e, "QuestsButton", menu, "Quests", [&lm] { lm.openQuestsPanel(1); }, "LevelManager.openQuestsPanel");
  Button(e, "PlayButton", menu, "Play", [&lm] { lm.LoadGamePlay(); }, "LevelManager.LoadGamePlay");
  Button(e, "ResumeButton", menu, "Resume", [&lm] { lm.OnResumeBtnClick(); }, "LevelManager.OnResumeBtnClick");
  // Nine entries, the hidden ones keeping their places: all of them fit on the screen.
  build::Column(menu, 380, 100);
  c.refs.mainMenuPanel = &menu;
  // The HUD's menu button pauses into this menu, and resuming closes it.
  c.refs.pausePanel = &menu;
  c.refs.backUpSlotBtn = &savedGames;
  c.refs.mainMenuLoadButtonBg = {"play_new_game", "play_continue"};

  platform::Object& firstTime = build::Group(e, "FirstTimeMainMenuTutorial", menu, false);
  Place(Label(e, "Hint", firstTime, "Tap Play to begin your first day in the city."), 0, -420, 1600, 70);
  c.refs.FirstTimeMainMenuTutorial = &firstTime;
}

// The developer buttons down the HUD's left edge and the level display with its deliveries text (its third child),
// all shown only when the settings switch the developer panel on.
void BuildDeveloperPanel(CityContext& c) {
  platform::Engine& e = c.e;
  platform::Object& host = c.e.CreateObject("GameTest");
  GameTest& panel = host.AddComponent<GameTest>();
  panel.isTest = e.settings().GetBool("developer_panel", false);
  c.lm.GameTestScript = &panel;
  platform::Object& hud = *c.refs.UIParent;
  struct Entry {
    const char* name;
    const char* label;
    void (GameTest::*handler)();
  };
  float y = 180;
  for (Entry entry : {Entry{"DevGems", "+20 Gems", &GameTest::AddGems}, Entry{"DevRp", "+100 RP", &GameTest::AddRP},
                      Entry{"DevCash", "+1000 Cash", &GameTest::AddMoney},
                      Entry{"DevLevelUp", "Level +", &GameTest::IncreaseLevel},
                      Entry{"DevLevelDown", "Level -", &GameTest::DecreaseLevel},
                      Entry{"DevDeliveries", "Deliveries", &GameTest::updateDeliveriesData}}) {
    auto handler = entry.handler;
    platform::Object& button = At(Button(e, entry.name, hud, entry.label, [&panel, handler] { (panel.*handler)(); },
                                         std::string("GameTest.") + entry.name),
                                  -800, y, 260, 60);
    panel.Buttons.emplace_back(&button);
    y -= 70;
  }
  platform::Object& level = At(e.CreateObject("DevLevelDisplay", &hud.transform()), -800, y - 20, 260, 80);
  Place(Label(e, "Caption", level, "Level"), -80, 0, 100, 60);
  platform::Object& number = At(Label(e, "Level", level, ""), 0, 0, 60, 60);
  Place(Label(e, "Deliveries", level, ""), 100, 0, 120, 60);
  panel.Buttons.emplace_back(&level);
  // One layout tree serves every device class, so the three displays are one label.
  panel.LevelDispalyIphone = &number;
  panel.LevelDispalyIphonex = &number;
  panel.LevelDisplayIpad = &number;
  for (auto& o : panel.Buttons) o->SetActive(panel.isTest);
}

// A settings slider: its track takes the finger, its caption names it.
platform::Object& SettingSlider(platform::Engine& e, const std::string& name, platform::Object& parent,
                                const std::string& caption, std::function<void()> changed, std::string bind) {
  platform::Object& o = build::Picture(e, name, parent, "slider_track");
  auto& slider = o.AddComponent<platform::Slider>();
  platform::Object& label = Label(e, "Caption", o, caption);
  Place(label, 0, 0, 900, 70);
  slider.onValueChanged.BindInScene([changed = std::move(changed)](float) { changed(); }, std::move(bind));
  return o;
}

// The settings page of the main menu: three sliders, the run toggle (its off form at child 0, on form at child 1,
// each switching to the other) and the way back.
void BuildSettingsPanel(CityContext& c) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  ReferanceManager& r = c.refs;
  platform::Object& panel = build::Panel(e, "SettingPanel", c.hud, false);
  At(Label(e, "Title", panel, "<b>SETTINGS</b>"), 0, 420, 1600, 100);
  r.SoundSlider = &At(SettingSlider(e, "SoundSlider", panel, "Sound", [&lm] { lm.SoundOnSliderChange(); },
                                    "LevelManager.SoundOnSliderChange"),
                      0, 250, 900, 70);
  r.MusicSlider = &At(SettingSlider(e, "MusicSlider", panel, "Music", [&lm] { lm.MusicOnSliderChange(); },
                                    "LevelManager.MusicOnSliderChange"),
                      0, 130, 900, 70);
  r.SensitivitySlider =
      &At(SettingSlider(e, "SensitivitySlider", panel, "Sensitivity", [&lm] { lm.SensitivityOnSliderChange(); },
                        "LevelManager.SensitivityOnSliderChange"),
          0, 10, 900, 70);
  platform::Object& run = At(e.CreateObject("RunToggle", &panel.transform()), 0, -130, 600, 90);
  Place(Button(e, "Off", run, "Sprint button: Off", [&lm] { lm.SprintButtonHundler(1); },
               "LevelManager.SprintButtonHundler(1)"),
        0, 0, 600, 90);
  Place(Button(e, "On", run, "Sprint button: On", [&lm] { lm.SprintButtonHundler(0); },
               "LevelManager.SprintButtonHundler(0)"),
        0, 0, 600, 90);
  r.settingRunButton = &run;
  At(Button(e, "BackButton", panel, "Back", [&lm] { lm.OnSettingBackBtnClick(); }, "LevelManager.OnSettingBackBtnClick"),
     0, -330, 400, 90);
  r.settingPanel = &panel;
}

// Main page (message, then the row: left, centre with its labelled area, right, video), then the second page: the
// drugs-for-a-video offer, three slots (label, icon) and a close button.
void BuildConfirmationDialog(CityContext& c) {
  platform::Engine& e = c.e;
  platform::Object& dialog = build::Panel(e, "ConfirmationDialog", c.overlay, false);
  platform::Object& main = build::Group(e, "MainPage", dialog);
  platform::Object& content = build::Group(e, "Content", main);
  At(Label(e, "Message", content, ""), 0, 150, 1600, 200);
  platform::Object& row = build::Group(e, "ButtonRow", content);
  At(Button(e, "LeftButton", row, "Yes"), -600, -150, 520, 80);
  platform::Object& centre = At(Button(e, "CenterButton", row, "Okay"), 0, -150, 520, 80);
  At(Button(e, "CenterTextArea", centre, ""), 0, -100, 400, 60);
  At(Button(e, "RightButton", row, "No"), 600, -150, 520, 80);
  platform::Object& video = At(e.CreateObject("VideoButton", &row.transform()), 0, -350, 520, 80);
  At(Button(e, "VideoClick", video, "Watch Video"), 0, 0, 520, 80);
  platform::Object& offer = build::Group(e, "SecondPage", dialog, false);
  platform::Object& slots = build::Group(e, "OfferSlots", offer);
  for (int i = 0; i < 3; ++i) {
    platform::Object& slot = At(Button(e, "Offer" + std::to_string(i), slots, ""), -600 + 600 * static_cast<float>(i),
                                0, 500, 120);
    At(build::Picture(e, "Icon", slot, ""), -190, 0, 100, 100);
  }
  At(Button(e, "CloseOffer", offer, "Close"), 0, -300, 300, 80);
  c.refs.ConfirmationDialog = &dialog;
}

// The frame holds, by position: the message area (icon, text), okay, title, yes, no.
void BuildTitledDialog(CityContext& c) {
  platform::Engine& e = c.e;
  platform::Object& panel = build::Panel(e, "PoliceBribePanel", c.overlay, false);
  platform::Object& frame = build::Group(e, "Frame", panel);
  platform::Object& area = build::Group(e, "MessageArea", frame);
  platform::Object& icon = build::Picture(e, "Icon", area, "");
  Place(icon, -700, 100, 120, 120);
  At(Label(e, "Message", area, ""), 60, 100, 1300, 300);
  At(Button(e, "OkayButton", frame, "Okay"), 0, -250, 260, 80);
  At(Label(e, "Title", frame, ""), 0, 330, 1600, 80);
  At(Button(e, "YesButton", frame, "Yes"), -300, -250, 260, 80);
  At(Button(e, "NoButton", frame, "No"), 300, -250, 260, 80);
  c.refs.policeBribePanel = &panel;
  ReferanceManager& r = c.refs;
  r.yesButton = platform::Sprite::Named("yes_button");
  r.noButton = platform::Sprite::Named("no_button");
  r.okayButtonSprite = platform::Sprite::Named("okay_button");
  r.okayButtonSprite_white = platform::Sprite::Named("okay_button_white");
  r.YesButtonSpriteOnMapstore = platform::Sprite::Named("map_store_yes");
  r.NoButtonSpriteOnMapstore = platform::Sprite::Named("map_store_no");
}

// The content holds, by position: the bust message (its text first), the bust picture, death, death in a story
// mission, quest failed, death outside missions and the button row (home, the main button, revive). The main
// button's action is set by the game over itself.
void BuildGameOverPanel(CityContext& c) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  platform::Object& panel = build::Panel(e, "GameOverPanel", c.overlay, false);
  platform::Object& content = build::Group(e, "Content", panel);
  platform::Object& bust = At(e.CreateObject("BustMessage", &content.transform()), 0, 150, 1600, 160);
  Place(Label(e, "Text", bust, ""), 0, 0, 1600, 160);
  At(Label(e, "Busted", content, "BUSTED"), 0, 330, 1600, 100);
  At(Label(e, "Wasted", content, "WASTED"), 0, 330, 1600, 100);
  At(Label(e, "MissionFailed", content, "The mission is lost."), 0, 150, 1600, 100);
  At(Label(e, "QuestFailed", content, "QUEST FAILED"), 0, 330, 1600, 100);
  At(Label(e, "ReviveOffer", content, "Watch a video to get back on your feet."), 0, 150, 1600, 100);
  platform::Object& row = build::Group(e, "Buttons", content);
  At(Button(e, "HomeButton", row, "Home", [&lm] { lm.OnHomeBtnClick(); }, "LevelManager.OnHomeBtnClick"), -600,
     -300, 400, 90);
  At(Button(e, "MainButton", row, "RESTART"), 0, -300, 400, 90);
  At(Button(e, "ReviveButton", row, "Revive",
            [&lm] { lm.ShowRewardedVideo(0, VideoRewardType::Revive); }, "LevelManager.ShowRewardedVideo(Revive)"),
     600, -300, 400, 90);
  for (int i = 0; i < 6; ++i) content.transform().GetChild(i).object().SetActive(false);
  c.refs.gameoverPanel = &panel;
}

// Effects share one object whose AudioPause applies the sound setting; the music has its own, following the music
// setting. Clip names are the sources' and the clips' own names.
void BuildSounds(CityContext& c) {
  platform::Engine& e = c.e;
  SoundManager* sound = c.managers.GetComponent<SoundManager>();
  if (!sound) return;
  struct Clip {
    const char* name;
    float seconds;
  };
  for (Clip clip : std::vector<Clip>{{"music_main_menu", 120}, {"music_city", 180}, {"music_bar", 150},
                                     {"music_gangster", 150}, {"door_open", 1}, {"door_close", 1},
                                     {"car_door_open", 1}, {"car_door_close", 1}, {"pickup", 0.5f},
                                     {"climb_start", 0.5f}, {"climb_up", 0.8f}})
    platform::AudioClips::Register(clip.name, clip.seconds);
  sound->mainMenuAudioClip = "music_main_menu";
  sound->gamePlayAudioClip = "music_city";
  sound->barShopAudioClip = "music_bar";
  sound->gangsterMissionAudioClip = "music_gangster";
  sound->doorOpenSoundAudioClip = "door_open";
  sound->doorCloseSoundAudioClip = "door_close";
  sound->carDoorOpenSoundAudioClip = "car_door_open";
  sound->carDoorCloseSoundAudioClip = "car_door_close";
  sound->pickupSound = "pickup";
  sound->climbStartfx = "climb_start";
  sound->climbUpfx = "climb_up";

  platform::Object& root = e.CreateObject("Sounds");
  platform::Object& music = e.CreateObject("Music", &root.transform());
  auto& background = music.AddComponent<platform::AudioSource>();
  background.loop = true;
  background.clip = sound->mainMenuAudioClip;
  sound->backgroundSound = &background;
  music.AddComponent<AudioPause>().isMusic = true;

  platform::Object& effects = e.CreateObject("SoundEffects", &root.transform());
  struct Effect {
    SoundManager::Source SoundManager::*source;
    const char* name;
    float seconds;
    bool loop;
  };
  const std::vector<Effect> table = {
      {&SoundManager::chestRewardOpening, "chestRewardOpening", 1.5f, false},
      {&SoundManager::tutorialCompleteSound, "tutorialCompleteSound", 2, false},
      {&SoundManager::addDrugSound, "addDrugSound", 0.4f, false},
      {&SoundManager::doorOpenSound, "doorOpenSound", 1, false},
      {&SoundManager::laptopOnSound, "laptopOnSound", 1, false},
      {&SoundManager::doorCloseSound, "doorCloseSound", 1, false},
      {&SoundManager::experienceSound, "experienceSound", 1, false},
      {&SoundManager::buttonClickSound, "buttonClickSound", 0.2f, false},
      {&SoundManager::orderDeclineSound, "orderDeclineSound", 0.8f, false},
      {&SoundManager::newDrugUnlockSound, "newDrugUnlockSound", 1.5f, false},
      {&SoundManager::massageNotificationSound, "massageNotificationSound", 0.6f, false},
      {&SoundManager::policeAlartSound, "policeAlartSound", 2, false},
      {&SoundManager::panelPopUpSound_normal, "panelPopUpSound_normal", 0.4f, false},
      {&SoundManager::buttonClick_DarkWeb, "buttonClick_DarkWeb", 0.2f, false},
      {&SoundManager::missionIconButtonAnimationSound, "missionIconButtonAnimationSound", 1, true},
      {&SoundManager::cashAddSound, "cashAddSound", 0.5f, true},
      {&SoundManager::gemAddSound, "gemAddSound", 0.5f, true},
      {&SoundManager::spinSound, "spinSound", 4, false},
      {&SoundManager::errorSound, "errorSound", 0.4f, false},
      {&SoundManager::correctPanelSound, "correctPanelSound", 0.8f, false},
      {&SoundManager::PoliceFrezeSound, "PoliceFrezeSound", 1, false},
      {&SoundManager::ExplodeSound, "ExplodeSound", 2, false},
      {&SoundManager::SpraySound, "SpraySound", 1, true},
      {&SoundManager::AlertSound, "AlertSound", 1, false},
      {&SoundManager::OpenLockSound, "OpenLockSound", 1, true},
      {&SoundManager::clockCountDownSound, "clockCountDownSound", 1, true},
      {&SoundManager::phoneRinging, "phoneRinging", 3, true},
      {&SoundManager::wooshSound, "wooshSound", 0.5f, false},
  };
  for (const Effect& fx : table) {
    platform::AudioClips::Register(fx.name, fx.seconds);
    auto& source = effects.AddComponent<platform::AudioSource>();
    source.clip = fx.name;
    source.loop = fx.loop;
    sound->*(fx.source) = &source;
  }
  effects.AddComponent<AudioPause>().isSound = true;
}

// Until the early deliveries are done, a wall closes the first area; walking into its border says why.
void BuildEarlyAreaBarrier(CityContext& c) {
  platform::Object& barrier = c.e.CreateObject("RestrictedArea");
  barrier.transform().SetPosition({0, 1.5f, 80});
  barrier.AddComponent<platform::BoxCollider>().size = {60, 3, 1};
  platform::Object& border = c.e.CreateObject("Border", &barrier.transform());
  border.transform().localPosition = {0, 0, -1};
  auto& zone = border.AddComponent<platform::BoxCollider>();
  zone.size = {60, 3, 1.5f};
  zone.isTrigger = true;
  LevelManager& lm = c.lm;
  border.AddComponent<TrrigerEvents>().TriggerEnterEvent.BindInScene([&lm] { lm.AreaRestrictedAlert(); },
                                                                     "LevelManager.AreaRestrictedAlert");
  c.refs.Restricted_Area = &barrier;
}

// The hosts of delayed hides and calls and of jobs queued for the next frame.
void BuildHosts(CityContext& c) {
  c.e.CreateObject("ExtentionMethodSport").AddComponent<ExtentionMethodSport>();
  c.e.CreateObject("GameMainThread").AddComponent<GameMainThread>();
  if (auto* analytics = c.managers.GetComponent<AnalyticsEventManager>())
    analytics->events = AnalyticsEventManager::LoadTable(platform::SourceDataFolder() / "analytics_events.json");
}

// First-start settings authored with the scene.
void AuthorSettings(CityContext& c) {
  c.lm.soundvalue = 1;
  c.lm.musicvalue = 1;
  c.lm.sensitivityValue = 0.5f;
}

// Game code addresses the dialogs' and the RP bar's parts by position.
void CheckShellLayout(CityContext& c) {
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city layout: " + what);
  };
  auto child = [](platform::Object* o, int i) -> platform::Object* {
    platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
    return t ? &t->object() : nullptr;
  };
  auto has = [](platform::Object* o, auto* kind) { return o && o->GetComponent<std::remove_pointer_t<decltype(kind)>>(); };
  ReferanceManager& r = c.refs;
  platform::Text* text = nullptr;
  platform::Button* button = nullptr;
  platform::Image* image = nullptr;
  platform::Object* frame = child(r.policeBribePanel.get(), 0);
  require(has(child(child(frame, 0), 0), image) && has(child(child(frame, 0), 1), text),
          "titled dialog message area: 0 icon, 1 text");
  require(has(child(frame, 1), button) && has(child(frame, 2), text) && has(child(frame, 3), button) &&
              has(child(frame, 4), button),
          "titled dialog frame: 1 okay, 2 title, 3 yes, 4 no");
  platform::Object* content = child(child(r.ConfirmationDialog.get(), 0), 0);
  platform::Object* row = child(content, 1);
  require(has(child(content, 0), text) && child(r.ConfirmationDialog.get(), 1), "confirmation dialog pages");
  for (int i = 0; i < 3; ++i)
    require(has(child(row, i), button) && has(child(child(row, i), 0), text),
            "confirmation button " + std::to_string(i) + " with its label first");
  require(has(child(child(row, 1), 1), button), "confirmation centre's labelled area at child 1");
  require(has(child(child(row, 3), 0), button), "confirmation video button's clickable first child");
  require(has(child(r.rPTextParent.get(), 0), image) && has(child(r.rPTextParent.get(), 1), text),
          "RP bar: 0 fill, 1 text");
  require(has(child(r.rPTextForBikeHUD.get(), 1), text), "bike HUD RP text at child 1");
  platform::Object* over = child(r.gameoverPanel.get(), 0);
  require(has(child(child(over, 0), 0), text), "game-over bust message with its text first");
  for (int i = 1; i < 6; ++i) require(child(over, i) != nullptr, "game-over element " + std::to_string(i));
  for (int i = 0; i < 3; ++i)
    require(has(child(child(over, 6), i), button), "game-over button " + std::to_string(i) + " in the row at child 6");
  require(has(child(child(child(over, 6), 1), 0), text), "game-over main button's label at child 0");
}

}  // namespace

// The areas build one widget tree, which every device class shows; the classes differ in the full-screen map's
// geometry and zoom offset, which follow the screen's shape.
void AuthorDeviceLayouts(CityContext& c) {
  UIManager* layouts = c.managers.GetComponent<UIManager>();
  if (!layouts) return;
  layouts->basicRatio = {{4, 3}, {39, 18}, {16, 9}};
  const UILayoutReferences built = UILayoutReferences::From(c.refs);
  struct Shape {
    const char* name;
    float width;  // of the full-screen map, on the 1080-high reference screen
    platform::Vector2 zoomOffset;
  };
  const Shape shapes[3] = {{"IPad", 1440, {0, 120}}, {"IPhone", 1920, {0, 80}}, {"IphoneX", 2340, {0, 60}}};
  for (int i = 0; i < 3; ++i) {
    UISpecifications& layout = layouts->uISpecifications[i];
    static_cast<UILayoutReferences&>(layout) = built;
    layout.name = shapes[i].name;
    layout.offSetForMappZoom = shapes[i].zoomOffset;
    layout.mapInfo.fullMapSize = {shapes[i].width, 1080};
    layout.mapInfo.fullMapContentSize = {shapes[i].width * 2, 2160};
  }
}

void BuildCityShell(CityContext& c) {
  AuthorSettings(c);
  BuildHud(c);
  BuildMainMenu(c);
  BuildSettingsPanel(c);
  BuildDeveloperPanel(c);
  BuildConfirmationDialog(c);
  BuildTitledDialog(c);
  BuildGameOverPanel(c);
  BuildSounds(c);
  BuildEarlyAreaBarrier(c);
  BuildHosts(c);
  CheckShellLayout(c);
}

}  // namespace scenes
