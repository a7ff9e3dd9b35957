/*
 * Drives a client figure through its stages: waiting, reaction, walk to a hide point, removal.
 * While it waits, OnAfterFrame turns it to the player and holds it on its spot, and PickUpItem
 * passes the player's use to LevelManager. OrderComplete starts the reaction, OnFrame watches the
 * animator for the walking state and then calls AfterRecationWalk, and from there OnAfterFrame
 * steers the figure. LeaveWithoutReaction enters the walk directly. The member flags carry the
 * stage from one frame to the next, and _isDie makes most of these steps return at once.
 */
#include "trade/ClientModel.h"

#include <limits>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/BloodReactivator.h"
#include "story/InstructionManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "world/RunBtnManager.h"

void ClientModel::Cache() {
  _agent = object().GetComponent<platform::NavAgent>();
  // The animator sits on the first child, the model, and not on the figure itself. A part that is
  // missing leaves an empty reference, which the methods test before use.
  platform::Transform* model = transform().ChildOrNull(0);
  _animator = model ? model->object().GetComponent<platform::Animator>() : nullptr;
  _audioSource = object().GetComponent<platform::AudioSource>();
  _MiniMapItem = object().GetComponent<platform::MapItem>();
  if (ReferanceManager* refs = ReferanceManager::Instance()) _player = refs->FirstPersonPlayer;
}

void ClientModel::SetTrigger(const std::string& name) {
  platform::Animator* a = _animator.get();
  if (a && a->controller()) {
    // A trigger not yet taken (an idle asked for while already idle) must not pull a reaction or a death back.
    if (!animLayer.empty() && animLayer != name && a->controller()->FindParameter(animLayer)) a->ResetTrigger(animLayer);
    if (a->controller()->FindParameter(name)) a->SetTrigger(name);
  }
  // The name is kept even when the controller has no such trigger or is missing, which is why the
  // old one is looked up before it is reset.
  animLayer = name;
}

void ClientModel::SetIdleTrigger() { SetTrigger("Idle" + std::to_string(engine().random().Range(1, 4))); }

void ClientModel::PlayClip(const std::string& clip) {
  platform::AudioSource* source = _audioSource.get();
  if (!source || clip.empty() || !source->isActiveAndEnabled()) return;
  source->clip = clip;
  source->Play();
}

void ClientModel::RemoveMapIcon() {
  if (platform::MapItem* item = _MiniMapItem.get()) item->Remove();
}

// ---- a waiting figure

void ClientModel::OnEnabled() {
  // Switching the component off and on runs this again, so the waiting state is set up afresh; a
  // dead figure keeps its state and its death animation.
  if (_isDie) return;
  Cache();
  _destinationSet = false;
  _initialPosSet = false;
  _orderDeliverd = false;
  orderDeclined = false;
  object().tag = "Usable";
  SetIdleTrigger();
  _once = false;
}

void ClientModel::OnFirstRun() {
  Cache();
  LevelManager* lm = LevelManager::Instance();
  // A figure made after the player has left the house was not there for that event, so the move is
  // made up for here.
  if (TutorialManager::IsFullTutorialRunning() && lm && !lm->isPlayerInHouse) PlayerExitFromHouse(false);
  SetIdleTrigger();
  if (InstructionManager* im = InstructionManager::Instance()) im->ShowInstruction(7);
  ReferanceManager* refs = ReferanceManager::Instance();
  ClientManager* cm = ClientManager::Instance();
  platform::MapItem* item = _MiniMapItem.get();
  if (item && refs) {
    bool gold = cm && clientIndex >= 0 && clientIndex < static_cast<int>(cm->AllClients.size()) &&
                cm->AllClients[clientIndex].clientType == ClientType::Gold;
    int icon = gold ? 1 : 0;
    if (icon < static_cast<int>(refs->clientsIconOnMap.size())) item->iconSprite = refs->clientsIconOnMap[icon];
    item->color = gold ? platform::Color::White() : platform::Color::Green();
  }
}

void ClientModel::OnFrame() {
  if (!_isDie && !_orderDeliverd && !orderDeclined)
    if (platform::MapItem* item = _MiniMapItem.get(); item && !item->removing()) item->ShowIcon(true);
  if (_isAnimationStart)
    if (platform::Animator* a = _animator.get(); a && a->IsInState("Walking")) AfterRecationWalk();
}

void ClientModel::OnAfterFrame() {
  if (_isDie) return;
  platform::Transform& t = transform();
  if (!_goToHidePoint && _player) {
    platform::Vector3 p = _player->transform().position();
    t.LookAtHorizontally({p.x, t.position().y, p.z});
  }
  if (!_initialPosSet) {
    _myInitialPos = t.position();
    _initialPosSet = true;
  }
  platform::NavAgent* agent = _agent.get();
  if (_destinationSet) {
    platform::Vector3 target = _point ? _point->transform().position() : t.position();
    if (agent && agent->isActiveAndEnabled()) agent->SetDestination(target);
    if (!agent || !agent->hasPath() || agent->isPathStale()) {
      // Without a usable path it still walks straight on towards the hide point.
      t.LookAtHorizontally(target);
      float speed = agent ? agent->speed : 0;
      // Speed times frame time keeps the pace the same at any frame rate; without an agent the
      // speed is 0 and the figure only turns.
      t.Translate(t.forward() * speed * engine().time().deltaTime());
    }
  } else {
    platform::Vector3 now = t.position();
    // Only x and z are put back, so pushes along the ground are undone while the height is left
    // free.
    if (now.x != _myInitialPos.x || now.z != _myInitialPos.z) t.SetPosition({_myInitialPos.x, now.y, _myInitialPos.z});
  }
}

void ClientModel::TogglePlayerInrange(bool _value) {
  _PlayerInRange = _value;
  if (!isOrderdeliverd) RunBtnManager::StopAutoRun();
  // The greeting is decided once per wait: _once is set even when the even chance says no, so
  // coming back does not roll again.
  if (_value && !_once) {
    if (engine().random().Chance(0.5f) && !orderAcceptSounds.empty()) {
      isSoundsPlayed = true;
      PlayClip(orderAcceptSounds[engine().random().Range(0, static_cast<int>(orderAcceptSounds.size()))]);
    }
    _once = true;
  }
}

void ClientModel::PlayerExitFromHouse(bool _isEnter) {
  ClientManager* cm = ClientManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!TutorialManager::IsFullTutorialRunning() || _isEnter || !cm || !refs || cm->selectedClientsForOders.empty())
    return;
  // The placement record is found by the roster index: positions in the list shift as other clients come and go.
  for (const SelectedClientOrder& record : cm->selectedClientsForOders) {
    if (record.clientIndex != clientIndex) continue;
    if (record.clientAriaIndex == 0 || refs->clientGenrationArias.empty()) return;
    const auto& points = refs->clientGenrationArias[0].ariaPoints;
    if (points.size() < 4 || !points[3]) return;
    platform::NavAgent* agent = _agent.get();
    if (agent) agent->SetEnabled(false);
    transform().SetPosition(points[3]->transform().position());
    // The holding spot has to move along with the figure, or OnAfterFrame would put x and z back
    // to the old point.
    _myInitialPos = transform().position();
    if (agent) agent->SetEnabled(true);
    return;
  }
}

// ---- use, reaction and departure

void ClientModel::PickUpItem() {
  if (_isDie || isOrderdeliverd) return;
  if (LevelManager* lm = LevelManager::Instance()) lm->OpenDeliveryBox(*this);
}

void ClientModel::OrderComplete(bool flag) {
  if (_isDie) return;
  _orderDeliverd = true;
  const std::vector<std::string>& clips = flag ? orderAcceptSounds : orderDeclineSounds;
  int n = static_cast<int>(clips.size());
  // With 4 clips k runs from 1 to 3. With one clip or none k is 1: the trigger Accept_1 or
  // Decline_1 is still asked for, but k < n fails and no clip plays.
  int k = n > 1 ? engine().random().Range(1, n) : 1;
  SetTrigger((flag ? "Accept_" : "Decline_") + std::to_string(k));
  // An accepted order is answered silently if an accept clip has already played as the greeting; a
  // decline does not look at that.
  if ((!flag || !isSoundsPlayed) && k < n) PlayClip(clips[k]);
  _isAnimationStart = true;
  object().tag = "Untagged";
  RemoveMapIcon();
}

void ClientModel::AfterRecationWalk() {
  // Cleared at once so that OnFrame calls this a single time per reaction.
  _isAnimationStart = false;
  _goToHidePoint = true;
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* parent = refs ? refs->clientsHidePointsParent.get() : nullptr;
  if (parent && parent->transform().childCount() > 0)
    _point = &parent->transform().GetChild(engine().random().Range(0, parent->transform().childCount())).object();
  if (platform::NavAgent* agent = _agent.get()) {
    agent->isStopped = false;
    if (_point && agent->isActiveAndEnabled()) agent->SetDestination(_point->transform().position());
  }
  _destinationSet = true;
}

void ClientModel::LeaveWithoutReaction() {
  // A figure already walking away is left alone; a second call would pick another hide point and
  // start a second removal routine.
  if (_isDie || _goToHidePoint) return;
  _orderDeliverd = true;
  object().tag = "Untagged";
  RemoveMapIcon();
  AfterRecationWalk();
  if (object().activeInHierarchy()) StartRoutine(RemoveWhenFarFromPlayer());
}

platform::Routine ClientModel::RemoveWhenFarFromPlayer() {
  for (;;) {
    co_await platform::Seconds{10};
    // With no player the distance is infinite, so the figure goes at the next check unless the
    // full tutorial runs.
    float distance = _player ? platform::Vector3::Distance(_player->transform().position(), transform().position())
                             : std::numeric_limits<float>::infinity();
    if (distance > 20 && !TutorialManager::IsFullTutorialRunning()) {
      platform::Destroy(object());
      if (LevelManager* lm = LevelManager::Instance()) lm->UnloadUnusedAssets();
      co_return;
    }
  }
}

// ---- the client ends the deal

void ClientModel::CancleTheOrder() {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  // His own box is open: the player is serving him right now.
  if (lm->isClientDeliverPanelOpen && lm->currentClientModle.get() == this) return;
  lm->DeclineOrderFromClient(*this);
  orderDeclined = true;
  if (MobileManager* phone = MobileManager::Instance())
    phone->ShowMobileNotificationPhone("Order Declined", "you haven't deliver the order,client has canceled it.", 49,
                                       false);
}

void ClientModel::Take_Damage(platform::Vector3 point, int damage) {
  SplashBloodAt(point);
  if (_isDie) return;
  health -= damage;
  if (health <= 0) {
    if (platform::NavAgent* agent = _agent.get()) agent->SetEnabled(false);
    // Set before the cancel further down: should the decline ask for a reaction, OrderComplete
    // returns at once and the death animation stands.
    _isDie = true;
    RemoveMapIcon();
    if (auto* capsule = object().GetComponent<platform::CapsuleCollider>()) capsule->SetEnabled(false);
    SetTrigger("Death_" + std::to_string(engine().random().Range(1, 3)));
    ExtentionMethods::Hide(object(), 30);
  }
  // A figure whose order already ended (delivered, declined or closed by the police) has nothing left to cancel.
  if (!_goToHidePoint && !_isAnimationStart && !isOrderdeliverd) CancleTheOrder();
  object().tag = "Untagged";
}

// ---- police searches

void ClientModel::PoliceManSearching() {
  if (platform::NavAgent* agent = _agent.get()) agent->isStopped = true;
  // With the animator off the figure freezes in its current pose, and PoliceManSearchingDone lets
  // it go on.
  if (platform::Animator* a = _animator.get()) a->SetEnabled(false);
}

void ClientModel::PoliceManSearchingDone() {
  if (platform::NavAgent* agent = _agent.get()) agent->isStopped = false;
  if (platform::Animator* a = _animator.get()) a->SetEnabled(true);
}
