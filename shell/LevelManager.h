#pragma once
// The city's central controller. Each subsystem owns the part with its members; the whole is one scene component.
#include "mapstore/LevelManagerMapStore.h"
#include "services/LevelManagerServices.h"
#include "shell/LevelManagerShell.h"
#include "shell/Singleton.h"
#include "story/LevelManagerStory.h"
#include "trade/LevelManagerTrade.h"
#include "world/LevelManagerWorld.h"

#include <vector>

using LevelManagerMethods = std::vector<platform::MethodEntry<class LevelManager>>;

class LevelManager : public Singleton<LevelManager>,
                     public LevelManagerShell,
                     public LevelManagerTrade,
                     public LevelManagerWorld,
                     public LevelManagerMapStore,
                     public LevelManagerStory,
                     public LevelManagerServices {
 public:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstRun() override;

  // The by-name methods of every part.
  const platform::MethodTable* Methods() const override;
};
