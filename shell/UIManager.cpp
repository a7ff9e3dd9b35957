/*
 * Picks one of three UI layouts from the screen size and makes it the active one. Enabling the
 * manager stores the device class first, because SetUIAccordingToDeveice reads it to index the
 * layouts. That step switches the layout roots, copies the layout's fields into the registry and
 * then sets up the map from the registry.
 */
#include "shell/UIManager.h"

#include <cmath>

#include "platform/device.h"
#include "platform/minimap.h"
#include "platform/ui.h"
#include "shell/LevelManager.h"

UILayoutReferences UILayoutReferences::From(const ReferanceManager& refs) {
  UILayoutReferences out;
#define CITY_LAYOUT_FIELD(f) out.f = refs.f;
  // Expands to one assignment per listed field; the macro is undefined afterwards so that ApplyTo
  // can define it for the opposite direction.
  CITY_LAYOUT_FIELDS(CITY_LAYOUT_FIELD)
#undef CITY_LAYOUT_FIELD
  return out;
}

void UILayoutReferences::ApplyTo(ReferanceManager& refs) const {
#define CITY_LAYOUT_FIELD(f) refs.f = f;
  CITY_LAYOUT_FIELDS(CITY_LAYOUT_FIELD)
#undef CITY_LAYOUT_FIELD
}

void UIManager::OnEnabled() {
  auto& device = engine().GetSystem<platform::Device>();
  currentDeviceName = ChooseDevice(device.screenWidth(), device.screenHeight());
  SetUIAccordingToDeveice();
}

int UIManager::GetRatioIndex(float _ratio) const {
  if (!std::isfinite(_ratio)) return kNoRatio;
  int nearest = kNoRatio;
  float best = 0;
  for (int i = 0; i < static_cast<int>(basicRatio.size()); ++i) {
    const Ratio& r = basicRatio[i];
    // An entry without a height stands for no ratio.
    if (r.height == 0) continue;
    float value = static_cast<float>(r.width) / static_cast<float>(r.height);
    if (value == _ratio) return i;
    float d = (value - _ratio) * (value - _ratio);
    // The strict comparison keeps the earlier entry on a tie. With entries 4:3 and 16:9, a ratio
    // of 1.5 has squared distances of about 0.028 and 0.077, so entry 0 wins.
    if (nearest == kNoRatio || d < best) {
      nearest = i;
      best = d;
    }
  }
  return nearest;
}

DeviceName UIManager::ChooseDevice(int width, int height) const {
  int index = height == 0 ? kNoRatio : GetRatioIndex(static_cast<float>(width) / static_cast<float>(height));
  if (index == 0) return DeviceName::IPad;
  // The width test comes after the tablet test, so a 1792-wide screen nearest to entry 0 still
  // counts as a tablet.
  if (index == 1 || width == 1792) return DeviceName::IphoneX;
  return DeviceName::IPhone;
}

void UIManager::SetUIAccordingToDeveice() {
  const int chosen = static_cast<int>(currentDeviceName);
  const UISpecifications& layout = uISpecifications[chosen];
  // Layouts may share a root; the chosen one's stays shown.
  for (int i = 0; i < 3; ++i)
    if (i != chosen && uISpecifications[i].UIParent && uISpecifications[i].UIParent != layout.UIParent)
      uISpecifications[i].UIParent->SetActive(false);
  if (layout.UIParent) layout.UIParent->SetActive(true);
  // The roots are already switched here, so without a registry the chosen layout is shown but none
  // of its references are copied.
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  layout.ApplyTo(*refs);
  if (LevelManager* lm = LevelManager::Instance()) lm->offSetForMappZoom = layout.offSetForMappZoom;
  refs->deviceIndex = chosen;
  // Must follow ApplyTo, since it reads the map geometry and map objects that ApplyTo has just put
  // into the registry.
  ApplyCoustionValues();
}

void UIManager::ApplyCoustionValues() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  const MapInfo& info = refs->mapInfo;
  if (refs->miniMapPrent)
    if (auto* map = refs->miniMapPrent->GetComponentInChildren<platform::Minimap>(true)) {
      map->fullMapPosition = info.fullMapPosition;
      map->fullMapRotation = info.fullMapRotation;
      map->fullMapSize = info.fullMapSize;
    }
  if (refs->mapContent)
    if (auto* rect = refs->mapContent->GetComponent<platform::RectTransform>()) {
      rect->anchoredPosition = {info.contentUnZoomedCoordinates.x, info.contentUnZoomedCoordinates.y};
      rect->sizeDelta = info.fullMapContentSize;
    }
}

// For 1920 and 1080 the remainders are 840, 240, 120 and 0, which gives 120. A height of 0 returns
// the width unchanged.
int UIManager::GetComanDiviser(int _width, int _height) {
  while (_height != 0) {
    int rest = _width % _height;
    _width = _height;
    _height = rest;
  }
  return _width;
}
