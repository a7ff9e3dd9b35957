#pragma once
// An owned place: the house, the bar, the chem lab, the hideout.
#include <string>

#include "platform/object.h"
#include "shell/CustomTime.h"

enum class PropertyType { Residential = 0, Commercial };

class Property : public platform::Component {
 public:
  std::string propertyName;
  PropertyType propertyType = PropertyType::Residential;
  int cashPrice = 0;
  int gemsPrice = 0;
  bool isBaughted = false;
  // Called by the store for every bought property when it first runs and when one is bought.
  virtual void PropertyBaughted() { isBaughted = true; }
};

// A property that makes a profit per in-game day.
class CommercialProperty : public Property {
 public:
  CustomTime LastMoneyGivenTime;
  int totalUnCollectedDays = 0;
  int oldUnCollectedDays = 0;
  int ordersCompletedAfterMoneyRecived = 0;
  int lastRpOnMoneyRecived = 0;

  void OnEnabled() override { OnPropertyEnabled(); }
  void OnDisabled() override { OnPropertyDisabled(); }
  void OnFirstRun() override { OnPropertyFirstRun(); }
  virtual void OnPropertyEnabled() {}
  virtual void OnPropertyDisabled() {}
  virtual void OnPropertyFirstRun() {}
  virtual void CollectAmount() {}
  virtual void Collect2xAmount() {}
  virtual void CollectProfitNow() {}
  // Whether the RP earned since the last collection makes money ready; it comes with the properties.
  virtual void CheckRPForMoneyIsRedayToCollecttion() {}
};
