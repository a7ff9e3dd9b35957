// The police searches of the player: the three search cut-scenes with their anchor, the weapon models of the
// weapon search, the bribe button and the bribe texts.
#include <stdexcept>
#include <string>

#include "platform/sequence.h"
#include "platform/ui.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/CutSceneManager.h"

namespace scenes {

namespace {

using build::At;
using build::Label;

// Long enough for the 10 s bribe countdown and the panel's 1.3 s before it freezes.
constexpr float kBribeSearchSeconds = 15;
constexpr float kCleanSearchSeconds = 5;
constexpr int kWeaponModels = 8;

platform::Ref<platform::SequencePlayer> Sequence(platform::Engine& e, const std::string& name,
                                                 platform::Object& parent, float seconds, const char* endSignal,
                                                 platform::Object& receiver) {
  platform::Object& o = e.CreateObject(name, &parent.transform());
  auto& player = o.AddComponent<platform::SequencePlayer>();
  player.timeline.duration = seconds;
  player.timeline.signals.push_back({seconds, endSignal, &receiver});
  o.SetActive(false);
  return &player;
}

void BuildSearchCutScenes(CityContext& c) {
  platform::Engine& e = c.e;
  CutSceneManager* cs = c.managers.GetComponent<CutSceneManager>();
  if (!cs) throw std::logic_error("city searches: the cut-scene manager must be built first");
  // The anchor goes with the player, so a search outside plays where the player stands.
  platform::Transform* player = c.refs.FirstPersonPlayer ? &c.refs.FirstPersonPlayer->transform() : nullptr;
  platform::Object& anchor = e.CreateObject("CutSceneReplaceAdapter", player);
  anchor.SetActive(false);
  cs->cutSceneReplaceAdapter = &anchor;
  // The sequences move together to where a search is played.
  platform::Object& parent = e.CreateObject("SearchCutScenes");
  cs->dealerCheckingNoDrugsCutScene = Sequence(e, "DealerCheckingNoDrugs", parent, kCleanSearchSeconds,
                                                CutSceneManager::kFinishNoDrugs, c.managers);
  cs->dealerCheckingWithDrugsCutScene = Sequence(e, "DealerCheckingWithDrugs", parent, kBribeSearchSeconds,
                                                  CutSceneManager::kFinishWithDrugs, c.managers);
  cs->dealerCheckingWithWeaponCutScene = Sequence(e, "DealerCheckingWithWeapon", parent, kBribeSearchSeconds,
                                                   CutSceneManager::kFinishWithDrugs, c.managers);
  // One model per store weapon row, in row order: in the player's hand, and dropped on the ground.
  platform::Object& weapon = cs->dealerCheckingWithWeaponCutScene->object();
  platform::Object& hand = e.CreateObject("WeaponInPlayerHand", &weapon.transform());
  platform::Object& dropped = e.CreateObject("WeaponDropped", &weapon.transform());
  for (int i = 0; i < kWeaponModels; ++i) {
    e.CreateObject("Weapon" + std::to_string(i), &hand.transform()).SetActive(false);
    e.CreateObject("Weapon" + std::to_string(i), &dropped.transform()).SetActive(false);
  }
  c.refs.weaponObjectInPlayerHandParent = &hand;
  c.refs.weaponDropObjectParent = &dropped;
}

// Child 0 the button, child 1 the ring with the countdown at its child 0.
void BuildBribeButton(CityContext& c) {
  platform::Engine& e = c.e;
  platform::Object& root = At(e.CreateObject("BribeTheCopButton", &c.overlay.transform()), 0, -380, 300, 300);
  At(build::Button(e, "BribeButton", root, "Bribe the cop"), 0, -110, 300, 80);
  platform::Object& ring = build::Picture(e, "Ring", root, "bribe_ring");
  build::Place(ring, 0, 40, 200, 200);
  ring.GetComponent<platform::Image>()->SetFillAmount(1);
  At(Label(e, "Countdown", ring, ""), 0, 0, 200, 100);
  root.SetActive(false);
  c.refs.bribeTheCopButton = &root;
}

void AuthorBribeTexts(CityContext& c) {
  LevelManager& lm = c.lm;
  lm.percentageOfMoney = 10;
  lm.bribeInfoTitle = "A WAY OUT";
  lm.textForFirstTimeShowBribePanel =
      "The cop can be paid to look away. Tap the bribe button before its time runs out to make him an offer.";
  lm.bribeConfirmationTitle = "BRIBE THE COP?";
  lm.textBribePanel = "Pay |#money| and walk away, or refuse and lose everything you carry.";
}

}  // namespace

void BuildCitySearch(CityContext& c) {
  BuildSearchCutScenes(c);
  BuildBribeButton(c);
  AuthorBribeTexts(c);
}

}  // namespace scenes
