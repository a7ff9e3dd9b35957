#pragma once
// The player's skills: stamina, running and climbing.
#include "shell/Singleton.h"

class CharacterSkills : public Singleton<CharacterSkills> {
 public:
  bool _limitedStamina = false;
  float _stamina = 0;
  float _staminaRegenTime = 0;
  float _WalkSpeed = 0;
  float _sprintSpeed = 0;
  float _climbHight = 0;
  int _sprintIncFactor = 1;
  int _climbIncFactor = 1;
  bool climbAlertShown = false;

  // Pushes the skill values into the player body.
  void UpdateCharacterSkillsForPLayer() {}
  // After a delivery with limited stamina: offers the skills that can be raised; they come with the skills screen.
  void checkSkillsCondition() {}
};
