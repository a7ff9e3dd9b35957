#pragma once
// The scene's registry of object, panel and sprite references and of the authored design tables. Each subsystem
// owns the part with its members.
#include "mapstore/ReferanceManagerMapStore.h"
#include "services/ReferanceManagerServices.h"
#include "shell/ReferanceManagerShell.h"
#include "shell/Singleton.h"
#include "story/ReferanceManagerStory.h"
#include "trade/ReferanceManagerTrade.h"
#include "world/ReferanceManagerWorld.h"

class ReferanceManager : public Singleton<ReferanceManager>,
                         public ReferanceManagerShell,
                         public ReferanceManagerTrade,
                         public ReferanceManagerWorld,
                         public ReferanceManagerMapStore,
                         public ReferanceManagerStory,
                         public ReferanceManagerServices {
 public:
  using ObjRef = platform::Ref<platform::Object>;
};
