#pragma once
// Runs actions queued from after-frame steps in the next frame's per-frame step. `wkr` is the live host: it reads
// none once that host is destroyed, so a job can never be queued on a freed one.
#include <functional>

#include "platform/object.h"
#include "shell/GameThread_KT.h"

class GameMainThread : public platform::Component {
 public:
  static inline platform::Ref<GameMainThread> wkr;
  GameThread_KT uThread;

  // Queues on the live host; with none (no scene host, or it was destroyed) the job is dropped: it would never run.
  static bool Queue(std::function<void()> newJob);
  void AddJob(std::function<void()> newJob) { uThread.AddJob(std::move(newJob)); }

  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;
};
