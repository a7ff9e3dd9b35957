// The corner minimap and the city map.
#include "platform/minimap.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/ReferanceManager.h"

namespace scenes {

// The minimap follows the player. Its own children come first (mask, content, frame); the icons of
// the map items are made after them, the frame after each item is enabled. The district and place labels and the
// locked district's shade are items in the city whose icons play hides; the items themselves stay.
void BuildCityMap(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  platform::Object& map = build::Group(e, "MiniMap", c.hud);
  auto& minimap = map.AddComponent<platform::Minimap>();
  minimap.target = r.FirstPersonPlayer;
  r.miniMapPrent = &map;
  e.CreateObject("MapMask", &map.transform());
  platform::Object& content = e.CreateObject("MapContent", &map.transform());
  r.mapContent = &content;
  r.mapInfo.contentUnZoomedCoordinates = {0, 0, 0};
  e.CreateObject("MapFrame", &map.transform());

  platform::Object& labels = e.CreateObject("MapLabels");
  struct Label {
    const char* name;
    platform::Vector3 at;
  };
  for (const Label& l : {Label{"EastDistrictLabel", {0, 0, 40}}, Label{"WestDistrictLabel", {0, 0, 160}},
                         Label{"HomeLabel", {0, 0, 0}}}) {
    platform::Object& label = e.CreateObject(l.name, &labels.transform());
    label.transform().SetPosition(l.at);
    label.AddComponent<platform::MapItem>();
    r.cityTextIndicatorOnMap.emplace_back(&label);
  }
  platform::Object& locked = e.CreateObject("MapLockedDistrict", &labels.transform());
  locked.transform().SetPosition({0, 0, 160});
  locked.AddComponent<platform::MapItem>().size = 40;
  r.mapLockedDistrict = &locked;
}

}  // namespace scenes
