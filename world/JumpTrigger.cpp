#include "world/JumpTrigger.h"

#include "world/CharacterSkills.h"

void JumpTrigger::OnTriggerEnter(platform::Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  CharacterSkills* skills = CharacterSkills::Instance();
  // The raised jump stays after the pad is left.
  if (skills && player && skills->_climbHight >= static_cast<float>(_climbHight)) player->jumpSpeed = _jumpHight;
}
