#pragma once
// The hideout: it operates from its purchase; its laptop shows once a laptop is bought in the store.
#include "platform/object.h"
#include "trade/Property.h"

class HideOut : public CommercialProperty {
 public:
  static constexpr int kReadyInstruction = 30;

  platform::Ref<platform::Object> laptop;

  void OnPropertyEnabled() override;
  void OnPropertyDisabled() override;

  void PropertyBaughtedActions();
  // Any of the store's laptop rows is bought.
  bool isLaptopbaughted() const;
  // A laptop was bought in the store.
  void LaptopBaughted() {
    if (laptop) laptop->SetActive(true);
  }
  // Shown only while the hideout's mission is completed.
  void MoneyReadyToCollect() override;
};
