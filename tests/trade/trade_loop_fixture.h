#pragma once
// The city in play after the tutorial (controls shown, nothing paused), with the inventory, the order-complete
// screen and the client figures at hand: read them as the player sees them, drag like a finger and tap.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "city_trade_fixture.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "shell/EventManager.h"
#include "shell/effects/FadeOutFadeInEffect.h"
#include "story/TutorialManager.h"
#include "trade/DragableItem.h"
#include "support/leave_tutorial.h"

namespace trade_testing {

class TradeLoop : public TradeCity {
 protected:
  void SetUp() override {
    TradeCity::SetUp();
    lm->LoadGamePlay();
    testing_support::LeaveTutorial();
    lm->TogglePlayerControlUI(true, true, true, false, false);
    engine->Step();
    engine->GetSystem<platform::Analytics>().events().SetRecording(true);
    Settle();
    platform::AudioRecorder::Clear();
  }

 public:
  // Lets the HUD count-ups and any screen or grant end, a delivery's screen that is still to come included.
  void Settle() {
    for (int i = 0; i < 60 * 30 && (lm->_isRespectAnimationRunning || lm->_isMoneyEffectRunning ||
                                    lm->_isRpEffectRunning || lm->isGemEffectRunning || !lm->dueOrderPay.empty());
         ++i)
      engine->Step();
  }

  // ---- the inventory as shown
  Obj* Frame() { return Child(refs->inventoryPanel, 0); }
  Obj* ActionButton() { return Child(Frame(), 8); }
  Obj* BackButton() { return Child(Frame(), 9); }
  std::string Title() { return TextOf(Child(refs->inventoryTitleInInventory, 0)); }
  std::string ActionLabel() { return Shown(ActionButton()) ? TextOf(Child(ActionButton(), 0)) : ""; }
  struct Row {
    std::string icon, name, grams;
    bool glowing;
    bool operator==(const Row&) const = default;
    friend void PrintTo(const Row& r, std::ostream* os) {
      *os << "{" << r.icon << ", " << r.name << ", " << r.grams << (r.glowing ? ", glowing}" : "}");
    }
  };
  // The shown rows of a list: icon picture, name, grams, and whether it glows.
  std::vector<Row> Rows(const platform::Ref<Obj>& parent) {
    std::vector<Row> out;
    for (platform::Transform* t : parent->transform().children()) {
      Obj& row = t->object();
      if (!row.activeSelf()) continue;
      auto* glow = row.GetComponent<FadeOutFadeInEffect>();
      bool glowing = glow && glow->isActiveAndEnabled();
      out.push_back(Row{SpriteOf(Child(&row, 0)), TextOf(Child(&row, 1)), TextOf(Child(&row, 2)), glowing});
    }
    return out;
  }
  Obj* RowOf(const platform::Ref<Obj>& parent, int i) {
    int shown = 0;
    for (platform::Transform* t : parent->transform().children())
      if (t->object().activeSelf() && shown++ == i) return &t->object();
    return nullptr;
  }
  // The centre of the first drop picture of a place.
  platform::Vector2 DropPoint(StorageType place) {
    auto& images = refs->dragedItemPlacePositions[static_cast<int>(place)].dragablePlaces;
    return platform::ScreenRectOf(images.at(0)->object()).center();
  }
  // A finger goes down on the object, moves to the point and lifts.
  void DragTo(Obj* from, platform::Vector2 to) {
    ASSERT_NE(from, nullptr);
    auto* drag = from->GetComponent<DragableItem>();
    ASSERT_TRUE(drag && drag->isActiveAndEnabled()) << from->name << " cannot be dragged";
    platform::Vector2 start = platform::ScreenRectOf(*from).center();
    drag->OnPointerDown({start, {}});
    drag->OnDrag({(start + to) * 0.5f, {}});
    drag->OnDrag({to, {}});
    drag->OnPointerUp({to, {}});
    engine->Step();
  }
  void DragTo(Obj* from, StorageType place) { DragTo(from, DropPoint(place)); }

  // ---- the quantity selector
  Obj* SelectorRowParent() { return Child(Child(Child(refs->QuantitySelectionPanel, 0), 0), 0); }
  Obj* Plus() { return Child(Child(SelectorRowParent(), 1), 1); }
  Obj* Minus() { return Child(Child(SelectorRowParent(), 1), 3); }
  std::string SelectorGrams() { return TextOf(Child(Child(SelectorRowParent(), 1), 2)); }
  Obj* SelectorOkay() { return Child(SelectorRowParent(), 2); }
  Obj* Warning() { return Child(SelectorRowParent(), 3); }

  // ---- the order-complete screen
  Obj* Content() { return Child(refs->levelClearPanel, 0); }
  std::string CashText() { return TextOf(Child(Content(), 1)); }
  std::string RpText() { return TextOf(Child(Content(), 3)); }

  int Sent(const std::string& name) {
    auto names = Events();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  // Each save writes the file again under a fresh IV, so a change of its bytes is one save.
  std::string SaveBytes() { return files().ReadAll("Brimvalesto.Quellar").value_or(""); }
  // The app starts again and the one saved game is continued from the menu's play button.
  void ContinueSavedGame() {
    Relaunch();
    engine->LoadScene(0);
    engine->StepSeconds(1.2);
    platform::Object* play = engine->FindObject("PlayButton");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(platform::ui::Tap(*play).clicked);
    engine->Step(10);
    ASSERT_EQ(Scene(), 1);
    Bind();
  }

  // A client with an accepted order, whose figure is placed by the roster's placement run.
  int AddActive(const std::string& name, Gender gender, std::vector<SellableDrug> order) {
    Client c;
    c.name = name;
    c.characterGender = gender;
    c.clientOrderStatus = ClientOrderStatus::ActiveOrder;
    c.placedOrder = std::move(order);
    cm->AllClients.push_back(c);
    return static_cast<int>(cm->AllClients.size()) - 1;
  }
  // An agent of supplier 0 waits with this order, the player beside it.
  void SupplierWaits(std::vector<std::pair<DrugType, int>> rows) {
    Order(0, rows);
    PlacePlayer(refs->supplierPoints[0]->transform().position() + platform::Vector3{2, 0, 0});
    sm->ShipClientOrder();
    engine->Step();
  }
  // A client with this order stands served: his delivery box open.
  ClientModel& ClientServed(std::vector<SellableDrug> order, const std::string& name = "Rico") {
    int c = AddActiveClient(name, std::move(order));
    ClientModel& figure = ServeClient(c);
    lm->isClientDeliverPanelOpen = false;
    lm->OpenDeliveryBox(figure);
    return figure;
  }
  ClientModel* FigureOf(int clientIndex) {
    auto it = cm->allGeneratedClients.find(clientIndex);
    return it == cm->allGeneratedClients.end() || !it->second ? nullptr : it->second->GetComponent<ClientModel>();
  }
  // The player steps next to a placed figure and into its proximity zone.
  void Approach(ClientModel& figure) {
    PlacePlayer(figure.transform().position() + platform::Vector3{1.5f, 0, 0});
    engine->Step(3);
  }
};

}  // namespace trade_testing
