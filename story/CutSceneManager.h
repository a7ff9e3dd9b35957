#pragma once
// Cut-scenes: the story's scenes (the bartender's and the chemist's hiring, the informer's capture, the two quest
// scenes, the opening call of a new game and the mission call) with their typed talk and the fade that clears them
// away, and the police search cut-scenes with their ends. `isCutSceneRunning` spans every one of them.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/sequence.h"
#include "shell/Singleton.h"

class CutSceneManager : public Singleton<CutSceneManager> {
 public:
  static constexpr const char* kFinishNoDrugs = "FinishDealerCheckingNoDrugsCutScene";
  static constexpr const char* kFinishWithDrugs = "FinishDealerCheckingWithDrugsCutScene";

  static constexpr const char* kStartTalkingBarTender = "StartTalkingInBarTenderHeiringCutScene";
  static constexpr const char* kStartTalkingChemist = "StartTalkingChemistHeiringCutScene";
  static constexpr const char* kStartMissionTalking = "StartMissionTalkingCutScene";
  static constexpr const char* kStartPlayerTalking = "StartPlayerTalkingCutScene";
  static constexpr const char* kPlayBarTenderHeiring = "PlayBarTenderHeiringCutScene";
  static constexpr const char* kPlayChemistHeiring = "PlayChemistHeiringCutScene";
  static constexpr const char* kCheckIsCutScenePlaying = "CheckIsCutScenePlaying";
  // Where the opening call's talk begins; a skip before it jumps just past it.
  static constexpr float kStartCallTalkTime = 18;
  static constexpr float kStartCallSkipTo = 18.1f;
  using SequenceRef = platform::Ref<platform::SequencePlayer>;
  using ObjRef = platform::Ref<platform::Object>;

  bool isCutSceneRunning = false;
  bool isInformerCutSceneRunning = false;

  // ---- the bartender's and the chemist's scenes: hiring where the person waits, then information at the place
  SequenceRef barTenderHeiringCutScene, barTenderBarInformationCutScene;
  ObjRef BarTenderTalkCanvas, BarTenderTalkCanvasAtBar;
  bool isHeiringBarTenderCutSceneRuning = false;
  bool isBarInformationBarTenderCutSceneRuning = false;
  // Which bartender talk comes next, for the life of the loaded scene.
  bool isHeiringCutSceneShown = false;
  std::vector<std::string> talkDuringHeiringBarTender, talkDuringBarInformation;
  SequenceRef chemistHeiringCutScene, chemistChemLabInformationCutScene;
  ObjRef chemistTalkCanvas, chemistTalkCanvasAtChemLab;
  bool isHeiringChemistCutSceneRuning = false;
  bool isChemLabInformationChemistCutSceneRuning = false;
  bool isHeiringChemistCutSceneShown = false;
  std::vector<std::string> talkDuringHeiringChemist, talkDuringChemLabInformation;

  // ---- the informer's capture; the sequence sits under a parent moved to the player, its third child marks where
  // the dead informer lies
  SequenceRef informerCutScene;

  // ---- the quests' scenes
  SequenceRef TonnyLeaveApartment, AgentCutScene;

  // ---- phone calls: the opening call of a new game and the mission call
  SequenceRef startCallCutScene;
  ObjRef firstTalkCanvas;
  bool isStartCallCutSceneRuning = false;
  std::vector<std::string> talkDuringCall;
  ObjRef missionTalkCanvas;
  // The two sides of a call; the second also plays in the opening call.
  SequenceRef tommyMissionCallCutScene, jeoMissionCallCutScene;
  bool isMissionStartCallCutSceneRunning = false;
  std::vector<std::string> talkMissionCall;
  // The opening call's talk has begun.
  bool once = false;

  void OnDisabled() override;

  // The bartender's pop-up: the hiring scene and its marked first child show.
  void MakeBarTenderReadyForCutScene();
  void MakeChemistReadyForCutScene();
  // Bound in the scene: the hiring scenes start, unless a pop-up is up (then whatever started them tries again).
  void PlayBarTenderHeiringCutScene();
  void PlayChemistHeiringCutScene();
  // The sequences' talk points: the hiring talk the first time, the information talk the second.
  void StartTalkingInBarTenderHeiringCutScene();
  void StartTalkingChemistHeiringCutScene();
  // Player and person arrived together: the information scene takes the follower's place.
  void ShiftTheCutSceneInBar();
  void PlayBarTenderInformationCutScene();
  void ShiftTheChemistCutSceneChemlab();
  void PlayChemistInformationCutScene();

  void PlayInformerCutScene();
  // A policeman saw the player during the capture: it holds until the scene plays it again.
  void PauseInformarCutScene();
  void CheckIsCutScenePlaying();

  void PlayTonnyLeaveApartmentCutScene();
  void PlayAgentDeathCutScene();

  void PlayStartCallCutScene();
  // The opening call's talk, once per call, from the sequence or its skip control.
  void StartPlayerTalkingCutScene();
  void FinishPlayerTalkingCutScene();
  // Accepting the mission call (both callers pass mission 0).
  void PlayMissionStartCallCutScene(int missionIndex);
  void StartMissionTalkingCutScene();
  void FinishMissionTalkingCutScene();

  // ---- the search cut-scenes (authored with the scene)
  // Places inside houses where a search is played when the player is in one.
  std::vector<platform::Vector3> positionForPlayerCheckingInHouse;
  platform::Ref<platform::SequencePlayer> dealerCheckingNoDrugsCutScene;
  platform::Ref<platform::SequencePlayer> dealerCheckingWithDrugsCutScene;
  platform::Ref<platform::SequencePlayer> dealerCheckingWithWeaponCutScene;
  // Shown when a search cut-scene starts; outside houses the sequence is played where it stands.
  platform::Ref<platform::Object> cutSceneReplaceAdapter;
  bool isDealerCheckingNoDrugsCutSceneRunning = false;
  bool isDealerCheckingWithDrugsCutSceneRunning = false;
  bool isDealerCheckingWithWeaponCutSceneRunning = false;
  // The variant being played.
  platform::Ref<platform::SequencePlayer> temp;
  // Run once when the player is let go; cleared when run.
  std::function<void()> dealerCheckingDrugsCutSceneAction;

  // Whether a cut-scene plays; no cut-scene manager in the scene means none.
  static bool IsCutSceneRunning() {
    CutSceneManager* cs = Instance();
    return cs && cs->isCutSceneRunning;
  }

  // The search of the player: the weapon, drugs or clean variant, with the bribe offer for the first two. Dropped
  // while another cut-scene plays or the game is paused (the end action is then not run). The rotation is not used.
  void PlayDealerCheckingDrugsCutScene(platform::Vector3 _position, platform::Vector3 _rotation,
                                       std::function<void()> _callOnEnd);
  // The same, leaving the police on foot in sight.
  void PlayDealCheckingFromBikerPoliceCutScene(platform::Vector3 _position, platform::Vector3 _rotation,
                                               std::function<void()> _callOnEnd);
  // The clean sequence's end: the player is let go.
  void FinishDealerCheckingNoDrugsCutScene();
  // The weapon or drugs sequence's end: without a bribe, the loss and the game over as busted.
  void FinishDealerCheckingWithDrugsCutScene();
  // After a bribe is paid or refused, and after a continue: bribed, the player is let go; else the loss.
  void CheckForBribe();
  // A weapon or drugs search cut-scene has started and not been settled by a bribe or a continue.
  bool IsBribeCutSceneRunning() const {
    return isDealerCheckingWithDrugsCutSceneRunning || isDealerCheckingWithWeaponCutSceneRunning;
  }

  PLATFORM_METHODS(CutSceneManager, Singleton<CutSceneManager>,
                   {kFinishNoDrugs, &CutSceneManager::FinishDealerCheckingNoDrugsCutScene},
                   {kFinishWithDrugs, &CutSceneManager::FinishDealerCheckingWithDrugsCutScene},
                   {kStartTalkingBarTender, &CutSceneManager::StartTalkingInBarTenderHeiringCutScene},
                   {kStartTalkingChemist, &CutSceneManager::StartTalkingChemistHeiringCutScene},
                   {kStartMissionTalking, &CutSceneManager::StartMissionTalkingCutScene},
                   {kStartPlayerTalking, &CutSceneManager::StartPlayerTalkingCutScene},
                   {kPlayBarTenderHeiring, &CutSceneManager::PlayBarTenderHeiringCutScene},
                   {kPlayChemistHeiring, &CutSceneManager::PlayChemistHeiringCutScene},
                   {kCheckIsCutScenePlaying, &CutSceneManager::CheckIsCutScenePlaying})

 private:
  // One person's two scenes, so the bartender's and the chemist's share their steps.
  struct Hiring {
    SequenceRef* heiring;
    SequenceRef* information;
    ObjRef* canvas;
    ObjRef* canvasAtPlace;
    bool* heiringRunning;
    bool* informationRunning;
    bool* shown;
    std::vector<std::string>* talk;
    std::vector<std::string>* talkAtPlace;
    bool bartender;
  };
  Hiring BarTender();
  Hiring Chemist();
  void MakeReady(const Hiring& h);
  void PlayHeiring(const Hiring& h);
  void StartTalking(const Hiring& h);
  void FinishTalking(const Hiring& h);
  void Shift(const Hiring& h);
  void PlayInformation(const Hiring& h);
  void FinishInformerCutScene();
  platform::Routine StartCallSteps();
  platform::Routine HideDeadInformerLater();
  platform::RoutineHandle deadInformerTimer_;

  void PlaySearchCutScene(platform::Vector3 position, std::function<void()> callOnEnd, bool hidePolice);
  // Every renderer of every officer, inactive children included.
  static void ShowPoliceRenderers(bool show);
  void RunEndAction();
};
