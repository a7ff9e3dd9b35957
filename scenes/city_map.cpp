// The corner minimap and the city map.
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/ReferanceManager.h"

namespace scenes {

void BuildCityMap(CityContext& c) {
  platform::Engine& e = c.e;
  platform::Object& map = build::Group(e, "MiniMap", c.hud);
  c.refs.miniMapPrent = &map;
  for (int i = 0; i < 3; ++i) {
    platform::Object& marker = e.CreateObject("CityTextIndicator" + std::to_string(i), &map.transform());
    c.refs.cityTextIndicatorOnMap.emplace_back(&marker);
  }
  c.refs.mapLockedDistrict = &e.CreateObject("MapLockedDistrict", &map.transform());
}

}  // namespace scenes
