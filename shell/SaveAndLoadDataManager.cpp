#include "shell/SaveAndLoadDataManager.h"

#include <algorithm>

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

CommercialProperty* CommercialOf(const PropertyShopItem& row) {
  return row.property ? dynamic_cast<CommercialProperty*>(row.property.get()) : nullptr;
}

// Entry i of an array, or the default when the array is shorter (a missing companion array counts as false or 0).
template <class T>
T At(const std::vector<T>& v, std::size_t i) {
  return i < v.size() ? v[i] : T{};
}

bool ValidDrug(const SellableDrug& d) {
  if (!IsValidDrugType(static_cast<int>(d.drugType))) return false;
  return std::all_of(d.lastStorageInfo.begin(), d.lastStorageInfo.end(),
                     [](const lastStorageInfo& s) { return IsValidStorageType(static_cast<int>(s.lastStorage)); });
}

// Entries whose kinds are out of range are dropped with a warning, so a damaged save cannot index past a table.
std::vector<SellableDrug> ValidDrugs(const std::vector<SellableDrug>& list, const char* where) {
  std::vector<SellableDrug> out;
  for (const auto& d : list) {
    if (ValidDrug(d))
      out.push_back(d);
    else
      platform::log::Warning(std::string("saved game: dropped a drug entry of unknown kind in ") + where);
  }
  return out;
}

std::vector<Client> ValidClients(const std::vector<Client>& list) {
  std::vector<Client> out;
  for (const auto& c : list) {
    int status = static_cast<int>(c.clientOrderStatus), type = static_cast<int>(c.clientType),
        gender = static_cast<int>(c.characterGender);
    bool ok = status >= 0 && status <= 3 && (type == 0 || type == 1) && (gender == 0 || gender == 1) &&
              std::all_of(c.placedOrder.begin(), c.placedOrder.end(), ValidDrug);
    if (ok)
      out.push_back(c);
    else
      platform::log::Warning("saved game: dropped client '" + platform::log::Printable(c.name) +
                             "' with an unknown kind or state");
  }
  return out;
}

// Every manager the record is filled from and applied to; any of them may be absent from the scene.
struct SavedManagers {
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

bool SaveAndLoadDataManager::SaveData(const std::string& _fileName) {
  if (!save_codec::IsSafeGameName(_fileName)) {
    platform::log::Warning("not saved: the game name cannot be a file name");
    return false;
  }
  try {
    SaveableData record;
    FillDataForSave(record);
    std::string bytes = save_codec::Encode(platform::WriteJson(platform::ToJson(record)), save_codec::SaveKey());
    if (!engine().files().WriteAllAtomic(_fileName + std::string(save_codec::kExtension), bytes)) {
      platform::log::Error("could not write the saved game " + _fileName);
      return false;
    }
  } catch (const std::exception& e) {
    platform::log::Error(std::string("could not save the game: ") + e.what());
    return false;
  }
  std::string status;
  if (FileManager* fm = object().GetComponent<FileManager>()) {
    LevelManager* lm = LevelManager::Instance();
    ProgressManager* pm = ProgressManager::Instance();
    fm->UpdateFileData(GameManager::Instance().fileIndex, status, 0, lm ? lm->_totalNumberExperience : 0,
                       pm ? pm->totalPlayerGems : 0, 1);
  }
  GameManager::Instance().fileIndex = 0;
  return true;
}

bool SaveAndLoadDataManager::LoadData(const std::string& _fileName) {
  return LoadGame(_fileName) == LoadResult::Loaded;
}

SaveAndLoadDataManager::LoadResult SaveAndLoadDataManager::LoadGame(const std::string& _fileName) {
  std::string fileName = _fileName + std::string(save_codec::kExtension);
  platform::Files& files = engine().files();
  if (!save_codec::IsSafeGameName(_fileName) || !files.Exists(fileName)) {
    platform::log::Error("File Not Found ");
    return LoadResult::Missing;
  }
  // Without a usable key every good file would look damaged.
  std::optional<std::string> key = save_codec::CheckedSaveKey();
  if (!key) return LoadResult::NoKey;
  try {
    auto bytes = files.ReadAll(fileName);
    if (!bytes) throw std::runtime_error("cannot read the file");
    std::string error;
    auto text = save_codec::Decode(*bytes, *key, "playerMoney", &error);
    if (!text) throw std::runtime_error(error);
    std::set<std::string> present;
    SaveableData record = ParseRecord(*text, &present);
    FillDataForGameLoad(record, present);
    return LoadResult::Loaded;
  } catch (const std::exception& e) {
    std::string aside = save_codec::KeepAside(files, fileName);
    platform::log::Error("saved game " + platform::log::Printable(_fileName) + " is damaged (" + e.what() + "); " +
                         (aside.empty() ? std::string("it could not be moved aside")
                                        : "kept as " + platform::log::Printable(aside)));
    return LoadResult::Damaged;
  }
}

void SaveAndLoadDataManager::FillDataForSave(SaveableData& r) {
  const SavedManagers m;
  auto [lm, pm, cm, dm, shop, mm, bar, lab, refs, gm, qm, tm, skills] = m;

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
    for (Client& c : cm->AllClients) {
      c.isClientGenerated = false;
      c.isMobileNotificationSent = false;
    }
    r.AllClients = cm->AllClients;
  }
  if (shop) {
    for (auto& row : shop->shopItems) r.baughtedGasStationShopItems.push_back(row.isBaughted);
    for (auto& row : shop->weaponItems) {
      r.baughtedweaponItems.push_back(row.isBaughted);
      r.orderedWeaponItems.push_back(row.isOrdered);
    }
    for (auto& row : shop->properties) r.baughtedPropertyItems.push_back(row.isBaughted);
    for (auto& row : shop->bikeShopItems) r.baughtedBikes.push_back(row.isBaughted);
    CustomTime now = TimeManager::GetCurrentTime();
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
  if (refs)
    for (auto& m : refs->missionIngredients) r.missionStatus.push_back(m.missionStatus);
  if (gm)
    for (auto& g : gm->Gangsters) r.gangsterStatus.push_back(g.gangsterStatus);
  if (qm)
    for (auto& q : qm->Quests) {
      r.questsStatus.push_back(q.questStatus);
      r.questRequiredGems.push_back(q.RequirdGems);
    }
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
  if (BanditsManager* bm = BanditsManager::Instance())
    for (auto& b : bm->Bandits) {
      r.banditsStatus.push_back(b.BanditStatus);
      r.banditsProfitStatus.push_back(b.BanditProfitStatus);
    }
}

void SaveAndLoadDataManager::FillDataForGameLoad(const SaveableData& r, const std::set<std::string>& present) {
  auto has = [&](const char* key) { return present.count(key) != 0; };
  const SavedManagers m;
  auto [lm, pm, cm, dm, shop, mm, bar, lab, refs, gm, qm, tm, skills] = m;

  if (lm) {
    lm->_globalLevelNumber = r.playerLevel;
    lm->playerMoney(r.playerMoney);
  }
  if (cm) {
    cm->AllClients = ValidClients(r.AllClients);
    cm->currentCompleteOrders = r.currentCompleteOrders;
    cm->totalCompleteOrders = r.totalCompleteOrders;
  }
  if (dm) {
    dm->drugsInBag = ValidDrugs(r.drugsInBag, "the bag");
    dm->drugsInStorage = ValidDrugs(r.drugsInStorage, "the storage");
    dm->drugsInPocket_1 = ValidDrugs(r.drugsInPocket_1, "pocket 1");
    dm->drugsInPocket_2 = ValidDrugs(r.drugsInPocket_2, "pocket 2");
  }
  if (lm) {
    lm->collectiveNumberExperience = r.collectiveNumberExperience;
    lm->totalNumberExperience(r.totalNumberExperience);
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
      CommercialProperty* cp = row.isBaughted ? CommercialOf(row) : nullptr;
      if (!cp) continue;
      cp->LastMoneyGivenTime = r.LastMoneyGivenTime[i];
      cp->oldUnCollectedDays = At(r.totalUnCollectedDays, i);
      cp->ordersCompletedAfterMoneyRecived = At(r.ordersCompletedAfterMoneyRecived, i);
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
  if (BanditsManager* bm = BanditsManager::Instance()) {
    if (has("banditsStatus"))
      for (std::size_t i = 0; i < bm->Bandits.size() && i < r.banditsStatus.size(); ++i)
        bm->Bandits[i].BanditStatus = r.banditsStatus[i];
    if (has("banditsProfitStatus"))
      for (std::size_t i = 0; i < bm->Bandits.size() && i < r.banditsProfitStatus.size(); ++i)
        bm->Bandits[i].BanditProfitStatus = r.banditsProfitStatus[i];
  }
}

std::string FileWriter::write(const std::string& _text, const std::string& _fileName) {
  platform::Files& files = platform::engine().files();
  std::string name = _fileName + ".txt";
  files.Delete(name);
  if (!files.WriteAllAtomic(name, _text)) return {};
  return files.PathOf(name).string();
}
