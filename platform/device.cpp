#include "platform/device.h"

#include <algorithm>

#include "platform/settings.h"

namespace platform {

Device::Device(Engine& engine) {
  Settings& s = engine.settings();
  SetScreen(s.GetInt("screen_width", width_), s.GetInt("screen_height", height_),
            static_cast<float>(s.GetDouble("screen_dpi", dpi_)));
  reachable_ = s.GetBool("internet_reachable", true);
  productName_ = s.GetString("product_name", productName_);
}

void Device::SetScreen(int widthPixels, int heightPixels, float dpi) {
  // A screen of no pixels would make every layout ratio divide by zero.
  width_ = std::max(1, widthPixels);
  height_ = std::max(1, heightPixels);
  dpi_ = dpi > 0 ? dpi : 1;
}

}  // namespace platform
