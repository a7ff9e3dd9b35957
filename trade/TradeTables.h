#pragma once
// The design tables of the trade, read from data/ and checked against the bounds the formulas rely on: the drugs,
// the nine levels, the client pool and texts, the suppliers, their meeting points and the client areas. A broken
// bound is a TableError naming the file and the row.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/math.h"
#include "trade/Client.h"
#include "trade/ReferanceManagerTrade.h"
#include "trade/SellableDrug.h"
#include "trade/Supplier.h"

class ReferanceManager;
class ClientManager;
class SupplierManager;

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ClientAreaTable {
  std::string name;
  std::vector<platform::Vector3> points;
};

struct TradeTables {
  // drugs.json
  int difficultyMultiplyer = 1;
  std::vector<DrugItem> drugItems;
  std::vector<std::string> DrugsDiscription;
  // levels.json (one entry per level in each list)
  int maximumLevels = 1;
  std::vector<int> maximumOrderGeneration, maximumItemTypeOrder, customerMaxOrderQuantity;
  std::vector<ActiveNonActiveClientsLimits> activeNonActiveClientsLimits;
  // clients.json
  float clientWaittime = 300;
  std::vector<ClientPersonalInfo> UnActiveClients;
  std::vector<std::string> requestTextForDrug, replyNopeTextForDrug, replyGotItTextForDrug, orderActiveText;
  std::string orderCloseText, textOnPhoneForClient;
  // suppliers.json (the agents are scene objects and are not in the rows)
  int supplierWaitTime = 300;
  int mapIndex_supplier = 0;
  std::string textOnOrderAccepted;
  std::vector<Supplier> suppliers;
  // supplier_points.json: one meeting point per supplier index
  std::vector<platform::Vector3> supplierPoints;
  // client_areas.json: area i serves level i + 1
  std::vector<ClientAreaTable> clientAreas;
  std::vector<platform::Vector3> hidePoints;
};

// The parsed JSON of each table file, by file name ("drugs.json", ...).
using TradeTableDocs = std::map<std::string, platform::Json>;

// The file names, in the order they are read.
const std::vector<std::string>& TradeTableFiles();
// Reads and parses every table file of the folder; a missing or unreadable file is a TableError.
// One design table of the folder as JSON, with its keys in file order; a TableError names the file when it cannot be
// read or is not JSON.
platform::Json ReadTableDocument(const std::filesystem::path& folder, const std::string& file);
TradeTableDocs ReadTradeTableDocs(const std::filesystem::path& folder);
// Reads the rows of the documents and checks every bound.
TradeTables ReadTradeTables(const TradeTableDocs& docs);
// ReadTradeTables(ReadTradeTableDocs(folder)).
TradeTables LoadTradeTables(const std::filesystem::path& folder);

// Puts the tables where the game reads them: the registry's drug and level tables, the roster's pool and texts,
// the supplier list (without agents).
void ApplyTradeTables(const TradeTables& t, ReferanceManager& refs, ClientManager& clients, SupplierManager& suppliers);
