#pragma once
// The city with its properties: buying and hiring as the store and the hiring cut-scenes do, stamps of the wall
// clock, loading a saved game, and reading the titled dialog the staff open.
#include <gtest/gtest.h>

#include <string>

#include "city_trade_fixture.h"
#include "mapstore/ShopManager.h"
#include "shell/TimeManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"
#include "trade/HideOut.h"
#include "support/leave_tutorial.h"

namespace trade_testing {

class PropertyCity : public TradeCity {
 protected:
  static constexpr int kBarRow = 0, kHideOutRow = 1, kChemLabRow = 2;

  void SetUp() override {
    TradeCity::SetUp();
    lm->LoadGamePlay();
    testing_support::LeaveTutorial();
    Settle();
  }

  ShopManager& Shop() { return *ShopManager::Instance(); }
  BarManager& Bar() { return *BarManager::Instance(); }
  ChemLab& Lab() { return *ChemLab::Instance(); }
  HideOut& Hide() { return *dynamic_cast<HideOut*>(Shop().properties[kHideOutRow].property.get()); }

  // The store's purchase record of a property row.
  void Buy(int row) {
    Shop().properties[row].isBaughted = true;
    Shop().properties[row].property->PropertyBaughted();
  }
  // A stamp of the fixed wall clock, this many hours ago.
  CustomTime HoursAgo(long hours) {
    clock_.AdvanceSeconds(-hours * 3600);
    CustomTime t = TimeManager::GetCurrentTime();
    clock_.AdvanceSeconds(hours * 3600);
    return t;
  }
  void SetRp(int rp) { lm->totalNumberExperience(rp); }
  int Cash() { return pm->totalPlayerMoney; }
  // Lets every reward grant run to its end and the counters settle.
  void Settle() {
    for (int i = 0; i < 60 * 40 && (lm->_isRespectAnimationRunning || !lm->pendingRewards.empty() ||
                                    lm->_isMoneyEffectRunning || lm->_isRpEffectRunning);
         ++i)
      engine->Step();
  }
  // Restarts the city on a saved game of these fields.
  void LoadSave(const std::string& fields) {
    WriteEncrypted("Brimvalesto.Quellar", "{\"playerMoney\":1000," + fields + "}");
    lm->OnRestartBtnClick();
    engine->Step(3);
    Bind();
  }

  // ---- the titled dialog the staff open
  Obj* NewLook() { return refs->policeBribePanel.get(); }
  Obj* NewLookArea() { return Child(Child(NewLook(), 0), 0); }
  std::string NewLookMessage() { return Shown(NewLook()) ? TextOf(Child(NewLookArea(), 1)) : ""; }
  std::string NewLookTitle() { return TextOf(Child(Child(NewLook(), 0), 2)); }
  void TapNewLookOkay() {
    engine->StepSeconds(1.1);  // clickable a second after it opens
    Tap(Child(Child(NewLook(), 0), 1));
  }
};

}  // namespace trade_testing
