#pragma once
// The one-line HUD the terminal shows above the panels: empty while the HUD is hidden.
#include <string>

namespace app {
std::string HudLine();
}
