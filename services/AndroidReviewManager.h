#pragma once
// The app store's in-app review flow, run on request: the rating prompt's presentation.
#include "platform/routine.h"
#include "shell/Singleton.h"

class AndroidReviewManager : public Singleton<AndroidReviewManager> {
 public:
  void ReviewRequest();
  platform::Routine RequestReviewManager();
};
