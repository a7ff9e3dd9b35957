#pragma once
// A client figure placed in the city for an accepted order: it faces the player while it waits, greets on the first
// approach, opens its delivery box on the use action, reacts when its order ends, walks to a hide point and is
// removed once the player is far away. Its wait timer (ClientWaitTimer, on the same object) cancels the order.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "shell/BasicCheractor.h"

namespace platform {
class Animator;
class AudioSource;
class MapItem;
class NavAgent;
}  // namespace platform

class ClientModel : public BasicCheractor {
 public:
  // Clip names; clip 0 of the accept sounds is only ever a greeting, the reactions use clips 1 and up.
  std::vector<std::string> orderAcceptSounds, orderDeclineSounds;
  // An accept clip has already played as a greeting.
  bool isSoundsPlayed = false;
  // The client's position in ClientManager::AllClients.
  int clientIndex = 2147483647;
  // Its position among the active clients when it was placed.
  int selectedClientIndex = 0;
  // Delivered, declined or cancelled by the police: the figure can no longer be used.
  bool isOrderdeliverd = false;
  // The hide point it walks to.
  platform::Ref<platform::Object> _point;
  platform::Ref<platform::NavAgent> _agent;
  platform::Ref<platform::Animator> _animator;
  platform::Ref<platform::Object> _player;
  platform::Ref<platform::AudioSource> _audioSource;
  bool _goToHidePoint = false;
  // Its standing-point key ("area_point").
  std::string standingLocation;
  bool _isDie = false;
  bool _PlayerInRange = false;
  bool _destinationSet = false;
  platform::Vector3 _myInitialPos{};
  bool _initialPosSet = false;
  // Its reaction has started; the wait timer stops.
  bool _orderDeliverd = false;
  // It cancelled the order itself.
  bool orderDeclined = false;
  // The animation trigger set last.
  std::string animLayer;
  // A reaction plays: the figure watches for its walking state.
  bool _isAnimationStart = false;
  // The greeting of the first approach has happened.
  bool _once = false;
  platform::Ref<platform::MapItem> _MiniMapItem;

  void OnEnabled() override;
  void OnFirstRun() override;
  void OnFrame() override;
  void OnAfterFrame() override;

  // The player's use action: opens the delivery box while the figure is alive and its order open.
  void PickUpItem();
  // The reaction: accepted (delivered) or declined.
  void OrderComplete(bool flag);
  // The client ends the deal: the decline of the delivery box, and a phone notice.
  void CancleTheOrder();
  void Take_Damage(platform::Vector3 point, int damage) override;
  // The player enters (true) or leaves the figure's proximity zone.
  void TogglePlayerInrange(bool _value);
  // An officer searches the figure: it stands still until the search is done.
  void PoliceManSearching();
  void PoliceManSearchingDone();
  // Walks to a random hide point.
  void AfterRecationWalk();
  // Its order closed without a word (a failed bribe): no reaction, straight to a hide point and away.
  void LeaveWithoutReaction();
  // During the full tutorial, once the player leaves the house, a figure outside area 0 moves to its point 3.
  void PlayerExitFromHouse(bool _isEnter);
  // Every 10 s: once the player is more than 20 m away (and no full tutorial runs), the figure goes.
  platform::Routine RemoveWhenFarFromPlayer();

  PLATFORM_METHODS(ClientModel, BasicCheractor, {"PickUpItem", &ClientModel::PickUpItem},
                   {"AfterRecationWalk", &ClientModel::AfterRecationWalk})

 private:
  void Cache();
  void SetIdleTrigger();
  void SetTrigger(const std::string& name);
  void PlayClip(const std::string& clip);
  void RemoveMapIcon();
};
