// The story's cut-scenes with their talk canvases and typewriters, the informer with his three routes, the dead
// informer, the tablet's call view and the crime board.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/ActionReceiver.h"
#include "shell/effects/FadeOutFadeInEffect.h"
#include "shell/effects/TrrigerEvents.h"
#include "story/CutSceneManager.h"
#include "story/Infarmer.h"
#include "story/MissionCallWriter.h"
#include "story/SelfTypeWriter.h"
#include "world/GenralFieldOfView.h"

namespace scenes {

namespace {

using build::At;
using build::Button;
using build::Label;
using platform::Engine;
using platform::Object;
using platform::Vector3;
using SequenceRef = CutSceneManager::SequenceRef;

// Fade steps of the cut-scenes' covers: up and down in a third of a second each.
constexpr float kFadeStep = 0.05f;
constexpr int kInformerMapIcon = 9;
constexpr int kHiringMapIcon = 10;

// Builds an empty timeline of the given length on an object of its own and leaves that object
// inactive, so whoever wants the scene has to switch it on. A null parent puts it at the top of
// the scene; callers then add signals and children to the returned player.
SequenceRef Sequence(Engine& e, const std::string& name, Object* parent, float seconds,
                     platform::SequenceWrap wrap = platform::SequenceWrap::None) {
  Object& o = e.CreateObject(name, parent ? &parent->transform() : nullptr);
  auto& player = o.AddComponent<platform::SequencePlayer>();
  player.timeline.duration = seconds;
  player.wrap = wrap;
  o.SetActive(false);
  return &player;
}

// Queues a call by method name on the receiver at a moment of the timeline. PlaceScene, for one,
// passes 2 for a scene 60 long, so the talk starts near its beginning. The receiver is kept as a
// plain address and has to live as long as the sequence.
void Signal(const SequenceRef& s, float at, const char* method, Object& receiver) {
  s->timeline.signals.push_back({at, method, &receiver});
}

// A hiring or information scene: child 0 the marked spot (a map marker and, for a hiring, the trigger that starts
// it), child 1 the person, child 2 the scene's camera.
SequenceRef PlaceScene(CityContext& c, const std::string& name, Vector3 at, const char* talkPoint,
                       const char* startBinding, void (CutSceneManager::*start)()) {
  // The scene hangs under a place object that carries the world position, so marker, person and
  // camera can all stay at their local origin and move with it. The sequence wraps with Hold,
  // unlike the quest scenes, which keep the default None.
  Engine& e = c.e;
  Object& root = e.CreateObject(name + "Place");
  root.transform().SetPosition(at);
  SequenceRef s = Sequence(e, name, &root, 60, platform::SequenceWrap::Hold);
  Signal(s, 2, talkPoint, c.managers);
  Object& spot = e.CreateObject("Spot", &s->transform());
  spot.AddComponent<platform::MapItem>().iconSprite = kHiringMapIcon;
  spot.SetActive(false);
  // Without a start method the spot is a map marker only: no collider and no trigger are added.
  // The two information scenes use this, and their empty binding name is then not read.
  if (start) {
    auto& zone = spot.AddComponent<platform::SphereCollider>();
    zone.isTrigger = true;
    zone.radius = 2;
    // The lambda copies the manager's pointer and the method pointer, both of which stay valid
    // after this function and the context are gone.
    CutSceneManager* cs = c.managers.GetComponent<CutSceneManager>();
    spot.AddComponent<TrrigerEvents>().TriggerEnterEvent.BindInScene([cs, start] { (cs->*start)(); }, startBinding);
  }
  // The indices come from the order of creation: Spot was made first, so Person becomes child 1
  // and SceneCamera child 2. An object created in between would shift them.
  e.CreateObject("Person", &s->transform());
  e.CreateObject("SceneCamera", &s->transform());
  return s;
}

// Child 0 the fade cover of a talk canvas, as the shared fade effect runs it.
void FadeCover(Engine& e, Object& canvas) {
  // The cover lands at whatever index the canvas has reached, so the place of this call decides
  // it: first in a self-talk canvas, and after a spare in a call canvas. CheckStoryLayout looks
  // for it at 0 and 1 respectively.
  Object& cover = build::Group(e, "FadeCover", canvas);
  auto& image = cover.AddComponent<platform::Image>();
  image.color = platform::Color(0, 0, 0, 0);
  // A target with alpha 0 still blocks touches, so the clear cover must not be a raycast target,
  // or it could swallow taps meant for what lies beneath it.
  image.raycastTarget = false;
  auto& fade = cover.AddComponent<FadeOutFadeInEffect>();
  // From clear to the ceiling of 1 in steps of 0.05 makes 20 steps; changing either value alone
  // changes how long the fade takes.
  fade.IncreseSpeed = kFadeStep;
  fade.maxAlpha = 1;
}

// A bartender or chemist talk canvas: 0 the fade cover, 1 the typewriter (its box holds the name, the bubble with
// the line, and Next), 2 the picture shown during one line.
Object& SelfTalkCanvas(CityContext& c, Object& root, const std::string& name, const std::string& other) {
  // Called once for each person and place, so each canvas has a writer, a box and a sound source
  // of its own, and no talk shares state with another. The canvas pointers are stored by
  // BuildHiringScenes, and the lines to be said are set there on the manager.
  Engine& e = c.e;
  Object& canvas = build::Group(e, name, root, false);
  FadeCover(e, canvas);
  Object& writerObject = build::Group(e, "TypeWriter", canvas, false);
  auto& writer = writerObject.AddComponent<SelfTypeWriter>();
  Object& box = At(build::Panel(e, "DialogueBox", writerObject, false), 0, -330, 1600, 360);
  writer.textForName = At(Label(e, "Speaker", box, ""), -500, 130, 500, 60).GetComponent<platform::Text>();
  Object& bubble = At(build::Group(e, "Line", box), 0, 0, 1500, 200);
  writer.textForWriting = At(Label(e, "Said", bubble, ""), 0, 0, 1500, 200).GetComponent<platform::Text>();
  // Capturing by reference is sound here because writer is itself a reference to the component:
  // the lambda reaches the component on its object, not a local of this function. The same holds
  // for the buttons of the call canvas.
  Object& next = At(Button(e, "NextButton", box, "Next", [&writer] { writer.StartAgian(); }, "SelfTypeWriter.StartAgian"),
                    620, -130, 260, 70);
  next.SetActive(false);
  // This writer takes a list of Next buttons, here with one entry, while MissionCallWriter takes a
  // single pointer.
  writer.nextButton = {&next};
  writer.otherName = other;
  writer.playerName = "You";
  // Typing sound loops, so it runs for as long as a line is being written, whatever the line's
  // length; the clip's name has to match the one registered in BuildCityCutScenes.
  writer.audio = &writerObject.AddComponent<platform::AudioSource>();
  writer.audio->clip = "typing";
  writer.audio->loop = true;
  writer.playerView.position = {0, 1.6f, -1};
  writer.otherView.position = {0, 1.6f, 1};
  writer.otherView.rotation = {0, 180, 0};
  writer.virtualCamera = &build::Group(e, "VirtualCamera", canvas);
  Object& image = build::Picture(e, "LinePicture", canvas, "bar_keys");
  build::Place(image, 0, 150, 400, 300);
  image.SetActive(false);
  return canvas;
}

// A phone-call talk canvas, shown while its children come and go: 0 a spare, 1 the fade cover, 2 the typewriter
// with the caller's name, the two bubbles, their Next arrows and Next (and the mission call's Skip), 3 a spare; the
// opening call's also 4 its skip control, shown 3 s into the call.
Object& CallTalkCanvas(CityContext& c, Object& root, const std::string& name, bool openingCall) {
  // One builder serves both calls. The flag decides two things: which kind of call the writer
  // believes it runs, and where the Skip button hangs and what it calls.
  Engine& e = c.e;
  Object& canvas = build::Group(e, name, root);
  // The spare holds index 0 so that the cover falls on 1 and the typewriter on 2, where
  // CheckStoryLayout expects them.
  build::Group(e, "Spare", canvas);
  FadeCover(e, canvas);
  Object& writerObject = build::Group(e, "CallTypeWriter", canvas, false);
  auto& writer = writerObject.AddComponent<MissionCallWriter>();
  writer.isMissionCall = !openingCall;
  At(Label(e, "CallerName", writerObject, "Jeo on the line"), 0, 450, 800, 70);
  Object& other = At(build::Panel(e, "CallerBubble", writerObject, false), -350, 150, 1000, 220);
  At(Label(e, "CallerSpeaker", other, "Jeo:"), -380, 80, 200, 50);
  writer.textForOtherWriting = At(Label(e, "CallerSays", other, ""), 0, 0, 950, 200).GetComponent<platform::Text>();
  Object& player = At(build::Panel(e, "PlayerBubble", writerObject, false), 350, -150, 1000, 220);
  At(Label(e, "PlayerSpeaker", player, "You:"), -380, 80, 200, 50);
  writer.textForPlayerWriting = At(Label(e, "YouSay", player, ""), 0, 0, 950, 200).GetComponent<platform::Text>();
  writer.otherChat = &other;
  writer.playerChat = &player;
  // Index 0 is the arrow in the caller's bubble and index 1 the one in the player's. That matches
  // the order of the talk, where even lines are the caller's and odd lines the player's.
  for (int i = 0; i < 2; ++i) {
    Object& arrow = build::Picture(e, "NextArrow" + std::to_string(i), i == 0 ? other : player, "next_arrow");
    build::Place(arrow, 470, -80, 40, 40);
    arrow.SetActive(false);
    writer.nextArrow[i] = &arrow;
  }
  Object& next = At(Button(e, "NextButton", writerObject, "Next", [&writer] { writer.StartAgian(); },
                           "MissionCallWriter.StartAgian"),
                    0, -420, 260, 70);
  next.SetActive(false);
  writer.nextButton = &next;
  writer.audio = &writerObject.AddComponent<platform::AudioSource>();
  writer.audio->clip = "typing";
  writer.audio->loop = true;
  // The talking sequences of the two faces, played and paused line by line.
  Object& faces = e.CreateObject(name + "Faces");
  // Faces are kept outside the canvas under an object named after it, such as
  // FirstTalkCanvasFaces, so they add no child to the canvas and leave its indices alone.
  writer.tommyPlayableDirector = Sequence(e, "PlayerTalking", &faces, 4, platform::SequenceWrap::Hold);
  writer.jeoPlayableDirector = Sequence(e, "CallerTalking", &faces, 4, platform::SequenceWrap::Hold);
  // Sequence hands back inactive objects; these two are switched on at once, because the writer
  // plays and pauses them during the talk instead of a scene being started for them.
  writer.tommyPlayableDirector->object().SetActive(true);
  writer.jeoPlayableDirector->object().SetActive(true);
  // Takes index 3, which puts the opening call's Skip button, added next, at 4.
  build::Group(e, "Spare", canvas);
  Object* skip = nullptr;
  // The opening call's Skip is a child of the canvas itself, so it can be shown even while the
  // typewriter is inactive. The mission call's is a child of the typewriter and is hidden along
  // with it.
  if (openingCall) {
    skip = &At(Button(e, "SkipButton", canvas, "Skip", [&writer] { writer.SkipToCallCutScene(); },
                      "MissionCallWriter.SkipToCallCutScene"),
               820, 480, 200, 70);
  } else {
    skip = &At(Button(e, "SkipButton", writerObject, "Skip", [&writer] { writer.SkipMissionCallCutScene(); },
                      "MissionCallWriter.SkipMissionCallCutScene"),
               820, 480, 200, 70);
  }
  skip->SetActive(false);
  writer.skipButton = skip;
  return canvas;
}

// Each person has two scenes, the hiring out in the city and the information talk at the
// workplace. Only the hiring passes a start method, so only it begins when its spot is entered;
// both scenes of a person signal the same talk method.
void BuildHiringScenes(CityContext& c, CutSceneManager& cs, Object& root) {
  cs.barTenderHeiringCutScene = PlaceScene(c, "BarTenderHeiringCutScene", {30, 0, -30},
                                           CutSceneManager::kStartTalkingBarTender, "CutSceneManager.PlayBarTenderHeiringCutScene",
                                           &CutSceneManager::PlayBarTenderHeiringCutScene);
  cs.barTenderBarInformationCutScene = PlaceScene(c, "BarTenderBarInformationCutScene", {40, 0, -40},
                                                  CutSceneManager::kStartTalkingBarTender, "", nullptr);
  cs.chemistHeiringCutScene = PlaceScene(c, "ChemistHeiringCutScene", {-40, 0, 40},
                                         CutSceneManager::kStartTalkingChemist, "CutSceneManager.PlayChemistHeiringCutScene",
                                         &CutSceneManager::PlayChemistHeiringCutScene);
  cs.chemistChemLabInformationCutScene = PlaceScene(c, "ChemistChemLabInformationCutScene", {-50, 0, 50},
                                                    CutSceneManager::kStartTalkingChemist, "", nullptr);
  // These named places repeat the positions of the two hiring scenes above, (30, 0, -30) and (-40,
  // 0, 40). Moving a scene means changing both numbers, or the place will point to an empty spot.
  c.e.CreateObject("WaitingBartender", &c.places.transform()).transform().SetPosition({30, 0, -30});
  c.e.CreateObject("WaitingChemist", &c.places.transform()).transform().SetPosition({-40, 0, 40});
  cs.BarTenderTalkCanvas = &SelfTalkCanvas(c, root, "BarTenderTalkCanvas", "Bartender");
  cs.BarTenderTalkCanvasAtBar = &SelfTalkCanvas(c, root, "BarTenderTalkCanvasAtBar", "Bartender");
  cs.chemistTalkCanvas = &SelfTalkCanvas(c, root, "ChemistTalkCanvas", "Chemist");
  cs.chemistTalkCanvasAtChemLab = &SelfTalkCanvas(c, root, "ChemistTalkCanvasAtChemLab", "Chemist");
  // Even lines are the other person's, odd lines the player's.
  cs.talkDuringHeiringBarTender = {"You're the one who sent for me?", "I need someone behind my bar. Quiet, reliable.",
                                   "Quiet costs extra.", "Then follow me. We'll talk terms on the way."};
  cs.talkDuringBarInformation = {"So this is the place.", "Keep the drinks moving and the back room closed.",
                                 "And the profit?", "Comes to me every day. You get your cut."};
  cs.talkDuringHeiringChemist = {"Word is you need a cook.", "A careful one. The lab is bought and waiting.",
                                 "Show me the kitchen.", "Follow me, it's not far."};
  cs.talkDuringChemLabInformation = {"Not bad. Ventilation works.", "It makes product every day, you watch it.",
                                     "Cash first, then I cook.", "You'll get paid. Start today."};
}

// The three call scenes stand at the top of the scene with no parent. Only the opening call and
// the player's side of the mission call carry a signal that starts the talk; the caller's side of
// the mission call has none.
void BuildCalls(CityContext& c, CutSceneManager& cs, Object& root) {
  Engine& e = c.e;
  cs.startCallCutScene = Sequence(e, "StartCallCutScene", nullptr, 40, platform::SequenceWrap::Hold);
  Signal(cs.startCallCutScene, CutSceneManager::kStartCallTalkTime, CutSceneManager::kStartPlayerTalking, c.managers);
  cs.tommyMissionCallCutScene = Sequence(e, "TommyMissionCallCutScene", nullptr, 20, platform::SequenceWrap::Hold);
  Signal(cs.tommyMissionCallCutScene, 1.5f, CutSceneManager::kStartMissionTalking, c.managers);
  cs.jeoMissionCallCutScene = Sequence(e, "JeoMissionCallCutScene", nullptr, 20, platform::SequenceWrap::Hold);
  cs.firstTalkCanvas = &CallTalkCanvas(c, root, "FirstTalkCanvas", true);
  cs.missionTalkCanvas = &CallTalkCanvas(c, root, "MissionTalkCanvas", false);
  // Seven lines, the caller's at 0, 2, 4 and 6 and the player's at 1, 3 and 5, so the caller both
  // opens and closes the talk. Inserting a single line would swap the speakers of all lines after
  // it.
  cs.talkDuringCall = {"Hey. You made it to the city. Good.", "Who is this?",
                       "A friend of a friend. You want to make money, you start small.",
                       "I'm listening.", "There's a laptop in your room. Sign in to the dark web and order some stock.",
                       "And then?", "Then you sell. Call you later."};
}

}  // namespace

namespace {

// The informer's scene sits under a parent that is moved to the player; its third child marks where he lies after.
void BuildInformer(CityContext& c, CutSceneManager& cs) {
  // Sets up two separate things: the short scene with the body left behind, and the living
  // informer who walks the routes. Both he and the body start inactive.
  Engine& e = c.e;
  ReferanceManager& r = c.refs;
  Object& parent = e.CreateObject("InformerCutSceneParent");
  // Informer and Player take children 0 and 1, so the mark becomes child 2. Its offset is local:
  // with the parent moved to (10, 0, 5) and not turned, the mark stands at (11, 0, 6).
  cs.informerCutScene = Sequence(e, "InformerCutScene", &parent, 8);
  e.CreateObject("Informer", &cs.informerCutScene->transform());
  e.CreateObject("Player", &cs.informerCutScene->transform());
  e.CreateObject("DeadInformerSpot", &cs.informerCutScene->transform()).transform().localPosition = {1, 0, 1};
  // The body is not part of the scene's hierarchy, so it can be shown after the scene's object has
  // been switched off.
  Object& dead = e.CreateObject("DeadInformer");
  dead.SetActive(false);
  r.deadInformer = &dead;

  // Three routes through the east, each ending at the police station; the mission start shows him.
  Object& routes = e.CreateObject("InformerRoutes");
  // The routes differ on the way but share their last point, (60, 0, 60), which is also where the
  // PoliceStation place is put at the end of this function. Move them together.
  const std::vector<std::vector<Vector3>> points = {
      {{20, 0, 20}, {35, 0, 20}, {50, 0, 35}, {60, 0, 60}},
      {{20, 0, 20}, {20, 0, 40}, {40, 0, 55}, {60, 0, 60}},
      {{25, 0, 15}, {45, 0, 15}, {60, 0, 35}, {60, 0, 60}}};
  Object& informer = e.CreateObject("Informer");
  informer.SetActive(false);
  auto& agent = informer.AddComponent<platform::NavAgent>();
  agent.stoppingDistance = 0.5f;
  // He has two colliders: this trigger of radius 1, which reports who comes near, and a capsule
  // left at its defaults, which is solid unless set otherwise.
  auto& zone = informer.AddComponent<platform::SphereCollider>();
  zone.isTrigger = true;
  zone.radius = 1;
  informer.AddComponent<platform::CapsuleCollider>();
  informer.AddComponent<platform::MapItem>().iconSprite = kInformerMapIcon;
  auto& view = informer.AddComponent<GenralView::GenralFieldOfView>();
  view.viewRadius = 15;
  auto& him = informer.AddComponent<Infarmer>();
  // Lets the loop pick the route's list by number. The array has three entries, so a fourth route
  // in points would index past its end; it needs a new list here as well.
  std::vector<Infarmer::ObjRef>* paths[] = {&him._path_1, &him._path_2, &him._path_3};
  for (std::size_t p = 0; p < points.size(); ++p)
    for (std::size_t i = 0; i < points[p].size(); ++i) {
      // Route names count from 1 and point names from 0, so the first point is Route1Point0 and
      // the last Route3Point3. Points are appended in walking order.
      Object& point = e.CreateObject("Route" + std::to_string(p + 1) + "Point" + std::to_string(i), &routes.transform());
      point.transform().SetPosition(points[p][i]);
      paths[p]->emplace_back(&point);
    }
  // Only the holder is inactive, the pick-up below it is not, so switching on the holder is enough
  // to make the documents appear. The writer of this state is the informer component, which gets
  // the holder and not the pick-up.
  Object& documents = e.CreateObject("InformerDocuments");
  documents.SetActive(false);
  Object& pickUp = e.CreateObject("DocumentsPickUp", &documents.transform());
  pickUp.tag = "Usable";
  pickUp.AddComponent<platform::SphereCollider>().radius = 0.3f;
  pickUp.AddComponent<ActionReceiver>();
  him.documents = &documents;
  r.infarmar = &informer;
  e.CreateObject("PoliceStation", &c.places.transform()).transform().SetPosition({60, 0, 60});
}

// Two scenes of 6 seconds with no signals and no children; they start inactive like every sequence
// made here.
void BuildQuestScenes(CityContext& c, CutSceneManager& cs) {
  cs.TonnyLeaveApartment = Sequence(c.e, "TonnyLeaveApartment", nullptr, 6);
  cs.AgentCutScene = Sequence(c.e, "AgentCutScene", nullptr, 6);
}

// The incoming-call view of the tablet's screen.
void BuildTabletCall(CityContext& c) {
  ReferanceManager& r = c.refs;
  // Walks from the panel to its child 1 and on to that child's child 3, passing a null along at
  // each step, so a panel that is not registered ends in the same exception as one with too few
  // children. An earlier building step has to have made the tablet.
  platform::Transform* holder = r.iPadPanel ? r.iPadPanel->transform().ChildOrNull(1) : nullptr;
  platform::Transform* view = holder ? holder->ChildOrNull(3) : nullptr;
  if (!view) throw std::logic_error("city story: the tablet's screen must have its call view as child 3");
  Engine& e = c.e;
  // Names the component itself, so that the two handlers capture it and not the context, which
  // ends with BuildCity.
  LevelManager& lm = c.lm;
  Object& page = view->object();
  At(Label(e, "TabletCaller", page, "Jeo is calling..."), 0, 200, 800, 80);
  At(Button(e, "AcceptCallButton", page, "Accept", [&lm] { lm.AcceptIpadCall(); }, "LevelManager.AcceptIpadCall"),
     -250, -150, 360, 90);
  At(Button(e, "RejectCallButton", page, "Reject", [&lm] { lm.RejectIpadCall(); }, "LevelManager.RejectIpadCall"),
     250, -150, 360, 90);
}

// The crime board: itself a button over the whole screen; its first child holds the two page slots (each with its
// hire button), the left and right arrows and the pinned mark. Pressing the background or a hire button hides it.
void BuildCrimeBoard(CityContext& c) {
  // Built on the overlay canvas and not on the cut-scene canvas. The registry gets the board and
  // its pages at the end, once the whole hierarchy stands.
  Engine& e = c.e;
  ReferanceManager& r = c.refs;
  LevelManager& lm = c.lm;
  Object& board = build::Panel(e, "CrimeBoard", c.overlay, false);
  auto& background = board.AddComponent<platform::Button>();
  background.onClick.BindInScene([&board] { board.SetActive(false); }, "CrimeBoard.SetActive(false)");
  // The background's label, so the board reads as what pressing it does.
  board.AddComponent<platform::Text>("Close");
  // Has to be the board's first child object, since CheckStoryLayout takes the pages from child 0;
  // the label added above is a component and takes no index.
  Object& container = build::Group(e, "CrimeBoardPages", board);
  // Both slots get the same place and size, so the second covers the first when both are active.
  // Within the container they are children 0 and 1, the arrows 2 and 3, and the mark 4.
  for (int i = 0; i < 2; ++i) {
    Object& slot = build::Picture(e, "PageSlot" + std::to_string(i), container, "crime_page_weapon_dealer");
    build::Place(slot, 0, 40, 1200, 760);
    // Created without a handler, then bound on its own button component, so that pressing it runs
    // the same closing action as the background.
    Object& hire = At(Button(e, "HireButton", slot, "Hire", {}, ""), 0, -330, 360, 90);
    hire.GetComponent<platform::Button>()->onClick.BindInScene([&board] { board.SetActive(false); },
                                                               "CrimeBoard.SetActive(false)");
  }
  At(Button(e, "LeftArrow", container, "<"), -820, 0, 140, 140);
  At(Button(e, "RightArrow", container, ">"), 820, 0, 140, 140);
  At(Label(e, "PinnedMark", container, "Pinned from the informer's documents"), 0, 480, 1000, 60).SetActive(false);
  r.crimeInfoPageParent = &board;
  // Three pages for two slots, so a slot is not tied to one page; both start out with the picture
  // of page 0.
  r.infoPages = {platform::Sprite::Named("crime_page_weapon_dealer"), platform::Sprite::Named("crime_page_bartender"),
                 platform::Sprite::Named("crime_page_chemist")};
  lm.TitleForBuyBar = "BUY THE BAR";
  lm.massageForBuyBar = "You have to buy the bar first.";
  // Called after the board and its pages are in the registry and the arrows exist, so that all of
  // them can be found when the arrows are set up.
  lm.ConfigureLeftRightButtonsForCrimeInfoPage();
}

// The manager and the writers find these by position: a wrong layout stops the build.
void CheckStoryLayout(CutSceneManager& cs, ReferanceManager& r) {
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city story: " + what);
  };
  // Gives null both for an empty reference and for an index the object does not have. That lets
  // the rules below test a child and then its component in one expression.
  auto child = [](const platform::Ref<Object>& o, int i) -> Object* {
    platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
    return t ? &t->object() : nullptr;
  };
  // Loops over the addresses of the manager's fields, so each canvas is read where it is stored. A
  // new self-talk canvas has to be added to this list by hand to be checked.
  for (const auto* canvas : {&cs.BarTenderTalkCanvas, &cs.BarTenderTalkCanvasAtBar, &cs.chemistTalkCanvas,
                             &cs.chemistTalkCanvasAtChemLab}) {
    Object* writer = child(*canvas, 1);
    require(child(*canvas, 0) && child(*canvas, 0)->GetComponent<FadeOutFadeInEffect>() && writer &&
                writer->GetComponent<SelfTypeWriter>() && child(*canvas, 2),
            "a talk canvas is 0 the fade cover, 1 the typewriter, 2 the picture");
  }
  for (const auto* canvas : {&cs.firstTalkCanvas, &cs.missionTalkCanvas}) {
    Object* writer = child(*canvas, 2);
    require(child(*canvas, 1) && child(*canvas, 1)->GetComponent<FadeOutFadeInEffect>() && writer &&
                writer->GetComponent<MissionCallWriter>(),
            "a call canvas has the fade cover at 1 and the typewriter at 2");
  }
  // Asked of the opening call only: the mission call's canvas ends at index 3, its Skip being
  // inside the typewriter.
  require(child(cs.firstTalkCanvas, 4) != nullptr, "the opening call's canvas has its skip control at 4");
  // A scene at the top level would fail here, since it is the parent that gets moved to the
  // player.
  require(cs.informerCutScene && cs.informerCutScene->transform().parent() &&
              cs.informerCutScene->transform().ChildOrNull(2),
          "the informer's scene has a parent to move and the dead informer's mark at child 2");
  // The count is exact: 2 slots, 2 arrows and 1 mark make 5. Adding anything to the container, or
  // a fourth page to the list, stops the build until this rule is changed with it.
  Object* pages = child(r.crimeInfoPageParent, 0);
  require(r.crimeInfoPageParent && r.crimeInfoPageParent->GetComponent<platform::Button>() && pages &&
              pages->transform().childCount() == 5 && r.infoPages.size() == 3,
          "the crime board is a button over two slots, two arrows and the pinned mark, with three pages");
}

}  // namespace

// Needs the managers and the tablet panel in place. The parts can be built in nearly any order
// among themselves, but the check has to follow them all, as it reads what they stored in the
// manager and the registry.
void BuildCityCutScenes(CityContext& c) {
  CutSceneManager* cs = c.managers.GetComponent<CutSceneManager>();
  if (!cs) throw std::logic_error("city story: the cut-scene manager must be built first");
  // Registered before the writers are built, since their sound sources refer to the clip by this
  // name.
  platform::AudioClips::Register("typing", 1.0f);
  // Over the HUD and the dialogs: a cut-scene has the screen to itself.
  Object& root = build::Canvas(c.e, "CutSceneCanvas", 20);
  // Only the talk canvases go under the new root; the informer and quest scenes are world objects,
  // and the tablet view and crime board sit on panels of their own.
  BuildHiringScenes(c, *cs, root);
  BuildCalls(c, *cs, root);
  BuildInformer(c, *cs);
  BuildQuestScenes(c, *cs);
  BuildTabletCall(c);
  BuildCrimeBoard(c);
  CheckStoryLayout(*cs, c.refs);
}

}  // namespace scenes
