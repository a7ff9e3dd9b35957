/*
 * Runs the police search of the player from its start to his release or loss. PlaySearchCutScene
 * picks one of three sequences by what the player carries, takes his controls and stores the
 * caller's end action. The clean sequence ends in FinishDealerCheckingNoDrugsCutScene; the other
 * two end in CheckForBribe when a bribe or a continue settles them, or in the game over of
 * FinishDealerCheckingWithDrugsCutScene. While isCutSceneRunning is set a new search is dropped,
 * so each release clears it before running the stored action.
 */
#include "story/CutSceneManager.h"

#include <limits>

#include "mapstore/ShopManager.h"
#include "platform/render.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "story/InstructionManager.h"
#include "world/PoliceManager.h"
#include "world/WeaponManager.h"

namespace {

constexpr int kCleanSearchObjective = 11;
constexpr int kSearchLostEvent = 41;

void ShowSequence(const platform::Ref<platform::SequencePlayer>& s, bool show) {
  if (s) s->object().SetActive(show);
}

// Only the weapon model of the held gun's row shows; a gun with no row shows none.
void ShowWeaponModel(const platform::Ref<platform::Object>& parent, int row) {
  if (!parent) return;
  platform::Transform& t = parent->transform();
  // Each child is set, not just the wanted one, so a model left from an earlier search goes too:
  // row 2 of four children turns child 2 on and 0, 1 and 3 off.
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i).object().SetActive(i == row);
}

}  // namespace

// Switches the renderers and not the objects, so hidden officers stay active. Empty officer slots
// are skipped.
void CutSceneManager::ShowPoliceRenderers(bool show) {
  PoliceManager* police = PoliceManager::Instance();
  if (!police) return;
  for (const PoliceGroup& pair : police->policeGroup)
    for (const auto& officer : pair.PoliceMan)
      if (officer)
        for (platform::Renderer* r : officer->GetComponentsInChildren<platform::Renderer>(true)) r->SetEnabled(show);
}

// The action is moved out and the member emptied before the call, because the action may start
// another search, which stores its own action here; clearing afterwards would wipe that one. The
// explicit nullptr is needed since a moved-from std::function has no defined content.
void CutSceneManager::RunEndAction() {
  std::function<void()> action = std::move(dealerCheckingDrugsCutSceneAction);
  dealerCheckingDrugsCutSceneAction = nullptr;
  if (action) action();
}

void CutSceneManager::PlayDealerCheckingDrugsCutScene(platform::Vector3 _position, platform::Vector3 _rotation,
                                                      std::function<void()> _callOnEnd) {
  PlaySearchCutScene(_position, std::move(_callOnEnd), true);
}

void CutSceneManager::PlayDealCheckingFromBikerPoliceCutScene(platform::Vector3 _position,
                                                              platform::Vector3 _rotation,
                                                              std::function<void()> _callOnEnd) {
  PlaySearchCutScene(_position, std::move(_callOnEnd), false);
}

void CutSceneManager::PlaySearchCutScene(platform::Vector3 position, std::function<void()> callOnEnd,
                                         bool hidePolice) {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || isCutSceneRunning || lm->isGamePaused) return;
  if (MobileManager* phone = MobileManager::Instance()) phone->NotificationPeriorityCheck(0);
  isCutSceneRunning = true;
  if (cutSceneReplaceAdapter) cutSceneReplaceAdapter->SetActive(true);
  dealerCheckingDrugsCutSceneAction = std::move(callOnEnd);
  lm->TogglePlayerControlUI(false, false, false, true, true);
  if (hidePolice) ShowPoliceRenderers(false);

  // Each search is priced and lost on its own: the gun counts only when held now, and the loss is taken once.
  lm->isSearchLossApplied = false;
  lm->isPlayerHaveGunAtTheTimeOfChecking = false;
  if (lm->isPlayerHoldWeapon) {
    temp = dealerCheckingWithWeaponCutScene;
    isDealerCheckingWithWeaponCutSceneRunning = true;
    lm->isPlayerHaveGunAtTheTimeOfChecking = true;
    ShopManager* shop = ShopManager::Instance();
    // Read before SelectWeapon(0) changes the selection, so the row is that of the gun the player
    // held when stopped; both model parents below are set from it.
    lm->isPlayerGunIndexAtTheTimeOfChecking = shop ? shop->CurrentHoldedWeaponIndexInShop() : ShopManager::kNoWeaponRow;
    if (WeaponManager* weapons = WeaponManager::Instance()) weapons->SelectWeapon(0);
    lm->ShowButtonForBribe();
    lm->isPoliceBribed = false;
    if (ReferanceManager* refs = ReferanceManager::Instance()) {
      ShowWeaponModel(refs->weaponObjectInPlayerHandParent, lm->isPlayerGunIndexAtTheTimeOfChecking);
      ShowWeaponModel(refs->weaponDropObjectParent, lm->isPlayerGunIndexAtTheTimeOfChecking);
    }
  } else if (lm->IsPlayerHaveAnyThingWrong()) {
    temp = dealerCheckingWithDrugsCutScene;
    isDealerCheckingWithDrugsCutSceneRunning = true;
    lm->ShowButtonForBribe();
    lm->isPoliceBribed = false;
  } else {
    temp = dealerCheckingNoDrugsCutScene;
    isDealerCheckingNoDrugsCutSceneRunning = true;
  }

  if (!temp) return;
  ShowSequence(temp, true);
  platform::Vector3 place = cutSceneReplaceAdapter ? cutSceneReplaceAdapter->transform().position() : position;
  if (lm->isPlayerInHouse && !positionForPlayerCheckingInHouse.empty()) {
    // Nearest authored place to the caller's position, not to the adapter. The strict comparison
    // keeps the first of equals: distances 7, 3, 3 choose the second entry.
    float best = std::numeric_limits<float>::max();
    for (const platform::Vector3& p : positionForPlayerCheckingInHouse) {
      float d = platform::Vector3::Distance(p, position);
      if (d < best) {
        best = d;
        place = p;
      }
    }
  }
  // Moving the parent keeps the sequence's own offset under it; a sequence without a parent is
  // moved itself.
  if (platform::Transform* parent = temp->transform().parent())
    parent->SetPosition(place);
  else
    temp->transform().SetPosition(place);
  temp->Play();
}

void CutSceneManager::FinishDealerCheckingNoDrugsCutScene() {
  LevelManager* lm = LevelManager::Instance();
  if (lm) lm->TogglePlayerControlUI(true, true, true, false, false);
  ShowSequence(dealerCheckingNoDrugsCutScene, false);
  isDealerCheckingNoDrugsCutSceneRunning = false;
  // Cleared before RunEndAction, since an end action that starts another search would be dropped
  // while this is still set.
  isCutSceneRunning = false;
  if (InstructionManager* objectives = InstructionManager::Instance())
    objectives->ShowInstruction(kCleanSearchObjective);
  ShowPoliceRenderers(true);
  RunEndAction();
}

void CutSceneManager::CheckForBribe() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  if (lm->isPoliceBribed) {
    lm->TogglePlayerControlUI(true, true, true, false, false);
    // A continue after an arrest without a search cut-scene leaves any other cut-scene's flag alone.
    if (IsBribeCutSceneRunning()) isCutSceneRunning = false;
    isDealerCheckingWithDrugsCutSceneRunning = false;
    isDealerCheckingWithWeaponCutSceneRunning = false;
    ShowPoliceRenderers(true);
    // Only one of the two was played, but both are stopped and hidden, so the branch need not know
    // which.
    for (const auto* s : {&dealerCheckingWithDrugsCutScene, &dealerCheckingWithWeaponCutScene})
      if (*s) {
        (*s)->Stop();
        ShowSequence(*s, false);
      }
    RunEndAction();
    lm->UpDatePlayerMoney();
  } else {
    lm->PlayerUnableToBribe();
  }
  lm->engine().time().SetTimeScale(1);
}

void CutSceneManager::FinishDealerCheckingWithDrugsCutScene() {
  LevelManager* lm = LevelManager::Instance();
  // A paid bribe is settled by CheckForBribe, so the sequence's end must not take the loss as
  // well. On the losing path the running flags stay set here; CheckForBribe clears them when a
  // bribed continue follows.
  if (!lm || lm->isPoliceBribed) return;
  // An offer still up when the sequence ends goes with it: it can no longer be paid.
  lm->HideBribeOffer();
  lm->PlayerUnableToBribe();
  lm->GameOver(false);
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(kSearchLostEvent);
}
