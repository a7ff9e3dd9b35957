/*
 * Keeps the list of saved games, in an index file and in memory, and runs the menu that shows it.
 * Creating, saving and deleting a game pass through WriteFilesData, which applies the limit, and
 * then WriteIndex, which encodes and replaces the file. LoadFilesData answers from memory while
 * the file's bytes are the remembered ones. That memory is shared by the whole process, so several
 * managers work on one list. In scene 0 a finished write rebuilds the rows, and a pressed row
 * leaves its position in PressedButtonIndex for loading and deleting.
 */
#include "shell/FileManager.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "shell/GameManager.h"
#include "shell/HomeScreen.h"
#include "shell/effects/Blink.h"
#include "shell/LevelManager.h"
#include "shell/MenuAnalytics.h"
#include "shell/SaveFileCodec.h"
#include "shell/SoundManager.h"

namespace {

// WriteFilesData looks up "{0}" and puts the limit there. The text must keep that mark: without it
// the search gives npos and std::string::replace throws.
constexpr const char* kLimitMessage =
    "You can save maximum {0} games. Please delete any previously saved game to create new game.";

// Rows destroyed in this frame stay children until it ends; the list must not count them.
std::vector<platform::Object*> LiveChildren(const platform::Ref<platform::Object>& parent) {
  std::vector<platform::Object*> out;
  if (!parent) return out;
  for (platform::Transform* t : parent->transform().children())
    if (!t->object().dead()) out.push_back(&t->object());
  return out;
}

// A row that lacks the child, or a child without a text component, is left as it is, so the
// remaining columns are still filled.
void SetChildText(platform::Object& row, int child, const std::string& text) {
  if (platform::Transform* t = row.transform().ChildOrNull(child))
    if (auto* label = t->object().GetComponent<platform::Text>()) label->SetText(text);
}

void SetChildSprite(platform::Object& row, int child, const std::string& sprite) {
  if (platform::Transform* t = row.transform().ChildOrNull(child))
    if (auto* image = t->object().GetComponent<platform::Image>()) image->sprite = platform::Sprite::Named(sprite);
}

void SetActive(const platform::Ref<platform::Object>& o, bool active) {
  if (o) o->SetActive(active);
}

void PlayClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

// The index of the data folder in use, for the whole run.
struct IndexMemory {
  std::filesystem::path folder;
  // The entries below mirror the file as it held these bytes (none: no file). Reading a few bytes and comparing
  // them costs far less than decrypting and parsing them again.
  bool known = false;
  std::optional<std::string> bytes;
  // The list: the file's entries, with the games created since in their places.
  std::vector<FileData> entries;
  // Games created in this run whose file does not exist yet: listed, but not written to the file.
  std::set<std::string> unsaved;
  // A save key that opens none of the saved games here.
  std::optional<std::string> refusedKey;
};

IndexMemory& Memory() {
  static IndexMemory memory;
  return memory;
}

// A different data folder starts the memory afresh, so that entries, unsaved names and a refused
// key are not carried from one folder to another. The reset assigns in place, so references handed
// out earlier still point to the same object.
IndexMemory& MemoryOf(const platform::Files& files) {
  IndexMemory& memory = Memory();
  if (memory.folder != files.DataFolder()) {
    memory = IndexMemory{};
    memory.folder = files.DataFolder();
  }
  return memory;
}

// The comma expression registers the reset during static initialization and then yields true,
// which gives the constant its value.
const bool kMemoryResetRegistered =
    (platform::ProcessState::OnReset([] { Memory() = IndexMemory{}; }), true);

// WriteIndex skips the write when all entries compare equal here, so a field added to FileData
// must be added here too, or a change in that field alone would not reach the file.
bool SameEntry(const FileData& a, const FileData& b) {
  return a.fileName == b.fileName && a.date == b.date && a.time == b.time && a.filePic == b.filePic &&
         a.CurrentCredits == b.CurrentCredits && a.currentRP == b.currentRP && a.currentGems == b.currentGems &&
         a.currentLevel == b.currentLevel;
}

// Keeps the order and leaves out the games that have no file yet, giving the list as the index
// file should hold it.
std::vector<FileData> WrittenEntries(const IndexMemory& memory, const std::vector<FileData>& list) {
  std::vector<FileData> out;
  for (const FileData& d : list)
    if (!memory.unsaved.count(d.fileName)) out.push_back(d);
  return out;
}

// Fails to open with this key although a key could open it: a file of the cipher's layout (a key never changes a
// length, and a plain file opens with any key).
bool ClosedToKey(const platform::Files& files, const std::string& fileName, const std::string& key,
                 std::string_view plainMarker) {
  std::optional<std::string> bytes = files.ReadAll(fileName);
  // A missing file or one of another length says nothing about the key. For example, 48 bytes pass
  // on to the decoding, while 40 bytes fail the remainder test and 16 are too short.
  if (!bytes || bytes->size() < 32 || (bytes->size() - 16) % 16 != 0) return false;
  // Decoded text must also parse as JSON, so a wrong key whose output happens to pass Decode still
  // counts as not opening the file.
  std::optional<std::string> text = save_codec::Decode(*bytes, key, plainMarker);
  return !text || !platform::ParseJson(*text);
}

}  // namespace

bool FileManager::KeyOpensNoSavedGame(platform::Files& files, const std::string& key) {
  // A single file that is not closed to the key settles the answer as false, beginning with the
  // index and then going through the games.
  if (!ClosedToKey(files, std::string(save_codec::kIndexFileName), key, "fileData")) return false;
  bool anyGame = false;
  for (const std::string& file : files.List(save_codec::kExtension)) {
    if (file == save_codec::kIndexFileName) continue;
    if (!ClosedToKey(files, file, key, "playerMoney")) return false;
    anyGame = true;
  }
  // An index that fails alone is no proof against the key. Without a game file beside it the
  // answer is false, and ReadIndexFile treats the index as damaged.
  return anyGame;
}

void FileManager::RefuseSaveKey(platform::Files& files, const std::string& key) {
  IndexMemory& memory = MemoryOf(files);
  if (memory.refusedKey == key) return;
  memory.refusedKey = key;
  // Forces the next LoadFilesData past its remembered list to the key check, where the refused key
  // makes it return nothing.
  memory.known = false;
  platform::log::Error("the save key does not open the saved games in " + files.DataFolder().string() +
                       ": the index and every saved game fail to decrypt with it. No file was moved or written; set "
                       "the save_key that wrote them in settings.json");
}

bool FileManager::IsSaveKeyRefused(platform::Files& files, const std::string& key) {
  // While no key has been refused the optional is empty, and an empty optional equals no string,
  // not even an empty one.
  return MemoryOf(files).refusedKey == key;
}

// A stored level of 0 is shown as 1. The first row differs from the others only in the spacing
// before the RP sprite.
std::string FileManager::SummaryText(const FileData& d, bool firstRow) {
  return "Credits: " + platform::FormatGrouped(d.CurrentCredits) + " <sprite=\"cash\" index=0>" + "    Gems: " +
         std::to_string(d.currentGems) + " <sprite=\"Meds\" index=10>    <color=\"green\">Lv</color>: " +
         std::to_string(d.currentLevel == 0 ? 1 : d.currentLevel) +
         (firstRow ? "   <sprite=\"RP\" index=0>: " : "    <sprite=\"RP\" index=0>: ") + std::to_string(d.currentRP);
}

void FileManager::OnCreated() {
  if (engine().ActiveSceneIndex() != 0) return;
  SetButtonUsable(loadBtn, false);
  SetButtonUsable(DeleteBtn, false);
  platform::Files& files = engine().files();
  // A folder with this game file but no index gets an index with the single entry "Drugs". The
  // empty list and name passed along are not used when isFirst is true.
  if (!files.Exists(save_codec::kIndexFileName) && files.Exists("Drugs.Quellar")) {
    std::string status;
    SaveFilesData(status, {}, "", true);
  }
  UpdateGameSlots();
}

// Date and time are taken from one reading of the clock, so they cannot fall on two sides of
// midnight. They are the moment the entry is made, which is why a game moved to the top also gets
// a new stamp.
FileData FileManager::MakeEntry(const std::string& name, int money, int icon, int rp, int gems, int level) const {
  platform::LocalDateTime now = engine().clock().Now();
  FileData d;
  d.fileName = name;
  d.date = platform::FormatDate(now);
  d.time = platform::FormatTime12(now);
  d.filePic = icon;
  d.CurrentCredits = money;
  d.currentRP = rp;
  d.currentGems = gems;
  d.currentLevel = level;
  return d;
}

std::vector<FileData> FileManager::RebuildFromSaveFiles() {
  std::vector<FileData> out;
  for (const std::string& file : engine().files().List(save_codec::kExtension)) {
    std::string name = file.substr(0, file.size() - save_codec::kExtension.size());
    if (file == save_codec::kIndexFileName || !save_codec::IsSafeGameName(name)) continue;
    // Only the name can be recovered from a file name. The figures start at zero, the level at 1
    // and the stamp is the time of the rebuild; the next save of that game replaces the entry with
    // current values.
    out.push_back(MakeEntry(name, 0, 0, 0, 0, 1));
  }
  return out;
}

std::vector<FileData> FileManager::ReadIndexFile(const std::optional<std::string>& bytes, const std::string& key) {
  platform::Files& files = engine().files();
  // An unreadable file, a failed decode, bad JSON and an exception from FromJson all end in the
  // one handler below, so each is treated in the same way.
  try {
    if (!bytes) throw std::runtime_error("cannot read it");
    std::string error;
    auto text = save_codec::Decode(*bytes, key, "fileData", &error);
    if (!text) throw std::runtime_error(error);
    auto json = platform::ParseJson(*text, &error);
    if (!json) throw std::runtime_error("not JSON: " + error);
    SaveDataOfSavedFiles data;
    platform::FromJson(*json, data);
    return std::move(data.fileData);
  } catch (const std::exception& e) {
    // This test has to come before KeepAside: with a wrong key the index may be intact, and moving
    // it away would lose the real list. The empty result is not a list; LoadFilesData checks for
    // the refusal right after the call.
    if (KeyOpensNoSavedGame(files, key)) {
      RefuseSaveKey(files, key);
      return {};
    }
    // Never answer a damaged index with a single new game: that would orphan every other save.
    std::string aside = files.KeepAside(save_codec::kIndexFileName);
    platform::log::Error(std::string("the index of saved games is damaged (") + e.what() + "); " +
                         (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside) +
                         " and rebuilt from the save files");
    std::vector<FileData> entries = RebuildFromSaveFiles();
    // A failed write is logged by WriteIndex and does not stop the rebuilt list from being
    // returned.
    if (!entries.empty()) WriteIndex(entries);
    return entries;
  }
}

std::optional<SaveDataOfSavedFiles> FileManager::LoadFilesData() {
  platform::Files& files = engine().files();
  IndexMemory& memory = MemoryOf(files);
  std::optional<std::string> bytes = files.ReadAll(save_codec::kIndexFileName);
  // Two empty optionals compare equal, so a folder that still has no index is also answered from
  // memory.
  if (!memory.known || bytes != memory.bytes) {
    std::vector<FileData> entries;
    // A file that exists but gives no bytes still goes to ReadIndexFile, which handles it as
    // damaged. With no file at all the entries stay empty and no key is needed.
    if (bytes || files.Exists(save_codec::kIndexFileName)) {
      // Without a usable key a good index would look damaged; nothing can be written without one either.
      std::optional<std::string> key = save_codec::CheckedSaveKey();
      if (!key || IsSaveKeyRefused(files, *key)) return std::nullopt;
      entries = ReadIndexFile(bytes, *key);
      // ReadIndexFile may have refused the key just now. Its empty result must not be remembered
      // as the content of the index.
      if (IsSaveKeyRefused(files, *key)) return std::nullopt;
      // Names become file names when a game is saved or deleted, so entries that fail the name
      // check are dropped before anything can use them.
      std::erase_if(entries, [](const FileData& d) {
        bool bad = !save_codec::IsSafeGameName(d.fileName);
        if (bad) platform::log::Warning("skipped a saved game whose name cannot be a file name");
        return bad;
      });
    }
    // Games created in this run and not saved yet stay listed, newest first, above the file's entries.
    std::vector<FileData> list;
    // Names in unsaved are taken from memory and skipped in the file's entries, so such a game is
    // not listed twice. With C unsaved and a file holding A and B, the list is C, A, B.
    for (const FileData& d : memory.entries)
      if (memory.unsaved.count(d.fileName)) list.push_back(d);
    for (FileData& d : entries)
      if (!memory.unsaved.count(d.fileName)) list.push_back(std::move(d));
    memory.entries = std::move(list);
    // Read again instead of reusing the earlier bytes, because ReadIndexFile may have moved the
    // old index aside and written a new one.
    memory.bytes = files.ReadAll(save_codec::kIndexFileName);
    memory.known = true;
  }
  // An empty list is returned as none, so callers that hold a value can use entry 0 without
  // checking the size.
  if (memory.entries.empty()) return std::nullopt;
  return SaveDataOfSavedFiles(memory.entries);
}

bool FileManager::WriteIndex(const std::vector<FileData>& entries, const platform::Files::Replacement* gameFile) {
  platform::Files& files = engine().files();
  IndexMemory& memory = MemoryOf(files);
  try {
    std::string key = save_codec::SaveKey();
    // Thrown inside the try, so a refused key ends like any other failure: logged, false returned
    // and the file left alone.
    if (IsSaveKeyRefused(files, key)) throw std::runtime_error("the save key does not open the saved games here");
    std::vector<FileData> written = WrittenEntries(memory, entries);
    // A change of the list that the file does not carry (a game created or deleted before its first save).
    std::vector<FileData> before = WrittenEntries(memory, memory.entries);
    // The write is skipped only when no game file comes along and the file on disk is still the
    // remembered one. For example, with A and B in the file and a new unsaved C, both filtered
    // lists are A, B, so only the memory changes. A missing index counts as unchanged only if
    // there is nothing to write.
    bool unchanged = !gameFile && memory.known && (memory.bytes || written.empty()) &&
                     std::equal(written.begin(), written.end(), before.begin(), before.end(), SameEntry) &&
                     files.ReadAll(save_codec::kIndexFileName) == memory.bytes;
    if (!unchanged) {
      std::string bytes =
          save_codec::Encode(platform::WriteJson(platform::ToJson(SaveDataOfSavedFiles(written))), key);
      platform::Files::Replacement index{save_codec::kIndexFileName, bytes};
      // The game's file first: the index names no game whose file a crash could lose.
      if (!(gameFile ? files.ReplaceAll({*gameFile, index}) : files.ReplaceAll({index}))) {
        // After a failed replacement the file is read again on the next load. The remembered
        // entries stay, because unsaved games are listed nowhere else.
        memory.known = false;
        return false;
      }
      memory.bytes = std::move(bytes);
    }
    // The memory takes the full list, unsaved games included, while the file received only the
    // filtered one.
    memory.entries = entries;
    memory.known = true;
    return true;
  } catch (const std::exception& e) {
    platform::log::Error(std::string("could not write the index of saved games: ") + e.what());
    return false;
  }
}

bool FileManager::SaveFilesData(std::string& status, const std::vector<FileData>& filedata,
                                const std::string& File_Name, bool isFirst) {
  (void)File_Name;
  // File_Name plays no part in the result. With isFirst set, the passed list is ignored as well
  // and one fresh entry is written.
  if (!isFirst) return WriteFilesData(status, filedata, nullptr);
  return WriteFilesData(status, {MakeEntry("Drugs", 0, 0, 0, 0, 1)}, nullptr);
}

bool FileManager::WriteFilesData(std::string& status, const std::vector<FileData>& entries,
                                 const platform::Files::Replacement* gameFile) {
  // The limit itself is allowed: with maxLimit 16, a list of 16 is written and one of 17 is
  // refused. Unsaved games count too. The flag is set anew on each write and tells
  // SaveGameAndUpdateFileData why it failed.
  limitRefused_ = static_cast<int>(entries.size()) > maxLimit;
  if (limitRefused_) {
    // The message belongs to the menu, so it stays hidden while a LevelManager exists.
    // LoadTheLevel does nothing as long as it is showing.
    if (!LevelManager::Instance() && maxlimtGameMassage) {
      std::string message = kLimitMessage;
      message.replace(message.find("{0}"), 3, std::to_string(maxLimit));
      if (auto* label = maxlimtGameMassage->GetComponentInChildren<platform::Text>(true)) label->SetText(message);
      maxlimtGameMassage->SetActive(true);
    }
    status = "faild";
    return false;
  }
  if (!WriteIndex(entries, gameFile)) {
    status = "faild";
    return false;
  }
  status = "sucess";
  // Rebuilding the rows also refreshes savedFilesData, which keeps the positions stored in the row
  // buttons in step with the new order.
  if (engine().ActiveSceneIndex() == 0) UpdateGameSlots();
  return true;
}

bool FileManager::SaveNewFile(std::string& status, int Money, int iconIndex, int rp, int gems, int levelNum,
                              const std::string& File_Name) {
  if (!save_codec::IsSafeGameName(File_Name)) {
    status = "faild";
    return false;
  }
  std::vector<FileData> entries;
  if (auto index = LoadFilesData()) entries = std::move(index->fileData);
  entries.insert(entries.begin(), MakeEntry(File_Name, Money, iconIndex, rp, gems, levelNum));
  IndexMemory& memory = MemoryOf(engine().files());
  bool hasFile = engine().files().Exists(File_Name + std::string(save_codec::kExtension));
  // The name must be in unsaved before the write, since WriteIndex uses that set to leave the game
  // out of the file. If the write fails, the name is taken out again. A game whose file already
  // exists goes straight into the index.
  if (!hasFile) memory.unsaved.insert(File_Name);
  bool ok = SaveFilesData(status, entries, File_Name, false);
  if (!ok && !hasFile) memory.unsaved.erase(File_Name);
  PressedButtonIndex = 0;
  return ok;
}

bool FileManager::UpdateFileData(int index, std::string& status, int icon, int rp, int gems, int levelNum) {
  return MoveToTop(GameManager::Instance().gameName, index, status, icon, rp, gems, levelNum, nullptr);
}

bool FileManager::SaveGameAndUpdateFileData(const std::string& name, std::string_view bytes, int index,
                                            std::string& status, int icon, int rp, int gems, int levelNum) {
  const std::string fileName = name + std::string(save_codec::kExtension);
  platform::Files::Replacement gameFile{fileName, bytes};
  // Falls through to writing the game's file alone only if the limit caused the refusal. After any
  // other failure the flag is false and so is the result.
  if (MoveToTop(name, index, status, icon, rp, gems, levelNum, &gameFile)) return true;
  // An index too full to take the entry must not cost the game itself.
  return limitRefused_ && engine().files().ReplaceAll({gameFile});
}

bool FileManager::MoveToTop(const std::string& name, int index, std::string& status, int icon, int rp, int gems,
                            int levelNum, const platform::Files::Replacement* gameFile) {
  std::vector<FileData> entries;
  if (auto data = LoadFilesData()) entries = std::move(data->fileData);
  // The position is only a hint: the entry is the one that carries the current game's name.
  int found = -1;
  // If the entry at the given position has another name, the first entry with the right name is
  // used. For A, B, C and the name B, entry 1 is removed and a new B inserted, giving B, A, C.
  if (index >= 0 && index < static_cast<int>(entries.size()) && entries[index].fileName == name)
    found = index;
  else
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
      if (entries[i].fileName == name) {
        found = i;
        break;
      }
  // Without a LevelManager the cash comes from the old entry and the level from the caller. A game
  // not found in the list is added with zero cash.
  int cash = 0;
  int level = levelNum;
  if (found >= 0) {
    cash = entries[found].CurrentCredits;
    entries.erase(entries.begin() + found);
  }
  // In a running level its money and level number take precedence over the stored cash and the
  // levelNum argument.
  if (LevelManager* lm = LevelManager::Instance()) {
    cash = lm->playerMoney();
    level = lm->levelNumber();
  }
  entries.insert(entries.begin(), MakeEntry(name, cash, icon, rp, gems, level));
  IndexMemory& memory = MemoryOf(engine().files());
  bool wasUnsaved = memory.unsaved.count(name) != 0;
  // The game's file is about to be written, so its name must leave unsaved first, or WriteIndex
  // would leave it out of the index. A failed write puts it back.
  if (gameFile) memory.unsaved.erase(name);
  bool ok = WriteFilesData(status, entries, gameFile);
  if (!ok && wasUnsaved) memory.unsaved.insert(name);
  PressedButtonIndex = 0;
  return ok;
}

bool FileManager::DeleteFile(int index, std::string& status) {
  auto data = LoadFilesData();
  if (!data || index < 0 || index >= data->totalNumbeOfFiles()) {
    status = "faild";
    return false;
  }
  std::vector<FileData> entries = data->fileData;
  std::string name = entries[index].fileName;
  entries.erase(entries.begin() + index);
  // The index is written before the game's file is deleted. If that write fails, the file remains
  // and the game is still listed.
  if (!SaveFilesData(status, entries, name, false)) return false;
  engine().files().Delete(name + std::string(save_codec::kExtension));
  // Done after the write: with the name still in unsaved, WriteIndex sees that the file never held
  // this game and need not rewrite it.
  MemoryOf(engine().files()).unsaved.erase(name);
  // Usable again only once a row is selected.
  SetButtonUsable(loadBtn, false);
  SetButtonUsable(DeleteBtn, false);
  return true;
}

void FileManager::SetButtonUsable(const ObjRef& button, bool usable) {
  if (!button) return;
  if (auto* b = button->GetComponent<platform::Button>()) b->interactable = usable;
}

void FileManager::UpdateGameSlots() {
  savedFilesData = LoadFilesData();
  if (!savedFilesData) return;
  // The city shows its saved-games button by this count, so it follows the list as games are created.
  GameManager::Instance().totalFiles = savedFilesData->totalNumbeOfFiles();
  // Destroyed rows remain children until the frame ends, so the new rows are added beside them and
  // LiveChildren tells the two apart.
  for (platform::Object* row : LiveChildren(SaveFileSlotParent)) platform::Destroy(*row);
  const auto& entries = savedFilesData->fileData;
  if (FirstSlot) {
    const FileData& d = entries[0];
    platform::Object& row = *FirstSlot;
    SetChildSprite(row, 0, slotbgs[1]);
    // A picture index the set does not have shows the first picture.
    int pic = d.filePic >= 0 && d.filePic < static_cast<int>(iconsList.size()) ? d.filePic : 0;
    if (!iconsList.empty()) SetChildSprite(row, 1, iconsList[pic]);
    SetChildText(row, 2, d.fileName);
    SetChildText(row, 3, SummaryText(d, true));
    SetChildText(row, 4, d.date);
    SetChildText(row, 5, d.time);
    if (auto* b = row.GetComponent<platform::Button>()) {
      // The first row is reused on each rebuild, so its old listener has to go, or one click would
      // run the handler several times. The other rows are created anew.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([this] { PrssedSlotButton(0); });
    }
  }
  if (!slotTemplate || !SaveFileSlotParent) return;
  // Entry 0 has its own row, so entry i becomes live child i - 1 of the parent. PrssedSlotButton
  // depends on this offset.
  for (int i = 1; i < static_cast<int>(entries.size()); ++i) {
    const FileData& d = entries[i];
    platform::Object& row = engine().Instantiate(*slotTemplate, &SaveFileSlotParent->transform());
    row.name = "Slot " + std::to_string(i);
    row.SetActive(true);
    SetChildSprite(row, 0, slotbgs[2]);
    SetChildText(row, 1, d.fileName);
    SetChildText(row, 2, SummaryText(d, false));
    SetChildText(row, 3, d.date);
    SetChildText(row, 4, d.time);
    // The position is captured by value and stays fixed for the row, so a change of order needs
    // new rows.
    if (auto* b = row.GetComponent<platform::Button>()) b->onClick.AddListener([this, i] { PrssedSlotButton(i); });
  }
  if (auto* grid = SaveFileSlotParent->GetComponent<platform::GridLayout>()) grid->Rebuild();
}

void FileManager::PrssedSlotButton(int currentPressed) {
  PlayClick();
  // Clicks are ignored between creating or deleting a game and the delayed AutoSelect, while the
  // selection is still to be reset.
  if (!canClick) return;
  std::vector<platform::Object*> rows = LiveChildren(SaveFileSlotParent);
  // Backgrounds 0 and 1 are the first row selected and not selected; 3 and 2 are the same for the
  // other rows.
  if (FirstSlot) SetChildSprite(*FirstSlot, 0, currentPressed == 0 ? slotbgs[0] : slotbgs[1]);
  for (platform::Object* row : rows) SetChildSprite(*row, 0, slotbgs[2]);
  // Pressing entry 3 highlights rows[2]. A position beyond the live rows highlights none.
  if (currentPressed > 0 && currentPressed - 1 < static_cast<int>(rows.size()))
    SetChildSprite(*rows[currentPressed - 1], 0, slotbgs[3]);
  PressedButtonIndex = currentPressed;
  int count = savedFilesData ? savedFilesData->totalNumbeOfFiles() : 0;
  // Loading needs at least one game and deleting at least two, so the delete button stays unusable
  // for the only game left.
  SetButtonUsable(loadBtn, count > 0);
  SetButtonUsable(DeleteBtn, count > 1);
}

bool FileManager::EnterGameWorldName() {
  platform::InputField* field =
      TextOfFileName && TextOfFileName->transform().parent()
          ? TextOfFileName->transform().parent()->object().GetComponent<platform::InputField>()
          : nullptr;
  platform::Text* label = TextOfFileName ? TextOfFileName->GetComponent<platform::Text>() : nullptr;
  // The input field's text is preferred; the label is read only when the parent has no input
  // field.
  std::string text = field ? field->text() : (label ? label->text : "");
  auto refuse = [&] {
    if (field) field->SetTextWithoutNotify("");
    if (label) label->SetText("");
    SetActive(Massage, true);
    if (Blink* blink = engine().FindFirst<Blink>(); blink && Massage) blink->_Blink(Massage.get());
    return false;
  };
  // Characters, not bytes: "é" is one.
  std::optional<std::size_t> characters = save_codec::CharacterCount(platform::Trim(text));
  // Counting after the trim means that " a " has one character and is refused. An empty count is
  // refused as well.
  if (!characters || *characters < 2 || !save_codec::IsSafeGameName(text)) return refuse();
  // Names are compared without regard to case: "Bob" and "bob" would be the same file where the
  // file system ignores case.
  if (savedFilesData)
    for (const FileData& d : savedFilesData->fileData)
      if (platform::ToLower(d.fileName) == platform::ToLower(text)) return refuse();
  std::string status;
  // A refused write (too many games) leaves the name panel open with its message.
  if (!SaveNewFile(status, 0, 0, 0, 0, 1, text)) return false;
  PressedButtonIndex = 0;
  // Holds back row clicks until AutoSelect runs half a second later and selects the new game at
  // the top.
  canClick = false;
  CallLater("AutoSelect", 0.5f);
  SetActive(EnterName, false);
  SetActive(Massage, false);
  if (field) field->SetTextWithoutNotify("");
  if (label) label->SetText("");
  return true;
}

void FileManager::EnterFileName() { EnterGameWorldName(); }

void FileManager::LoadOnCreat() {
  // The level loads after one second, later than the AutoSelect at half a second, so position 0,
  // the new game, is selected by then. Both names passed to CallLater are listed in
  // PLATFORM_METHODS in the header.
  if (EnterGameWorldName()) CallLater("LoadTheLevel", 1.0f);
}

void FileManager::AutoSelect() {
  // Must be set before the call below, which otherwise returns before it selects anything.
  canClick = true;
  PrssedSlotButton(0);
}

void FileManager::DeletebtnClick() {
  if (!savedFilesData || PressedButtonIndex < 0 || PressedButtonIndex >= savedFilesData->totalNumbeOfFiles()) return;
  if (!deleteGameMassage) return;
  if (auto* label = deleteGameMassage->GetComponent<platform::Text>())
    label->SetText("Do you want to delete your saved game '" + savedFilesData->fileData[PressedButtonIndex].fileName +
                   "' ?");
  // The object shown is the grandparent of the text, and ComfirmDelete hides the same one. Nothing
  // is deleted until then.
  platform::Transform* parent = deleteGameMassage->transform().parent();
  if (parent && parent->parent()) parent->parent()->object().SetActive(true);
}

void FileManager::ComfirmDelete() {
  if (deleteGameMassage) {
    platform::Transform* parent = deleteGameMassage->transform().parent();
    if (parent && parent->parent()) parent->parent()->object().SetActive(false);
  }
  canClick = false;
  // Scheduled whatever DeleteFile returns, so that row clicks come back even after a failed
  // deletion.
  CallLater("AutoSelect", 0.5f);
  std::string status;
  DeleteFile(PressedButtonIndex, status);
}

void FileManager::OpenNamePanel() {
  PlayClick();
  SetActive(Massage, false);
  SetActive(EnterName, true);
}

void FileManager::CloseFilesPanel() {
  PlayClick();
  SetActive(SavedFileParent, false);
}

// ---- start-up

void FileManager::CheckForGameLoad() {
  GameManager& gm = GameManager::Instance();
  int firstTimePlay = engine().prefs().GetInt("FirstTimePlay", 0);
  savedFilesData = LoadFilesData();
  SetActive(backBtn, true);
  platform::Object* playButton = homeScreen ? homeScreen->PlayButton() : nullptr;
  platform::Button* play = playButton ? playButton->GetComponent<platform::Button>() : nullptr;
  // Cleared first so that Play ends up with one action, chosen below by the number of games. The
  // paths that start a new game or return early leave it without a listener.
  if (play) play->onClick.RemoveAllListeners();
  if (!savedFilesData) {
    // Saved games that the key cannot open are there: a new game would be written over one of them.
    std::string key;
    // A SaveKey that throws ends the start-up check here: without a key, saved games cannot be
    // told from an empty folder.
    try {
      key = save_codec::SaveKey();
    } catch (const std::exception&) {
      return;
    }
    if (IsSaveKeyRefused(engine().files(), key)) return;
    LogMenuEvent("Nav_NewGame_Started");
    std::string status;
    SaveNewFile(status, 0, 0, 0, 0, 1, "Brimvalesto");
    if (homeScreen) homeScreen->LoadButtonClick("Brimvalesto", 0);
    return;
  }
  // With a single game there is nothing to choose, so Play continues it directly.
  if (savedFilesData->totalNumbeOfFiles() < 2) {
    if (homeScreen) homeScreen->ObjectsHandle(true);
    if (playButton) playButton->SetActive(true);
    if (play) play->onClick.AddListener([this] { PermissionNoButtonClick(); });
    return;
  }
  PrssedSlotButton(0);
  gm.totalFiles = savedFilesData->totalNumbeOfFiles();
  if (homeScreen) homeScreen->ObjectsHandle(true);
  if (playButton) playButton->SetActive(true);
  if (play) play->onClick.AddListener([this] { OpenFilesPanel(); });
  // With several games, the first run stores the preference and shows the permission panel. Later
  // runs continue the newest game at once, unless GameOpenForBackupSlot is set, which opens the
  // list without a back button.
  if (firstTimePlay == 1 && !gm.GameOpenForBackupSlot) {
    PermissionNoButtonClick();
  } else if (firstTimePlay == 1) {
    SetActive(backBtn, false);
    SetActive(PermissionPanel, false);
    SetActive(SavedFileParent, true);
  } else {
    engine().prefs().SetInt("FirstTimePlay", 1);
    engine().prefs().Save();
    SetActive(PermissionPanel, true);
  }
}

void FileManager::AutoLoadGame() {
  PressedButtonIndex = 0;
  LoadTheLevel();
}

void FileManager::LoadTheLevel() {
  if (maxlimtGameMassage && maxlimtGameMassage->activeSelf()) return;
  if (!savedFilesData) savedFilesData = LoadFilesData();
  if (!savedFilesData || !homeScreen) return;
  // The stored position can lie past the end after a deletion: position 2 in a list of two becomes
  // 1. The upper bound is never negative, because a held list has at least one entry.
  int i = std::clamp(PressedButtonIndex, 0, savedFilesData->totalNumbeOfFiles() - 1);
  homeScreen->LoadButtonClick(savedFilesData->fileData[i].fileName, i);
}

void FileManager::OpenFilesPanel() {
  PlayClick();
  UpdateGameSlots();
  // Selects the first row and allows clicks again, so the panel does not open with an earlier
  // selection.
  if (savedFilesData) AutoSelect();
  SetActive(PermissionPanel, false);
  SetActive(SavedFileParent, true);
}

void FileManager::PermissionNoButtonClick() {
  LogMenuEvent("Nav_ContinueGame_Started");
  PlayClick();
  if (!savedFilesData) savedFilesData = LoadFilesData();
  // Entry 0 is the most recently created or saved game, so this continues the latest one whatever
  // row is selected.
  if (savedFilesData && homeScreen) homeScreen->LoadButtonClick(savedFilesData->fileData[0].fileName, 0);
  SetActive(SavedFileParent, false);
}

void FileManager::PermissionYesButtonClick() {
  PlayClick();
  SetActive(PermissionPanel, false);
}
