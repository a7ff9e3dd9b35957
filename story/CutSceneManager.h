#pragma once
// Cut-scenes: the flags every subsystem reads while one plays, and the police search cut-scenes with their ends.
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "shell/Singleton.h"

class CutSceneManager : public Singleton<CutSceneManager> {
 public:
  static constexpr const char* kFinishNoDrugs = "FinishDealerCheckingNoDrugsCutScene";
  static constexpr const char* kFinishWithDrugs = "FinishDealerCheckingWithDrugsCutScene";

  bool isCutSceneRunning = false;
  bool isInformerCutSceneRunning = false;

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

  // The hiring scenes: shown once the first scene of the bartender's or chemist's hire has played, running while it
  // plays.
  bool isHeiringCutSceneShown = false;
  bool isHeiringBarTenderCutSceneRuning = false;
  bool isHeiringChemistCutSceneShown = false;

  // The cut-scenes themselves come with the missions; until then these only keep the flags as the callers expect.
  void PlayMissionStartCallCutScene(int missionIndex) { (void)missionIndex; }
  // The quests' scenes (Tonny leaving his apartment, the agents' meeting); they come with the cut-scenes, whose ends
  // move the quests on.
  void PlayTonnyLeaveApartmentCutScene() {}
  void PlayAgentDeathCutScene() {}
  void PauseInformarCutScene() {}
  void MakeBarTenderReadyForCutScene() {}
  void MakeChemistReadyForCutScene() {}
  void ShiftTheCutSceneInBar() {}
  // A cut-scene that starts marks itself running; the scenes themselves come with the cut-scenes.
  void PlayBarTenderInformationCutScene() { isCutSceneRunning = true; }
  void ShiftTheChemistCutSceneChemlab() {}
  void PlayChemistInformationCutScene() { isCutSceneRunning = true; }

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
                   {kFinishWithDrugs, &CutSceneManager::FinishDealerCheckingWithDrugsCutScene})

 private:
  void PlaySearchCutScene(platform::Vector3 position, std::function<void()> callOnEnd, bool hidePolice);
  // Every renderer of every officer, inactive children included.
  static void ShowPoliceRenderers(bool show);
  void RunEndAction();
};
