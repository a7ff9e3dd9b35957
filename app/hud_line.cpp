#include "app/hud_line.h"

namespace app {
std::string HudLine() { return ""; }
}  // namespace app
