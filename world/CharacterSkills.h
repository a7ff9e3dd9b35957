#pragma once
// The player's skills: stamina, running and climbing. They grow with deliveries, one level at a time with a rewarded
// video, reach the player body, are announced by a pop-up (and once by the climbing alert) and fill the skills screen.
#include <array>
#include <string>

#include "platform/fps_body.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "shell/Singleton.h"

namespace platform {
class Animator;
}

// The skill index of the screen's rows and of the rewarded upgrade.
enum class SkillsType { Stamina = 0, Sprint = 1, Climb = 2 };

class CharacterSkills : public Singleton<CharacterSkills> {
 public:
  // The per-delivery steps; a skill range holds ten levels.
  static constexpr float kStaminaStep = 1, kSprintStep = 0.2f, kClimbStep = 0.5f;
  // Climbing from which the one-time alert tells the player about climbing.
  static constexpr float kClimbAlertHeight = 30;
  // The first play forces these so the tutorial plays the same for everyone.
  static constexpr float kTutorialStamina = 15, kTutorialSprintSpeed = 7.2f;

  std::array<platform::Sprite, 3> skillIcon;  // pop-up icons: stamina, running, climbing
  float _staminaMin = 10;
  bool _limitedStamina = false;
  float _stamina = 10;
  float _staminaMax = 20;
  float _staminaRegenTime = 10;
  float _staminaRegenTimeMin = 5;
  float _staminaFactor = 0;
  int _staminaLvl = 0;
  float _WalkSpeed = 4;
  float _WalkSpeedMax = 5;
  float _sprintSpeedMin = 7;
  float _sprintSpeed = 7;
  float _sprintSpeedMax = 9;
  int _sprintIncFactor = 2;
  float _sprintFactor = 0;
  int _sprintLvl = 0;
  float _climbHightMin = 25;
  float _climbHight = 25;
  float _climbHightMax = 30;
  int _climbIncFactor = 6;
  float _climbFactor = 0;
  int _climbLvl = 0;
  bool _isPendingPOPUp = false;
  bool _isPOPUpShow = false;
  platform::Ref<platform::Text> playerInfoText;
  platform::Ref<platform::Animator> _anim;
  platform::Ref<platform::Object> _particleEffect;
  platform::Ref<platform::Object> _OrderToNextLevel;
  bool climbAlertShown = false;
  int staminaCounter = 0, sprintCounter = 0, climbCounter = 0;
  float totalSkillValue = 0;
  float currentSkillValue = 0;
  bool once = false;

  // Engine hook: caches the managers' objects and computes the level factors.
  void OnFirstRun() override;

  // Applies the values: the tutorial's, once per scene the rebuild of a continued game, the push into the player
  // body, the controls' value text, a save and the levels.
  void UpdateCharacterSkillsForPLayer();
  // The growth for the delivery just counted.
  void checkSkillsCondition();

  // ---- the skills screen
  void openCharacterSkillPanel();
  void closeCharacterSkillPanel();
  void updateSkillInfo(int _index);
  // The rewarded video's grant: skill _index one level up, with the screen's animation.
  void GiveRewardUpdate(int _index);

  // ---- pop-up and climbing alert
  void hideSkillPopUp();
  void hideClimbAlertPopUp();

  // Levels read from the values (a value just upgraded reads as its new level).
  int StaminaLevel() const;
  int SprintLevel() const;
  int ClimbLevel() const;
  // The body the values are pushed into; none outside the city.
  platform::FirstPersonBody* Body() const;

  PLATFORM_METHODS(CharacterSkills, Singleton<CharacterSkills>, {"hideSkillPopUp", &CharacterSkills::hideSkillPopUp})

 private:
  struct Skill {
    float* value;
    float min, max, factor;
  };
  Skill SkillAt(int index);
  int LevelOf(int index) const;
  void ComputeFactors();
  void RebuildFromDeliveries();
  void SetPopUp(int icon, const std::string& text);
  void StartClimbAlert();
  platform::Routine skillConditionCheck();
  platform::Routine showClimbAlertPopUp();
  platform::Routine GiveReward(int index);
  platform::Object* Row(int index) const;
  void HideRowParts(platform::Object& row);
  void SetRowButtonsInteractable(bool on);
  void SwitchMainCanvas(bool throughCharacterCamera);

  bool firstRunDone_ = false;
  platform::RoutineHandle alertRoutine_;
};
