#include "shell/GameMainThread.h"

#include "platform/scene.h"

namespace {
const bool kResetRegistered = (platform::ProcessState::OnReset([] { GameMainThread::wkr.reset(); }), true);
}

bool GameMainThread::Queue(std::function<void()> newJob) {
  (void)kResetRegistered;
  GameMainThread* host = wkr.get();
  if (!host) return false;
  host->AddJob(std::move(newJob));
  return true;
}

void GameMainThread::OnCreated() { wkr = this; }

// Each job is guarded on its own, so one that throws does not hold back the rest of the queue.
void GameMainThread::OnFrame() {
  uThread.RunJobs([this](const std::function<void()>& job) { engine().Guard("queued job", job); });
}

void GameMainThread::OnDestroyed() {
  if (!wkr || wkr.get() == this) wkr.reset();
  uThread.jobs.clear();
}
