#pragma once
// The chem lab: it operates once its chemist is hired; a day's profit is checked every 30 s, and its collect also puts
// a batch of one order's grams of a drug into the player's bag.
#include <string>

#include "platform/object.h"
#include "trade/Property.h"

class ChemLab : public CommercialProperty {
 public:
  static constexpr int kReadyInstruction = 47;
  // The drug the lab makes: row 3 of the drug table.
  static constexpr int kProducedDrugRow = 3;

  // The one chem lab of the loaded scene, found again once the cached one is gone.
  static ChemLab* Instance() {
    if (!instance_) instance_ = platform::engine().FindFirst<ChemLab>();
    return instance_.get();
  }

  bool isChemistHeired = false;
  std::string textWhenMoneyAvialable, textWhenMoneyAvialableAtPhone;
  // The money marker at the lab.
  platform::Ref<platform::Object> moneyCollectPoint;

  void OnPropertyEnabled() override;
  void OnPropertyDisabled() override;
  // Its profit start stays 0 until the first collect, and its first day count is the first ready check.
  void OnPropertyFirstRun() override;
  // Hides the marker, then the collect with the batch (AddRemoveDrug).
  bool CollectAmount() override;

  // The chemist-hired event.
  void ChemistHeired();
  // The lab operates exactly while the chemist is hired; the chemist stands in the lab then.
  void applyEffectOnChemistHeired();
  void MoneyReadyToCollect() override;
  // With room in the bag for the batch: the common collect and, when it paid, the batch into the bag. Otherwise the
  // storage message, and nothing is paid. True when it paid.
  bool AddRemoveDrug();
  void PropertyBaughtedActions();
  void OpenChemLabDoorAfterHiredCutScene() { MakeMainDoorUsable(true); }

  // The grams of one batch share: the most grams of an order line at the current level.
  static int BatchShare();
  // The drug of the batch; none when the drug table is shorter.
  static bool ProducedDrug(DrugType& drug);

 protected:
  platform::Object* MoneyCollectPoint() const override { return moneyCollectPoint.get(); }

 private:
  void ShowStorageMessage();
  static inline platform::Ref<ChemLab> instance_;
};
