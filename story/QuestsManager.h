#pragma once
// Quests: the five side jobs with their saved flags, started one at a time and in order by saving and reloading the
// city, set up after the reload, fed to the objective panel while they run, and ended by completion, failure or
// leaving.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"
#include "story/Mission.h"

class QuestsManager : public Singleton<QuestsManager> {
 public:
  static constexpr int kQuestPriority = 0;
  // The loop asks again for the same objective after this many seconds.
  static constexpr int kRepeatTicks = 17;
  static constexpr float kRestartDelay = 3.5f;
  static constexpr float kQuestLookLimit = -45, kPlayLookLimit = -17;

  std::vector<::Quests> Quests;
  bool isQuestStarted = false;
  int _currentQuest = 0;
  int _instructionIndex = 0;
  int _questInstruction = -1;
  // Where the player stood when he chose the quest; kept across the reload that starts it.
  static platform::Vector3 mainPlayerPosition;
  static constexpr platform::Vector3 kResetPosition{0, 1.355f, 0};

  bool IsQuestRunning() const { return isQuestStarted; }

  void OnFirstRun() override;

  // Every row not completed opens (and is no longer started); completed rows stay as they are.
  void CheckQuestIsUnlocked();
  // The START of a quest row: refused while a mission or job runs or an earlier quest is open; else the game is
  // saved and the city reloads into the quest.
  void StartQuest(int index);
  // After the reload: the district, start position, objects and weapon of the row, then the quest runs.
  void PlayQuest(int index);
  void QuestCompleted();
  void QuestFailed();
  void LeaveQuest();
  // Whether the running quest admits that objective text; any text while none runs.
  bool canShowInstruction(int index) const;
  // 1 east, 2 west; any other index changes nothing.
  void LoadCity(int index);
  void WeaponAdd(int weaponIndex);
  void WeaponRemove();
  void EnableThings();
  void DisableThings();
  // The row being played; none when the index is out of the table.
  ::Quests* Current();

 private:
  platform::Routine StartQuestAfterDelay();
  platform::Routine questInstructionChecking();
  platform::Routine restartForQuest();
  platform::Routine EffectQuestComplete();
  platform::Routine EffectQuestFailed(bool leaving);
  platform::Routine GetOffBike();
  void SendQuestEvent(int event, const char* what);
  platform::Object* StartButton(int index) const;
  bool ending_ = false;
};
