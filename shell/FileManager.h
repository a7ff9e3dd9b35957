#pragma once
// The index of saved games: reads and writes it, builds the list of the menu, selects, loads, creates and deletes
// games. In the city a second one only moves the current game to the top after every save.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "shell/FileData.h"

class HomeScreen;

class FileManager : public platform::Component {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  platform::Ref<HomeScreen> homeScreen;
  ObjRef FirstSlot;  // children: 0 background, 1 picture, 2 name, 3 summary, 4 date, 5 time
  ObjRef PermissionPanel;
  ObjRef SaveFileSlotParent;
  ObjRef slotTemplate;  // the row for entries 1 and later: 0 background, 1 name, 2 summary, 3 date, 4 time
  ObjRef maxlimtGameMassage;
  ObjRef SavedFileParent;
  ObjRef TextOfFileName;  // its parent carries the input field
  ObjRef DeleteBtn;
  ObjRef loadBtn;
  ObjRef EnterName;
  ObjRef CreteBtn;
  ObjRef backBtn;
  ObjRef deleteConfirmPanel;
  std::vector<std::string> iconsList;
  std::array<std::string, 4> slotbgs{};
  ObjRef Massage;
  ObjRef deleteGameMassage;
  int maxLimit = 16;
  std::optional<SaveDataOfSavedFiles> savedFilesData;
  int PressedButtonIndex = 0;
  bool canClick = true;

  void OnCreated() override;

  // ---- the index file
  // None when there is no index (or an empty one), and when the save key setting is malformed (an error is logged
  // and no file is touched). An unreadable index is moved aside (save_codec::KeepAside) and rebuilt from the save
  // files present, so no game is orphaned.
  std::optional<SaveDataOfSavedFiles> LoadFilesData();
  bool SaveFilesData(std::string& status, const std::vector<FileData>& filedata, const std::string& File_Name,
                     bool isFirst);
  // A new entry at the top. False when the limit refused the write or the name cannot be a file name.
  bool SaveNewFile(std::string& status, int Money, int iconIndex, int rp, int gems, int levelNum,
                   const std::string& File_Name);
  // Moves the current game (found by its name) to the top with fresh values, in one write.
  bool UpdateFileData(int index, std::string& status, int icon, int rp, int gems, int levelNum);
  bool DeleteFile(int index, std::string& status);

  // ---- the list of the menu
  void UpdateGameSlots();
  void PrssedSlotButton(int currentPressed);
  bool EnterGameWorldName();
  void EnterFileName();
  void LoadOnCreat();
  void AutoSelect();
  void DeletebtnClick();
  void ComfirmDelete();
  void OpenNamePanel();
  void CloseFilesPanel();

  // ---- start-up
  void CheckForGameLoad();
  void AutoLoadGame();
  void LoadTheLevel();
  void OpenFilesPanel();
  void PermissionNoButtonClick();
  void PermissionYesButtonClick();

  static std::string SummaryText(const FileData& d, bool firstRow);

  PLATFORM_METHODS(FileManager, Component, {"AutoSelect", &FileManager::AutoSelect},
                   {"LoadTheLevel", &FileManager::LoadTheLevel})

 private:
  FileData MakeEntry(const std::string& name, int money, int icon, int rp, int gems, int level) const;
  std::vector<FileData> RebuildFromSaveFiles();
  void SetButtonUsable(const ObjRef& button, bool usable);
  bool WriteIndex(const std::vector<FileData>& entries);
};
