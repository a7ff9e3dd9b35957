#pragma once
// A drug row or a pocket of the inventory that the finger drags onto another place of the panel. A drop on a place
// that takes the drug opens the quantity selector (or moves at once while a box is open); otherwise the dragged
// picture slides back, with a refusal dialog when the place has no room.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "trade/SellableDrug.h"

class DragableItem : public platform::Component {
 public:
  // The inventory canvas, taken at each pointer down.
  platform::Ref<platform::Object> dragableItemCanvas;
  // The place the row shows (a StorageType value); 2147483647 for none.
  int currentPlaceIndex = 2147483647;
  DrugType drugType = DrugType::Marijuana;
  // Grams of the row's line.
  int totalItems = 0;
  // Where the drag began, in the canvas's local coordinates (origin at its centre).
  platform::Vector2 _origanOfItem{};
  // The shared drag picture.
  platform::Ref<platform::Object> _itemToDrag;
  // The finger moved since it went down.
  bool _isDragHappens = false;

  virtual void OnPointerDown(const platform::PointerData& eventData);
  virtual void OnPointerUp(const platform::PointerData& eventData);
  virtual void OnDrag(const platform::PointerData& eventData);

  void SelectItemToDrag();
  void OnItemDrag();
  void DeSelectItem();
  // The first shown drop image under the finger decides the place; 2147483647 and false when there is none.
  bool CheckForCorrectDrop(int& _RectIndex) const;
  void HideObject();

  PLATFORM_METHODS(DragableItem, platform::Component, {"HideObject", &DragableItem::HideObject})

 private:
  platform::Vector2 LocalPoint(platform::Vector2 screen) const;
  // The finger's last screen point.
  platform::Vector2 finger_{};
};
