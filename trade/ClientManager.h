#pragma once
// The client roster and its orders: a generation loop creates orders within the level's limits once the player
// has picked up stock for the first time; deliveries, declines and a failed bribe close them.
#include <map>
#include <string>
#include <vector>

#include "platform/routine.h"
#include "shell/Singleton.h"
#include "trade/Client.h"

// One placed client figure.
struct SelectedClientOrder {
  int clientIndex = 0;
  int clientAriaIndex = 0;
  int clientStandingPointIndex = 0;
  platform::Ref<platform::Object> clientModle;
};

class ClientManager : public Singleton<ClientManager> {
 public:
  // The pool of identities new roster entries are made from.
  std::vector<ClientPersonalInfo> UnActiveClients;
  // The roster; an entry's position is the client's index everywhere else. Saved.
  std::vector<Client> AllClients;
  // The placed figures: the same figure at the same position in the first two, and by roster index in the map.
  std::vector<SelectedClientOrder> selectedClientsForOders;
  std::vector<platform::Ref<platform::Object>> allActiveClients;
  std::map<int, platform::Ref<platform::Object>> allGeneratedClients;
  // Copies of the roster entries with an active and with a new order, taken by the generation loop, and the
  // roster index of each copied entry.
  std::vector<Client> activeClientList;
  std::vector<Client> newClientOrderList;
  std::vector<int> activeClientIndices;
  std::vector<int> newClientOrderIndices;
  // Roster indices of closed orders waiting to be retired.
  std::vector<int> closedOrderClients;
  // Occupied standing points ("area_point").
  std::vector<std::string> clientStandingPoint;
  // Game time of the last delivery.
  float lastClientOrderDeliverTime = 0;
  // Seconds a placed client waits.
  float clientWaittime = 300;
  bool _isClientGerenationRunning = false;
  // How the last order closed at a client: delivered (true) or declined.
  bool _isOrderAccepted = false;
  int totalCompleteOrders = 0;
  // Deliveries since the last level-up.
  int currentCompleteOrders = 0;
  // Orders the last failed bribe closed, for the bust text.
  int lostActiveOrdersOnBust = 0;

  // ---- texts of the chat and the phone
  std::vector<std::string> requestTextForDrug, replyNopeTextForDrug, replyGotItTextForDrug;
  std::string orderCloseText;
  std::vector<std::string> orderActiveText;  // 0 normal, 1 gold
  std::string textOnPhoneForClient;

  // Exits from the dark-web screen, for retiring closed orders.
  int _darkWebExitButtonClickCount = 0;
  // One-line orders made Gold in this run of the app (0 to 2); not saved.
  static inline int clientGoldCount = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstRun() override;

  // ---- event handlers
  void SetDataOnPlayerLevelIncrease();
  void CheckForSupplierOrderRecived(int _supplierIndex);
  // A delivery at the client: pays cash and RP through the order-complete screen, counts it for the level.
  void OrderRecivedByClient(const std::vector<SellableDrug>& _clientOrders, int _clientIndex,
                            int _selectedClientsForOderIndex);

  // ---- closing orders
  // Declined at the client (also the client's own cancel): the RP penalty.
  void OrderDeclineByPlayer(int _clientIndex, int _selectedClientsForOderIndex);
  // A failed bribe: every active order is closed, without RP.
  void OrderDeclineDueToPolice();
  // At every exit from the dark-web screen: closed orders are retired at the 3rd exit and then every 2nd.
  void ChangeClientOrderStatus();

  // ---- counts
  int GetRemainingClients() const { return static_cast<int>(selectedClientsForOders.size()); }
  int GetTotalActiveClients() const;
  void AmountOfOrders(int& _newOrders, int& _activeOrders, int& _closedOrders) const;
  // The first drug row at least as difficult as the level's difficulty, or 2147483647.
  int GetDrugTypeByDeifficulty() const;

  // ---- generation
  platform::Routine ClientGenerationChecking();
  // One batch of orders.
  platform::Routine CreateClientOrders();
  // Gold for an order of several lines, and for the run's first one-line order of exactly 6 g and the next one of
  // exactly 12 g; Normal otherwise.
  static ClientType ClassifyOrder(const std::vector<SellableDrug>& lines);
  // The resource of a client's figure: "DrugClients/" + trimmed name + "_" + gender.
  static std::string FigureResource(const std::string& name, Gender gender);
  // Drops every roster entry whose figure resource does not exist.
  void RemoveClientsWithoutFigure();

  // ---- client figures
  // Places one figure per active order at a free standing point of the level's area (falling back to the areas
  // below), one per second. One run at a time, none during a quest; a client with no free point waits for a later run.
  platform::Routine GoToGetOrder();
  // Figures destroyed while their orders stay active come back; missing ones are placed by a new run.
  void CheckForMissingClientModle();
  // An object of that name already in the scene, where it stands; else the figure "DrugClients/" + name at pos.
  // None for a name that is not one of the catalogue's figures.
  platform::Object* LoadClientModelFromResources(const std::string& _name, platform::Vector3 pos);
  // The current figure reacts to how its order ended, frees its point and leaves.
  void DestroyClient();
  // Missions, quests and gangster jobs switch the figures off, and on again with their remaining wait.
  void GetClientDeActivate();
  void GetClientActivate();
  // A figure name is a plain name: no path separators, no "..".
  static bool IsSafeFigureName(const std::string& name);
  // Pay due is credited and saved when the app pauses or quits.
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

  // ---- placement bookkeeping
  void RemoveClient(int _clientIndex);
  void AddClientStandingLocationName(const std::string& _name);
  void RemoveClientStandingLocationName(const std::string& _name);

 private:
  // Refreshes a list of copies of the roster entries in one status, and their roster indices.
  void CopyOrders(ClientOrderStatus status, std::vector<Client>& copies, std::vector<int>& indices) const;
  void CloseOrder(int clientIndex);
  void MarkCurrentFigureFinished();
  // The new orders of a generation pass, announced on the phone a pass later.
  std::vector<int> announceIndices_;
};
