/*
 * Runs one visit of a supplier's agent, from waiting at the meeting point to being hidden again.
 * Enabling it resets the visit state; the use action then checks the order against storage and
 * cash and opens the pick-up box. Closing that box either sends the agent walking to a hide point
 * or starts a countdown that ends the order. Order data lives in SupplierManager::suppliers and is
 * reached through supplierIndex, so the flags cleared here are the ones the rest of the trade code
 * sees. Hiding is put off while the player is near.
 */
#include "trade/SupplierModel.h"

#include <cmath>
#include <limits>

#include "platform/animator.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/random.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "trade/DrugsManager.h"
#include "trade/SupplierManager.h"
#include "world/RunBtnManager.h"

namespace {

// The enum value is used directly as an index into drugItems, which holds because ReadDrugs
// accepts row i only if it describes drug type i. A type outside the list costs 0.
int BuyingPrice(DrugType d) {
  ReferanceManager* refs = ReferanceManager::Instance();
  int i = static_cast<int>(d);
  return refs && i >= 0 && i < static_cast<int>(refs->drugItems.size()) ? refs->drugItems[i].drugBuyingPrice : 0;
}

// Gives null for kMissingIndex too, as that lies past the end of any real list. The pointer goes
// into the vector, so look it up again after a wait instead of keeping it.
Supplier* SupplierAt(int i) {
  SupplierManager* sm = SupplierManager::Instance();
  return sm && i >= 0 && i < static_cast<int>(sm->suppliers.size()) ? &sm->suppliers[i] : nullptr;
}

}  // namespace

void SupplierModel::OnCreated() {
  if (auto* item = object().GetComponent<platform::MapItem>())
    if (ReferanceManager* refs = ReferanceManager::Instance()) item->iconSprite = refs->mapIndex_supplier;
}

void SupplierModel::OnEnabled() {
  Cache();
  BeginVisit();
}

void SupplierModel::OnFirstRun() {
  Cache();
  PickHidePoint();
}

// Leaves _point as it was when there are no hide points; startMoving tries again if it is still
// empty.
void SupplierModel::PickHidePoint() {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* parent = refs ? refs->clientsHidePointsParent.get() : nullptr;
  if (parent && parent->transform().childCount() > 0)
    _point = &parent->transform().GetChild(engine().random().Range(0, parent->transform().childCount())).object();
}

void SupplierModel::Cache() {
  _agent = object().GetComponent<platform::NavAgent>();
  platform::Transform* model = transform().ChildOrNull(0);
  _animator = model ? model->object().GetComponent<platform::Animator>() : nullptr;
  if (ReferanceManager* refs = ReferanceManager::Instance()) _player = refs->FirstPersonPlayer;
}

// State left from the previous visit has to go: a set _isTimerRunning would stop a new countdown
// from starting, and a set isEventCalled would swallow the next order-received event.
void SupplierModel::BeginVisit() {
  object().tag = "Usable";
  isEventCalled = false;
  _destinationSet = false;
  _goToHidePoint = false;
  _isTimerRunning = false;
  _once = false;
  // Stopping and dropping the path keeps an agent that was still walking off from carrying on
  // towards its hide point.
  if (platform::NavAgent* agent = _agent.get()) {
    agent->isStopped = true;
    agent->ResetPath();
  }
  SetWalking(false);
  // The search by object is needed once; later visits keep the index found here.
  if (supplierIndex == kMissingIndex)
    if (SupplierManager* sm = SupplierManager::Instance()) supplierIndex = sm->FindSupplierIndex(&object());
  ShowMapItem(true);
}

void SupplierModel::OnFrame() {
  if (_destinationSet && _agent && _point) _agent->SetDestination(_point->transform().position());
}

void SupplierModel::OnAfterFrame() {
  platform::Transform& t = transform();
  // While waiting it turns to face the player; once it leaves, its heading belongs to the walk.
  if (!_goToHidePoint && _player) t.LookAtHorizontally(_player->transform().position());
  platform::NavAgent* agent = _agent.get();
  if (_destinationSet && (!agent || !agent->hasPath() || agent->isPathStale())) {
    // Without a usable path it still walks straight on towards the hide point.
    t.LookAtHorizontally(_target);
    float speed = agent ? agent->speed : 0;
    t.Translate(t.forward() * speed * engine().time().deltaTime());
  }
}

void SupplierModel::PickUpItem() {
  SupplierManager* sm = SupplierManager::Instance();
  DrugsManager* dm = DrugsManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  Supplier* s = SupplierAt(supplierIndex);
  if (!sm || !dm || !lm || !s) return;
  // A finished, timed-out or cancelled order is not offered again, whatever lines it left behind.
  if (!sm->IsSupplierHaveRemainingItems(supplierIndex) || !s->isSupplierHaveDrugsForDelivery) return;
  // Sums the whole order before anything opens. Lines of 5 g at 10 and 2 g at 30 need 7 g of space
  // and cost 110.
  int grams = 0, cost = 0;
  for (const DrugsForSuplier& line : s->requestedDrugs) {
    grams += line.quantity;
    cost += line.quantity * BuyingPrice(line.drugType);
  }
  if (dm->GetTotalReaminningStorageSpace() < grams) {
    lm->ConfigueMassageForInfo(lm->textForMakeStorageEmptyInDarkWeb);
    return;
  }
  // An earlier pick-up's cost may still wait to be charged, or still count on the order-complete screen: the cash
  // must cover it and this one.
  if (static_cast<long long>(lm->playerMoney()) < static_cast<long long>(cost) + lm->CostNotYetCharged()) {
    // The sum is made in 64 bits, so a large order plus an uncharged cost cannot wrap round and
    // pass the test.
    lm->ConfigueMassageForInsufficientFunds();
    return;
  }
  dm->SetDataAccordingToSupplier(supplierIndex);
  lm->OpenDeliveryBox(*this);
}

void SupplierModel::StartTimerForUncompleteDrugOrder(bool isDonePressed) {
  Supplier* s = SupplierAt(supplierIndex);
  if (!s) return;
  // The box may be closed several times in one visit, but the event is raised on the first close
  // only.
  if (!isEventCalled) {
    EventManager::CallSupplierOrderRecived(supplierIndex);
    isEventCalled = true;
  }
  if (s->requestedDrugs.empty() || isDonePressed) {
    // Lines not taken stay in requestedDrugs until the next order replaces them.
    ClearSupplierOrder();
    StopAllRoutines();
    ShowMapItem(false);
    startMoving();
    // Dropping a hide call that is already queued leaves one pending call, 15 s from now, so the
    // agent has time to walk away.
    CancelCall("HideSupplierModel");
    CallLater("HideSupplierModel", 15);
  } else if (!_isTimerRunning) {
    // Closing the box again with lines left does not restart the countdown, so reopening it gains
    // no extra time.
    StartRoutine(WaitForOrderComplete());
  }
}

platform::Routine SupplierModel::WaitForOrderComplete() {
  _isTimerRunning = true;
  _waitTime = waitTime;
  for (;;) {
    // The count drops in steps of 60: 300 goes 240, 180, 120, 60, 0, so the order ends after five
    // minutes. A waitTime that is no multiple of 60 is rounded up, for example 90 to two minutes.
    if (_waitTime <= 1) {
      // The wait is over: the order is cancelled, as the reminders said it would be.
      ShowMapItem(false);
      ClearSupplierOrder();
      object().tag = "Untagged";
      HideSupplierModel();
      co_return;
    }
    co_await platform::Seconds{60};
    _waitTime -= 60;
    // Fetched afresh after each wait, since the supplier list may have changed in the meantime.
    Supplier* supplier = SupplierAt(supplierIndex);
    if (MobileManager* phone = MobileManager::Instance(); phone && supplier)
      phone->ShowMobileNotificationPhone("Collect Order",
                                         "drug supplier " + supplier->name +
                                             " is waiting for you.collect your order completely else he will cancel "
                                             "you order.",
                                         false);
  }
}

void SupplierModel::startMoving() {
  if (!_point) PickHidePoint();
  if (platform::NavAgent* agent = _agent.get()) agent->isStopped = false;
  _goToHidePoint = true;
  // Without a hide point its own position becomes the target, so SetDestination still gets a valid
  // place.
  _target = _point ? _point->transform().position() : transform().position();
  if (platform::NavAgent* agent = _agent.get()) agent->SetDestination(_target);
  _destinationSet = true;
  SetWalking(true);
  // Removing the "Usable" tag marks the agent as no longer open to the use action while it leaves;
  // BeginVisit puts it back.
  object().tag = "Untagged";
}

void SupplierModel::HideSupplierModel() {
  // With no player object the distance counts as infinite and the agent is hidden at once.
  float distance = _player ? platform::Vector3::Distance(_player->transform().position(), transform().position())
                           : std::numeric_limits<float>::infinity();
  if (distance > 10) {
    SetWalking(false);
    if (platform::NavAgent* agent = _agent.get()) agent->isStopped = true;
    _destinationSet = false;
    object().SetActive(false);
  } else {
    CallLater("HideSupplierModel", 15);
  }
}

// Sends the agent off as a finished order does, but leaves the order flags alone; clearing them is
// up to the caller.
void SupplierModel::cancelOrder() {
  StopAllRoutines();
  ShowMapItem(false);
  startMoving();
  CancelCall("HideSupplierModel");
  CallLater("HideSupplierModel", 15);
}

void SupplierModel::TogglePlayerInrange(bool _value) {
  _PlayerInRange = _value;
  // Auto-run stops on the first approach of a visit only, so stepping out of range and back does
  // not interrupt the player again.
  if (_value && !_once) {
    RunBtnManager::StopAutoRun();
    _once = true;
  }
}

void SupplierModel::ShowMapItem(bool show) {
  if (auto* item = object().GetComponent<platform::MapItem>()) item->ShowIcon(show);
}

void SupplierModel::SetWalking(bool walking) {
  platform::Animator* a = _animator.get();
  // The parameter is looked up first, so a model whose controller has no "Walking" parameter is
  // simply left unanimated.
  if (a && a->controller() && a->controller()->FindParameter("Walking")) a->SetBool("Walking", walking);
}

void SupplierModel::ClearSupplierOrder() {
  if (Supplier* s = SupplierAt(supplierIndex)) {
    s->isOrderSent = false;
    s->isSupplierHaveDrugsForDelivery = false;
  }
}
