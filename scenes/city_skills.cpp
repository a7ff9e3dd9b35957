// The player's skills: their tuning, the pop-up with the climbing alert, the skills screen with its character camera,
// the main menu's skills entry, the controls' jump button and value text, and the city's climbing edge and jump pad.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/animator.h"
#include "platform/fps_body.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "world/CharacterSkills.h"
#include "world/EdgeClimbTriggerActivate.h"
#include "world/JumpTrigger.h"

namespace scenes {

namespace {

using build::At;
using build::Label;
using build::Place;

// Pop-up: child 0 the box (0 icon, 1 text); child 1 the climbing alert (0 text, 1 its button).
void BuildPopUp(CityContext& c) {
  platform::Engine& e = c.e;
  platform::Object& popUp = build::Group(e, "CharacterSkillPopUP", c.overlay, false);
  platform::Object& box = At(e.CreateObject("SkillBox", &popUp.transform()), 0, 300, 600, 120);
  At(build::Picture(e, "Icon", box, "skill_stamina"), -220, 0, 100, 100);
  At(Label(e, "Text", box, ""), 60, 0, 440, 100);
  platform::Object& alert = build::Group(e, "ClimbAlert", popUp, false);
  At(Label(e, "Text", alert, "You can climb high walls now: walk up to one and tap Use."), 0, 100, 1400, 120);
  At(build::Button(e, "AlertOkay", alert, "Okay"), 0, -100, 300, 80);
  c.refs.CharacterSkillPopUP = &popUp;
}

// A row, by position: 0 selection mark, 1 current bar, 2 percentage, 3 current level, 4 next-level bar (its label
// at child 0), 5 the row's button.
void BuildRow(CityContext& c, platform::Object& rows, int index, const char* name, float y) {
  platform::Engine& e = c.e;
  platform::Object& row = At(e.CreateObject(std::string(name) + "Row", &rows.transform()), 0, y, 1600, 140);
  At(build::Picture(e, "SelectionMark", row, "skill_row_selected"), -760, 0, 40, 120).SetActive(false);
  platform::Object& bar = At(build::Picture(e, "CurrentBar", row, "skill_bar"), 0, 0, 600, 40);
  bar.GetComponent<platform::Image>()->SetFillAmount(0);
  At(Label(e, "Percentage", row, "0%"), 400, 0, 160, 60);
  At(Label(e, "CurrentLevel", row, ""), 560, 0, 160, 60).SetActive(false);
  platform::Object& next = At(build::Picture(e, "NextLevelBar", row, "skill_bar_next"), 0, -40, 600, 20);
  next.GetComponent<platform::Image>()->SetFillAmount(0);
  At(Label(e, "Label", next, ""), 400, 0, 160, 40);
  next.SetActive(false);
  CharacterSkills* skills = c.managers.GetComponent<CharacterSkills>();
  At(build::Button(
         e, "RowButton", row, name,
         [skills, index] {
           if (skills) skills->updateSkillInfo(index);
         },
         "CharacterSkills.updateSkillInfo"),
     -500, 0, 360, 100);
}

// The screen, by position: 0 the header (title, back), 1 the rows, 2 the points still needed (its text at child 0),
// 3 the upgrade area (two upgrade buttons). The map's back button comes with the map; until then the header has one.
void BuildSkillsScreen(CityContext& c) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  platform::Object& panel = build::Panel(e, "CharacterSkillPanel", c.hud, false);
  platform::Object& header = build::Group(e, "Header", panel);
  At(Label(e, "Title", header, "SKILLS"), 0, 470, 600, 80);
  At(build::Button(e, "BackButton", header, "Back", [&lm] { lm.OnBackButtonClickOnMapInformationPanel(); },
                   "LevelManager.OnBackButtonClickOnMapInformationPanel"),
     -800, 470, 200, 80);
  platform::Object& rows = build::Group(e, "Rows", panel);
  BuildRow(c, rows, 0, "Stamina", 250);
  BuildRow(c, rows, 1, "Running", 50);
  BuildRow(c, rows, 2, "Climbing", -150);
  platform::Object& order = build::Group(e, "OrderToNextLevel", panel, false);
  At(Label(e, "Text", order, ""), 0, -300, 1400, 120);
  platform::Object& upgrade = build::Group(e, "UpgradeArea", panel, false);
  At(build::Button(e, "UpgradeButton", upgrade, ""), -300, -440, 520, 100);
  platform::Object& second = At(build::Button(e, "UpgradeButtonAlt", upgrade, ""), 300, -440, 520, 100);
  second.GetComponent<platform::Button>()->interactable = false;
  c.refs.characterSkillPanel = &panel;

  // The character the screen shows behind it, and its camera.
  platform::Object& character = e.CreateObject("CharacterCamera");
  character.AddComponent<platform::Camera>();
  CharacterSkills* skills = c.managers.GetComponent<CharacterSkills>();
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->states.push_back({"Idle", 2, true, {}});
  for (const char* trigger : {"Stamina", "Running", "Climbing"}) {
    controller->parameters.push_back({trigger, platform::AnimatorParamType::Trigger, 0});
    controller->states.push_back({trigger, 2, false, {}});
    controller->transitions.push_back({"", trigger, {platform::AnimatorCondition::Trigger(trigger)}, {}});
    controller->transitions.push_back({trigger, "Idle", {}, 1.0f});
  }
  auto& anim = character.AddComponent<platform::Animator>(controller);
  if (skills) skills->_anim = &anim;
  platform::Object& effect = e.CreateObject("UpgradeEffect", &character.transform());
  effect.AddComponent<platform::ParticleEffect>().loop = true;
  effect.SetActive(false);
  character.SetActive(false);
  c.refs.CharacterCamera = &character;
  if (skills) {
    skills->_particleEffect = &effect;
    skills->_OrderToNextLevel = &order;
  }
}

// The main menu's skills entry and how far the skills have grown; after the menu's own entries, whose places the
// game reads.
void BuildMenuEntry(CityContext& c) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  platform::Object& menu = *c.refs.mainMenuPanel;
  At(build::Button(e, "SkillsButton", menu, "Skills", [&lm] { lm.OpenSkillsPanel(); }, "LevelManager.OpenSkillsPanel"),
     600, -470, 400, 90);
  platform::Object& percent = At(e.CreateObject("SkillPercentage", &menu.transform()), 600, -380, 200, 60);
  At(Label(e, "Text", percent, "0%"), 0, 0, 200, 60);
  c.refs.skillPercentageText = &percent;
}

// The value text (second to last) and the jump button (last) of the on-screen controls.
void BuildControls(CityContext& c) {
  platform::Engine& e = c.e;
  platform::Object& controls = *c.refs.PlayerContol;
  platform::Object& info = At(Label(e, "PlayerInfoText", controls, ""), -700, 0, 400, 300);
  info.SetActive(false);
  platform::Object& jump = At(build::Picture(e, "JumpButton", controls, "action_jump"), 560, -300, 160, 160);
  jump.AddComponent<platform::input::VirtualButton>("Jump");
  c.refs.buttonsToHideInUiTutorial.insert(c.refs.buttonsToHideInUiTutorial.begin(), &jump);
  if (CharacterSkills* skills = c.managers.GetComponent<CharacterSkills>())
    skills->playerInfoText = info.GetComponent<platform::Text>();
}

// A wall with a climbable edge beside the apartment block, and a jump pad in front of it.
void BuildClimbing(CityContext& c) {
  platform::Engine& e = c.e;
  auto* body = c.refs.FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
  platform::Object& wall = e.CreateObject("ClimbingWall");
  wall.transform().SetPosition({-20, 2, 30});
  platform::Object& edge = e.CreateObject("ClimbEdge", &wall.transform());
  auto& volume = edge.AddComponent<platform::BoxCollider>();
  volume.size = {6, 4, 2};
  volume.isTrigger = true;
  platform::Object& climb = e.CreateObject("Climb", &wall.transform());
  auto& climbBox = climb.AddComponent<platform::BoxCollider>();
  climbBox.size = {6, 4, 1};
  climbBox.isTrigger = true;
  climbBox.SetEnabled(false);
  auto& trigger = edge.AddComponent<EdgeClimbTriggerActivate>();
  trigger.player = body;
  trigger.climbHight = 27;
  trigger.triggerToActivate = &climbBox;

  platform::Object& pad = e.CreateObject("JumpPad");
  pad.transform().SetPosition({-20, 0.5f, 24});
  auto& padVolume = pad.AddComponent<platform::BoxCollider>();
  padVolume.size = {2, 1, 2};
  padVolume.isTrigger = true;
  auto& jump = pad.AddComponent<JumpTrigger>();
  jump.player = body;
  jump._jumpHight = 8;
  jump._climbHight = 26;
}

// Tuning of the skills as the designers set it.
void AuthorSkills(CityContext& c) {
  CharacterSkills* skills = c.managers.GetComponent<CharacterSkills>();
  if (!skills) return;
  skills->_limitedStamina = true;
  skills->skillIcon = {platform::Sprite::Named("skill_stamina"), platform::Sprite::Named("skill_running"),
                       platform::Sprite::Named("skill_climbing")};
}

void CheckSkillsLayout(CityContext& c) {
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city layout: " + what);
  };
  platform::Transform& controls = c.refs.PlayerContol->transform();
  require(controls.childCount() >= 2 && controls.GetChild(controls.childCount() - 2).object().name == "PlayerInfoText",
          "the controls' value text must be their second-to-last child");
  platform::Transform& panel = c.refs.characterSkillPanel->transform();
  require(panel.childCount() == 4 && panel.GetChild(1).childCount() == 3, "the skills screen needs its four parts");
  require(c.refs.CharacterSkillPopUP->transform().childCount() == 2, "the skill pop-up holds the box and the alert");
}

}  // namespace

void BuildCitySkills(CityContext& c) {
  AuthorSkills(c);
  BuildPopUp(c);
  BuildSkillsScreen(c);
  BuildMenuEntry(c);
  BuildControls(c);
  BuildClimbing(c);
  CheckSkillsLayout(c);
}

}  // namespace scenes
