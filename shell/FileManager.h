#pragma once
// The index of saved games: reads and writes it, builds the list of the menu, selects, loads, creates and deletes
// games. In the city a second one only moves the current game to the top after every save.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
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
  // The index as last read or written is kept for the whole run, so a save does not decrypt and parse the file it
  // wrote itself; only when the file's bytes are no longer those is it read again. A game created in the list is
  // named in the file only from its first save on, once its own file exists; until then it is listed from memory.
  // None when there is no index (or an empty one), and when the save key setting is malformed or does not open the
  // saved games here (an error is logged and no file is touched). An unreadable index is moved aside
  // (Files::KeepAside) and rebuilt from the save files present, so no game is orphaned.
  std::optional<SaveDataOfSavedFiles> LoadFilesData();
  bool SaveFilesData(std::string& status, const std::vector<FileData>& filedata, const std::string& File_Name,
                     bool isFirst);
  // A new entry at the top. False when the limit refused the write or the name cannot be a file name.
  bool SaveNewFile(std::string& status, int Money, int iconIndex, int rp, int gems, int levelNum,
                   const std::string& File_Name);
  // Moves the current game (found by its name) to the top with fresh values, in one write.
  bool UpdateFileData(int index, std::string& status, int icon, int rp, int gems, int levelNum);
  // The same, together with the game's own file (`bytes`, written first). True when the game's file was written,
  // also when the index refused the entry.
  bool SaveGameAndUpdateFileData(const std::string& name, std::string_view bytes, int index, std::string& status,
                                 int icon, int rp, int gems, int levelNum);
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

  // ---- a save key that opens nothing
  // True when the index and every saved game in the folder fail to decrypt with this key although each has the
  // layout of an encrypted file: the key is wrong (a changed setting), not the files.
  static bool KeyOpensNoSavedGame(platform::Files& files, const std::string& key);
  // Reports such a key once and remembers it for the run: no saved game is read, written or moved with it.
  static void RefuseSaveKey(platform::Files& files, const std::string& key);
  static bool IsSaveKeyRefused(platform::Files& files, const std::string& key);

  PLATFORM_METHODS(FileManager, Component, {"AutoSelect", &FileManager::AutoSelect},
                   {"LoadTheLevel", &FileManager::LoadTheLevel})

 private:
  FileData MakeEntry(const std::string& name, int money, int icon, int rp, int gems, int level) const;
  std::vector<FileData> RebuildFromSaveFiles();
  std::vector<FileData> ReadIndexFile(const std::optional<std::string>& bytes, const std::string& key);
  void SetButtonUsable(const ObjRef& button, bool usable);
  bool WriteFilesData(std::string& status, const std::vector<FileData>& filedata,
                      const platform::Files::Replacement* gameFile);
  bool MoveToTop(const std::string& name, int index, std::string& status, int icon, int rp, int gems, int levelNum,
                 const platform::Files::Replacement* gameFile);
  bool WriteIndex(const std::vector<FileData>& entries, const platform::Files::Replacement* gameFile = nullptr);
  // The last write was refused because the list was longer than maxLimit.
  bool limitRefused_ = false;
};
