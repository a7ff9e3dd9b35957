#pragma once
// The banner a finished story mission or gangster job plays: the title and the band slide in, hold, and shrink away.
// Awaited from the finishing routine, which goes on once the banner is hidden.
#include "platform/routine.h"

platform::Routine PlayMissionCompleteBanner();
