/*
 * Turns finger events into a move of drugs between two places of the inventory. Pointer down gives
 * the shared drag picture the row's icon, each drag event moves and shows it, and pointer up looks
 * for a drop place under the finger. A valid drop hands over to the quantity selector, and nothing
 * is moved here; otherwise the picture glides back to its start. All rows share that one picture,
 * so each press sets it up afresh.
 */
#include "trade/DragableItem.h"

#include "platform/tween.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "trade/ClientManager.h"
#include "trade/ClientModel.h"
#include "trade/DrugsManager.h"

namespace {

platform::RectTransform* RectOf(const platform::Ref<platform::Object>& o) {
  return o ? o->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

// As with any widget, a switched-off drag (an empty pocket, a delivery-box row) or a hidden row takes no finger.
void DragableItem::OnPointerDown(const platform::PointerData& eventData) {
  if (!isActiveAndEnabled()) return;
  finger_ = eventData.position;
  SelectItemToDrag();
}

void DragableItem::OnDrag(const platform::PointerData& eventData) {
  if (!isActiveAndEnabled()) return;
  finger_ = eventData.position;
  OnItemDrag();
}

void DragableItem::OnPointerUp(const platform::PointerData& eventData) {
  if (!isActiveAndEnabled()) return;
  finger_ = eventData.position;
  DeSelectItem();
}

// Measures from the centre of the canvas: on a canvas covering 0 to 1080 by 0 to 1920 the centre
// is (540, 960), so a finger at (600, 900) gives (60, -60).
platform::Vector2 DragableItem::LocalPoint(platform::Vector2 screen) const {
  platform::Rect r = dragableItemCanvas ? platform::ScreenRectOf(*dragableItemCanvas) : platform::Rect{};
  return screen - r.center();
}

void DragableItem::SelectItemToDrag() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  // The canvas must be set before LocalPoint is called, as that measures from it.
  dragableItemCanvas = refs->inventoryParentCanvas;
  _itemToDrag = refs->itemTodrag;
  _origanOfItem = LocalPoint(finger_);
  if (auto* rect = RectOf(_itemToDrag)) rect->anchoredPosition = _origanOfItem;
  int d = static_cast<int>(drugType);
  if (auto* image = _itemToDrag ? _itemToDrag->GetComponent<platform::Image>() : nullptr)
    if (d >= 0 && d < static_cast<int>(refs->drugItems.size()))
      image->sprite = platform::Sprite::Named(refs->drugItems[d].drugIcon);
  // The picture isn't shown yet; the first OnItemDrag does that, so a plain tap doesn't flash it.
  _isDragHappens = false;
}

void DragableItem::OnItemDrag() {
  _isDragHappens = true;
  if (auto* rect = RectOf(_itemToDrag)) rect->anchoredPosition = LocalPoint(finger_);
  if (_itemToDrag) _itemToDrag->SetActive(true);
}

bool DragableItem::CheckForCorrectDrop(int& _RectIndex) const {
  ReferanceManager* refs = ReferanceManager::Instance();
  // The position in this list becomes the StorageType in DeSelectItem, so its order must follow
  // that enum. Images that aren't active in the scene are passed over and can't catch a drop.
  if (refs)
    for (std::size_t place = 0; place < refs->dragedItemPlacePositions.size(); ++place)
      for (const auto& image : refs->dragedItemPlacePositions[place].dragablePlaces) {
        platform::Image* img = image.get();
        if (!img || !img->object().activeInHierarchy()) continue;
        if (platform::ScreenRectOf(img->object()).Contains(finger_)) {
          _RectIndex = static_cast<int>(place);
          return true;
        }
      }
  _RectIndex = kMissingIndex;
  return false;
}

void DragableItem::DeSelectItem() {
  LevelManager* lm = LevelManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  if (!lm || !dm) return;
  int target = kMissingIndex;
  bool found = CheckForCorrectDrop(target);
  // Both casts may hold meaningless values at this point; they count only after found and
  // IsValidStorageType have been tested.
  StorageType to = static_cast<StorageType>(target);
  StorageType from = static_cast<StorageType>(currentPlaceIndex);
  // The room left can be negative when returned grams have overfilled a pocket, hence <= 0.
  if (found && target != currentPlaceIndex && dm->GetRemainingQuantityByIndex(to, drugType) <= 0) {
    if (lm->isClientDeliverPanelOpen) {
      ClientModel* client = lm->currentClientModle.get();
      bool inOrder = false;
      // A rest of 0 has two causes, and inOrder tells them apart: true picks message 0 for a line
      // already filled, false picks 1 for a drug the client didn't order.
      dm->RemaingItemInPlacedOrder(inOrder, client ? client->clientIndex : kMissingIndex, drugType);
      lm->ConfigueMassageForInvalidItemMoveClient(inOrder ? 0 : 1);
    } else {
      lm->ConfigueMassageForInvalidItemMove();
    }
  }
  if (found && IsValidStorageType(currentPlaceIndex) && dm->CanMoveDrugToGivenPlace(to, from, drugType)) {
    platform::Sprite icon;
    if (auto* image = _itemToDrag ? _itemToDrag->GetComponent<platform::Image>() : nullptr) icon = image->sprite;
    HideObject();
    lm->ShowQuantitySelector(icon, *this, target, totalItems);
    return;
  }
  // After a tap the picture never left its start, so there is nothing to slide back.
  if (!_isDragHappens) return;
  if (auto* rect = RectOf(_itemToDrag)) {
    platform::tween::AnchorPosX(*rect, _origanOfItem.x, 0.3f);
    platform::tween::AnchorPosY(*rect, _origanOfItem.y, 0.3f);
  }
  // The delay equals the length of the slide, so the picture vanishes on arrival. The call goes by
  // name and needs the entry in PLATFORM_METHODS.
  CallLater("HideObject", 0.3f);
}

void DragableItem::HideObject() {
  if (_itemToDrag) _itemToDrag->SetActive(false);
}
