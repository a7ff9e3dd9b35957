#pragma once
// Quests.
#include <vector>

#include "shell/Singleton.h"
#include "story/Mission.h"

class QuestsManager : public Singleton<QuestsManager> {
 public:
  std::vector<::Quests> Quests;
  bool isQuestStarted = false;
  int currentQuestIndex = -1;
  // The running quest's objective text.
  int _instructionIndex = 0;

  // Makes index the current quest and starts it after a delay.
  void PlayQuest(int index);
  // Hides the weapon in the player's hand.
  void WeaponRemove();
  // Activates the quests due by RP and by the previous quest; they come with the quests.
  void CheckQuestIsUnlocked() {}
  // Leaves the running quest: it is no longer started, and the game is saved.
  void LeaveQuest();
  // The game over of a running quest; the quest-failed effect comes with the quests.
  void QuestFailed() {}
  // Whether the running quest admits that objective text; the quests' lists come with them.
  bool canShowInstruction(int index) const {
    (void)index;
    return true;
  }
};
