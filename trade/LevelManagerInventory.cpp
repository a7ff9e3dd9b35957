// LevelManager, drug-trade part: the inventory panel with the storage drawer, the bag, the pockets, the client's
// delivery box and the supplier's pick-up box, and the closers that charge, return and save.
#include <algorithm>
#include <stdexcept>

#include "platform/log.h"
#include "platform/ui.h"
#include "services/RewardManager.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/EventManager.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "story/FreeTipsManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "shell/effects/FadeOutFadeInEffect.h"
#include "story/CutSceneManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/ClientModel.h"
#include "trade/DragableItem.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "trade/SupplierModel.h"

namespace {

using widgets::Child;
using widgets::Show;
using widgets::SetText;

using platform::Object;

// Child indices below Frame(). One action button serves as done, decline or deliver, depending on
// what ConfigueBackButtonInInventoryPanel last bound to it; the back button has a place of its
// own.
constexpr int kActionButton = 8;
constexpr int kBackButton = 9;
// Both values go to the glow component in AddAutoGlowEffect: the step as its speed, the top as its
// highest alpha.
constexpr float kGlowStep = 0.01f;
constexpr float kGlowTop = 0.6f;

void SetSprite(Object* o, const platform::Sprite& sprite) {
  if (auto* image = o ? o->GetComponent<platform::Image>() : nullptr) image->sprite = sprite;
}

void Click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}

void PopUp() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayPanelPopUpSound_normal();
}

void ErrorSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
}

// The first child of the inventory panel, which holds the action and back buttons.
Object* Frame(ReferanceManager& refs) { return Child(refs.inventoryPanel, 0); }

const DrugItem* DrugRow(ReferanceManager& refs, DrugType d) {
  // The drug's enum value is its index into refs.drugItems, so that list must keep the enum's
  // order. A value outside it gives null, and the callers handle that.
  int i = static_cast<int>(d);
  return i >= 0 && i < static_cast<int>(refs.drugItems.size()) ? &refs.drugItems[i] : nullptr;
}

std::string DrugName(DrugType d) { return ExtentionMethods::CapitalizeName(DrugTypeName(d), '_'); }

// Row i of a list parent; a parent with too few rows gets new ones made from the template.
Object* RowAt(ReferanceManager& refs, Object* parent, int i) {
  if (!parent) return nullptr;
  // With 2 children and i = 3 two rows are made. New rows start hidden, so a row appears only once
  // it has been filled. The result is null without a parent, or when a row is lacking and there is
  // no template.
  while (parent->transform().childCount() <= i) {
    if (!refs.movableItemTemplate) return nullptr;
    Object& row = parent->engine().Instantiate(*refs.movableItemTemplate, &parent->transform());
    row.SetActive(false);
  }
  return &parent->transform().GetChild(i).object();
}

void HideRows(Object* parent) {
  if (!parent) return;
  // Rows are hidden and kept for reuse, so whatever a row carried before must be overwritten when
  // it is filled again.
  for (platform::Transform* t : parent->transform().children()) t->object().SetActive(false);
}

void LayOut(Object* parent) {
  if (auto* grid = parent ? parent->GetComponent<platform::GridLayout>() : nullptr) grid->Rebuild();
}

// A drug row: 0 icon, 1 name, 2 "x" + grams; its drag carries the drug, the grams and the place.
void FillRow(ReferanceManager& refs, Object& row, DrugType drug, int grams, StorageType place, bool fullColour,
             bool draggable) {
  // `fullColour` chooses between the normal icon and the off icon; the delivery box uses the
  // latter for grams still lacking.
  const DrugItem* item = DrugRow(refs, drug);
  SetSprite(Child(&row, 0), platform::Sprite::Named(item ? (fullColour ? item->drugIcon : item->drugOffIcon) : ""));
  SetText(Child(&row, 1), DrugName(drug));
  SetText(Child(&row, 2), "x" + std::to_string(grams));
  if (auto* drag = row.GetComponent<DragableItem>()) {
    // Written for rows that cannot be dragged too, so a reused row does not keep the drug or place
    // of its former line.
    drag->drugType = drug;
    drag->totalItems = grams;
    drag->currentPlaceIndex = static_cast<int>(place);
    drag->SetEnabled(draggable);
  }
  row.SetActive(true);
}

// One row per line, in list order.
void FillList(ReferanceManager& refs, Object* parent, const std::vector<SellableDrug>& lines, StorageType place) {
  // Hiding first matters when the list has become shorter: after 5 lines and then 3, rows 3 and 4
  // would otherwise still show.
  HideRows(parent);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (Object* row = RowAt(refs, parent, static_cast<int>(i)))
      FillRow(refs, *row, lines[i].drugType, lines[i].quantity, place, true, true);
  LayOut(parent);
}

// Pocket: child 0 the one-drug view (an icon with its grams text first), child 2 the several-drugs view (an icon per
// line). Only the first line can be dragged out of a pocket.
void FillPocket(ReferanceManager& refs, Object* pocket, const std::vector<SellableDrug>& lines, StorageType place) {
  if (!pocket) return;
  Object* one = Child(pocket, 0);
  Object* several = Child(pocket, 2);
  // Both views go off before one is chosen, so a pocket that went from several drugs to one does
  // not show both.
  Show(one, false);
  Show(several, false);
  auto* drag = pocket->GetComponent<DragableItem>();
  auto picture = [&](int i) {
    return i < static_cast<int>(refs.pocketsEmpltyAndFilledSprite.size()) ? refs.pocketsEmpltyAndFilledSprite[i]
                                                                           : platform::Sprite{};
  };
  // An empty pocket gets picture 0 and cannot be dragged; its drag data is left as it was, since
  // it is switched off.
  if (lines.empty()) {
    SetSprite(pocket, picture(0));
    if (drag) drag->SetEnabled(false);
    return;
  }
  SetSprite(pocket, picture(1));
  auto icon = [&](DrugType d) {
    const DrugItem* item = DrugRow(refs, d);
    return platform::Sprite::Named(item ? item->drugIcon : "");
  };
  if (lines.size() == 1) {
    SetSprite(one, icon(lines[0].drugType));
    SetText(Child(one, 0), "x" + std::to_string(lines[0].quantity));
    Show(one, true);
  } else if (several) {
    for (platform::Transform* t : several->transform().children()) t->object().SetActive(false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      while (several->transform().childCount() <= static_cast<int>(i))
        several->engine().Instantiate(several->transform().GetChild(0).object(), &several->transform());
      Object& line = several->transform().GetChild(static_cast<int>(i)).object();
      SetSprite(&line, icon(lines[i].drugType));
      SetText(Child(&line, 0), "x" + std::to_string(lines[i].quantity));
      line.SetActive(true);
    }
    LayOut(several);
    Show(several, true);
  }
  // The drag sits on the pocket, not on the icons. With lines of 3 and 5 the view shows x3 and x5,
  // but the drag carries the first drug and 3.
  if (drag) {
    drag->SetEnabled(true);
    drag->drugType = lines[0].drugType;
    drag->totalItems = lines[0].quantity;
    drag->currentPlaceIndex = static_cast<int>(place);
  }
}

// A row's glow goes with its component.
void StopGlow(Object& row) {
  if (auto* glow = row.GetComponent<FadeOutFadeInEffect>()) platform::Destroy(*glow);
}

// Finds the client through the figure whose box was opened. Null when there is no figure or its
// index is outside the list, so callers must test it. The pointer leads into AllClients and is
// meant for use at once, not for keeping.
Client* CurrentClient(LevelManager& lm) {
  ClientManager* cm = ClientManager::Instance();
  ClientModel* figure = lm.currentClientModle.get();
  if (!cm || !figure || figure->clientIndex < 0 || figure->clientIndex >= static_cast<int>(cm->AllClients.size()))
    return nullptr;
  return &cm->AllClients[figure->clientIndex];
}

// The same lookup for the pick-up box, going from the supplier's figure to the entry in the
// suppliers list.
Supplier* CurrentSupplier(LevelManager& lm) {
  SupplierManager* sm = SupplierManager::Instance();
  SupplierModel* agent = lm.currentSupplierModle.get();
  if (!sm || !agent || agent->supplierIndex < 0 || agent->supplierIndex >= static_cast<int>(sm->suppliers.size()))
    return nullptr;
  return &sm->suppliers[agent->supplierIndex];
}


// The closers' shared end. A waiting pick-up cost goes before the save below, so that no saved game holds the drugs
// without their cost: through the screen when it is free, else at once. What waits is the amount, whatever opened
// since. A delivery's close takes it at once, as its own screen is about to play.
void CloseInventory(LevelManager& lm, bool deliveryClose) {
  ReferanceManager* refs = ReferanceManager::Instance();
  Click();
  // Reads a panel flag, as the return of drugs further down does, so both must run before the
  // flags are cleared.
  if (lm.isSupplierDeliverPanelOpen)
    if (SupplierModel* agent = lm.currentSupplierModle.get()) agent->StartTimerForUncompleteDrugOrder(false);
  if (!deliveryClose) {
    // The screen is used when a pick-up box has been opened or an amount is waiting, unless the
    // respect animation occupies it; then the money is taken directly.
    if ((lm._isSupplierPanelIsOpenJustNow || lm.tempMoney > 0) && !lm._isRespectAnimationRunning) {
      int cost = std::max(lm.tempMoney, 0);
      lm._isSupplierPanelIsOpenJustNow = false;
      // Emptied before the effect starts, so no other path can charge the same amount again. A
      // waiting 120 is passed on as -120, an empty or negative amount as 0.
      lm.tempMoney = 0;
      lm.StartOrderCompleteEffect(-cost, 0);
    } else {
      lm.ChargePendingPickUpCost();
    }
  }
  if (refs) Show(refs->inventoryPanel.get(), false);
  // Only the client's box has drugs to hand back; for the other panels this step is skipped.
  if (lm.isClientDeliverPanelOpen) {
    if (DrugsManager* dm = DrugsManager::Instance()) {
      try {
        dm->CheckForReturnDrugsBackToPlayer();
      } catch (const std::exception& e) {
        // The panel must still close, clear its flags and save.
        platform::log::Warning(std::string("delivery box: drugs not returned: ") + e.what());
      }
    }
  }
  lm.isDrawerOpen = lm.isInventoryPanelOpen = lm.isClientDeliverPanelOpen = lm.isSupplierDeliverPanelOpen = false;
  lm.isPlayerDealingDrugs = false;
  lm.isbackButtonPressedFromClientDelivryPanel = true;
  // During a cut scene the controls are left as they are, so closing the panel does not unlock the
  // player in the middle of it.
  if (!CutSceneManager::IsCutSceneRunning()) lm.TogglePlayerControlUI(true, true, true, false, false);
  if (deliveryClose) lm.ChargePendingPickUpCost();
  // Comes last, once the drugs are handed back and the flags are cleared, so the saved game does
  // not hold a half-closed panel.
  lm.saveGameInternally();
}

}  // namespace

// ---- opening and drawing

void LevelManagerTrade::InventoryBtnClick() {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(38);
  Click();
  PopUp();
  OnDrugDrawerClickFromPlayerHouse(static_cast<int>(InventoryType::InventoryButton));
}

void LevelManagerTrade::OpenDeliveryBox(ClientModel& _clientModle) {
  // Set before the drawing, which finds the order through this figure by way of CurrentClient().
  currentClientModle = &_clientModle;
  PopUp();
  OnDrugDrawerClickFromPlayerHouse(static_cast<int>(InventoryType::ClientModel));
}

void LevelManagerTrade::OpenDeliveryBox(SupplierModel& _supplierModel) {
  currentSupplierModle = &_supplierModel;
  // The moment, 60 seconds from now, after which CheckForDoneButton shows the done button even
  // with lines left. Opened at 100, that is 160.
  _supplierPanelOpenTime = static_cast<float>(Whole().engine().time().time()) + 60;
  PopUp();
  OnDrugDrawerClickFromPlayerHouse(static_cast<int>(InventoryType::SupplierModel));
}

// Sets the flag of the opened panel and clears no other panel's; that is left to the closers. The
// last flag tells CloseInventory to play the cost effect: a pick-up sets it, a client's box takes
// it back.
void LevelManagerTrade::SetInventoryStatus(InventoryType _inventoryType) {
  switch (_inventoryType) {
    case InventoryType::Drawer:
      isDrawerOpen = true;
      break;
    case InventoryType::InventoryButton:
      isInventoryPanelOpen = true;
      break;
    case InventoryType::ClientModel:
      isClientDeliverPanelOpen = true;
      _isSupplierPanelIsOpenJustNow = false;
      break;
    case InventoryType::SupplierModel:
      isSupplierDeliverPanelOpen = true;
      _isSupplierPanelIsOpenJustNow = true;
      break;
  }
}

// Opens the panel and draws it from the current stock. Mode 0 adds the storage drawer, 1 is the
// plain inventory, 2 the client's delivery box and 3 the supplier's pick-up box. Bag and pockets
// are drawn in each mode.
void LevelManagerTrade::OnDrugDrawerClickFromPlayerHouse(int mode) {
  LevelManager& lm = Whole();
  if (mode < 0 || mode > 3) {
    platform::log::Warning("inventory: no mode " + std::to_string(mode));
    return;
  }
  isbackButtonPressedFromClientDelivryPanel = false;
  lm.TogglePlayerControlUI(false, false, false, true, true);
  SetInventoryStatus(static_cast<InventoryType>(mode));
  ReferanceManager* refs = ReferanceManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  if (!refs || !dm) return;
  Object* frame = Frame(*refs);
  Object* action = Child(frame, kActionButton);
  Object* back = Child(frame, kBackButton);
  // Hidden for a start; only modes 0 and 1 show it again, as modes 2 and 3 leave through the
  // action button.
  Show(back, false);

  HideRows(refs->storageItemsParentInInventory.get());
  if (mode == 0) FillList(*refs, refs->storageItemsParentInInventory.get(), dm->drugsInStorage, StorageType::Storage);

  if (isPlayerHaveBag) {
    FillList(*refs, refs->bagItemsParentInInventory.get(), dm->drugsInBag, StorageType::Bag);
    SetText(Child(refs->bagScrollerInInventory, 3),
            std::to_string(dm->currentBagCapecity) + "/" + std::to_string(dm->maxBagCapecity));
  }

  if (isClientDeliverPanelOpen) {
    isPlayerDealingDrugs = true;
    Object* parent = refs->deliveryBoxItemParent.get();
    if (parent)
      for (platform::Transform* t : parent->transform().children()) {
        // Rows are reused, so one that glowed for lacking grams may now stand for delivered ones.
        // The glow is removed and the alpha set back to full, since it may have stopped partway
        // through a fade.
        StopGlow(t->object());
        t->object().SetActive(false);
        if (auto* image = t->object().GetComponent<platform::Image>()) MakeObjectFullVisibility(*image);
      }
    int next = 0;
    // Hands out the next row and moves on, so an order line that is partly filled can take two
    // rows without upsetting the lines after it.
    auto row = [&]() { return RowAt(*refs, parent, next++); };
    if (const Client* client = CurrentClient(lm)) {
      std::vector<SellableDrug> missing = GetClientDrugDiffrance();
      for (std::size_t i = 0; i < client->placedOrder.size(); ++i) {
        const SellableDrug& line = client->placedOrder[i];
        int inBox = FindQuantityOfDrugsInClientDeliverBox(line.drugType);
        // `missing` is built from the same order in the same sequence, so index i means the same
        // line in both; the full quantity stands in if there is no entry.
        int lacking = i < missing.size() ? missing[i].quantity : line.quantity;
        // Three cases for an order of 10. With 10 or more in the box, one normal row x10. With
        // none, one glowing off-icon row x10. With 4, a normal row x4 followed by a glowing
        // off-icon row x6.
        if (lacking <= 0) {
          if (Object* r = row()) FillRow(*refs, *r, line.drugType, line.quantity, StorageType::Delivery_Box, true, false);
        } else if (inBox <= 0) {
          if (Object* r = row()) {
            FillRow(*refs, *r, line.drugType, line.quantity, StorageType::Delivery_Box, false, false);
            AddAutoGlowEffect(*r);
          }
        } else {
          if (Object* r = row()) FillRow(*refs, *r, line.drugType, inBox, StorageType::Delivery_Box, true, false);
          if (Object* r = row()) {
            FillRow(*refs, *r, line.drugType, lacking, StorageType::Delivery_Box, false, false);
            // AddAutoGlowEffect leaves a row alone that already has a glow, so an old one is
            // removed first.
            StopGlow(*r);
            AddAutoGlowEffect(*r);
          }
        }
      }
    }
    LayOut(parent);
  }

  if (isSupplierDeliverPanelOpen) {
    isPlayerDealingDrugs = true;
    FillList(*refs, refs->supplierDeliveryBoxItemParent.get(), dm->drugInSupplierBox, StorageType::Supplier_Box);
  }

  FillPocket(*refs, refs->pocket_1_ItemsParentInInventory.get(), dm->drugsInPocket_1, StorageType::Pocket_1);
  FillPocket(*refs, refs->pocket_2_ItemsParentInInventory.get(), dm->drugsInPocket_2, StorageType::Pocket_2);

  Show(refs->storageScrollerInInventory.get(), mode == 0);
  if (mode == 0) {
    Show(action, false);
    Show(back, true);
  }
  // Both boxes are switched off here and the branch for the mode shows its own, so a box from an
  // earlier opening does not stay on screen.
  Show(refs->deliveryBox.get(), false);
  Show(refs->supplierDeliveryBox.get(), false);

  Object* title = Child(refs->inventoryTitleInInventory, 0);
  if (mode == 3) {
    Supplier* supplier = CurrentSupplier(lm);
    SetText(Child(refs->supplierDeliveryBox, 0), supplier ? supplier->name : "");
    SetText(title, "PICK UP");
    Show(refs->supplierDeliveryBox.get(), true);
    ConfigueBackButtonInInventoryPanel([&lm] { lm.OnDoneButtonClickFromSupplierpickUpPanel(); },
                                       refs->doneButtonForSupplierPickupPanel);
    bool nothingLeft = !supplier || supplier->requestedDrugs.empty();
    // In the full tutorial the player must take everything before done appears. Otherwise 4 or
    // less storage space left is enough: with lines waiting and 6 free it stays hidden, with 4
    // free it shows. A missing supplier counts as nothing left.
    bool done = TutorialManager::IsFullTutorialRunning() ? nothingLeft
                                                         : nothingLeft || dm->GetTotalReaminningStorageSpace() <= 4;
    Show(action, done);
  } else if (mode == 2) {
    const Client* client = CurrentClient(lm);
    SetText(Child(refs->deliveryBox, 0), client ? client->name : "");
    SetText(title, "DELIVERY");
    Show(refs->deliveryBox.get(), true);
    // Decline is what the button starts with; ShowDeliverButtonInDeliveryBox changes the same
    // button to deliver.
    ConfigueBackButtonInInventoryPanel([&lm] { lm.OnDeclineButtonClickFromClientDeliveryPanel(); },
                                       refs->declineButtonForClientDeliverPanel);
    Show(action, true);
  } else {
    SetText(title, "INVENTORY");
    if (auto* b = back ? back->GetComponent<platform::Button>() : nullptr) {
      // The button persists between openings, so without this each opening would add another
      // listener and one press would close several times.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([&lm] { lm.OnBackButtonClickFromInventoryPanel(); });
    }
  }

  Show(refs->bagBaughtedInInventory.get(), isPlayerHaveBag);
  Show(refs->bagScrollerInInventory.get(), isPlayerHaveBag);
  Show(refs->bagNonBaughtedInInventory.get(), !isPlayerHaveBag);

  Show(refs->inventoryPanel.get(), true);
  // The plain inventory has no action to offer, so the shared button, perhaps still showing from a
  // delivery or pick-up, is put away and back takes its place.
  if (mode == 1) {
    Show(action, false);
    Show(back, true);
  }
}

void LevelManagerTrade::ShowDeliverButtonInDeliveryBox() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  // Replaces the decline handler and picture on the shared action button, so declining is no
  // longer on offer there until the panel is drawn again.
  ConfigueBackButtonInInventoryPanel([&lm] { lm.OndeleverButtonClickInDeliveryBox(); },
                                     refs->deliverButtonForClientDeliverPanel);
  Show(Child(Frame(*refs), kActionButton), true);
}

void LevelManagerTrade::ConfigueBackButtonInInventoryPanel(std::function<void()> _methodTocall,
                                                           const platform::Sprite& _image) {
  ReferanceManager* refs = ReferanceManager::Instance();
  Object* action = refs ? Child(Frame(*refs), kActionButton) : nullptr;
  if (!action) return;
  SetSprite(action, _image);
  // The button's label is the sprite's name, so renaming a sprite changes the text on the screen.
  SetText(Child(action, 0), _image.name);
  if (auto* b = action->GetComponent<platform::Button>()) {
    // The old handler has to go, or one press would both decline and deliver. With an empty
    // function the button is left without any handler.
    b->onClick.RemoveAllListeners();
    if (_methodTocall) b->onClick.AddListener(std::move(_methodTocall));
  }
}

// ---- the delivery box

std::vector<SellableDrug> LevelManagerTrade::GetClientDrugDiffrance() const {
  // What the order still lacks, one entry per order line in the same sequence. An order of 10 with
  // 4 in the box gives 6; a filled line stays in as 0, and more in the box than ordered gives a
  // negative number, so callers test for 0 or less.
  std::vector<SellableDrug> out;
  const Client* client = CurrentClient(const_cast<LevelManager&>(Whole()));
  if (!client) return out;
  for (const SellableDrug& line : client->placedOrder) {
    int inBox = FindQuantityOfDrugsInClientDeliverBox(line.drugType);
    out.push_back(SellableDrug{line.drugType, {}, inBox > 0 ? line.quantity - inBox : line.quantity});
  }
  return out;
}

int LevelManagerTrade::FindQuantityOfDrugsInClientDeliverBox(DrugType _drugType) const {
  DrugsManager* dm = DrugsManager::Instance();
  if (!dm) return 0;
  // Takes the first line of that drug and does not add up several, so the result is right as long
  // as the box holds one line per drug.
  for (const SellableDrug& line : dm->drugIndeliveryBox)
    if (line.drugType == _drugType) return line.quantity;
  return 0;
}

void LevelManagerTrade::AddAutoGlowEffect(platform::Object& _Object) {
  // A row that already glows keeps its component and settings; a second one would drive the same
  // row's alpha.
  if (_Object.GetComponent<FadeOutFadeInEffect>()) return;
  auto& glow = _Object.AddComponent<FadeOutFadeInEffect>();
  glow.continueGlowing = true;
  glow.hideOnClose = false;
  glow.isSIsAudtoFadeInFadeOut = true;
  glow.IncreseSpeed = kGlowStep;
  glow.maxAlpha = kGlowTop;
  // A row of a panel still hidden starts its glow when it shows.
  if (glow.isActiveAndEnabled()) glow.OnEnabled();
}

void LevelManagerTrade::MakeObjectFullVisibility(platform::Image& _image) { _image.SetAlpha(1); }

void LevelManagerTrade::MakeObjectFullVisibility(platform::Image& _image, float Alpha) {
  (void)Alpha;  // full visibility whatever was asked
  _image.SetAlpha(1);
}

// ---- closers

void LevelManagerTrade::OnBackButtonClickFromInventoryPanel() { CloseInventory(Whole(), false); }

// Hands over the order: the completion event first, then the close with `true`, which keeps the
// pick-up cost off the screen that the delivery needs.
void LevelManagerTrade::OndeleverButtonClickInDeliveryBox() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  FreeTipsManager::NoteProgress(&FreeTipsManager::isOrderDeliverd);
  if (refs) Show(Child(Frame(*refs), kActionButton), true);
  ClientModel* figure = currentClientModle.get();
  if (const Client* client = CurrentClient(lm)) {
    // A copy, so the handlers of the event may change or clear the client's order while they use
    // it. `figure` is not null here, because CurrentClient returned a client through it.
    std::vector<SellableDrug> order = client->placedOrder;
    // Goes out before the close, since CloseInventory calls for the return of the drugs in the box
    // while the client flag is still set.
    EventManager::CallClientOrderComplete(order, figure->clientIndex, figure->selectedClientIndex);
  }
  CloseInventory(lm, true);
  lm.checkHUD_RV();
}

// Tells ClientManager about the refusal while the figure's indices are at hand, then closes like
// any other panel, with drugs returned and a waiting cost shown on the screen.
void LevelManagerTrade::OnDeclineButtonClickFromClientDeliveryPanel() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) Show(Child(Frame(*refs), kActionButton), true);
  ClientModel* figure = currentClientModle.get();
  if (ClientManager* cm = ClientManager::Instance(); cm && figure)
    cm->OrderDeclineByPlayer(figure->clientIndex, figure->selectedClientIndex);
  CloseInventory(lm, false);
  if (SoundManager* s = SoundManager::Instance()) s->PlayOrderDeclineSound();
}

void LevelManagerTrade::DeclineOrderFromClient(ClientModel& _client) {
  // Marks the refusal as coming from the client and then takes the same way as the player's
  // decline, so both end in the same close and save. The flag must be set before that call.
  isOrdeDeclinerFromClient = true;
  currentClientModle = &_client;
  OnDeclineButtonClickFromClientDeliveryPanel();
}

void LevelManagerTrade::OnDoneButtonClickFromSupplierpickUpPanel() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs) Show(Child(Frame(*refs), kActionButton), true);
  FreeTipsManager::NoteProgress(&FreeTipsManager::isOrderCollected, false);
  CloseInventory(lm, false);
  // CloseInventory has already called this with false, as it does for each close of the pick-up
  // box. Calling it afterwards with true makes the done press the one that counts last.
  if (SupplierModel* agent = currentSupplierModle.get()) agent->StartTimerForUncompleteDrugOrder(true);
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(28);
  lm.checkHUD_RV();
}

// A shorter close for cut scenes: it hides the panel, clears the flags and gives the controls
// back, but does not return drugs, charge or save. An amount in tempMoney stays waiting for a
// later close or for ChargePendingPickUpCost.
void LevelManagerTrade::OnBackButtonClickFromInventoryPanel_ForCutScene() {
  LevelManager& lm = Whole();
  Click();
  if (ReferanceManager* refs = ReferanceManager::Instance()) Show(refs->inventoryPanel.get(), false);
  isDrawerOpen = isInventoryPanelOpen = isClientDeliverPanelOpen = isSupplierDeliverPanelOpen = false;
  isPlayerDealingDrugs = false;
  isbackButtonPressedFromClientDelivryPanel = true;
  lm.TogglePlayerControlUI(true, true, true, false, false);
}

// Takes the waiting cost without an effect. Calling it with nothing waiting is harmless, as it
// then only resets the flag and the amount.
void LevelManagerTrade::ChargePendingPickUpCost() {
  LevelManager& lm = Whole();
  _isSupplierPanelIsOpenJustNow = false;
  if (lm.tempMoney <= 0) {
    lm.tempMoney = 0;
    return;
  }
  // The balance stops at zero: with 100 in hand and 120 waiting it becomes 0, not -20.
  lm.playerMoney(std::max(lm.playerMoney() - lm.tempMoney, 0));
  lm.tempMoney = 0;
  lm.UpDatePlayerMoney();
}

// Looks once a second for as long as the pick-up box is open and ends by itself after a closer
// clears the flag. It only ever shows the button.
platform::Routine LevelManagerTrade::CheckForDoneButton() {
  LevelManager& lm = Whole();
  while (isSupplierDeliverPanelOpen) {
    Supplier* supplier = CurrentSupplier(lm);
    // The button stays as it is only while lines are left and the 60 seconds are not over. Opened
    // at 100 with lines left, nothing happens at 130; at 160 it shows. With no lines left or no
    // supplier it shows at the next look.
    bool linesLeft = supplier && !supplier->requestedDrugs.empty();
    float now = static_cast<float>(lm.engine().time().time());
    if (ReferanceManager* refs = ReferanceManager::Instance())
      if (!(linesLeft && now < _supplierPanelOpenTime)) Show(Child(Frame(*refs), kActionButton), true);
    co_await platform::Seconds{1};
  }
}

// ---- refusals of the pick-up box

void LevelManagerTrade::ConfigueMassageForInfo(const std::string& _massageValue) {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return;
  // The first button is left out, so the player can choose between the storage store and a plain
  // okay.
  lm.ConfigureConfirmationDialog(false, _massageValue, nullptr, false, {}, "",
                                 [&lm] { lm.GetStorageStoreFromOutSide(); }, true, refs->upgradeBagButton, "",
                                 [&lm] { lm.OnOkayButtonClicked(); }, true, refs->okayButtonSprite_white, "");
  ErrorSound();
}

void LevelManagerTrade::ConfigueMassageForInsufficientFunds() {
  LevelManager& lm = Whole();
  ReferanceManager* refs = ReferanceManager::Instance();
  // Noted before the dialog opens, and even when there is no dialog, so the reason for the
  // shortage is already in place when one of its buttons leads on to a video or the cash store.
  lm.lackOfCashLastCall = "Darkweb";
  if (refs) {
    // The video button shows only when a video is loaded.
    lm.ConfigureConfirmationDialog(
        false, "You don't have enough cash.",
        [&lm] { lm.ShowRewardedVideo(lm.videoRewardMoneyAmount(), VideoRewardType::Cash); },
        RewardManager::IsVideoReady(), refs->nonTextButton,
        "<size=140%><sprite=\"cash\" index=0><size=80%> " + std::to_string(videoRewardMoneyAmount()),
        [&lm] { lm.GetCashStoreFromOutSide(); }, true, refs->getCreditsButton, "", [&lm] { lm.OnNobuttonClicked(); },
        true, refs->okayButtonSprite_white, "");
  }
  ErrorSound();
}
