/*
 * Polls reachability in a routine that runs from enable to disable, and freezes or releases the
 * game only when the answer differs from the state last applied.
 */
#include "services/CheckConnection.h"

#include "platform/device.h"
#include "platform/scene.h"

void CheckConnection::OnEnabled() { myCoroutine = StartRoutine(CheckInternetConnection()); }

void CheckConnection::OnDisabled() { StopRoutine(myCoroutine); }

platform::Routine CheckConnection::CheckInternetConnection() {
  auto& device = engine().GetSystem<platform::Device>();
  for (;;) {
    if (device.internetReachable()) {
      // Acting only on a change leaves time scales set by other code alone between changes.
      if (noInternet && !internetAvailable) {
        internetAvailable = true;
        // Back to full speed, whatever had frozen the game before the network went.
        engine().time().SetTimeScale(1);
        noInternet->SetActive(false);
      }
    } else if (noInternet && internetAvailable) {
      internetAvailable = false;
      engine().time().SetTimeScale(0);
      noInternet->SetActive(true);
    }
    co_await platform::RealSeconds{0.1f};
  }
}
