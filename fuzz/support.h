#pragma once
// What the fuzz targets share: a quiet log, one scratch data folder per process, and engines over it that hold the
// fuzzers' own save key. Each input starts from an emptied folder, so a run does not depend on the inputs before it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace fuzz {

constexpr const char* kSaveKey = "FuzzKey-16chars!";

// The scratch data folder, created on first use and removed at exit.
const std::filesystem::path& Folder();
// Removes everything in the scratch folder.
void ClearFolder();
// Removes the files of the scratch folder whose names start with the prefix.
void RemoveFiles(std::string_view prefix);
// Writes bytes to a file in the scratch folder.
void WriteFile(const std::string& name, std::string_view bytes);

// An engine over the scratch folder with the save key set; with the game's scenes registered when asked.
std::unique_ptr<platform::Engine> MakeEngine(bool withScenes);
// The menu, after its first frames.
void StartMenu(platform::Engine& engine);
// A new game's city, entered from the menu as a player does; aborts when it does not come.
void StartCity(platform::Engine& engine);

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
