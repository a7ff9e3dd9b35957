// The story's cut-scenes: hiring the bartender and the chemist, the informer's capture, the quests' two scenes, the
// opening call of a new game and the mission call.
#include "platform/minimap.h"
#include "platform/physics.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/FadeOutFadeInEffect.h"
#include "story/CutSceneManager.h"
#include "story/MissionCallWriter.h"
#include "story/MissionManager.h"
#include "story/Quest2.h"
#include "story/Quest4.h"
#include "story/QuestsManager.h"
#include "story/SelfTypeWriter.h"
#include "story/TutorialManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"
#include "world/BikeManager.h"

namespace {

using ObjRef = platform::Ref<platform::Object>;

constexpr int kInformerCapturedEvent = 51;
constexpr int kTonnyNextObjective = 43;
// Length of the downward ray from the player's position; ground farther below is not found.
constexpr float kInformerGroundProbe = 5;
constexpr float kDeadInformerLift = 0.5f;
constexpr float kDeadInformerShownFor = 30;

// Null in gives null out, as does an index with no child. Together with Show, which ignores null,
// this lets the scenes chain lookups without checks: a canvas lacking child 2 simply shows
// nothing.
platform::Object* Child(platform::Object* o, int i) {
  platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
  return t ? &t->object() : nullptr;
}
platform::Object* Child(const ObjRef& o, int i) { return Child(o.get(), i); }
void Show(platform::Object* o, bool show) {
  if (o) o->SetActive(show);
}
void Show(const ObjRef& o, bool show) { Show(o.get(), show); }
platform::Object* SceneObject(const CutSceneManager::SequenceRef& s) { return s ? &s->object() : nullptr; }

// The fourth argument is the only difference between callers: the mission call passes true, the
// other scenes here false. GiveControlsBack sets it to false, so it ends either kind.
void HideControls(LevelManager& lm, bool pause = false) { lm.TogglePlayerControlUI(false, false, false, pause, true); }
void GiveControlsBack(LevelManager& lm) { lm.TogglePlayerControlUI(true, true, true, false, false); }

// The controls cannot be taken from a rider, so a scene first puts him on his feet.
void OffTheBike() {
  BikeManager* bikes = BikeManager::Instance();
  if (bikes && bikes->isPlayeronBike) bikes->PlayerGetoutFromBike();
}

void HidePhoneNotice() {
  if (MobileManager* phone = MobileManager::Instance()) phone->NotificationPeriorityCheck(0);
}

// The shared fade cover: rises, runs `covered`, falls, runs `cleared`.
void EndFade(platform::Object* cover, std::function<void()> covered, std::function<void()> cleared) {
  auto* fade = cover ? cover->GetComponent<FadeOutFadeInEffect>() : nullptr;
  if (!fade) {
    if (covered) covered();
    if (cleared) cleared();
    return;
  }
  fade->CallOnColorUpComplete = std::move(covered);
  fade->CallOnColorDownComplete = std::move(cleared);
  fade->isAutoFadeOut = true;
  fade->ColorUp();
}

// A scene cleared away behind the fade: its first child loses its map marker, its first three children go.
void ClearScene(platform::Object* scene) {
  if (platform::Object* marked = Child(scene, 0))
    if (auto* marker = marked->GetComponent<platform::MapItem>()) marker->Remove();
  for (int i = 0; i < 3; ++i) Show(Child(scene, i), false);
}

}  // namespace

void CutSceneManager::OnDisabled() {
  // The opening call's steps and the dead informer's timer end with the manager.
  StopAllRoutines();
  // Dropped with the routine it named, so the next FinishInformerCutScene does not try to stop one
  // that has already ended.
  deadInformerTimer_ = {};
}

// ---- the bartender and the chemist

CutSceneManager::Hiring CutSceneManager::BarTender() {
  // The pointers lead to the manager's own members, so a copied Hiring still reads and writes the
  // live flags. The values must follow the order of the struct: neighbours share a type, and
  // swapping the two sequences or the two canvases would compile without complaint.
  return {&barTenderHeiringCutScene, &barTenderBarInformationCutScene, &BarTenderTalkCanvas, &BarTenderTalkCanvasAtBar,
          &isHeiringBarTenderCutSceneRuning, &isBarInformationBarTenderCutSceneRuning, &isHeiringCutSceneShown,
          &talkDuringHeiringBarTender, &talkDuringBarInformation, true};
}

CutSceneManager::Hiring CutSceneManager::Chemist() {
  return {&chemistHeiringCutScene, &chemistChemLabInformationCutScene, &chemistTalkCanvas, &chemistTalkCanvasAtChemLab,
          &isHeiringChemistCutSceneRuning, &isChemLabInformationChemistCutSceneRuning, &isHeiringChemistCutSceneShown,
          &talkDuringHeiringChemist, &talkDuringChemLabInformation, false};
}

// Both people go the same way: MakeReady, PlayHeiring, StartTalking and FinishTalking for the
// hiring, then Shift, PlayInformation, StartTalking and FinishTalking for the information. The
// bound methods take no arguments, so each person needs an entry of his own that supplies the
// Hiring.
void CutSceneManager::MakeBarTenderReadyForCutScene() { MakeReady(BarTender()); }
void CutSceneManager::MakeChemistReadyForCutScene() { MakeReady(Chemist()); }
void CutSceneManager::PlayBarTenderHeiringCutScene() { PlayHeiring(BarTender()); }
void CutSceneManager::PlayChemistHeiringCutScene() { PlayHeiring(Chemist()); }
void CutSceneManager::StartTalkingInBarTenderHeiringCutScene() { StartTalking(BarTender()); }
void CutSceneManager::StartTalkingChemistHeiringCutScene() { StartTalking(Chemist()); }
void CutSceneManager::ShiftTheCutSceneInBar() { Shift(BarTender()); }
void CutSceneManager::PlayBarTenderInformationCutScene() { PlayInformation(BarTender()); }
void CutSceneManager::ShiftTheChemistCutSceneChemlab() { Shift(Chemist()); }
void CutSceneManager::PlayChemistInformationCutScene() { PlayInformation(Chemist()); }

void CutSceneManager::MakeReady(const Hiring& h) {
  platform::Object* scene = SceneObject(*h.heiring);
  Show(Child(scene, 0), true);
  Show(scene, true);
}

void CutSceneManager::PlayHeiring(const Hiring& h) {
  LevelManager* lm = LevelManager::Instance();
  // Tested before any flag or control changes, so a refused start leaves nothing to undo and can
  // be repeated. The scene object is not activated here; MakeReady does that.
  if (!lm || lm->IsAnyPopUpVisible() || !*h.heiring) return;
  OffTheBike();
  *h.heiringRunning = true;
  isCutSceneRunning = true;
  HideControls(*lm);
  (*h.heiring)->Play();
}

void CutSceneManager::StartTalking(const Hiring& h) {
  // The flag turns true when the hiring talk ends, so the same sequence signal picks the hiring
  // canvas and text first and those at the place from then on.
  const bool first = !*h.shown;
  platform::Object* canvas = (first ? *h.canvas : *h.canvasAtPlace).get();
  Show(canvas, true);
  platform::Object* writerObject = Child(canvas, 1);
  Show(writerObject, true);
  auto* writer = writerObject ? writerObject->GetComponent<SelfTypeWriter>() : nullptr;
  if (!writer) return;
  // The Hiring passed in is a temporary of the calling wrapper and is gone when the writer
  // finishes, so the callback holds a copy.
  Hiring hiring = h;
  writer->StartTalking(first ? *h.talk : *h.talkAtPlace, [this, hiring] { FinishTalking(hiring); });
}

void CutSceneManager::FinishTalking(const Hiring& h) {
  LevelManager* lm = LevelManager::Instance();
  // Play is given back as soon as the talk ends; the fade and the clearing of the scene go on
  // afterwards.
  isCutSceneRunning = false;
  if (lm) GiveControlsBack(*lm);
  const Hiring hiring = h;
  if (!*h.shown) {
    *h.shown = true;
    *h.heiringRunning = false;
    ObjRef canvas = *h.canvas;
    // The cover is child 0 of the canvas, so the canvas can be hidden only in the second step,
    // when the cover has fallen again. The sequence is stopped and its children removed in the
    // first, while the cover hides the change.
    EndFade(
        Child(canvas, 0),
        [this, hiring] {
          if (*hiring.heiring) (*hiring.heiring)->Stop();
          if (LevelManager* l = LevelManager::Instance()) GiveControlsBack(*l);
          ClearScene(SceneObject(*hiring.heiring));
        },
        [this, hiring, canvas] {
          Show(canvas, false);
          Show(SceneObject(*hiring.heiring), false);
          ReferanceManager* r = ReferanceManager::Instance();
          if (!r) return;
          Show(hiring.bartender ? r->barTenderFollowing : r->chemistFollowing, true);
          Show(Child(hiring.bartender ? r->barTenderPlayerDetection : r->ChemistPlayerDetectionAtChemlab, 0), true);
        });
    // The writer's object goes at once, while its sibling, the cover, is still at work. The door
    // below does not wait for the fade either.
    Show(Child(canvas, 1), false);
    if (hiring.bartender) {
      if (BarManager* bar = BarManager::Instance()) bar->OpenBarDoorAfterHiredCutScene();
    } else if (ChemLab* lab = ChemLab::Instance()) {
      lab->OpenChemLabDoorAfterHiredCutScene();
    }
    // Keeps the first talk out of the information branch below, which would otherwise announce the
    // hiring before the person has reached the place.
    return;
  }
  *h.informationRunning = false;
  ObjRef canvas = *h.canvasAtPlace;
  EndFade(
      Child(canvas, 0),
      [hiring] {
        if (*hiring.information) (*hiring.information)->Stop();
        ClearScene(SceneObject(*hiring.information));
      },
      [hiring, canvas] {
        Show(canvas, false);
        Show(SceneObject(*hiring.information), false);
      });
  // Raised once the fade has been started, not when it is over, so listeners can run while the
  // information scene is still being covered.
  if (hiring.bartender)
    EventManager::CallBarTenderHeired();
  else
    EventManager::CallChemistHeired();
}

void CutSceneManager::Shift(const Hiring& h) {
  platform::Object* scene = SceneObject(*h.information);
  Show(Child(scene, 0), true);
  Show(scene, true);
  // The follower leaves in the same call that shows the scene with its own copy of the person, so
  // the two are not left standing side by side.
  if (ReferanceManager* r = ReferanceManager::Instance()) {
    Show(h.bartender ? r->barTenderPlayerDetection : r->ChemistPlayerDetectionAtChemlab, false);
    Show(h.bartender ? r->barTenderFollowing : r->chemistFollowing, false);
  }
}

// Relies on Shift having shown the scene, as Play alone does not activate it. Unlike PlayHeiring
// it does not look for a pop-up.
void CutSceneManager::PlayInformation(const Hiring& h) {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || !*h.information) return;
  OffTheBike();
  *h.informationRunning = true;
  isCutSceneRunning = true;
  HideControls(*lm);
  (*h.information)->Play();
}

// ---- the informer

void CutSceneManager::PlayInformerCutScene() {
  LevelManager* lm = LevelManager::Instance();
  if (!informerCutScene) return;
  HidePhoneNotice();
  isCutSceneRunning = true;
  isInformerCutSceneRunning = true;
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* player = refs ? refs->FirstPersonPlayer.get() : nullptr;
  if (platform::Transform* parent = informerCutScene->transform().parent(); parent && player) {
    const platform::Vector3 at = player->transform().position();
    // The first hit that is not part of the player gives the height; x and z stay his. From y 1.2
    // the ray reaches down to -3.8, and a floor hit at 0.1 puts the parent at 0.1. With no such
    // hit the height stays 0.
    float height = 0;
    // The player's own body is no ground.
    for (const platform::RaycastHit& hit : engine().GetSystem<platform::PhysicsWorld>().RaycastAll(
             at, {0, -1, 0}, kInformerGroundProbe, platform::kAllLayers, platform::TriggerMode::Ignore)) {
      if (hit.object().transform().IsChildOf(player->transform())) continue;
      height = hit.point.y;
      break;
    }
    parent->SetPosition({at.x, height, at.z});
  }
  informerCutScene->object().SetActive(true);
  // Added before Play so that the end cannot be missed. The name is the key by which
  // FinishInformerCutScene removes it.
  informerCutScene->stopped.Add(this, "FinishInformerCutScene",
                                [this](platform::SequencePlayer&) { FinishInformerCutScene(); });
  informerCutScene->Play();
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(kInformerCapturedEvent);
  if (lm) HideControls(*lm);
}

void CutSceneManager::FinishInformerCutScene() {
  if (!informerCutScene) return;
  // Removed first, so the Stop further down cannot bring control back into this method.
  informerCutScene->stopped.Remove(this, "FinishInformerCutScene");
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && refs->deadInformer) {
    // The marker is read while the scene still stands in its final pose, before it is stopped and
    // hidden. A marker at y 2 puts the body at 2.5.
    if (platform::Object* spot = Child(&informerCutScene->object(), 2))
      refs->deadInformer->transform().SetPosition(spot->transform().position() + platform::Vector3{0, kDeadInformerLift, 0});
    refs->deadInformer->SetActive(true);
  }
  informerCutScene->Stop();
  informerCutScene->object().SetActive(false);
  // While the city unloads the managers may already be gone.
  LevelManager* lm = LevelManager::Instance();
  MissionManager* missions = MissionManager::Instance();
  if (lm && missions) {
    GiveControlsBack(*lm);
    missions->DocumentsPicked();
  }
  // Lowered after DocumentsPicked, so that call still sees a cut-scene running.
  isCutSceneRunning = false;
  isInformerCutSceneRunning = false;
  // A second capture starts the wait afresh: with ends at 0 and 20 seconds the body goes at 50,
  // where the old timer would have hidden it at 30.
  if (deadInformerTimer_) StopRoutine(deadInformerTimer_);
  deadInformerTimer_ = StartRoutine(HideDeadInformerLater());
}

platform::Routine CutSceneManager::HideDeadInformerLater() {
  co_await platform::Seconds{kDeadInformerShownFor};
  // The routine is about to end, so its handle is given up before anything can try to stop it.
  deadInformerTimer_ = {};
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->deadInformer, false);
}

// The running flags stay set and the stopped handler stays in place, so the capture is only held
// and CheckIsCutScenePlaying can carry it on.
void CutSceneManager::PauseInformarCutScene() {
  if (isInformerCutSceneRunning && informerCutScene) informerCutScene->Pause();
}

void CutSceneManager::CheckIsCutScenePlaying() {
  if (informerCutScene) informerCutScene->Play();
}

// ---- the quests' scenes

void CutSceneManager::PlayTonnyLeaveApartmentCutScene() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || !TonnyLeaveApartment) return;
  OffTheBike();
  isCutSceneRunning = true;
  HideControls(*lm);
  lm->isMiniMapHide = true;
  TonnyLeaveApartment->object().SetActive(true);
  // The handler removes itself on its first line, so playing the scene again does not leave two of
  // them to finish it twice.
  TonnyLeaveApartment->stopped.Add(this, "FinishTonny", [this](platform::SequencePlayer& s) {
    s.stopped.Remove(this, "FinishTonny");
    s.object().SetActive(false);
    if (LevelManager* l = LevelManager::Instance()) {
      GiveControlsBack(*l);
      l->isMiniMapHide = false;
    }
    isCutSceneRunning = false;
    // Set before FinishTonnyCutScene, so the quest finds the new index, and the cut-scene flag
    // already cleared, when it takes over.
    if (QuestsManager* quests = QuestsManager::Instance()) quests->_instructionIndex = kTonnyNextObjective;
    if (Quest2* quest = Quest2::Instance()) quest->FinishTonnyCutScene();
  });
  TonnyLeaveApartment->Play();
}

void CutSceneManager::PlayAgentDeathCutScene() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || !AgentCutScene) return;
  isCutSceneRunning = true;
  HideControls(*lm);
  lm->isMiniMapHide = true;
  AgentCutScene->object().SetActive(true);
  // Same course as the Tonny scene, but the end goes to Quest4 and no instruction index is set.
  AgentCutScene->stopped.Add(this, "FinishAgent", [this](platform::SequencePlayer& s) {
    s.stopped.Remove(this, "FinishAgent");
    s.object().SetActive(false);
    if (LevelManager* l = LevelManager::Instance()) {
      GiveControlsBack(*l);
      l->isMiniMapHide = false;
    }
    isCutSceneRunning = false;
    if (Quest4* quest = Quest4::Instance()) quest->activateAgent();
  });
  AgentCutScene->Play();
}

// ---- the opening call of a new game

void CutSceneManager::PlayStartCallCutScene() { StartRoutine(StartCallSteps()); }

platform::Routine CutSceneManager::StartCallSteps() {
  // The controls go before the first wait, so the player cannot act in the moment before the call
  // appears. OnDisabled ends the routine at whichever wait it has reached.
  if (LevelManager* lm = LevelManager::Instance()) HideControls(*lm);
  co_await platform::Seconds{0.001f};
  HidePhoneNotice();
  Show(SceneObject(startCallCutScene), true);
  isStartCallCutSceneRuning = true;
  isCutSceneRunning = true;
  if (startCallCutScene) startCallCutScene->Play();
  co_await platform::Seconds{3};
  Show(Child(firstTalkCanvas, 4), true);
}

void CutSceneManager::StartPlayerTalkingCutScene() {
  // The sequence's talk point and the skip control both lead here, and the second to arrive must
  // not start the writer again. The flag is set before the jump in time, so a talk point raised by
  // the jump itself is ignored too.
  if (once) return;
  once = true;
  // A skip at second 7 moves the sequence to 18.1; from 18 on the time is left as it is.
  if (startCallCutScene && startCallCutScene->time() < kStartCallTalkTime) startCallCutScene->SetTime(kStartCallSkipTo);
  HidePhoneNotice();
  Show(SceneObject(jeoMissionCallCutScene), true);
  if (jeoMissionCallCutScene) jeoMissionCallCutScene->Play();
  platform::Object* writerObject = Child(firstTalkCanvas, 2);
  Show(writerObject, true);
  if (auto* writer = writerObject ? writerObject->GetComponent<MissionCallWriter>() : nullptr)
    writer->StartTalking(talkDuringCall, [this] { FinishPlayerTalkingCutScene(); });
}

void CutSceneManager::FinishPlayerTalkingCutScene() {
  once = false;
  isCutSceneRunning = false;
  isStartCallCutSceneRuning = false;
  // Nothing waits for this cover, so the rest is cleared at once; the null callbacks also drop old
  // ones.
  EndFade(Child(firstTalkCanvas, 1), nullptr, nullptr);
  Show(Child(firstTalkCanvas, 2), false);
  if (LevelManager* lm = LevelManager::Instance()) GiveControlsBack(*lm);
  Show(SceneObject(startCallCutScene), false);
  Show(SceneObject(jeoMissionCallCutScene), false);
  // Comes last, when the controls are back and the cut-scene flags are down, so the tutorial
  // starts from normal play.
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->StartUITutorial();
}

// ---- the mission call

void CutSceneManager::PlayMissionStartCallCutScene(int missionIndex) {
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  OffTheBike();
  isCutSceneRunning = true;
  isMissionStartCallCutSceneRunning = true;
  // An index outside the list gives no row: with three missions 0 to 2 pass, while -1 and 3 do
  // not. The call is still played then, with an empty talk and no mission marked as called.
  Mission* row = refs && missionIndex >= 0 && missionIndex < static_cast<int>(refs->missionIngredients.size())
                     ? &refs->missionIngredients[missionIndex]
                     : nullptr;
  if (row) row->isMissionCallShown = true;
  Show(SceneObject(tommyMissionCallCutScene), true);
  Show(SceneObject(jeoMissionCallCutScene), true);
  HidePhoneNotice();
  if (lm) HideControls(*lm, true);
  // Set one unit below the player's position: a player at y 1.5 puts the caller's sequence at 0.5.
  if (tommyMissionCallCutScene && refs && refs->FirstPersonPlayer)
    tommyMissionCallCutScene->transform().SetPosition(refs->FirstPersonPlayer->transform().position() -
                                                     platform::Vector3{0, 1, 0});
  for (auto* side : {tommyMissionCallCutScene.get(), jeoMissionCallCutScene.get()})
    if (side) side->Play();
  // Copied into the member because StartMissionTalkingCutScene is called later by name, without
  // arguments, and has no other way to know which mission is meant.
  talkMissionCall = row ? row->talkMissionCall : std::vector<std::string>{};
}

void CutSceneManager::StartMissionTalkingCutScene() {
  HidePhoneNotice();
  platform::Object* writerObject = Child(missionTalkCanvas, 2);
  Show(writerObject, true);
  if (auto* writer = writerObject ? writerObject->GetComponent<MissionCallWriter>() : nullptr)
    writer->StartTalking(talkMissionCall, [this] { FinishMissionTalkingCutScene(); });
}

// Reached from the writer when the last text is done. It undoes what PlayMissionStartCallCutScene
// set: both flags, the controls and the two sides of the call.
void CutSceneManager::FinishMissionTalkingCutScene() {
  isCutSceneRunning = false;
  isMissionStartCallCutSceneRunning = false;
  EndFade(Child(missionTalkCanvas, 1), nullptr, nullptr);
  Show(Child(missionTalkCanvas, 2), false);
  if (LevelManager* lm = LevelManager::Instance()) GiveControlsBack(*lm);
  Show(SceneObject(tommyMissionCallCutScene), false);
  Show(SceneObject(jeoMissionCallCutScene), false);
  if (MissionManager* missions = MissionManager::Instance()) {
    // Set before the check, so CheckForMissionUnlockPanel already finds the call marked as run.
    missions->isMissionCallRun = true;
    missions->CheckForMissionUnlockPanel();
  }
}
