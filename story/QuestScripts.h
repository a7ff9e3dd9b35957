#pragma once
// The scripts that play the five quests in their corners of the city: posters to spray (quests 1 and 5), drugs to
// steal from Tonny's apartment against a countdown (2), a delivery at the casino (3) and the agents' briefcases (4).
// Each moves the quest's objective and ends it on QuestsManager.
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"
#include "story/Quest2.h"
#include "story/Quest4.h"

namespace platform {
class Animator;
class ParticleEffect;
class Renderer;
}  // namespace platform

// Removes the icon the minimap made for that object, when it has one.
void RemoveMapIcon(platform::Object* item);

// One poster of a poster quest; the sprayed count is shared by the posters of one quest only.
class PosterQuest : public platform::Component {
 public:
  using ObjRef = platform::Ref<platform::Object>;
  ObjRef _miniMapItem;  // the use object with the map icon
  platform::Ref<platform::Renderer> poster;
  ObjRef sprayBottle;
  std::vector<platform::Ref<platform::ParticleEffect>> sprayParticle;
  float sprayTime = 0.02f;

  void OnFirstRun() override;
  void PickUpItem();
  void StopSpraying();
  void CheckForQuestComplete();
  // A refused bribe: the count starts again, the posters already sprayed stay.
  void CheckForQuestFailed();
  float alpha() const;

 protected:
  explicit PosterQuest(int row, int& count) : row_(row), count_(count) {}

 private:
  platform::Routine StartPosterAnimation();
  void SetAlpha(float a);
  int row_;
  int& count_;
  platform::Ref<platform::Animator> _sprayAnimator;
};

class Quest1 : public PosterQuest {
 public:
  static int posterCount;
  Quest1() : PosterQuest(0, posterCount) {}
  PLATFORM_METHODS(Quest1, PosterQuest, {"PickUpItem", &Quest1::PickUpItem})
};

class Quest5 : public PosterQuest {
 public:
  static int posterCount;
  Quest5() : PosterQuest(4, posterCount) {}
  PLATFORM_METHODS(Quest5, PosterQuest, {"PickUpItem", &Quest5::PickUpItem})
};

class Quest3 : public Singleton<Quest3> {
 public:
  using ObjRef = platform::Ref<platform::Object>;
  std::vector<ObjRef> Drugs, doorAnimateGlow, detectColliders;
  ObjRef _miniMapItem, drugsAnimateGlow;
  int drugIndex = 0;

  void OnFirstRun() override;
  void PickUpCall();
  void DrugDeliver();
};

// The position in the drug table of quest 2's drug (the last of its rows that matches); 0 when none does.
int QuestDrugIndex();
