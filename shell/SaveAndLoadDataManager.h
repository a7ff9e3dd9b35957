#pragma once
// Writes and reads the file of one saved game, and fills the record from the live managers and back.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/SaveableData.h"
#include "shell/Singleton.h"

class SaveAndLoadDataManager : public Singleton<SaveAndLoadDataManager> {
 public:
  // Saves the current game to _fileName + ".Quellar" and moves it to the top of the index. False (and the old file
  // kept, the index untouched) when anything fails. A suspect file that the load read is first copied aside.
  bool SaveData(const std::string& _fileName);
  // Reads and applies the file; true when it was applied.
  bool LoadData(const std::string& _fileName);
  enum class LoadResult {
    Loaded,
    // No file ("File Not Found "): nothing changes.
    Missing,
    // It cannot be decrypted or parsed: it is moved aside (Files::KeepAside) with its bytes kept, and the game
    // starts new under that name.
    Damaged,
    // The save key setting is malformed, or opens none of the saved games here: nothing is read and no file is
    // moved.
    NoKey,
  };
  // A file that decrypts and parses but lacks a key the game always writes, or carries one it never writes, is
  // suspect (one flipped bit can rename a key): it loads as far as it can, and the original is kept aside before
  // the first save replaces it.
  LoadResult LoadGame(const std::string& _fileName);

  // Fills a fresh record from the managers (clearing the two live flags of every client in the roster).
  void FillDataForSave(SaveableData& record);
  // Applies a read record; `present` holds the keys the file had, for the rules that apply only present keys. Rows
  // and numbers are first held to what play can reach, each change with a warning.
  void FillDataForGameLoad(SaveableData record, const std::set<std::string>& present);
  // A record read from JSON text, with the keys it held. Throws platform::JsonError or std::runtime_error.
  static SaveableData ParseRecord(const std::string& jsonText, std::set<std::string>* present);
  // The keys of the record the game writes that `present` lacks, and those in it the game never writes.
  static std::vector<std::string> MissingKeys(const std::set<std::string>& present);
  static std::vector<std::string> UnknownKeys(const std::set<std::string>& present);

 private:
  struct SuspectOriginal {
    std::string fileName;
    std::string bytes;
  };
  std::optional<SuspectOriginal> suspect_;
};

// A small text-file writer kept beside the codec: replaces <name>.txt in the data folder and returns its path.
class FileWriter {
 public:
  static std::string write(const std::string& _text, const std::string& _fileName);
};
