#pragma once
// A new game's play starts the tutorial with its opening call. Tests about something else leave it at once, as if the
// tutorial were done: the call stops where it is and nothing of the tutorial holds the game back; the controls stay
// as the new game's start left them. The free tips that follow a tutorial are over too, so that no tip's dialog
// stops a long test at level 2.
#include "platform/sequence.h"
#include "story/CutSceneManager.h"
#include "story/FreeTipsManager.h"
#include "story/TutorialManager.h"

namespace testing_support {

inline void LeaveTutorial() {
  if (CutSceneManager* cs = CutSceneManager::Instance()) {
    cs->StopAllRoutines();
    if (cs->startCallCutScene) {
      cs->startCallCutScene->Stop();
      cs->startCallCutScene->object().SetActive(false);
    }
    cs->isCutSceneRunning = false;
    cs->isStartCallCutSceneRuning = false;
  }
  if (TutorialManager* tm = TutorialManager::Instance()) {
    tm->StopAllRoutines();
    tm->isFullTutorialIsRunning = false;
  }
  if (FreeTipsManager* tips = FreeTipsManager::Instance()) tips->tipsShown = true;
}

}  // namespace testing_support
