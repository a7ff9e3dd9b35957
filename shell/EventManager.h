/*
 * Keeps one static handler list per event and pairs it with a Call function that hands its
 * arguments to Raise. A sender uses the Call function; a receiver subscribes with EM_ADD and
 * leaves with EM_REMOVE. The lists belong to the class and not to a scene, so entries stay until
 * they are removed or ClearAll runs. The subscribed lambda holds a plain `this` that doesn't keep
 * the component alive, so every EM_ADD needs its matching EM_REMOVE.
 */
#pragma once
// The static event hub: subsystems tell each other what happened without holding references to each other.
// Components add their handlers when enabled and remove them when disabled.
#include <vector>

#include "platform/event_list.h"
#include "platform/math.h"
#include "trade/SellableDrug.h"

class EventManager {
 public:
  // The template arguments are the handler's parameters. As static inline members, the lists have
  // one definition shared by every source file that includes this header.
  static inline platform::EventList<bool> TogglePause;
  static inline platform::EventList<platform::Vector3> CrimeHappen;
  static inline platform::EventList<platform::Vector3, int> InformCrimeToPolice;
  static inline platform::EventList<> PlayerMoneyChanged;
  static inline platform::EventList<> PlayerRpChanged;
  static inline platform::EventList<> PlayerGemsChanged;
  static inline platform::EventList<> PlayerLevelIncrease;
  static inline platform::EventList<int> SupplierOrderRecived;
  static inline platform::EventList<bool> ControlStop;
  // The orders travel by reference, so a handler that needs them after the call must copy them.
  static inline platform::EventList<const std::vector<SellableDrug>&, int, int> ClientOrderComplete;
  static inline platform::EventList<> DrugTransactionHappens;
  static inline platform::EventList<> DocumentPinnedOnBoard;
  static inline platform::EventList<> InformarKilled;
  static inline platform::EventList<> BarTenderHeired;
  static inline platform::EventList<> ChemistHeired;
  static inline platform::EventList<> OpeningPhone;
  static inline platform::EventList<bool> PlayerEnterExitFromRoom;
  static inline platform::EventList<bool> PlayerEnterExitFromHouse;
  static inline platform::EventList<int> BikeBaughted;

  static void CallTogglePause(bool isPause) { Raise(TogglePause, isPause); }
  static void CallCrimeHappen(platform::Vector3 crimePoint) { Raise(CrimeHappen, crimePoint); }
  static void CallInformCrimeToPolice(platform::Vector3 crimePoint, int _groupNumber) {
    Raise(InformCrimeToPolice, crimePoint, _groupNumber);
  }
  static void CallPlayerMoneyChanged() { Raise(PlayerMoneyChanged); }
  static void CallPlayerRpChanged() { Raise(PlayerRpChanged); }
  static void CallPlayerGemsChanged() { Raise(PlayerGemsChanged); }
  static void CallPlayerLevelIncrease() { Raise(PlayerLevelIncrease); }
  static void CallSupplierOrderRecived(int _supplierIndex) { Raise(SupplierOrderRecived, _supplierIndex); }
  static void CallControlStop(bool _isContolStop) { Raise(ControlStop, _isContolStop); }
  // The argument order must match the list's: the orders first, then two ints that the compiler
  // can't tell apart if they are swapped.
  static void CallClientOrderComplete(const std::vector<SellableDrug>& _clientOrders, int _clientIndex,
                                      int _selectedClientsForOderIndex) {
    Raise(ClientOrderComplete, _clientOrders, _clientIndex, _selectedClientsForOderIndex);
  }
  static void CallDrugTransactionHappens() { Raise(DrugTransactionHappens); }
  static void CallDocumentPinnedOnBoard() { Raise(DocumentPinnedOnBoard); }
  static void CallInformarKilled() { Raise(InformarKilled); }
  static void CallBarTenderHeired() { Raise(BarTenderHeired); }
  static void CallChemistHeired() { Raise(ChemistHeired); }
  static void CallOpeningPhone() { Raise(OpeningPhone); }
  static void CallPlayerEnterExitFromRoom(bool _isPlayerEnter) { Raise(PlayerEnterExitFromRoom, _isPlayerEnter); }
  static void CallPlayerEnterExitFromHouse(bool _isPlayerEnter) { Raise(PlayerEnterExitFromHouse, _isPlayerEnter); }
  static void CallBikeBaughted(int _bikeIndex) { Raise(BikeBaughted, _bikeIndex); }

  // True when no event has a handler left (after the city was unloaded).
  static bool AllEmpty();
  // Must be public, because the reset hook in the source file calls it from outside the class.
  static void ClearAll();

 private:
  // One template serves every event: L is deduced from the list and A from the arguments, so a new
  // event needs only a list and a Call function.
  template <class L, class... A>
  static void Raise(const L& list, A&&... a) {
    // Raising an event that nobody listens to does nothing, so senders needn't check for handlers
    // first.
    if (!list.empty()) list.Raise(std::forward<A>(a)...);
  }
};

// Subscribes a member function of this object; the method name identifies the entry for removal.
#define EM_ADD(event, method) (event).Add(this, #method, [this](auto&&... a) { this->method(a...); })
// The method name becomes a string, so it must be spelled as in EM_ADD and used from the same
// object, or the entry isn't matched. The lambda itself couldn't serve as the key, since closures
// can't be compared.
#define EM_REMOVE(event, method) (event).Remove(this, #method)
