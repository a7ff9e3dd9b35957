// The story missions: their table, the objective panel with the HUD's task button, the unlock panel, the mission
// bar with its stand-in map icons, the completion banner, the apartment's notice board and the missions' activators.
#include "platform/minimap.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/InstructionManager.h"
#include "story/MissionManager.h"
#include "story/MissionStartPanel.h"
#include "story/MissionTables.h"

namespace scenes {

namespace {

using build::At;
using build::Label;
using platform::Object;

// Off the right edge of the screen, and in at its right side.
constexpr float kBarHiddenX = 1500, kBarShownX = 560;

Object& Backed(Object& o) {
  if (auto* image = o.GetComponent<platform::Image>()) image->raycastTarget = true;
  return o;
}

void BuildObjectivePanel(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  r.showPosition_instructionPanel = {-560, 380, 0};
  r.hidePosition_instructionPanel = {-1500, 380, 0};
  // On the HUD, so the full-screen panels cover it.
  Object& hud = r.UIParent ? *r.UIParent : c.hud;
  Object& panel = At(build::Picture(e, "InstructionPanel", hud, "objective_panel"), -1500, 380, 760, 120);
  At(Label(e, "Text", panel, ""), 0, 0, 720, 110);
  r.instructionPanel = &panel;
  InstructionManager* im = c.managers.GetComponent<InstructionManager>();
  At(build::Button(
         e, "TaskButton", hud, "Task",
         [im] {
           if (im) im->ShowAndHideInstructionPanel();
         },
         "InstructionManager.ShowAndHideInstructionPanel"),
     -880, 250, 140, 70);
}

// The panel's first child holds the offer: 0 text, 1 and 2 the buttons, 3 and 4 the RP and gems it pays.
void BuildUnlockPanel(CityContext& c) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  Object& panel = build::Panel(e, "MissionUnlockPanel", c.overlay, false);
  auto& texts = panel.AddComponent<MissionStartPanel>();
  Object& box = At(e.CreateObject("Offer", &panel.transform()), 0, 0, 1200, 700);
  platform::Ref<Object> shown(&panel);
  texts.infoText = &At(Label(e, "Info", box, ""), 0, 180, 1100, 200);
  At(build::Button(
         e, "GoButton", box, "Show me",
         [&lm, shown] {
           if (!shown) return;
           int row = shown->GetComponent<MissionStartPanel>()->missionIndex;
           shown->SetActive(false);
           lm.ShowMapMissionOverlay(row);
         },
         "MissionStartPanel.Go"),
     -250, -250, 400, 90);
  At(build::Button(
         e, "LaterButton", box, "Later",
         [shown] {
           if (shown) shown->SetActive(false);
         },
         "MissionStartPanel.Later"),
     250, -250, 400, 90);
  texts.rpText = &At(Label(e, "RewardRp", box, ""), -200, -40, 300, 80);
  texts.gemsText = &At(Label(e, "RewardGems", box, ""), 200, -40, 300, 80);
  c.refs.missionUnlockPanel = &panel;
}

// A requirement slot: its own image the tick or cross; 0 the icon, 1 the amount's icon, 2 the amount.
void BuildSlot(platform::Engine& e, Object& slots, int k) {
  Object& slot = At(build::Picture(e, "Requirement" + std::to_string(k), slots, ""), -240 + 160 * k, 0, 140, 140);
  At(build::Picture(e, "Icon", slot, ""), 0, 10, 80, 80);
  At(build::Picture(e, "AmountIcon", slot, ""), -30, 10, 50, 50);
  At(Label(e, "Amount", slot, ""), 30, 10, 80, 50);
  slot.SetActive(false);
}

void BuildMissionBar(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  LevelManager& lm = c.lm;
  if (r.requirdItemStatus.empty())
    r.requirdItemStatus = {platform::Sprite::Named("requirement_met"), platform::Sprite::Named("requirement_unmet")};
  r.missionRightBarHidePos = kBarHiddenX;
  r.missionRightBarVisiblePos = kBarShownX;
  if (!r.mapBlackOverlay) {
    Object& overlay = build::Group(e, "MapBlackOverlay", c.hud, false);
    r.mapBlackOverlay = &overlay;
  }
  Object& bar = Backed(At(build::Picture(e, "MissionBar", c.hud, "mission_bar"), kBarHiddenX, 0, 760, 1000));
  Object& title = At(build::Picture(e, "Title", bar, ""), 0, 400, 700, 120);
  At(Label(e, "Name", title, ""), 0, 20, 680, 60);
  At(Label(e, "Place", title, ""), 0, -30, 680, 40);
  // Child 1: the bar's own back button until the bar sits on the map, whose back button it then is.
  At(build::Button(e, "BackButton", bar, "Back", [&lm] { lm.OnBackButtonClickOnMapInformationPanel(); },
                   "LevelManager.OnBackButtonClickOnMapInformationPanel"),
     -260, 470, 180, 60);
  At(Label(e, "Briefing", bar, ""), 0, 180, 700, 240);
  Object& requirements = At(e.CreateObject("Requirements", &bar.transform()), 0, -80, 700, 200);
  Object& slots = At(e.CreateObject("Slots", &requirements.transform()), 0, 0, 700, 160);
  for (int k = 0; k < 4; ++k) BuildSlot(e, slots, k);
  Object& start = At(e.CreateObject("Start", &bar.transform()), 0, -380, 700, 120);
  build::Button(e, "StartButton", start, "");
  Object& priced = build::Button(e, "PricedStartButton", start, "");
  Object& price = At(e.CreateObject("Price", &priced.transform()), 180, 0, 160, 60);
  At(build::Picture(e, "Icon", price, ""), -40, 0, 50, 50);
  At(Label(e, "Amount", price, ""), 30, 0, 80, 50);
  for (int b = 0; b < 2; ++b) start.transform().GetChild(b).object().SetActive(false);
  bar.SetActive(false);
  r.missionBar = &bar;
}

// The full map's mission icons: a button per row on the map's button layer, shown while its activator is. A tap
// goes through the map's own icon handler, which opens a bar only on the full map's plain screen.
void BuildMissionIcons(CityContext& c, const MissionTables& t) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  Object* map = c.refs.missionInformationPanel.get();
  Object& layer = map && map->transform().childCount() > 0 ? map->transform().GetChild(0).object()
                                                            : (c.refs.UIParent ? *c.refs.UIParent : c.hud);
  Object& icons = build::Group(e, "MissionIconsOnMap", layer);
  for (int i = 0; i < static_cast<int>(t.missions.size()); ++i) {
    std::string id = "Mission_" + std::to_string(i);
    At(build::Button(
           e, id, icons, t.missions[i].missionName, [&lm, id] { lm.MapMissionButtonClick(id); },
           "LevelManager.MapMissionButtonClick(" + id + ")"),
       760, 200 - 90 * i, 360, 80)
        .SetActive(false);
  }
  c.refs.missionIconsOnMap = &icons;
}

// Child 0 the title image, child 1 the banner.
void BuildCompletePanel(CityContext& c) {
  platform::Engine& e = c.e;
  Object& panel = build::Group(e, "MissionCompletePanel", c.overlay, false);
  At(build::Picture(e, "Title", panel, "mission_complete_title"), 0, 160, 900, 160);
  At(build::Picture(e, "Banner", panel, "mission_complete_banner"), 0, -1200, 1400, 300);
  c.refs.missionCompletePanel = &panel;
  c.refs.MissionCompleteTxt = platform::Sprite::Named("mission_complete_title");
}

// The apartment's notice board: its first child the pinned documents; the effect near it draws the eye.
void BuildBoard(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  if (!r.board) {
    Object& board = e.CreateObject("NoticeBoard");
    board.transform().SetPosition({2, 1.5f, 3});
    board.AddComponent<platform::Renderer>();
    e.CreateObject("PinnedDocuments", &board.transform()).SetActive(false);
    r.board = &board;
  }
  if (r.boardTexture.empty())
    r.boardTexture = {platform::Sprite::Named("board_plain"), platform::Sprite::Named("board_documents")};
  if (!r.missionBoardApartmentParticle) {
    Object& effect = e.CreateObject("BoardEffect", &r.board->transform());
    effect.AddComponent<platform::ParticleEffect>().loop = true;
    effect.SetActive(false);
    r.missionBoardApartmentParticle = &effect;
  }
}

}  // namespace

void BuildCityStory(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  MissionTables t = ReadMissionTables(platform::SourceDataFolder());
  for (std::size_t i = 0; i < t.missions.size(); ++i) {
    Object& activator = e.CreateObject("MissionActivator_" + std::to_string(i));
    activator.transform().SetPosition(t.activators[i]);
    activator.AddComponent<platform::MapItem>();
    activator.SetActive(false);
    t.missions[i].missionActivatorOnMap = &activator;
  }
  r.missionIngredients = t.missions;
  if (MissionManager* missions = c.managers.GetComponent<MissionManager>()) {
    missions->InformarMissionInstructions = t.informerObjectives;
    missions->BarTenderMissionInstructions = t.barObjectives;
    missions->HideOutMissionInstructions = t.hideOutObjectives;
    missions->ChemLabMissionInstructions = t.chemLabObjectives;
    missions->laptopsShopIndexs = t.laptopRows;
  }
  if (InstructionManager* im = c.managers.GetComponent<InstructionManager>())
    im->mission_1_Instructions = t.informerPanelObjectives;
  BuildObjectivePanel(c);
  BuildMissionIcons(c, t);
  BuildMissionBar(c);
  BuildCompletePanel(c);
  BuildUnlockPanel(c);
  BuildBoard(c);
}

}  // namespace scenes
