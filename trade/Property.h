#pragma once
// The places the player can own: the apartment, and the bar, chem lab and hideout, which earn a profit per in-game
// day and may owe rent per day. A day completes when a real day has passed since the last collect (counted once per
// load of the city) or when the RP has grown by a set number of orders' worth; at most two days wait.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_list.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "shell/CustomTime.h"
#include "trade/SellableDrug.h"
#include "world/BikeManager.h"

enum class PropertyType { Residential = 0, Commercial };

// A piece of furniture authored with a property; nothing reads it.
struct Furniture {
  std::string name;
  int key = 0;
  std::string UniqueId;
  BasicTransformData position;
  int parentPropertyIndex = 0;
};

class Property : public platform::Component {
 public:
  using Action = std::function<void()>;

  std::string propertyName;
  std::string location;
  PropertyType propertyType = PropertyType::Residential;
  int propertyPriceCash = 0;
  int propertyPriceGems = 0;
  bool isPropertyBaughted = false;
  int propertySecurity = 100;
  int propertyMarkeetValue = 50;
  platform::Ref<platform::Object> prpertyObject;
  platform::Ref<platform::Object> prpertyMainDoor;
  platform::Ref<platform::Object> sellBoard;
  // Carries the property's minimap item.
  platform::Ref<platform::Object> mapIconPoint;
  std::vector<Furniture> furnitures;

  // Marks the property bought, runs its bought action and gives its map item the bought colour. The store calls it
  // at a purchase and for every bought row when it first runs.
  void PropertyBaughted();
  void RegisterOnPropertyBaughted(Action _onPropertyBaughted) { this->_onPropertyBaughted = std::move(_onPropertyBaughted); }

 protected:
  Action _onPropertyBaughted;
};

class ResidentialProperty : public Property {};
// The apartment.
class PlayerHouse : public ResidentialProperty {};

class CommercialProperty : public Property {
 public:
  CustomTime LastMoneyGivenTime;
  // Days collected so far.
  int currentDay = 0;
  // Profit of successive in-game days, used cyclically from rendomProfitIndex.
  std::vector<int> profitAmounts;
  // The most real days counted after each load of the city.
  int totalProfitHoldHours = 1;
  int totalProfitHoldOrdersComplete = 100;
  int _unCollectedAmont = 0;
  // The day count of the save, restored at load; nothing reads it.
  int oldUnCollectedDays = 0;
  int totalUnCollectedDays = 0;
  // Orders' worth of RP that make one in-game day.
  int totalOrdersToCompleteInGameDay = 15;
  int ordersCompletedAfterMoneyRecived = 0;
  int hoursUnCollectedDays = 0;
  int ordersCompleteUnCollectedDays = 0;
  int lastRpOnMoneyRecived = 0;
  int RentAmountToBePaid = 0;
  int _rentAmount = 0;
  bool isRented = false;
  bool isProfitAble = false;
  bool isMoneyRedayForCollect = false;
  // Collect-now is offered: set only while its net is positive.
  bool isCollectableNow = false;
  // The property operates (its staff is hired); only then does an RP change look for a ready day.
  bool canStartCalculatingMoney = false;
  bool isRandomAmountCalculation = false;
  bool isPropertyOperational = true;
  // The real days have been counted since the city loaded.
  bool isStartUpAmountChecked = false;
  int rendomProfitIndex = 0;
  int _CollectNowMoney = 0;
  int _CollectNowRent = 0;
  // What the property does when a day becomes ready, by owner and name.
  platform::EventList<> transectionIsReadyToMade;
  int rpToCompleteInGameDay = 0;

  void OnEnabled() override { OnPropertyEnabled(); }
  void OnDisabled() override { OnPropertyDisabled(); }
  void OnFirstRun() override { OnPropertyFirstRun(); }
  // The common handlers: the order-complete subscription, and at the first run the profit start and a day count.
  virtual void OnPropertyEnabled();
  virtual void OnPropertyDisabled();
  virtual void OnPropertyFirstRun();

  // The profit and rent of the days ready now, each recomputed.
  int unCollectedAmont();
  int rentAmount();
  void CalculateUnCollectedAmountDays();
  int CalculateUnCollectedAmount();
  void CalCulateRent();
  void CalculateCollectNowAmount();
  // Counts the days and, when one is ready, marks it and runs the ready actions.
  void CheckForMoneyIsRedayForCollecttion();
  // The same, only while the property operates; the HUD calls it after every RP count-up.
  void CheckRPForMoneyIsRedayToCollecttion();
  void RegisterChildForMoneyTransectionCall(const void* owner, std::string_view name, Action _childAction) {
    transectionIsReadyToMade.Add(owner, name, std::move(_childAction));
  }
  void UNRegisterChildForMoneyTransectionCall(const void* owner, std::string_view name) {
    transectionIsReadyToMade.Remove(owner, name);
  }
  void OrderComplete(const std::vector<SellableDrug>& orders, int clientIndex, int selectedIndex);

  // Pays profit minus rent through the reward grant when that is not negative or the cash covers it; otherwise, on
  // the full-screen map, the map's not-enough-cash pop-up. True when it paid (the days are then reset).
  virtual bool CollectAmount();
  // After a rewarded video: twice the net of the ready days. A net of 0 or less is never doubled: it is collected
  // once, as CollectAmount does.
  virtual void Collect2xAmount();
  // After a rewarded video: twice the collect-now net, before the day is complete; nothing when that is not positive.
  virtual void CollectProfitNow();

  // The two rewarded-video collects are offered only while what they would pay is positive: each asks for the
  // video (which grants through the map's video rewards with this store row) and answers whether it did.
  bool CanCollect2x();
  bool CanCollectNow() const { return isCollectableNow; }
  bool Show2xProfitVideo(int propertyRow);
  bool ShowCollectNowVideo(int propertyRow);

 protected:
  // ---- the bar's and the chem lab's readiness, markers and doors
  // The readiness check every 30 s, from now on; a second start replaces the running one.
  void StartReadinessRoutine();
  platform::Routine CheckForMoney();
  // The money marker at the property, shown while a day is ready; none by default.
  virtual platform::Object* MoneyCollectPoint() const { return nullptr; }
  // The ready hint of the property (its ready action).
  virtual void MoneyReadyToCollect() {}
  // Tags the Door inside the main door "Usable"; with open, opens it as its use action does.
  void MakeMainDoorUsable(bool open);
  // Where the cyclic use of the profits starts, drawn once: at the first run of an owned property, or at its purchase.
  void DrawProfitStart();

 private:
  // Profit minus rent of the days ready now, both recomputed for the same days.
  int NetOfReadyDays();
  // The days, the RP mark and the time stamp start over after a collect.
  void ResetAfterCollect();
  int RandomProfitIndex() const;
  platform::RoutineHandle readiness_;
  bool profitStartDrawn_ = false;
};
