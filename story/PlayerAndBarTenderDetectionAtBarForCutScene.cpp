/*
 * Keeps three presence flags in step with who enters and leaves the volume, and starts an
 * employee's cut-scene once the flags of the player and that employee are both up. Each arrival
 * sets its flag first and then runs the checks, so the order in which the two come in does not
 * matter. A check that refuses leaves the flags up, and the next matching entry tries again.
 */
#include "story/PlayerAndBarTenderDetectionAtBarForCutScene.h"

#include "platform/physics.h"
#include "story/CutSceneManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"
#include "trade/FollowPlayer.h"

namespace {
// An object without a FollowPlayer gives UnKnown, which both switches ignore.
PlayerFollowCharacterType KindOf(platform::Collider& other) {
  auto* follower = other.object().GetComponent<FollowPlayer>();
  return follower ? follower->playerFollowCharacterType : PlayerFollowCharacterType::UnKnown;
}
}  // namespace

void PlayerAndBarTenderDetectionAtBarForCutScene::OnTriggerEnter(platform::Collider& other) {
  if (other.object().CompareTag("Player")) {
    isPlayerEnter = true;
    BarTenderCheck();
    ChemistCheck();
  }
  switch (KindOf(other)) {
    case PlayerFollowCharacterType::BarTender:
      isBartenderEnter = true;
      BarTenderCheck();
      break;
    case PlayerFollowCharacterType::Chemist:
      isChemistEnter = true;
      BarTenderCheck();
      ChemistCheck();
      break;
    default:
      break;
  }
}

void PlayerAndBarTenderDetectionAtBarForCutScene::OnTriggerExit(platform::Collider& other) {
  if (other.object().CompareTag("Player")) isPlayerEnter = false;
  switch (KindOf(other)) {
    case PlayerFollowCharacterType::BarTender: isBartenderEnter = false; break;
    case PlayerFollowCharacterType::Chemist: isChemistEnter = false; break;
    default: break;
  }
}

// A missing CutSceneManager blocks the scene, while a missing BarManager counts as nobody hired
// yet.
void PlayerAndBarTenderDetectionAtBarForCutScene::BarTenderCheck() {
  BarManager* bar = BarManager::Instance();
  CutSceneManager* cs = CutSceneManager::Instance();
  if (!isPlayerEnter || !isBartenderEnter || !cs || cs->isCutSceneRunning || (bar && bar->isBarTenderHeired)) return;
  cs->ShiftTheCutSceneInBar();
  cs->PlayBarTenderInformationCutScene();
}

void PlayerAndBarTenderDetectionAtBarForCutScene::ChemistCheck() {
  ChemLab* lab = ChemLab::Instance();
  CutSceneManager* cs = CutSceneManager::Instance();
  if (!isPlayerEnter || !isChemistEnter || !cs || cs->isCutSceneRunning || (lab && lab->isChemistHeired)) return;
  cs->ShiftTheChemistCutSceneChemlab();
  cs->PlayChemistInformationCutScene();
}
