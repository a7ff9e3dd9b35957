#pragma once
// The city of a game started from the menu, with the shell's HUD, dialogs and sounds at hand.
#include <string>

#include "platform/audio.h"
#include "platform/ui.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "support/game_fixture.h"
#include "support/leave_tutorial.h"

namespace testing_support {

class CityTest : public GameTest {
 protected:
  // A new game's city, in play, its tutorial left at once (the tutorial's own tests start its stages themselves).
  void EnterCity() {
    StartToCity();
    ASSERT_EQ(Scene(), 1);
    // A new game's authored wallet is counted up at the first run; these tests count from an empty one.
    SettleCounters();
    Wallet().totalPlayerMoney = 0;
    Lm().UpDatePlayerMoney();
    SettleCounters();
    Lm().LoadGamePlay();
    engine->Step();
    LeaveTutorial();
    platform::AudioRecorder::Clear();
    saves_ = 0;
    lastSave_ = files().ReadAll("Brimvalesto.Quellar").value_or("");
  }
  void SettleCounters() {
    for (int i = 0; i < 600 && (Lm()._isMoneyEffectRunning || Lm()._isRpEffectRunning || Lm().isGemEffectRunning); ++i)
      engine->Step();
  }
  // Enters the city, then restarts it on a saved game with this wallet; stops after its first run.
  void LoadGame(int cash, int gems, int rp) {
    EnterCity();
    WriteEncrypted("Brimvalesto.Quellar", "{\"playerMoney\":" + std::to_string(cash) + ",\"totalNumberExperience\":" +
                                              std::to_string(rp) + ",\"collectiveNumberExperience\":" +
                                              std::to_string(rp) + ",\"playerGems\":" + std::to_string(gems) + "}");
    Lm().OnRestartBtnClick();
    engine->Step();
    saves_ = 0;
    lastSave_ = files().ReadAll("Brimvalesto.Quellar").value_or("");
    CountSave();
  }
  LevelManager& Lm() { return *LevelManager::Instance(); }
  ReferanceManager& Refs() { return *ReferanceManager::Instance(); }
  ProgressManager& Wallet() { return *ProgressManager::Instance(); }
  static std::string TextOf(const platform::Ref<platform::Object>& o) {
    auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  std::string CashLabel() { return TextOf(Refs().playerMoney[0]); }
  std::string GemsLabel() { return TextOf(Refs().playerGems[0]); }
  std::string RpLabel() { return TextOf(Refs().playerRp[0]); }
  float RpFill() { return Refs().rPTextParent->transform().GetChild(0).object().GetComponent<platform::Image>()->fillAmount(); }
  platform::Object& Obj(const std::string& name) {
    platform::Object* o = engine->FindObject(name, true);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  // Each save writes the file again under a fresh IV, so a change of its bytes is one save.
  void CountSave() {
    std::string now = files().ReadAll("Brimvalesto.Quellar").value_or("");
    if (now != lastSave_) ++saves_;
    lastSave_ = now;
  }
  void StepCounting(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine->Step();
      CountSave();
    }
  }
  static int Plays(const std::string& clip) { return platform::AudioRecorder::Count(clip); }

  int saves_ = 0;
  std::string lastSave_;
};

}  // namespace testing_support
