#include "services/NotificationReciveChecking.h"

#include "platform/scene.h"

namespace {
const bool kResetRegistered =
    (platform::ProcessState::OnReset([] { NotificationReciveChecking::callbacks.Clear(); }), true);
}

void NotificationReciveChecking::OnFirstRun() { (void)kResetRegistered; }
