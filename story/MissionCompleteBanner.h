#pragma once
// The banner a finished story mission or gangster job plays: the title and the band slide in, hold, and shrink away.
// Awaited from the finishing routine, which goes on once the banner is hidden.
#include "platform/routine.h"

class MissionCompleteBanner {
 public:
  // A member, not a free function: clang 14 cannot build a free coroutine under the fuzz build's sanitizers.
  platform::Routine Play() const;
};

// The scene's banner is found through the registry, so one shared player serves every caller.
inline const MissionCompleteBanner kMissionCompleteBanner{};
