/*
 * Brings a test into the running city and gives it short ways to reach the map panel, the store
 * and the dialog, to read their texts and to press their buttons. SetUp ends with an empty
 * analytics record, so a test sees just the events it causes. Parts of the map panel are found by
 * child indexes kept in the level manager and then by path, so the helpers depend on the panel's
 * layout. Taps go through the platform's list of visible buttons, and time moves only when a test
 * steps the engine.
 */
#pragma once
// A city in play, outside the first-play tutorial, with the map's and the store's parts at hand by their places.
#include <string>
#include <vector>

#include "mapstore/ShopManager.h"
#include "platform/analytics.h"
#include "platform/minimap.h"
#include "platform/ui.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/city_fixture.h"
#include "story/TutorialManager.h"

namespace testing_support {

class MapTest : public CityTest {
 protected:
  void SetUp() override {
    EnterCity();
    // Cleared before play is loaded: while this flag is set, the map's zoom button can refuse to
    // open the map.
    TutorialManager::Instance()->isFullTutorialIsRunning = false;
    GameManager::Instance().isCountinueButtonpressed = true;
    Lm().LoadGamePlay();
    engine->Step();
    Analytics().SetRecording(true);
    // Clearing comes last, so that nothing recorded up to here is counted as an event of the test.
    Analytics().ClearRecorded();
  }
  platform::AnalyticsSink& Analytics() { return engine->GetSystem<platform::Analytics>().events(); }
  // Reading also empties the record, so each call returns the events since the call before it; two
  // calls in a row give an empty second list.
  std::vector<std::string> Events() {
    std::vector<std::string> out = Analytics().RecordedNames();
    Analytics().ClearRecorded();
    return out;
  }
  ShopManager& Shop() { return *ShopManager::Instance(); }
  platform::Object& MapPanel() { return *Refs().missionInformationPanel; }
  platform::Object& MapChild(int i) { return MapPanel().transform().GetChild(i).object(); }
  // Throws with the missing path and its parent's name, so a changed layout ends the test with a
  // readable message instead of a null dereference.
  platform::Object& Path(platform::Object& from, const std::string& path) {
    platform::Transform* t = from.transform().Find(path);
    if (!t) throw std::runtime_error("no " + path + " under " + from.name);
    return t->object();
  }
  platform::Object& Store() { return MapChild(Lm().storeOnMapIndex); }
  platform::Object& InfoPanel() { return Path(Store(), "StoreFrame/Pages/ItemInfoPanel"); }
  platform::Object& Dialog() { return MapChild(Lm().confimationPanelOnMapIndex); }
  platform::Object& GearPage() { return Path(Store(), "StoreFrame/Pages/GearPage"); }
  std::string Title() { return MapChild(Lm().topBarOnMapIndex).transform().GetChild(1).object().GetComponent<platform::Text>()->text; }
  platform::Minimap& Widget() { return *Refs().miniMapPrent->GetComponent<platform::Minimap>(); }
  static std::string Text(platform::Object& o) {
    auto* t = o.GetComponent<platform::Text>();
    return t ? t->text : "<none>";
  }
  // The labels of the buttons a finger can reach in the map panel.
  std::vector<std::string> Buttons() {
    std::vector<std::string> out;
    for (const auto& b : platform::ui::VisibleButtons(MapPanel())) out.push_back(b.label);
    return out;
  }
  bool HasButton(const std::string& label) {
    for (const std::string& b : Buttons())
      if (b == label) return true;
    return false;
  }
  // Looks through the whole screen, not just the map panel as Buttons() does. Several buttons may
  // share a label, so each is tried until one accepts the tap, and the refusals are gathered for
  // the message. FAIL returns from this helper alone; the calling test runs on.
  void TapButton(const std::string& label) {
    std::string why;
    for (const auto& b : platform::ui::VisibleButtons())
      if (b.label == label) {
        platform::ui::TapResult r = platform::ui::Tap(b.button->object());
        if (r) return;
        why += "; " + r.reason;
      }
    FAIL() << "no tappable button " << label << why;
  }
  void Seconds(double s) { engine->StepSeconds(s); }
};

}  // namespace testing_support
