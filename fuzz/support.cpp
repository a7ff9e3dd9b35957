/*
 * Gives the fuzz targets a scratch folder, a stopped clock and engines built over both. Folder()
 * makes the directory on its first call, and the other file helpers resolve their paths through
 * it. StartMenu and StartCity load the game's scenes, so they need an engine made with withScenes
 * true.
 */
#include "fuzz/support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "scenes/scenes.h"

namespace fuzz {

namespace {
// The clock stands still, so time-dependent paths give the same answer for the same input.
platform::FixedClock& Clock() {
  static platform::FixedClock clock{2024, 6, 5, 14, 5, 9};
  return clock;
}
}  // namespace

const std::filesystem::path& Folder() {
  static platform::TempDir* dir = [] {
    // Warnings about damaged input are the expected answer to most inputs; printing them would dominate the run.
    platform::log::SetConsole(false);
    return new platform::TempDir();
  }();
  // The comma expression yields true after registering, so the static's one initialisation
  // registers the deletion once, however often Folder() is called.
  static const bool removeAtExit = (std::atexit([] { delete dir; }), true);
  (void)removeAtExit;
  return dir->path();
}

void ClearFolder() { RemoveFiles(""); }

// An empty prefix matches every name, which is how ClearFolder empties the folder. Directories
// that match go too, with their contents.
void RemoveFiles(std::string_view prefix) {
  std::error_code ec;
  // Paths are collected before any removal, because whether a directory_iterator notices entries
  // deleted during its walk is unspecified.
  std::vector<std::filesystem::path> doomed;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
    if (entry.path().filename().string().starts_with(prefix)) doomed.push_back(entry.path());
  for (const auto& path : doomed) std::filesystem::remove_all(path, ec);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                         static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<platform::Engine> MakeEngine(bool withScenes) {
  platform::EngineConfig cfg;
  cfg.clock = &Clock();
  cfg.dataFolder = Folder();
  auto settings = std::make_shared<platform::Settings>();
  settings->Set("save_key", kSaveKey);
  cfg.settings = settings;
  auto engine = std::make_unique<platform::Engine>(std::move(cfg));
  if (withScenes) scenes::RegisterScenes(*engine);
  return engine;
}

void StartMenu(platform::Engine& engine) {
  engine.LoadScene(scenes::kMenu);
  engine.Step(2);
}

void StartCity(platform::Engine& engine) {
  engine.LoadScene(scenes::kMenu);
  // The bound of 600 steps turns a city that never comes into an abort below instead of an endless
  // loop.
  for (int i = 0; i < 600 && engine.ActiveSceneIndex() != scenes::kCity; ++i) engine.Step();
  engine.Step();
  if (engine.ActiveSceneIndex() != scenes::kCity) {
    std::fprintf(stderr, "fuzz: the city did not start\n");
    std::abort();
  }
}

}  // namespace fuzz
