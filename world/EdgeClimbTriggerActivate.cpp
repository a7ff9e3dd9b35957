#include "world/EdgeClimbTriggerActivate.h"

#include "platform/input.h"
#include "platform/ui.h"
#include "shell/ReferanceManager.h"
#include "world/CharacterSkills.h"

namespace {
// Only the player's body climbs: a pedestrian or an officer walking into the volume changes nothing.
bool IsPlayer(const platform::Collider& other) { return other.object().CompareTag("Player"); }

platform::input::VirtualButton* JumpButton() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || refs->buttonsToHideInUiTutorial.empty() || !refs->buttonsToHideInUiTutorial[0]) return nullptr;
  return refs->buttonsToHideInUiTutorial[0]->GetComponent<platform::input::VirtualButton>();
}
}  // namespace

void EdgeClimbTriggerActivate::OnTriggerEnter(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  CharacterSkills* skills = CharacterSkills::Instance();
  bool canClimb = skills && skills->_climbHight >= static_cast<float>(climbHight);
  if (canClimb && triggerToActivate) triggerToActivate->SetEnabled(true);
  if (platform::input::VirtualButton* jump = JumpButton()) jump->SetInputName(canClimb ? "Use" : "Jump");
  // The body climbs whenever its flag is set, so only a player who may climb here gets it.
  if (player) player->climbable = canClimb;
}

void EdgeClimbTriggerActivate::OnTriggerExit(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && refs->actionButton && refs->actionButton->GetComponent<platform::Image>())
    if (platform::input::VirtualButton* jump = JumpButton()) jump->SetInputName("Jump");
  // The climb collider stays on; the body stops climbing once off the edge, or it would walk up into the air.
  if (player) player->climbable = false;
}
