/*
 * Turns the running game into one SaveableData record and back. Saving collects the record from
 * the managers in the scene, writes it as JSON, encodes it with the save key and replaces the
 * file; loading goes the other way and limits numbers, drugs and clients before the managers get
 * them. The names of the keys found travel with the record, so that an absent key can be told from
 * a zero. A file with missing or unknown keys is still loaded but remembered in suspect_, and the
 * next save under that name first copies the original aside. Arrays are matched to the game's
 * tables by position.
 */
#include "shell/SaveAndLoadDataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "mapstore/ShopManager.h"
#include "platform/files.h"
#include "shell/FileManager.h"
#include "shell/GameManager.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SaveFileCodec.h"
#include "shell/TimeManager.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "trade/BanditsManager.h"
#include "trade/BarManager.h"
#include "trade/ChemLab.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "world/CharacterSkills.h"

namespace {

// Gives null for a row without a property and for a property of another kind, so callers test a
// single pointer.
CommercialProperty* CommercialOf(const PropertyShopItem& row) {
  return row.property ? dynamic_cast<CommercialProperty*>(row.property.get()) : nullptr;
}

// Entry i of an array, or the default when the array is shorter (a missing companion array counts as false or 0).
template <class T>
T At(const std::vector<T>& v, std::size_t i) {
  return i < v.size() ? v[i] : T{};
}

// One unknown storage in the entry's history fails the whole entry, not just that history row.
bool ValidDrug(const SellableDrug& d) {
  if (!IsValidDrugType(static_cast<int>(d.drugType))) return false;
  return std::all_of(d.lastStorageInfo.begin(), d.lastStorageInfo.end(),
                     [](const lastStorageInfo& s) { return IsValidStorageType(static_cast<int>(s.lastStorage)); });
}

// ---- what a loaded game may hold: numbers as play can reach them, so that no later sum or step wraps round

// Orders, bribes, days, spins and the like: far beyond any game, with room for every later increment.
constexpr int kMostCount = 1'000'000'000;
// Grams in one place (the storage holds 500 g, a bag less): the sums over every place and order stay far inside
// int, at any price of the drug table.
constexpr int kMostGramsOfAPlace = 100'000;
// The chat of one client grows by a line per order; the oldest lines go first.
constexpr std::size_t kMostChatLines = 500;
// Dropped entries are named one by one up to this many per list, then counted.
constexpr int kNamedDrops = 5;

// Logs only when the value really changes, so an ordinary game loads without warnings.
void Clamp(int& value, int lowest, int highest, const std::string& what) {
  int held = std::clamp(value, lowest, highest);
  if (held == value) return;
  platform::log::Warning("saved game: " + what + " " + std::to_string(value) + " is out of range; loaded as " +
                         std::to_string(held));
  value = held;
}

void Clamp(float& value, float lowest, float highest, const std::string& what) {
  // NaN and both infinities become the lowest value. std::clamp alone would let NaN through, since
  // comparisons with it are false. For the skills the lowest is 0, which the load takes as "keep
  // the authored value".
  float held = std::isfinite(value) ? std::clamp(value, lowest, highest) : lowest;
  if (held == value) return;
  platform::log::Warning("saved game: " + what + " " + std::to_string(value) + " is out of range; loaded as " +
                         std::to_string(held));
  value = held;
}

void ClampRows(std::vector<int>& rows, int highest, const char* key) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    Clamp(rows[i], 0, highest, std::string(key) + "[" + std::to_string(i) + "]");
}

// Completes the count after the named entries: with 8 dropped, five were named one by one and this
// line reports 3 more.
void WarnDropped(int dropped, const std::string& where) {
  if (dropped > kNamedDrops)
    platform::log::Warning("saved game: dropped " + std::to_string(dropped - kNamedDrops) + " more entries in " +
                           where);
}

// One row per drug, as play keeps a place: rows of one drug are merged, empty rows and rows of unknown kinds
// dropped, and the grams held to what a place can hold.
std::vector<SellableDrug> ValidDrugs(const std::vector<SellableDrug>& list, const std::string& where) {
  std::vector<SellableDrug> out;
  int dropped = 0;
  bool merged = false, cut = false;
  long long total = 0;
  for (const auto& d : list) {
    // Tested before anything is counted, so an entry of unknown kind takes none of the place's
    // room.
    if (!ValidDrug(d)) {
      if (++dropped <= kNamedDrops)
        platform::log::Warning("saved game: dropped a drug entry of unknown kind in " + where);
      continue;
    }
    if (d.quantity <= 0) {
      cut = true;
      continue;
    }
    // The limit covers the place as a whole, in list order. Rows of 60,000 and 70,000 g leave
    // 40,000 g for the second, and a third row finds no room and is skipped.
    int room = static_cast<int>(std::max<long long>(kMostGramsOfAPlace - total, 0));
    int grams = std::min(d.quantity, room);
    cut = cut || grams != d.quantity;
    if (grams == 0) continue;
    total += grams;
    auto same = std::find_if(out.begin(), out.end(), [&](const SellableDrug& o) { return o.drugType == d.drugType; });
    // Only the grams are added to the earlier row; the storage history of the merged row is not
    // carried over. Since grams already respects the room left, the sum stays within the limit.
    if (same != out.end()) {
      same->quantity += grams;
      merged = true;
      continue;
    }
    SellableDrug row = d;
    row.quantity = grams;
    // Play needs at most one history row per storage type, so a longer list is cut at the end.
    if (row.lastStorageInfo.size() > static_cast<std::size_t>(kStorageTypeCount)) {
      row.lastStorageInfo.resize(kStorageTypeCount);
      cut = true;
    }
    for (lastStorageInfo& from : row.lastStorageInfo) {
      // No source can have supplied more than the row holds: a history of 80 g in a row of 50 g
      // becomes 50, and a negative one becomes 0.
      int held = std::clamp(from.quanitity, 0, grams);
      cut = cut || held != from.quanitity;
      from.quanitity = held;
    }
    out.push_back(std::move(row));
  }
  WarnDropped(dropped, where);
  if (merged) platform::log::Warning("saved game: rows of one drug in " + where + " were merged");
  if (cut)
    platform::log::Warning("saved game: grams in " + where + " were out of range; held to 1.." +
                           std::to_string(kMostGramsOfAPlace) + " g in all");
  return out;
}

// Keeps the order of the list and stops at rosterSize. Enum values are checked as plain integers,
// because a number read from a file may match no enumerator. A client goes as a whole if one drug
// in its order is of unknown kind, whereas wrong grams are merely corrected.
std::vector<Client> ValidClients(const std::vector<Client>& list, std::size_t rosterSize) {
  std::vector<Client> out;
  int dropped = 0;
  for (const auto& c : list) {
    int status = static_cast<int>(c.clientOrderStatus), type = static_cast<int>(c.clientType),
        gender = static_cast<int>(c.characterGender);
    bool ok = status >= 0 && status <= 3 && (type == 0 || type == 1) && (gender == 0 || gender == 1) &&
              std::all_of(c.placedOrder.begin(), c.placedOrder.end(), ValidDrug);
    if (!ok) {
      if (++dropped <= kNamedDrops)
        platform::log::Warning("saved game: dropped client '" + platform::log::Printable(c.name) +
                               "' with an unknown kind or state");
      continue;
    }
    // Stands after the validity test, so dropped entries use up no place in the roster.
    if (out.size() >= rosterSize) {
      platform::log::Warning("saved game: the roster holds " + std::to_string(rosterSize) + " clients; " +
                             std::to_string(list.size() - out.size()) + " more entries are not loaded");
      break;
    }
    Client client = c;
    client.placedOrder = ValidDrugs(c.placedOrder, "the order of " + platform::log::Printable(c.name));
    if (client.chat.size() > kMostChatLines) {
      platform::log::Warning("saved game: the chat of " + platform::log::Printable(c.name) + " keeps its last " +
                             std::to_string(kMostChatLines) + " of " + std::to_string(client.chat.size()) + " lines");
      // Erases from the front, so the newest lines survive: of 620 lines the first 120 go.
      client.chat.erase(client.chat.begin(), client.chat.end() - static_cast<std::ptrdiff_t>(kMostChatLines));
    }
    out.push_back(std::move(client));
  }
  WarnDropped(dropped, "the roster");
  return out;
}

// An array longer than the table it belongs to is applied row by row as far as the table goes.
void WarnLonger(const std::set<std::string>& present, const char* key, std::size_t rows, std::size_t table) {
  // An absent key gives no warning, since nothing in the file was too long. It only reports; the
  // loops that apply the arrays stop at the shorter side themselves.
  if (present.count(key) && rows > table)
    platform::log::Warning(std::string("saved game: ") + key + " has " + std::to_string(rows) + " rows for " +
                           std::to_string(table) + "; the rest is not applied");
}

// The numbers of a read record held to what play can reach.
void ClampValues(SaveableData& r) {
  // With INT_MAX as the top, only negative values are changed here.
  Clamp(r.playerMoney, 0, INT_MAX, "playerMoney");
  Clamp(r.playerGems, 0, INT_MAX, "playerGems");
  Clamp(r.totalNumberExperience, 0, INT_MAX, "totalNumberExperience");
  Clamp(r.collectiveNumberExperience, 0, INT_MAX, "collectiveNumberExperience");
  // The pairs hold pointers, so writing through the copied pair changes the record itself. A new
  // counter needs a line here to be limited at all.
  for (auto [value, key] : {std::pair{&r.playerLevel, "playerLevel"}, {&r.totalCompleteOrders, "totalCompleteOrders"},
                            {&r.currentCompleteOrders, "currentCompleteOrders"},
                            {&r.playerBribeSucess, "playerBribeSucess"}, {&r.playerBribeFails, "playerBribeFails"},
                            {&r.playerPressNoInBribe, "playerPressNoInBribe"}, {&r.currentDay, "currentDay"},
                            {&r.informerMissedAtLevel, "informerMissedAtLevel"},
                            {&r.lastReviewDialougeIndex, "lastReviewDialougeIndex"},
                            {&r.freeSpinStartAfter, "freeSpinStartAfter"}, {&r.lastSpinCount, "lastSpinCount"},
                            {&r._sprintIncFactor, "_sprintIncFactor"}, {&r._climbIncFactor, "_climbIncFactor"}})
    Clamp(*value, 0, kMostCount, key);
  ClampRows(r.totalUnCollectedDays, kMostCount, "totalUnCollectedDays");
  ClampRows(r.ordersCompletedAfterMoneyRecived, kMostCount, "ordersCompletedAfterMoneyRecived");
  ClampRows(r.lastRpOnMoneyRecived, INT_MAX, "lastRpOnMoneyRecived");
  ClampRows(r.questRequiredGems, INT_MAX, "questRequiredGems");
  for (BanditProfitStatus& b : r.banditsProfitStatus)
    Clamp(b.ordersCompletedAfterProfitRecived, 0, kMostCount, "banditsProfitStatus.ordersCompletedAfterProfitRecived");
  // A skill at 0 leaves the authored value; nothing the game raises a skill to comes near the top.
  for (auto [value, key] : {std::pair{&r.playerStamina, "playerStamina"},
                            {&r.playerStaminaRegenTime, "playerStaminaRegenTime"},
                            {&r.playerWalkSpeed, "playerWalkSpeed"}, {&r.playerSprintSpeed, "playerSprintSpeed"},
                            {&r.playerClimbHight, "playerClimbHight"}})
    Clamp(*value, 0.0f, 1e6f, key);
}

// Every manager the record is filled from and applied to; any of them may be absent from the scene.
struct SavedManagers {
  // FillDataForSave and FillDataForGameLoad unpack this struct by position. A member added,
  // removed or moved here must be changed in both lists of names, or a name will stand for the
  // wrong manager or the code will not compile.
  LevelManager* lm = LevelManager::Instance();
  ProgressManager* pm = ProgressManager::Instance();
  ClientManager* cm = ClientManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  ShopManager* shop = ShopManager::Instance();
  MissionManager* mm = MissionManager::Instance();
  BarManager* bar = BarManager::Instance();
  ChemLab* lab = ChemLab::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  GangstersManager* gm = GangstersManager::Instance();
  QuestsManager* qm = QuestsManager::Instance();
  TutorialManager* tm = TutorialManager::Instance();
  CharacterSkills* skills = CharacterSkills::Instance();
};

}  // namespace

// Throws if the text is not a JSON object. If asked, it also collects the top-level keys, since
// the filled record no longer shows which values came from the file. LoadGame relies on the
// exception to treat the file as unreadable.
SaveableData SaveAndLoadDataManager::ParseRecord(const std::string& jsonText, std::set<std::string>* present) {
  std::string error;
  auto json = platform::ParseJson(jsonText, &error);
  if (!json || !json->is_object()) throw std::runtime_error("saved game is not a JSON object: " + error);
  SaveableData record;
  platform::FromJson(*json, record);
  if (present)
    for (auto it = json->begin(); it != json->end(); ++it) present->insert(it.key());
  return record;
}

// Compares against the field table that JsonFields holds for SaveableData, so a field added there
// is expected in files without a change here.
std::vector<std::string> SaveAndLoadDataManager::MissingKeys(const std::set<std::string>& present) {
  std::vector<std::string> out;
  std::apply([&](const auto&... f) { ((present.count(f.name) ? void() : out.push_back(f.name)), ...); },
             platform::JsonFields<SaveableData>::fields);
  return out;
}

std::vector<std::string> SaveAndLoadDataManager::UnknownKeys(const std::set<std::string>& present) {
  // Built on the first call and reused, as the field table is fixed at compile time.
  static const std::set<std::string> known = [] {
    std::set<std::string> keys;
    std::apply([&](const auto&... f) { (keys.insert(f.name), ...); }, platform::JsonFields<SaveableData>::fields);
    return keys;
  }();
  std::vector<std::string> out;
  for (const std::string& key : present)
    if (!known.count(key)) out.push_back(key);
  return out;
}

// Returns true only once the file is written; exceptions from the key, the encoding or the files
// are logged and become false. The name is checked before any path is formed from it.
bool SaveAndLoadDataManager::SaveData(const std::string& _fileName) {
  if (!save_codec::IsSafeGameName(_fileName)) {
    platform::log::Warning("not saved: the game name cannot be a file name");
    return false;
  }
  platform::Files& files = engine().files();
  const std::string fileName = _fileName + std::string(save_codec::kExtension);
  try {
    std::string key = save_codec::SaveKey();
    // Stops a save under a key already found unable to open the games here, which would leave
    // files under different keys side by side.
    if (FileManager::IsSaveKeyRefused(files, key))
      throw std::runtime_error("the save key does not open the saved games here");
    SaveableData record;
    FillDataForSave(record);
    std::string bytes = save_codec::Encode(platform::WriteJson(platform::ToJson(record)), key);
    // Applies only when the suspect file is the one about to be replaced. If the copy cannot be
    // made, the exception ends the save before the original is overwritten.
    if (suspect_ && suspect_->fileName == fileName) {
      std::string aside = files.CopyAside(fileName, suspect_->bytes);
      if (aside.empty()) throw std::runtime_error("its suspect original could not be kept aside");
      platform::log::Warning("saved game " + platform::log::Printable(_fileName) + ": the original is kept as " +
                             platform::log::Printable(aside));
      // Forgotten only after the copy succeeded, so a failed attempt tries again next time and
      // later saves do not copy repeatedly.
      suspect_.reset();
    }
    bool written = false;
    // With a FileManager on the same object, the game is written together with its file data;
    // without one, only the game file itself is replaced.
    if (FileManager* fm = object().GetComponent<FileManager>()) {
      LevelManager* lm = LevelManager::Instance();
      ProgressManager* pm = ProgressManager::Instance();
      std::string status;
      written = fm->SaveGameAndUpdateFileData(_fileName, bytes, GameManager::Instance().fileIndex, status, 0,
                                              lm ? lm->_totalNumberExperience : 0, pm ? pm->totalPlayerGems : 0, 1);
    } else {
      written = files.ReplaceAll({{fileName, bytes}});
    }
    if (!written) {
      platform::log::Error("could not write the saved game " + _fileName);
      return false;
    }
  } catch (const std::exception& e) {
    platform::log::Error(std::string("could not save the game: ") + e.what());
    return false;
  }
  // Reached only after a successful write, so a failed save keeps the index for another try.
  GameManager::Instance().fileIndex = 0;
  return true;
}

// Folds a missing file, an unusable key and a damaged file into false; callers that must tell them
// apart use LoadGame.
bool SaveAndLoadDataManager::LoadData(const std::string& _fileName) {
  return LoadGame(_fileName) == LoadResult::Loaded;
}

SaveAndLoadDataManager::LoadResult SaveAndLoadDataManager::LoadGame(const std::string& _fileName) {
  std::string fileName = _fileName + std::string(save_codec::kExtension);
  platform::Files& files = engine().files();
  // The name is tested first, so an unsuitable one is not looked up on disk. Both cases are
  // reported as Missing.
  if (!save_codec::IsSafeGameName(_fileName) || !files.Exists(fileName)) {
    platform::log::Error("File Not Found ");
    return LoadResult::Missing;
  }
  // Without a usable key every good file would look damaged.
  std::optional<std::string> key = save_codec::CheckedSaveKey();
  // Leaves before the file is read, so a key problem neither moves nor marks a saved game.
  if (!key || FileManager::IsSaveKeyRefused(files, *key)) return LoadResult::NoKey;
  // Declared outside the try so that the handler can tell a file that could not be read from one
  // that was read but not decoded.
  std::optional<std::string> bytes;
  try {
    bytes = files.ReadAll(fileName);
    if (!bytes) throw std::runtime_error("cannot read the file");
    std::string error;
    auto text = save_codec::Decode(*bytes, *key, "playerMoney", &error);
    if (!text) throw std::runtime_error(error);
    std::set<std::string> present;
    SaveableData record = ParseRecord(*text, &present);
    // Either list being non-empty makes the file suspect, not damaged: the record was parsed and
    // is still applied below.
    std::vector<std::string> missing = MissingKeys(present), unknown = UnknownKeys(present);
    if (!missing.empty() || !unknown.empty()) {
      auto list = [](const std::vector<std::string>& keys) {
        std::string out;
        for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + platform::log::Printable(k);
        return out;
      };
      platform::log::Warning(
          "saved game " + platform::log::Printable(_fileName) + " is suspect" +
          (missing.empty() ? "" : "; it lacks " + list(missing)) +
          (unknown.empty() ? "" : "; it has keys the game never writes: " + list(unknown)) +
          "; it is loaded as far as it goes, and the original is kept aside before the next save replaces it");
      // Keeps the bytes as they were read, so the copy made at the next save does not depend on
      // what the file holds by then.
      suspect_ = SuspectOriginal{fileName, *bytes};
    }
    // Comes after decoding and parsing, so a file that fails in either step throws before a
    // manager has been changed.
    FillDataForGameLoad(std::move(record), present);
    return LoadResult::Loaded;
  } catch (const std::exception& e) {
    // Every saved game here closed to the key: the key is wrong, and the files are kept where they are.
    if (bytes && FileManager::KeyOpensNoSavedGame(files, *key)) {
      // From here on, SaveData and LoadGame turn this key away through IsSaveKeyRefused.
      FileManager::RefuseSaveKey(files, *key);
      return LoadResult::NoKey;
    }
    // Reached when the key still opens some saved game, or when the file could not be read at all.
    // An empty result means the file could not be moved.
    std::string aside = files.KeepAside(fileName);
    platform::log::Error("saved game " + platform::log::Printable(_fileName) + " is damaged (" + e.what() + "); " +
                         (aside.empty() ? std::string("it could not be moved aside")
                                        : "kept as " + platform::log::Printable(aside)));
    return LoadResult::Damaged;
  }
}

// Expects a fresh record, because the table columns are appended with push_back; a used one would
// get every row twice. Fields of an absent manager keep the record's defaults.
void SaveAndLoadDataManager::FillDataForSave(SaveableData& r) {
  const SavedManagers m;
  auto [lm, pm, cm, dm, shop, mm, bar, lab, refs, gm, qm, tm, skills] = m;

  // Example for the cash: 500 with 120 not yet charged is saved as 380, and 100 with 120 owed as
  // 0, not -20.
  if (lm) {
    // A pick-up cost not yet charged is already owed: the saved cash never keeps drugs that were not paid for.
    r.playerMoney = std::max(lm->playerMoney() - lm->CostNotYetCharged(), 0);
    r.playerLevel = lm->levelNumber();
    r.totalNumberExperience = lm->_totalNumberExperience;
    r.collectiveNumberExperience = lm->collectiveNumberExperience;
    r.playerBribeSucess = lm->playerBribeSucess;
    r.playerBribeFails = lm->playerBribeFails;
    r.playerPressNoInBribe = lm->playerPressNoInBribe;
    r.informerMissedAtLevel = lm->informerMissedAtLevel;
    r.lastReviewDialougeIndex = lm->lastReviewDialougeIndex;
    r.freeSpinStartAfter = lm->freeSpinStartAfter;
    r.lastSpinCount = lm->lastSpinCount;
    r.lackOfGemsLastCall = lm->lackOfGemsLastCall;
    r.lackOfCashLastCall = lm->lackOfCashLastCall;
    r.isSprintBtnON = lm->isSprintBtnON;
    r.isFreeSpinAvailable = lm->isFreeSpinAvailable;
  }
  if (cm) {
    r.totalCompleteOrders = cm->totalCompleteOrders;
    r.currentCompleteOrders = cm->currentCompleteOrders;
    // Works on the live roster by reference, so the two flags are cleared in the running game as
    // well as in the copy taken just after the loop.
    for (Client& c : cm->AllClients) {
      c.isClientGenerated = false;
      c.isMobileNotificationSent = false;
    }
    r.AllClients = cm->AllClients;
  }
  if (shop) {
    // Entry i stands for row i of the shop table and no name is stored. Reordering a table, or
    // inserting a row in the middle, would hand saved purchases to other items.
    for (auto& row : shop->shopItems) r.baughtedGasStationShopItems.push_back(row.isBaughted);
    for (auto& row : shop->weaponItems) {
      r.baughtedweaponItems.push_back(row.isBaughted);
      r.orderedWeaponItems.push_back(row.isOrdered);
    }
    for (auto& row : shop->properties) r.baughtedPropertyItems.push_back(row.isBaughted);
    for (auto& row : shop->bikeShopItems) r.baughtedBikes.push_back(row.isBaughted);
    // Read once, so all rows without an owned commercial property get the same time.
    CustomTime now = TimeManager::GetCurrentTime();
    // Each property adds one entry to all four arrays, owned or not, to keep the indexes in step
    // with the property table. Rows without an owned commercial property get the current time and
    // zeros as filler.
    for (auto& row : shop->properties) {
      CommercialProperty* cp = row.isBaughted ? CommercialOf(row) : nullptr;
      r.LastMoneyGivenTime.push_back(cp ? cp->LastMoneyGivenTime : now);
      r.totalUnCollectedDays.push_back(cp ? cp->totalUnCollectedDays : 0);
      r.ordersCompletedAfterMoneyRecived.push_back(cp ? cp->ordersCompletedAfterMoneyRecived : 0);
      r.lastRpOnMoneyRecived.push_back(cp ? cp->lastRpOnMoneyRecived : 0);
    }
  }
  if (dm) {
    r.drugsInStorage = dm->drugsInStorage;
    r.drugsInBag = dm->drugsInBag;
    r.drugsInPocket_1 = dm->drugsInPocket_1;
    r.drugsInPocket_2 = dm->drugsInPocket_2;
  }
  if (mm) {
    r.isPaperPastedOnboard = mm->isPaperPastedOnboard;
    r.isWeaponDealerActivated = mm->isWeaponDealerActivated;
  }
  if (bar) {
    r.currentDay = bar->currentDay;
    r.isBarTenderHeired = bar->isBarTenderHeired;
  }
  if (lab) r.isChemistHeired = lab->isChemistHeired;
  // Mission, gangster and quest states follow the same rule as the shop: their place in the array
  // is their only identity.
  if (refs)
    for (auto& m : refs->missionIngredients) r.missionStatus.push_back(m.missionStatus);
  if (gm)
    for (auto& g : gm->Gangsters) r.gangsterStatus.push_back(g.gangsterStatus);
  if (qm)
    for (auto& q : qm->Quests) {
      r.questsStatus.push_back(q.questStatus);
      r.questRequiredGems.push_back(q.RequirdGems);
    }
  // The record's field has another name than the manager's; the load maps it back the same way.
  if (tm) r.isSecondTutorialViewed = tm->isMissionTutorialPlayed;
  if (pm) r.playerGems = pm->totalPlayerGems;
  if (skills) {
    r.playerLimitStamina = skills->_limitedStamina;
    r.playerStamina = skills->_stamina;
    r.playerStaminaRegenTime = skills->_staminaRegenTime;
    r.playerWalkSpeed = skills->_WalkSpeed;
    r.playerSprintSpeed = skills->_sprintSpeed;
    r.playerClimbHight = skills->_climbHight;
    r._sprintIncFactor = skills->_sprintIncFactor;
    r._climbIncFactor = skills->_climbIncFactor;
    r.climbAlertShown = skills->climbAlertShown;
  }
  // Looked up here rather than in SavedManagers; the load does the same. Both arrays get one entry
  // per bandit.
  if (BanditsManager* bm = BanditsManager::Instance())
    for (auto& b : bm->Bandits) {
      r.banditsStatus.push_back(b.BanditStatus);
      r.banditsProfitStatus.push_back(b.BanditProfitStatus);
    }
}

// Takes the record by value so that limiting it changes a private copy. A block guarded by has()
// leaves the manager's values alone if the file lacks that key. Properties must be marked as
// bought before their income data is restored, since that step looks at ownership.
void SaveAndLoadDataManager::FillDataForGameLoad(SaveableData r, const std::set<std::string>& present) {
  auto has = [&](const char* key) { return present.count(key) != 0; };
  const SavedManagers m;
  auto [lm, pm, cm, dm, shop, mm, bar, lab, refs, gm, qm, tm, skills] = m;
  // Must come before the first assignment, as the code below copies the numbers without checking
  // them again.
  ClampValues(r);
  if (shop) {
    WarnLonger(present, "baughtedGasStationShopItems", r.baughtedGasStationShopItems.size(), shop->shopItems.size());
    WarnLonger(present, "baughtedweaponItems", r.baughtedweaponItems.size(), shop->weaponItems.size());
    WarnLonger(present, "baughtedPropertyItems", r.baughtedPropertyItems.size(), shop->properties.size());
    WarnLonger(present, "LastMoneyGivenTime", r.LastMoneyGivenTime.size(), shop->properties.size());
    WarnLonger(present, "baughtedBikes", r.baughtedBikes.size(), shop->bikeShopItems.size());
  }
  if (refs) WarnLonger(present, "missionStatus", r.missionStatus.size(), refs->missionIngredients.size());
  if (gm) WarnLonger(present, "gangsterStatus", r.gangsterStatus.size(), gm->Gangsters.size());
  if (qm) WarnLonger(present, "questsStatus", r.questsStatus.size(), qm->Quests.size());

  if (lm) {
    // The level is written straight to its field, while cash and total experience go through
    // LevelManager's setters.
    lm->_globalLevelNumber = r.playerLevel;
    lm->playerMoney(r.playerMoney);
  }
  if (cm) {
    // No more clients than the pool has identities (an empty pool is a scene without its table).
    std::size_t roster = cm->UnActiveClients.empty() ? r.AllClients.size() : cm->UnActiveClients.size();
    // With 40 identities in the pool and 45 saved clients, at most 40 are loaded.
    cm->AllClients = ValidClients(r.AllClients, roster);
    cm->currentCompleteOrders = r.currentCompleteOrders;
    cm->totalCompleteOrders = r.totalCompleteOrders;
  }
  if (dm) {
    // Each place is cleaned separately, so the gram limit holds for the bag, the storage and each
    // pocket on its own.
    dm->drugsInBag = ValidDrugs(r.drugsInBag, "the bag");
    dm->drugsInStorage = ValidDrugs(r.drugsInStorage, "the storage");
    dm->drugsInPocket_1 = ValidDrugs(r.drugsInPocket_1, "pocket 1");
    dm->drugsInPocket_2 = ValidDrugs(r.drugsInPocket_2, "pocket 2");
  }
  if (lm) {
    lm->collectiveNumberExperience = r.collectiveNumberExperience;
    lm->totalNumberExperience(r.totalNumberExperience);
    // Can only switch the setting on; a saved false leaves the scene's value as it is.
    if (r.isSprintBtnON) lm->isSprintBtnON = true;
    lm->playerBribeFails = r.playerBribeFails;
    lm->playerBribeSucess = r.playerBribeSucess;
    lm->playerPressNoInBribe = r.playerPressNoInBribe;
  }
  if (lab) lab->isChemistHeired = r.isChemistHeired;
  if (tm) tm->isMissionTutorialPlayed = r.isSecondTutorialViewed;
  if (lm) lm->isFreeSpinAvailable = r.isFreeSpinAvailable;
  if (shop) {
    for (std::size_t i = 0; i < shop->shopItems.size() && i < r.baughtedGasStationShopItems.size(); ++i)
      shop->shopItems[i].isBaughted = r.baughtedGasStationShopItems[i];
    if (has("baughtedweaponItems")) {
      // A weapon ordered but not yet handed over counts as bought.
      for (std::size_t i = 0; i < shop->weaponItems.size() && i < r.baughtedweaponItems.size(); ++i) {
        // Ordered but not bought is loaded as bought with the order flag cleared. If the file has
        // no orders array, At yields false and the bought flag alone decides.
        bool ordered = At(r.orderedWeaponItems, i);
        shop->weaponItems[i].isBaughted = ordered || r.baughtedweaponItems[i];
        if (ordered) shop->weaponItems[i].isOrdered = false;
      }
    }
    if (has("baughtedPropertyItems"))
      for (std::size_t i = 0; i < shop->properties.size() && i < r.baughtedPropertyItems.size(); ++i)
        shop->properties[i].isBaughted = r.baughtedPropertyItems[i];
  }
  if (refs && has("missionStatus"))
    for (std::size_t i = 0; i < refs->missionIngredients.size() && i < r.missionStatus.size(); ++i)
      refs->missionIngredients[i].missionStatus = r.missionStatus[i];
  if (gm && has("gangsterStatus"))
    for (std::size_t i = 0; i < gm->Gangsters.size() && i < r.gangsterStatus.size(); ++i)
      gm->Gangsters[i].gangsterStatus = r.gangsterStatus[i];
  if (qm) {
    // The two quest columns are tested separately, so a file with states but no gem prices keeps
    // the prices already in the table.
    if (has("questsStatus"))
      for (std::size_t i = 0; i < qm->Quests.size() && i < r.questsStatus.size(); ++i)
        qm->Quests[i].questStatus = r.questsStatus[i];
    if (has("questRequiredGems"))
      for (std::size_t i = 0; i < qm->Quests.size() && i < r.questRequiredGems.size(); ++i)
        qm->Quests[i].RequirdGems = r.questRequiredGems[i];
  }
  if (mm) mm->isPaperPastedOnboard = r.isPaperPastedOnboard;
  if (bar) bar->currentDay = r.currentDay;
  if (shop && has("LastMoneyGivenTime")) {
    for (std::size_t i = 0; i < r.LastMoneyGivenTime.size() && i < shop->properties.size(); ++i) {
      const PropertyShopItem& row = shop->properties[i];
      // Relies on the isBaughted values set earlier in this method. Rows that were saved as filler
      // give null here and are skipped.
      CommercialProperty* cp = row.isBaughted ? CommercialOf(row) : nullptr;
      if (!cp) continue;
      cp->LastMoneyGivenTime = r.LastMoneyGivenTime[i];
      // The saved total goes into oldUnCollectedDays, not back into totalUnCollectedDays.
      cp->oldUnCollectedDays = At(r.totalUnCollectedDays, i);
      cp->ordersCompletedAfterMoneyRecived = At(r.ordersCompletedAfterMoneyRecived, i);
      // An absent array leaves the property's own value alone, unlike the two lines above, where
      // At would put 0.
      if (has("lastRpOnMoneyRecived")) cp->lastRpOnMoneyRecived = At(r.lastRpOnMoneyRecived, i);
    }
  }
  if (bar) bar->isBarTenderHeired = r.isBarTenderHeired;
  if (mm) mm->isWeaponDealerActivated = r.isWeaponDealerActivated;
  if (lm) {
    lm->informerMissedAtLevel = r.informerMissedAtLevel;
    lm->freeSpinStartAfter = r.freeSpinStartAfter;
    lm->lastSpinCount = r.lastSpinCount;
    lm->lastReviewDialougeIndex = r.lastReviewDialougeIndex;
  }
  if (pm) pm->totalPlayerGems = r.playerGems;
  if (shop && has("baughtedBikes"))
    for (std::size_t i = 0; i < shop->bikeShopItems.size() && i < r.baughtedBikes.size(); ++i)
      shop->bikeShopItems[i].isBaughted = r.baughtedBikes[i];
  if (lm) {
    lm->lackOfGemsLastCall = r.lackOfGemsLastCall;
    lm->lackOfCashLastCall = r.lackOfCashLastCall;
  }
  if (skills) {
    // Zero means "nothing saved" for the skill numbers, so the authored value stays: a saved walk
    // speed of 0 changes nothing, one of 4.5 replaces it. The two flags can only be turned on.
    if (r.playerLimitStamina) skills->_limitedStamina = true;
    if (r.playerStamina != 0) skills->_stamina = r.playerStamina;
    if (r.playerStaminaRegenTime != 0) skills->_staminaRegenTime = r.playerStaminaRegenTime;
    if (r.playerWalkSpeed != 0) skills->_WalkSpeed = r.playerWalkSpeed;
    if (r.playerSprintSpeed != 0) skills->_sprintSpeed = r.playerSprintSpeed;
    if (r.playerClimbHight != 0) skills->_climbHight = r.playerClimbHight;
    if (r._sprintIncFactor != 0) skills->_sprintIncFactor = r._sprintIncFactor;
    if (r._climbIncFactor != 0) skills->_climbIncFactor = r._climbIncFactor;
    if (r.climbAlertShown) skills->climbAlertShown = true;
  }
  // States and profit data are guarded by their own keys, and each loop ends at the shorter of
  // table and array.
  if (BanditsManager* bm = BanditsManager::Instance()) {
    if (has("banditsStatus"))
      for (std::size_t i = 0; i < bm->Bandits.size() && i < r.banditsStatus.size(); ++i)
        bm->Bandits[i].BanditStatus = r.banditsStatus[i];
    if (has("banditsProfitStatus"))
      for (std::size_t i = 0; i < bm->Bandits.size() && i < r.banditsProfitStatus.size(); ++i)
        bm->Bandits[i].BanditProfitStatus = r.banditsProfitStatus[i];
  }
}

// Adds ".txt" to the name, replaces that file and returns its full path. An empty string means the
// write failed, so test the result before using it as a path.
std::string FileWriter::write(const std::string& _text, const std::string& _fileName) {
  platform::Files& files = platform::engine().files();
  std::string name = _fileName + ".txt";
  files.Delete(name);
  if (!files.WriteAllAtomic(name, _text)) return {};
  return files.PathOf(name).string();
}
