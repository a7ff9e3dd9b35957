/*
 * The first copy created sets a static flag, and any copy that finds it set destroys its object; a
 * process-state reset clears the flag.
 */
#include "shell/DontDestroyObjects.h"

#include "platform/scene.h"

bool DontDestroyObjects::isAlreadyLoad = false;

namespace {
const bool kResetRegistered =
    (platform::ProcessState::OnReset([] { DontDestroyObjects::isAlreadyLoad = false; }), true);
}

void DontDestroyObjects::OnCreated() {
  (void)kResetRegistered;
  if (isAlreadyLoad) {
    platform::Destroy(object());
    return;
  }
  object().KeepAcrossSceneLoads();
  isAlreadyLoad = true;
}
