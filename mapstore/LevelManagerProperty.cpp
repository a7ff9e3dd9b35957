// The properties on the map and in the store: the property bar with its earnings, collects and the mission that
// gates a property, and the store's property tab with its purchase.
#include <algorithm>

#include "mapstore/LevelManagerMapStore.h"
#include "platform/format.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/Mission.h"
#include "story/MissionManager.h"
#include "trade/ChemLab.h"
#include "trade/Property.h"

using widgets::Child;
using widgets::Show;

namespace {
constexpr int kPropertyTab = 2;
constexpr int kChemLabRow = 2;
// The store's row that only ever reads "Owned" once bought.
constexpr int kOwnedOnlyRow = 3;
constexpr int kCollectNowEvent = 77, kDoubleProfitEvent = 78;

// The bar: 0 the header (name, location), 1 its frame, 2 the description, 3 the details (0 the stats: 0 the money
// lines revenue, expenses, the rule above the profit and the profit; 1 the rows security, second and third, each a
// value, a name and a bar; 1 the title; 2 the gate), 4 the buttons (0 the main one with its label and price group,
// 1 a spacer, 2 the video holder), 5 the requirement list (its rows in child 0).
constexpr int kHeader = 0, kDescription = 2, kDetails = 3, kButtons = 4, kRequirements = 5;
constexpr int kStats = 0, kDetailsTitle = 1, kDetailsGate = 2;
constexpr int kMoney = 0, kRows = 1;
constexpr int kRevenue = 0, kExpenses = 1, kProfitRule = 2, kProfit = 3;
constexpr int kMainButton = 0, kVideoHolder = 2;

// The store's info panel: the picture, then the right-hand bar (title, subtitle, description, ..., buy group 6,
// earnings 7 with its rows first and its title second, gate 8 with its label).
constexpr int kInfoBar = 1, kBuyGroup = 6, kEarnings = 7, kGate = 8;

void Click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

void SetButtonLabel(platform::Object* button, const std::string& text) { widgets::SetText(Child(button, 0), text); }

void Interactable(platform::Object* o, bool on) {
  if (auto* b = o ? o->GetComponent<platform::Button>() : nullptr) b->interactable = on;
}

void Fill(platform::Object* bar, float amount) {
  if (auto* image = bar ? bar->GetComponent<platform::Image>() : nullptr) image->SetFillAmount(amount);
}

std::string Line(const std::string& name, const std::string& value) {
  return "<line-height=0><align=\"left\">" + name + "<br><align=\"right\">: " + value;
}
std::string Cash(int amount) { return std::to_string(amount) + " <sprite=\"cash\" index=0>"; }
// The profit line's value: the amount once there is any, else the wait for the day's end.
std::string ProfitValue(int p) { return p >= 1 ? Cash(p) : "Available at day end"; }

Mission* GatingMission(const PropertyShopItem& row) { return MissionManager::Row(row.associatedMissionIndex); }

// The gate texts of the gating mission rows 1, 2 and 3; none for another row.
std::string GateText(int missionRow, const char* verb) {
  static const char* const kPlaces[] = {"Bar", "Hideout", "ChemLab"};
  static const int kMissionNumbers[] = {2, 4, 5};
  if (missionRow < 1 || missionRow > 3) return "";
  return "Complete Mission-" + std::to_string(kMissionNumbers[missionRow - 1]) + " to " + verb + " this " +
         kPlaces[missionRow - 1];
}

const PropertyShopItem* BuyableRow(int index) {
  ShopManager* shop = ShopManager::Instance();
  if (!shop || index < 0 || index >= static_cast<int>(shop->properties.size())) return nullptr;
  return &shop->properties[static_cast<std::size_t>(index)];
}

CommercialProperty* PropertyRow(int index) {
  const PropertyShopItem* row = BuyableRow(index);
  return row ? dynamic_cast<CommercialProperty*>(row->property.get()) : nullptr;
}

// The store sells a row once its gating mission has started, or at once when none gates it.
bool Sellable(const PropertyShopItem& row) {
  if (!row.isRestrictedByMission) return true;
  const Mission* m = GatingMission(row);
  return m && m->isMissionStarted;
}

bool GatingCompleted(const PropertyShopItem& row) {
  const Mission* m = GatingMission(row);
  return m && m->missionStatus.isMissionCompleted;
}
}  // namespace

// ---- the property bar on the map

void LevelManagerMapStore::FillPropertyItemDataOnMapButtonClick(int _itemIndex, bool isUnBuyAble) {
  Whole().StartRoutine(FillPropertyBar(_itemIndex, isUnBuyAble, false));
}

void LevelManagerMapStore::RefillPropertyBar(int index) {
  if (currentMapScreen == MapScreens::Property_Details) Whole().StartRoutine(FillPropertyBar(index, false, true));
}

platform::Routine LevelManagerMapStore::FillPropertyBar(int index, bool isUnBuyAble, bool refill) {
  // Another screen steps back first; the bar itself refills in place.
  if (!refill && currentMapScreen != MapScreens::Map && currentMapScreen != MapScreens::Property_Details) {
    OnBackButtonClickOnMapInformationPanel();
    co_await platform::Seconds{1};
  }
  co_await platform::NextFrame{};
  // A refill finds the bar gone when the store or the map closed over it meanwhile.
  if (refill && currentMapScreen != MapScreens::Property_Details) co_return;
  ShopManager* shop = ShopManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* bar = MapPanelChild(propertyInfoBarIndex);
  if (!shop || !refs || !bar) co_return;
  const std::vector<PropertyShopItem>& list = isUnBuyAble ? shop->unBuyableProperties : shop->properties;
  if (index < 0 || index >= static_cast<int>(list.size())) co_return;
  const PropertyShopItem row = list[static_cast<std::size_t>(index)];
  const Property* place = row.property.get();
  widgets::SetText(Child(Child(bar, kHeader), 0), place ? place->propertyName : row.name);
  widgets::SetText(Child(Child(bar, kHeader), 1), place ? place->location : "");
  widgets::SetText(Child(bar, kDescription), row.itemDiscription);
  platform::Object* details = Child(bar, kDetails);
  platform::Object* stats = Child(details, kStats);
  platform::Object* buttons = Child(bar, kButtons);
  platform::Object* main = Child(buttons, kMainButton);
  platform::Object* requirements = Child(bar, kRequirements);
  Show(requirements, false);
  Show(buttons, true);
  Interactable(main, false);
  Show(Child(buttons, kVideoHolder), false);
  Show(details, false);
  // Buy gives the store's property tab on this row; the bar slides out as the store opens over it.
  auto offerBuy = [this, main, buttons, index, &row] {
    SetButtonLabel(main, "BUY");
    widgets::SetText(Child(Child(main, 1), 1), platform::FormatGrouped(row.itemPrice));
    Show(Child(main, 1), false);
    Interactable(main, true);
    widgets::OnClick(main, [this, index] {
      StoreButtonClickOnMap(kPropertyTab);
      ShowProPertyItemsOnMapStore(index);
    });
    Show(main, true);
    Show(buttons, true);
  };

  if (isUnBuyAble) {
    // The apartment is the player's from the start: nothing to collect or buy there.
    Show(buttons, false);
  } else if (row.isBaughted) {
    if (!row.isRestrictedByMission || GatingCompleted(row)) {
      Show(stats, true);
      Show(Child(details, kDetailsTitle), true);
      Show(Child(details, kDetailsGate), false);
      widgets::SetText(Child(details, kDetailsTitle), index == kChemLabRow ? "PRODUCTION" : "EARNINGS");
      platform::Object* rows = Child(stats, kRows);
      Show(rows, index != kChemLabRow);
      int security = place ? place->propertySecurity : 0;
      widgets::SetText(Child(Child(rows, 0), 0), std::to_string(security) + "%");
      Fill(Child(Child(rows, 0), 2), static_cast<float>(security) / 100.0f);
      if (PropertyRow(index)) {
        FillPropertyEarnings(bar, index);
      } else {
        Show(Child(rows, 1), false);
        Show(Child(stats, kMoney), false);
        Show(main, false);
      }
      widgets::SetText(Child(Child(rows, 2), 0), "50%");
      Fill(Child(Child(rows, 2), 2), 0.5f);
    } else {
      widgets::SetText(Child(details, kDetailsGate), GateText(row.associatedMissionIndex, "operate"));
      Show(stats, false);
      Show(Child(details, kDetailsTitle), false);
      Show(Child(details, kDetailsGate), true);
      Show(main, false);
    }
    Show(details, true);
  } else if (row.isRestrictedByMission) {
    Mission* gate = GatingMission(row);
    // A mission without requirements shows an empty list.
    Show(requirements, true);
    if (gate) Whole().FillRequirementRows(Child(requirements, 0), *gate);
    if (gate && gate->isMissionStarted)
      offerBuy();
    else
      Show(buttons, false);
  } else {
    offerBuy();
  }

  currentMapScreen = MapScreens::Property_Details;
  Show(refs->mapBlackOverlay.get(), true);
  bar->SetActive(true);
  widgets::MoveX(bar, refs->missionRightBarVisiblePos, 0.5f);
  ShowMapScreenName();
}

void LevelManagerMapStore::FillPropertyEarnings(platform::Object* bar, int index) {
  CommercialProperty* p = PropertyRow(index);
  platform::Object* stats = Child(Child(bar, kDetails), kStats);
  platform::Object* money = Child(stats, kMoney);
  platform::Object* buttons = Child(bar, kButtons);
  platform::Object* main = Child(buttons, kMainButton);
  platform::Object* holder = Child(buttons, kVideoHolder);
  platform::Object* video = Child(holder, 0);
  if (!p) return;
  const int uncollected = p->unCollectedAmont();
  const int rent = p->rentAmount();
  Show(Child(money, kRevenue), false);
  Show(Child(money, kExpenses), false);
  if (p->isProfitAble) {
    std::string revenue;
    if (index == kChemLabRow) {
      ChemLab* lab = ChemLab::Instance();
      LevelManager& lm = Whole();
      if (lab && lab->isMoneyRedayForCollect) {
        int q = lm.CustomerMaxOrderQuantity(lm.levelNumber());
        revenue = "<size=\"200\"><align=\"center\"><sprite=\"Meds\" index=4>\n<size=\"50\">Total production: " +
                  std::to_string(2 * q) + "g \nYour share: " + std::to_string(q) + "g";
      } else {
        revenue = "\n\n\n <size=\"50\">Not available yet!Come back later to collect your share.";
      }
    } else {
      revenue = Line("Revenue", Cash(uncollected));
    }
    widgets::SetText(Child(money, kRevenue), revenue);
    Show(Child(money, kRevenue), true);
  }
  const bool withProfit = p->isRented && p->isProfitAble;
  if (p->isRented) {
    widgets::SetText(Child(money, kExpenses), Line("Expenses", Cash(rent)));
    Show(Child(money, kExpenses), true);
    if (withProfit) widgets::SetText(Child(money, kProfit), Line("Profit", ProfitValue(uncollected - rent)));
  }
  Show(Child(money, kProfitRule), withProfit);
  Show(Child(money, kProfit), withProfit);
  Show(money, p->isRented || p->isProfitAble);
  platform::Object* second = Child(Child(stats, kRows), 1);
  widgets::SetText(Child(second, 0), "100%");
  Fill(Child(second, 2), 1);
  Show(second, true);

  if (p->isMoneyRedayForCollect) {
    SetButtonLabel(video, "2X PROFIT");
    widgets::OnClick(video, [index] {
      if (CommercialProperty* property = PropertyRow(index)) property->Show2xProfitVideo(index);
    });
    Interactable(main, true);
    // Doubling is offered for the bar alone, and only while there is a profit to double.
    Show(holder, index == 0 && p->CanCollect2x());
  } else if (p->isCollectableNow) {
    const int now = p->_CollectNowMoney, nowRent = p->_CollectNowRent;
    if (withProfit) widgets::SetText(Child(money, kProfit), Line("Profit", ProfitValue(now - nowRent)));
    if (p->isProfitAble && index != kChemLabRow) widgets::SetText(Child(money, kRevenue), Line("Revenue", Cash(now)));
    if (p->isRented) widgets::SetText(Child(money, kExpenses), Line("Expenses", Cash(nowRent)));
    Interactable(main, true);
    SetButtonLabel(video, "COLLECT NOW");
    widgets::OnClick(video, [index] {
      if (CommercialProperty* property = PropertyRow(index)) property->ShowCollectNowVideo(index);
    });
    Show(holder, p->CanCollectNow());
  } else if (p->isRented && !p->isProfitAble) {
    Interactable(main, rent > 0);
  }
  SetButtonLabel(main, "COLLECT & PAY");
  if (const PropertyShopItem* row = BuyableRow(index))
    widgets::SetText(Child(Child(main, 1), 1), platform::FormatGrouped(row->itemPrice));
  widgets::OnClick(main, [this, index] { PropertyButtonClickOnInfoBar(index); });
  Show(Child(main, 1), false);
  Show(main, true);
}

void LevelManagerMapStore::PropertyButtonClickOnInfoBar(int _index) {
  CommercialProperty* p = PropertyRow(_index);
  if (!p) return;
  p->CollectAmount();
  RefillPropertyBar(_index);
}

namespace {
void PropertyEvent(int event, int index) {
  const PropertyShopItem* row = BuyableRow(index);
  if (!row) return;
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(event, row->name);
}
}  // namespace

void LevelManagerMapStore::Get2xProfitReward(int _index) {
  CommercialProperty* p = PropertyRow(_index);
  if (!p) return;
  PropertyEvent(kDoubleProfitEvent, _index);
  p->Collect2xAmount();
  // The bar shows what is left, if it still shows.
  RefillPropertyBar(_index);
}

void LevelManagerMapStore::CollectProfitNow(int _index) {
  CommercialProperty* p = PropertyRow(_index);
  if (!p) return;
  PropertyEvent(kCollectNowEvent, _index);
  p->CollectProfitNow();
  RefillPropertyBar(_index);
}

// ---- the store's property tab

void LevelManagerMapStore::ShowProPertyItemsOnMapStore(int v) { FillCarouselPage(kPropertyTab, v); }
void LevelManagerMapStore::SetPropertyButtonsData(int d) { SetCarouselButtons(kPropertyTab, d); }
void LevelManagerMapStore::SetDataOnSlideForweaponItems(bool isLeft, int c, int e, int s) {
  OnCarouselSlide(kPropertyTab, isLeft, c, e, s);
}
void LevelManagerMapStore::PropertySlideEffectOnDisable() { UnhookCarouselPage(kPropertyTab); }

platform::Routine LevelManagerMapStore::FillPropertyItemData(int _itemIndex, bool recheckInfo) {
  co_await platform::NextFrame{};
  const PropertyShopItem* found = BuyableRow(_itemIndex);
  platform::Object* info = StoreInfoPanel();
  if (!found || !info) co_return;
  const PropertyShopItem row = *found;
  const int i = _itemIndex;
  const Property* place = row.property.get();
  FillInfoCommon(row.itemIcon, place ? place->propertyName : row.name, place ? place->location : "",
                 row.itemDiscription, true, row.itemPrice, {});
  platform::Object* bar = Child(info, kInfoBar);
  platform::Object* main = Child(Child(bar, kBuyGroup), 0);
  platform::Object* earnings = Child(bar, kEarnings);
  platform::Object* gate = Child(bar, kGate);
  Mission* mission = GatingMission(row);
  const bool unlocked = mission && mission->missionStatus.isMissionUnLocked;
  Show(earnings, false);
  Show(gate, false);
  Interactable(main, true);

  if (!row.isBaughted) {
    if (Sellable(row)) {
      SetButtonLabel(main, "Buy");
      widgets::OnClick(main, [this, i] { PropertyItemBaughted(i); });
      platform::Object* tag = Child(Child(info, 0), 0);
      widgets::SetText(tag, platform::FormatGrouped(row.itemPrice));
      Show(tag, true);
    } else {
      if (unlocked) {
        SetButtonLabel(main, "Mission");
        const int target = row.associatedMissionIndex;
        widgets::OnClick(main, [this, target] { LeadToMission(target); });
      } else {
        Show(main, false);
      }
      widgets::SetText(Child(gate, 0), GateText(row.associatedMissionIndex, "buy and operate"));
      Show(gate, true);
    }
  } else if (i == kOwnedOnlyRow) {
    SetButtonLabel(main, "Owned");
  } else if (!row.isRestrictedByMission || GatingCompleted(row)) {
    SetButtonLabel(main, "Owned");
    widgets::SetText(Child(earnings, 1), "EARNINGS");
    platform::Object* rows = Child(earnings, 0);
    auto setRow = [this, rows](int r, const std::string& value, const std::string& name, float fill) {
      platform::Object* o = Child(rows, r);
      widgets::SetText(Child(o, 0), value);
      widgets::SetText(Child(o, 1), name);
      if (auto* image = Child(o, 2) ? Child(o, 2)->GetComponent<platform::Image>() : nullptr) {
        image->SetFillAmount(fill);
        image->color = colorGradientMapRightBar.Evaluate(image->fillAmount());
      }
      Show(o, true);
    };
    int security = place ? place->propertySecurity : 0;
    setRow(0, std::to_string(security) + "%", "Security", static_cast<float>(security) / 100.0f);
    // A row without a profit model has no revenue to show.
    CommercialProperty* p = PropertyRow(i);
    setRow(1, p ? std::to_string(p->unCollectedAmont()) + "c" : "0c", "Revenue", 1);
    setRow(2, "50%", "Operations", 0.5f);
    Show(earnings, true);
  } else {
    MissionManager* missions = MissionManager::Instance();
    const bool gateRuns = mission && mission->missionStatus.isMissionActive && missions && missions->isMissionStarted;
    if (gateRuns) {
      Interactable(main, false);
      SetButtonLabel(main, "<line-height=110%><size=100%>Complete\n<size=80%>the Mission");
    } else if (unlocked) {
      SetButtonLabel(main, "<line-height=110%><size=100%>Operate\n<size=80%>with Mission");
      const int target = row.associatedMissionIndex;
      widgets::OnClick(main, [this, target] { LeadToMission(target); });
    } else {
      SetButtonLabel(main, "<line-height=110%><size=100%>Unlock\n<size=80%>the Mission");
      widgets::OnClick(main, [this] { LeadToMission(0); });
    }
  }
  if (!recheckInfo) co_await OpenInfoPanel();
}

void LevelManagerMapStore::LeadToMission(int missionIndex) {
  // Out of the info panel, then out of the store; the map shows the mission and opens its bar.
  OnBackButtonClickOnMapInformationPanel();
  OnBackButtonClickOnMapInformationPanel();
  if (const Mission* m = MissionManager::Row(missionIndex)) ScrollMapToPosition(m->mapCoordinatesToScroll);
  MapMissionButtonClick("Mission_" + std::to_string(missionIndex));
}

void LevelManagerMapStore::PropertyItemBaughted(int i) {
  Click();
  const PropertyShopItem* row = BuyableRow(i);
  // An owned row, or one its mission still holds back, is not sold.
  if (!row || row->isBaughted || !Sellable(*row)) return;
  if (Whole().playerMoney() < row->itemPrice) {
    InsufficientMoneyDialog(true);
    Whole().lackOfCashLastCall = "Buy " + row->name;
    return;
  }
  AskToBuy(row->name, row->itemPrice, [this](int v) { BuyButtonOnPropertyInStore(v); }, i);
}

void LevelManagerMapStore::BuyButtonOnPropertyInStore(int i) {
  LevelManager& lm = Whole();
  ShopManager* shop = ShopManager::Instance();
  const PropertyShopItem* found = BuyableRow(i);
  if (!shop || !found || found->isBaughted || !Sellable(*found)) return;
  const PropertyShopItem row = *found;
  // The cash may have been spent since the question was asked.
  if (lm.playerMoney() < row.itemPrice) {
    InsufficientMoneyDialog(true);
    lm.lackOfCashLastCall = "Buy " + row.name;
    return;
  }
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance())
    a->userSpendingCash(row.itemPrice, row.name + " Buy From Store");
  shop->BuyProperty(i);
  lm.playerMoney(lm.playerMoney() - row.itemPrice);
  ShowProPertyItemsOnMapStore(i);
  lm.StartRoutine(FillPropertyItemData(i, true));
  lm.UpDatePlayerMoney();
  Click();
}
