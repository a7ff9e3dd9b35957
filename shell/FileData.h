/*
 * Describes one saved game and the list of them, and tells the JSON layer how to read and write
 * both. The list wraps its vector in an object, so the index is one JSON object with a single
 * "fileData" member. Position 0 is the newest game.
 */
#pragma once
// The index of saved games: one entry per game, newest first.
#include <string>
#include <vector>

#include "platform/json.h"

struct FileData {
  std::string fileName;
  std::string date;  // "dd / MM / yyyy"
  std::string time;  // "hh:mm:ss tt"
  int filePic = 0;
  int CurrentCredits = 0;
  int currentRP = 0;
  int currentGems = 0;
  int currentLevel = 0;
};

struct SaveDataOfSavedFiles {
  std::vector<FileData> fileData;
  SaveDataOfSavedFiles() = default;
  explicit SaveDataOfSavedFiles(std::vector<FileData> data) : fileData(std::move(data)) {}
  int totalNumbeOfFiles() const { return static_cast<int>(fileData.size()); }
};

template <>
struct platform::JsonFields<FileData> {
  // The quoted strings are the keys in the index file: a member can be renamed freely, but a
  // changed string no longer matches files already written.
  static constexpr auto fields = std::make_tuple(
      platform::Field("fileName", &FileData::fileName), platform::Field("date", &FileData::date),
      platform::Field("time", &FileData::time), platform::Field("filePic", &FileData::filePic),
      platform::Field("CurrentCredits", &FileData::CurrentCredits), platform::Field("currentRP", &FileData::currentRP),
      platform::Field("currentGems", &FileData::currentGems), platform::Field("currentLevel", &FileData::currentLevel));
};

template <>
struct platform::JsonFields<SaveDataOfSavedFiles> {
  static constexpr auto fields = std::make_tuple(platform::Field("fileData", &SaveDataOfSavedFiles::fileData));
};
