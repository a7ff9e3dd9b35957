// The dark-web screens of the laptop and the tablet, and the phone.
#include "scenes/city_parts.h"

namespace scenes {

void BuildCityDarkWeb(CityContext& c) { (void)c; }

}  // namespace scenes
