#pragma once
// A new game's city in play with the story's cut-scenes at hand: their canvases, typewriters and the Next and Skip
// controls as a finger would press them.
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/sequence.h"
#include "platform/ui_probe.h"
#include "shell/city_fixture.h"
#include "story/CutSceneManager.h"
#include "story/MissionCallWriter.h"
#include "story/MissionManager.h"
#include "story/SelfTypeWriter.h"
#include "story/TutorialManager.h"

namespace story_testing {

class CutScenes : public testing_support::CityTest {
 protected:
  void SetUp() override {
    EnterCity();
    engine->GetSystem<platform::Analytics>().events().SetRecording(true);
  }
  static CutSceneManager& Cs() { return *CutSceneManager::Instance(); }
  static MissionManager& Missions() { return *MissionManager::Instance(); }
  static platform::Object& ChildOf(const platform::Ref<platform::Object>& o, int i) {
    return o->transform().GetChild(i).object();
  }
  static SelfTypeWriter& SelfWriter(const platform::Ref<platform::Object>& canvas) {
    return *ChildOf(canvas, 1).GetComponent<SelfTypeWriter>();
  }
  static MissionCallWriter& CallWriter(const platform::Ref<platform::Object>& canvas) {
    return *ChildOf(canvas, 2).GetComponent<MissionCallWriter>();
  }
  float TimeScale() { return static_cast<float>(engine->time().timeScale()); }
  // Frames until the game stands at a line's end (or `seconds` of frames have gone by); false if it never did.
  bool RunToPause(double seconds = 20) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (TimeScale() == 0) return true;
      engine->Step();
    }
    return TimeScale() == 0;
  }
  // A finger on the Next control that shows.
  bool PressNext(const platform::Ref<platform::Object>& next) {
    if (!next || !next->activeInHierarchy()) return false;
    bool ok = static_cast<bool>(platform::ui::Tap(*next));
    engine->Step();
    return ok;
  }
  // Runs the talk to its end, pressing Next at each line end; the number of presses.
  template <class Next>
  int PressNextThrough(Next next, double seconds = 120) {
    int presses = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60) && Cs().isCutSceneRunning; ++i) {
      if (TimeScale() == 0) {
        if (!PressNext(next())) return -1;
        ++presses;
      } else {
        engine->Step();
      }
    }
    return presses;
  }
  std::vector<std::string> Events() { return engine->GetSystem<platform::Analytics>().events().RecordedNames(); }
  bool Logged(const std::string& name) {
    auto all = Events();
    return std::find(all.begin(), all.end(), name) != all.end();
  }
};

}  // namespace story_testing
