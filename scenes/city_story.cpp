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
#include "story/QuestScripts.h"
#include "story/QuestsManager.h"
#include "shell/effects/ActionReceiver.h"
#include "shell/effects/AnimateGlow.h"
#include "shell/effects/TrrigerEvents.h"
#include "platform/animator.h"
#include "platform/physics.h"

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
           // Gangster rows are offered as -1 - row.
           if (row < 0)
             lm.FillGangsterDataOnInfoBar(-1 - row);
           else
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

// A list row's start button: 0 the price group (0 icon, 1 gems amount), 1 the caption.
Object& StartButton(platform::Engine& e, Object& row, std::function<void()> onClick, std::string bind) {
  Object& o = At(e.CreateObject("Start", &row.transform()), 560, 0, 300, 90);
  o.AddComponent<platform::Image>();
  auto& b = o.AddComponent<platform::Button>();
  b.interactable = false;
  if (onClick) b.onClick.BindInScene(std::move(onClick), std::move(bind));
  Object& price = At(e.CreateObject("Price", &o.transform()), 0, 0, 300, 90);
  At(build::Picture(e, "Icon", price, "gems_icon"), -60, 0, 50, 50);
  At(Label(e, "Amount", price, ""), 40, 0, 120, 60);
  At(Label(e, "Caption", o, "START"), 0, 0, 300, 90);
  return o;
}

// A requirement: 0 icon, 1 amount, 2 the met or unmet mark.
Object& Requirement(platform::Engine& e, Object& parent, const std::string& name, float x) {
  Object& req = At(e.CreateObject(name, &parent.transform()), x, 0, 160, 80);
  At(build::Picture(e, "Icon", req, ""), -50, 0, 50, 50);
  At(Label(e, "Amount", req, ""), 20, 0, 90, 60);
  At(build::Picture(e, "Mark", req, ""), 70, 0, 40, 40);
  return req;
}

Object& ListRow(platform::Engine& e, Object& rows, const std::string& name, int i) {
  return At(build::Picture(e, name, rows, "quest_row_plain"), 0, 380 - 150 * i, 1500, 140);
}

// The list panel on the map: page 0 the story missions and gangster jobs, page 1 the quests, each with its rows.
void BuildMissionQuestLists(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  LevelManager& lm = c.lm;
  Object& panel = build::Panel(e, "MissionsQuestPanel", c.overlay, false);
  At(build::Button(e, "BackButton", panel, "Back", [&panel] { panel.SetActive(false); }, "MissionsQuestPanel.Back"),
     -800, 470, 200, 70);
  r.questsBg = {platform::Sprite::Named("quest_row_plain"), platform::Sprite::Named("quest_row_highlighted")};
  r.requirdItemInMissionPanel = {platform::Sprite::Named("requirement_met"),
                                 platform::Sprite::Named("requirement_unmet")};
  r.QuestCompleteImage = platform::Sprite::Named("quest_complete_title");
  r.missionQuestPanels.clear();
  r.questContent.clear();
  // The missions page: 0 name, 1-3 spacers, 4 requirements (1: 0 RP, 1 spacer, 2 cash or weapon), 5 start, 6 badge.
  const char* kMissionRows[] = {"story 0", "story 1", "gangster 0", "gangster 1", "story 2", "story 3"};
  for (int page = 0; page < 2; ++page) {
    Object& p = build::Group(e, page == 0 ? "MissionsPage" : "QuestsPage", panel, false);
    Object& rows = build::Group(e, "Rows", p);
    r.missionQuestPanels.push_back(&p);
    r.questContent.push_back(&rows);
  }
  Object& missionRows = *r.questContent[0];
  for (int i = 0; i < 6; ++i) {
    Object& row = ListRow(e, missionRows, std::string("Mission_") + kMissionRows[i], i);
    std::string title = i == 2 || i == 3 ? "Gangster job " + std::to_string(i - 1) : "";
    Label(e, "Title", row, title);
    for (const char* spacer : {"Spacer1", "Spacer2", "Spacer3"}) e.CreateObject(spacer, &row.transform());
    Object& reqs = e.CreateObject("Requirements", &row.transform());
    e.CreateObject("Heading", &reqs.transform());
    Object& line = e.CreateObject("Line", &reqs.transform());
    Requirement(e, line, "RP", -200);
    e.CreateObject("Spacer", &line.transform());
    Requirement(e, line, i == 2 || i == 3 ? "Weapon" : "Cash", 0);
    bool gangster = i == 2 || i == 3;
    int story = i < 2 ? i : i - 2;
    if (gangster)
      StartButton(e, row, {}, "GangstersManager.StartMission");
    else
      StartButton(e, row, [&lm, story] { lm.ShowMapMissionOverlay(story); }, "LevelManager.ShowMapMissionOverlay");
    At(build::Picture(e, "CompletedBadge", row, "completed_badge"), 700, 40, 80, 80).SetActive(false);
  }
  // The quests page: 0 icon, 1 title, 2 description, 3 spacer, 4 requirements, 5 start, 6 spacer, 7 badge.
  QuestsManager* quests = c.managers.GetComponent<QuestsManager>();
  Object& questRows = *r.questContent[1];
  for (int i = 0; quests && i < static_cast<int>(quests->Quests.size()); ++i) {
    Object& row = ListRow(e, questRows, "Quest_" + std::to_string(i + 1), i);
    At(build::Picture(e, "Icon", row, ""), -680, 0, 100, 100);
    At(Label(e, "Title", row, ""), -300, 30, 500, 50);
    At(Label(e, "Info", row, ""), -300, -30, 500, 50);
    e.CreateObject("Spacer", &row.transform());
    Object& reqs = At(e.CreateObject("Requirements", &row.transform()), 200, 0, 300, 80);
    Requirement(e, reqs, "Previous", 0);
    StartButton(
        e, row,
        [quests, i] {
          if (quests) quests->StartQuest(i);
        },
        "QuestsManager.StartQuest");
    e.CreateObject("Spacer2", &row.transform());
    At(build::Picture(e, "CompletedBadge", row, "completed_badge"), 700, 40, 80, 80).SetActive(false);
  }
  r.missionsQuestPanel = &panel;
}

// The five quests as authored for this city: where they play, what they ask and what they pay.
std::vector<Quests> QuestRows() {
  auto row = [](int city, std::string title, std::string info, std::vector<int> steps, int cash, int rp) {
    Quests q;
    q.cityIndex = city;
    q.questTitleText = std::move(title);
    q.questInfoText = std::move(info);
    q.questInstructions = std::move(steps);
    q.questIcon = {platform::Sprite::Named("quest_icon_done"), platform::Sprite::Named("quest_icon_open")};
    q.questRewards = {{cash, RequirementType::Cash}, {rp, RequirementType::RP}};
    q.questDrug = {{10, DrugType::Heroin}};
    return q;
  };
  std::vector<Quests> rows = {
      row(1, "Mark your sign", "Spray your sign on six posters around the block", {40}, 500, 40),
      row(1, "Tonny's apartment", "Steal drugs from tonny's apartment before time runs out", {42, 43, 44}, 800, 60),
      row(1, "Casino delivery", "Provide the casino with the drugs they asked for", {41}, 1000, 80),
      row(2, "The agents", "Kill the agents and take their briefcases", {45, 46}, 1500, 100),
      row(1, "More signs", "Spray your sign on six more posters", {40}, 2000, 120)};
  rows[3].isWeaponDepended = true;
  rows[3].weaponIndex = 1;
  // The agents meet in the west: the quest starts beyond the west gate.
  rows[3].playerStartPosition = platform::Vector3{312, 0, 4};
  return rows;
}

// The bottle's animator only carries the spray switch.
std::shared_ptr<const platform::AnimatorController> SprayAnimation() {
  auto c = std::make_shared<platform::AnimatorController>();
  c->parameters = {{"spray", platform::AnimatorParamType::Bool, 0}};
  c->states = {{"Idle", 1, true, {}}};
  return c;
}

// Six posters of one poster quest along a street, with the use object that carries each one's map icon.
template <class Script>
Object& Posters(CityContext& c, const std::string& name, platform::Vector3 start) {
  platform::Engine& e = c.e;
  Object& group = e.CreateObject(name);
  auto spray = SprayAnimation();
  for (int k = 0; k < 6; ++k) {
    platform::Vector3 at{start.x + 6.0f * k, 0, start.z};
    Object& root = e.CreateObject(name + "_" + std::to_string(k + 1), &group.transform());
    root.transform().SetPosition(at);
    Object& use = e.CreateObject("Use", &root.transform());
    use.tag = "Usable";
    auto& box = use.AddComponent<platform::BoxCollider>();
    box.center = {0, 1, 0};
    box.size = {1, 2, 0.2f};
    box.isTrigger = true;
    use.AddComponent<platform::MapItem>();
    Object& picture = e.CreateObject("Poster", &root.transform());
    auto& renderer = picture.AddComponent<platform::Renderer>();
    Object& bottle = e.CreateObject("SprayBottle", &root.transform());
    bottle.AddComponent<platform::Animator>(spray);
    Object& cloud = e.CreateObject("SprayCloud", &bottle.transform());
    auto& particles = cloud.AddComponent<platform::ParticleEffect>();
    auto& script = root.AddComponent<Script>();
    script._miniMapItem = &use;
    script.poster = &renderer;
    script.sprayBottle = &bottle;
    script.sprayParticle = {&particles};
    e.CreateObject(name + "_" + std::to_string(k + 1), &c.places.transform())
        .transform()
        .SetPosition({at.x, 0, at.z + 1.5f});
  }
  return group;
}

// A trigger volume a player walks into.
Object& Volume(platform::Engine& e, Object& parent, const std::string& name, platform::Vector3 at, float radius) {
  Object& o = e.CreateObject(name, &parent.transform());
  o.transform().SetPosition(at);
  auto& sphere = o.AddComponent<platform::SphereCollider>();
  sphere.radius = radius;
  sphere.isTrigger = true;
  return o;
}

// Something the player's use action reaches.
Object& Usable(platform::Engine& e, Object& parent, const std::string& name, platform::Vector3 at) {
  Object& o = e.CreateObject(name, &parent.transform());
  o.transform().SetPosition(at);
  o.tag = "Usable";
  auto& box = o.AddComponent<platform::BoxCollider>();
  box.center = {0, 1, 0};
  box.size = {1, 2, 0.3f};
  box.isTrigger = true;
  return o;
}

// Each quest's corner of the city: shown while its quest runs, hidden otherwise.
void BuildQuestScenes(CityContext& c, QuestsManager& quests) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  Object& timer = At(build::Picture(e, "BombTimer", c.hud, "bomb_timer"), 0, 420, 300, 100);
  build::Picture(e, "Icon", timer, "clock_icon");
  Label(e, "Time", timer, "01:00");
  timer.SetActive(false);
  r.bombTimer = &timer;

  std::vector<platform::Ref<Object>> corners;
  corners.push_back(&Posters<Quest1>(c, "Quest1Poster", {20, 0, -30}));

  // Tonny's apartment: the trigger in front sends him out, the door and the drug are used, and the exit trigger ends
  // the quest once the drug is taken.
  constexpr platform::Vector3 kApartment{-40, 0, 30};
  Object& tonny = e.CreateObject("Quest2Corner");
  Object& script = e.CreateObject("Quest2", &tonny.transform());
  script.transform().SetPosition(kApartment);
  auto& q2 = script.AddComponent<Quest2>();
  platform::Ref<Quest2> q2ref(&q2);
  // The script's first child, which the cut-scene's start hides so that it plays once.
  Object& entrance = Volume(e, script, "Entrance", kApartment, 3);
  entrance.AddComponent<TrrigerEvents>().TriggerEnterEvent.BindInScene(
      [q2ref] {
        if (q2ref) q2ref->PlayTonnyCutScene();
      },
      "Quest2.PlayTonnyCutScene");
  Object& door = Usable(e, tonny, "TonnyDoor", {-40, 0, 36});
  door.AddComponent<AnimateGlow>();
  door.AddComponent<ActionReceiver>().Event.BindInScene(
      [q2ref] {
        if (q2ref) q2ref->PickUpItem();
      },
      "Quest2.PickUpItem");
  q2.doorAnimateGlow = &door;
  Object& exit = Volume(e, tonny, "TonnyExit", {-40, 0, 33}, 1.5f);
  exit.AddComponent<TrrigerEvents>().TriggerEnterEvent.BindInScene(
      [q2ref] {
        if (q2ref) q2ref->CheckForQuestComplete();
      },
      "Quest2.CheckForQuestComplete");
  q2.completeCollider = &exit;
  Object& icon = e.CreateObject("MapIcon", &tonny.transform());
  icon.AddComponent<platform::MapItem>();
  q2._miniMapItem = &icon;
  for (std::size_t i = 0; i < r.drugItems.size(); ++i) {
    Object& drug = Usable(e, tonny, "TonnyDrug_" + std::to_string(i), {-40, 0, 40});
    platform::Ref<Object> self(&drug);
    drug.AddComponent<ActionReceiver>().Event.BindInScene(
        [q2ref, self] {
          if (q2ref && self) q2ref->stoleDrug(*self);
        },
        "Quest2.stoleDrug");
    drug.SetActive(false);
    q2._Drugs.push_back(&drug);
  }
  e.CreateObject("TonnyDoor", &c.places.transform()).transform().SetPosition({-40, 0, 34.8f});
  e.CreateObject("TonnyDrug", &c.places.transform()).transform().SetPosition({-40, 0, 39});
  e.CreateObject("TonnyApartment", &c.places.transform()).transform().SetPosition(kApartment);
  corners.push_back(&tonny);

  // The casino: arriving at its doors takes its call, which opens the counter inside, where the drug is handed over
  // by the use action (once: the delivery is untagged then).
  constexpr platform::Vector3 kCasino{60, 0, 40}, kCounter{60, 0, 48};
  Object& casino = e.CreateObject("Quest3");
  casino.transform().SetPosition(kCasino);
  auto& q3 = casino.AddComponent<Quest3>();
  platform::Ref<Quest3> q3ref(&q3);
  Object& arrival = Volume(e, casino, "CasinoArrival", kCasino, 3);
  arrival.AddComponent<TrrigerEvents>().TriggerEnterEvent.BindInScene(
      [q3ref] {
        if (q3ref) q3ref->PickUpCall();
      },
      "Quest3.PickUpCall");
  for (int k = 0; k < 2; ++k) {
    Object& glow = e.CreateObject("CasinoDoor_" + std::to_string(k), &casino.transform());
    glow.transform().SetPosition({kCasino.x - 2 + 4.0f * k, 0, kCasino.z + 3});
    glow.AddComponent<AnimateGlow>();
    q3.doorAnimateGlow.push_back(&glow);
  }
  Object& counter = e.CreateObject("DeliveryCounter", &casino.transform());
  counter.transform().SetPosition(kCounter);
  q3.detectColliders.push_back(&counter);
  Object& delivery = Usable(e, counter, "Delivery", kCounter);
  delivery.AddComponent<AnimateGlow>();
  delivery.AddComponent<ActionReceiver>().Event.BindInScene(
      [q3ref] {
        if (q3ref) q3ref->DrugDeliver();
      },
      "Quest3.DrugDeliver");
  q3.drugsAnimateGlow = &delivery;
  Object& casinoIcon = e.CreateObject("MapIcon", &casino.transform());
  casinoIcon.AddComponent<platform::MapItem>();
  q3._miniMapItem = &casinoIcon;
  for (std::size_t i = 0; i < r.drugItems.size(); ++i) {
    Object& drug = e.CreateObject("Drug_" + std::to_string(i), &counter.transform());
    drug.SetActive(false);
    q3.Drugs.push_back(&drug);
  }
  e.CreateObject("Casino", &c.places.transform()).transform().SetPosition(kCasino);
  e.CreateObject("CasinoCounter", &c.places.transform()).transform().SetPosition({kCounter.x, 0, kCounter.z - 1.5f});
  corners.push_back(&casino);

  // The agents' meeting spot, in the west: reaching it plays the agents' cut-scene once (the trigger goes with it).
  constexpr platform::Vector3 kMeeting{325, 0, -8};
  Object& spot = e.CreateObject("Quest4");
  spot.transform().SetPosition(kMeeting);
  auto& q4 = spot.AddComponent<Quest4>();
  platform::Ref<Quest4> q4ref(&q4);
  Object& meeting = Volume(e, spot, "MeetingSpot", kMeeting, 3);
  meeting.AddComponent<platform::MapItem>();
  platform::Ref<Object> meetingRef(&meeting);
  meeting.AddComponent<TrrigerEvents>().TriggerEnterEvent.BindInScene(
      [q4ref, meetingRef] {
        if (meetingRef) meetingRef->SetActive(false);
        if (q4ref) q4ref->PlayCutScene();
      },
      "Quest4.PlayCutScene");
  q4._miniMapItem = &meeting;
  // The agents' group shows with the quest, each agent only once the cut-scene has ended.
  Object* agents = e.FindObject("QuestAgents", true);
  if (agents)
    for (platform::Transform* t : agents->transform().children()) {
      t->object().SetActive(false);
      q4._Agents.push_back(&t->object());
    }
  e.CreateObject("MeetingSpot", &c.places.transform()).transform().SetPosition(kMeeting);
  corners.push_back(&spot);

  corners.push_back(&Posters<Quest5>(c, "Quest5Poster", {20, 0, -50}));
  for (std::size_t i = 0; i < quests.Quests.size() && i < corners.size(); ++i) {
    quests.Quests[i].thingsToEnable = {corners[i]};
    quests.Quests[i].thingsToDisable = {corners[i]};
  }
  if (agents && quests.Quests.size() > 3) {
    quests.Quests[3].thingsToEnable.emplace_back(agents);
    quests.Quests[3].thingsToDisable.emplace_back(agents);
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
  if (QuestsManager* quests = c.managers.GetComponent<QuestsManager>()) {
    quests->Quests = QuestRows();
    BuildQuestScenes(c, *quests);
  }
  BuildMissionQuestLists(c);
}

}  // namespace scenes
