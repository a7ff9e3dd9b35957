#pragma once
// The game's two scenes: the menu of saved games (0) and the city (1).
#include "platform/scene.h"

namespace scenes {

constexpr int kMenu = 0;
constexpr int kCity = 1;

void BuildMenu(platform::Engine& e);
void BuildCity(platform::Engine& e);
// Registers both scenes with the engine.
void RegisterScenes(platform::Engine& e);

}  // namespace scenes
