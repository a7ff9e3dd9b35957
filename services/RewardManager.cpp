/*
 * The Play methods lead to ShowRewardedVideo, which asks AdManager for a show and, once one has
 * started, leaves a routine waiting for its end. That routine holds the request, polls AdManager's
 * flags for the closed ad and the earned reward, and passes the amount and kind to Grant. A second
 * routine, started at the first run, refreshes the video buttons and touches none of this.
 */
#include "services/RewardManager.h"

#include <string>

#include "platform/log.h"
#include "services/AdManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "story/TutorialManager.h"
#include "trade/DrugsManager.h"
#include "world/CharacterSkills.h"

namespace {
void Analytics(int index) {
  // Without an analytics manager the event is dropped and the video or grant goes on.
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}
}  // namespace

void RewardManager::OnFirstRun() { StartRoutine(CheckForRV()); }

void RewardManager::OnDisabled() { StopAllRoutines(); }

bool RewardManager::isRewardVideoAvilable() const {
  AdManager* ads = AdManager::Instance();
  return ads && ads->isRewardedVideoLoaded();
}

void RewardManager::ShowRewardedVideo(int Amount, VideoRewardType type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  AdManager* ads = AdManager::Instance();
  if (!ads) {
    platform::log::Warning("QX--AdManager missing in hierarchy");
    return;
  }
  RewardedVideoRequest request = ads->ShowRewardedAd();
  if (!request) return;
  // The request is moved into the routine, which keeps it for the whole wait.
  StartRoutine(CheckForReward(Amount, type, std::move(request)));
}

void RewardManager::PlayCashVideo() {
  Analytics(173);
  if (LevelManager* lm = LevelManager::Instance()) ShowRewardedVideo(lm->videoRewardMoneyAmount(), VideoRewardType::Cash);
}

void RewardManager::PlayGemsVideo() {
  Analytics(172);
  if (LevelManager* lm = LevelManager::Instance()) ShowRewardedVideo(lm->videoRewardGemsAmount(), VideoRewardType::Gems);
}

void RewardManager::PlayVideoForDrugs(DrugType _drugType, int _quantity) {
  // Kept in a field because the routine carries only an amount and a kind; Grant reads it back
  // once the ad has closed.
  drugType = _drugType;
  ShowRewardedVideo(_quantity, VideoRewardType::Drugs);
}

void RewardManager::PlayVideoForInstantCollect(int _index) {
  if (DrugsManager* dm = DrugsManager::Instance()) dm->SetDataAccordingToSupplier(_index);
  ShowRewardedVideo(_index, VideoRewardType::InstantCollect);
}

void RewardManager::PlayVideoForRevive() { ShowRewardedVideo(0, VideoRewardType::Revive); }

// ---- the video buttons

platform::Routine RewardManager::CheckForRV() {
  // The first check is put off by a frame, and later ones follow every timeToOnRV seconds of game
  // time. With the default of 90, a video that gets ready just after a check can stay unoffered
  // for about that long.
  co_await platform::NextFrame{};
  while (true) {
    ApplyVideoButtons();
    co_await platform::Seconds{timeToOnRV};
  }
}

void RewardManager::ApplyVideoButtons() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  bool offer = isRewardVideoAvilable() && !TutorialManager::IsFullTutorialRunning();
  for (auto& button : refs->rvBtnEnable)
    if (button) button->SetActive(offer);
  for (auto& standIn : refs->rvBtnDisable)
    if (standIn) standIn->SetActive(!offer);
}

// ---- waiting and granting

platform::Routine RewardManager::CheckForReward(int Amount, VideoRewardType type, RewardedVideoRequest request) {
  // Real time, as the ad plays on while the game stands still.
  co_await platform::RealSeconds{0.5f};
  // Looked up again at each poll, so no pointer is held across a wait; while there is no AdManager
  // the wait goes on.
  AdManager* ads = nullptr;
  while (!(ads = AdManager::Instance()) || !ads->isRewardedVideoAdClose) co_await platform::RealSeconds{0.1f};
  if (ads->canGiveReward) {
    // AdManager is told before Grant runs the other managers' code. A show that earned nothing
    // skips both calls.
    ads->RewardIsGiven();
    Grant(Amount, type);
  }
  // The request ends with this routine, and the next ad is asked for.
}

// The meaning of Amount depends on the kind: a sum for cash and gems, a quantity for drugs, the
// supplier's index for an instant collect, and unused for a revive. In GiveRewardToPlayer cash
// goes first and gems third.
void RewardManager::Grant(int Amount, VideoRewardType type) {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  switch (type) {
    case VideoRewardType::Cash:
      Analytics(56);
      lm->GiveRewardToPlayer(Amount, 0, 0, false);
      return;
    case VideoRewardType::Gems:
      Analytics(57);
      lm->GiveRewardToPlayer(0, 0, Amount, false);
      return;
    case VideoRewardType::Bag:
      lm->GiveBagReward(Amount);
      return;
    case VideoRewardType::Drugs:
      lm->GiveDrugsReward(drugType, Amount);
      return;
    case VideoRewardType::InstantCollect:
      lm->GiveInstantCollectReward(Amount);
      return;
    case VideoRewardType::DoubleProfit:
      lm->Get2xProfitReward(Amount);
      return;
    case VideoRewardType::CollectProfit:
      lm->CollectProfitNow(Amount);
      return;
    case VideoRewardType::Skills:
      if (CharacterSkills* skills = CharacterSkills::Instance()) skills->GiveRewardUpdate(Amount);
      return;
    case VideoRewardType::Tablet:
      lm->GiveTabletReward(Amount);
      return;
    case VideoRewardType::Revive:
      lm->RevivePlayer();
      return;
    case VideoRewardType::QuestPlay:
      return;
  }
}
