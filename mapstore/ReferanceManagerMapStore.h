#pragma once
// ReferanceManager, city-map and store part.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

// The full-screen geometry of the city map and where its content sits unzoomed.
struct MapInfo {
  float fullMapdefultHeight = 0;
  float contentZoomSize = 0;
  platform::Vector3 cameraPosition, fullMapPosition, fullMapRotation;
  platform::Vector2 fullMapSize, fullMapContentSize;
  platform::Vector3 contentUnZoomedCoordinates;
};

// A row of the gems-to-cash exchange.
struct GemsToCreditsConvert {
  int GemsAmount = 0;
  int CreditsAmount = 0;
  platform::Sprite icon;
};

class ReferanceManagerMapStore {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  ObjRef miniMapPrent;
  ObjRef missionInformationPanel;
  // Minimap items (objects with a map item): the locked district's shade and the district and place labels.
  ObjRef mapLockedDistrict;
  std::vector<ObjRef> cityTextIndicatorOnMap;

  // ---- the map: its content (put back to mapInfo.contentUnZoomedCoordinates while the map is in its corner),
  // buttons, overlay and icons
  ObjRef mapContent, mapCloseButton, mapBlackOverlay, StaticLocationsMapParent;
  MapInfo mapInfo;
  ObjRef barMapIcon, homeMapIcon, playerIconOnMap, gasStationMapIcon;
  ObjRef mapPoint_house, mapPoint_hideOut, mapPoint_Bar, mapPoint_chemLab;
  std::vector<platform::Sprite> mapAtlas;
  // Icon numbers in the map atlas.
  int mapIndex_house = 0, mapIndex_player = 0, mapIndex_playerFocus = 0, mapIndex_circleForMap = 0,
      mapIndex_client = 0, mapIndex_hideOut = 0, mapIndex_Bar = 0, mapIndex_chemLab = 0, mapIndex_informar = 0,
      mapIndex_Bartender = 0, mapIndex_Chemist = 0, mapIndex_Bike = 0;
  float missionRightBarVisiblePos = 0, missionRightBarHidePos = 0;

  // ---- the store
  std::vector<GemsToCreditsConvert> gemsToCreadits;
  float storeInfoRightBarVisiblePos = 0, storeInfoRightBarHidePos = 0;
  platform::Vector2 centerItemInfoPosInStoreInfoBar, stopItemInfoPosInStoreInfoBar;
  std::vector<platform::Sprite> gareItemsOnButtonsInStore, gareItemsOffButtonsInStore, topBatInStoreOnButtons,
      topBatInStoreOffButtons;
  platform::Sprite rewardedVideoSpriteOnStore, getGemsButton;
};
