// The drug trade in the city.
#include "scenes/city_parts.h"

namespace scenes {

void BuildCityTrade(CityContext& c) { (void)c; }

}  // namespace scenes
