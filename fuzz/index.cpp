// The index of saved games as a data folder could hold it, read by the menu and shown as its list of games.
#include "fuzz/support.h"
#include "shell/FileManager.h"
#include "shell/SaveFileCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<platform::Engine> engine = [] {
    auto e = fuzz::MakeEngine(true);
    fuzz::StartMenu(*e);
    return e;
  }();
  fuzz::ClearFolder();
  fuzz::WriteFile(std::string(save_codec::kIndexFileName), fuzz::Bytes(data, size));
  FileManager& files = *engine->FindFirst<FileManager>();
  (void)files.LoadFilesData();
  files.UpdateGameSlots();
  engine->Step();
  return 0;
}
