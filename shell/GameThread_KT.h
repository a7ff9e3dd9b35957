#pragma once
// A first-in first-out queue of actions, drained on the main thread. The queue keeps its storage between passes, so
// a job queued every frame allocates nothing once the queue has grown to its size.
#include <cstddef>
#include <functional>
#include <vector>

class GameThread_KT {
 public:
  std::vector<std::function<void()>> jobs;

  void AddJob(std::function<void()> newJob) { jobs.push_back(std::move(newJob)); }
  // Runs until the queue is empty, so a job queued by a job runs in the same pass.
  template <class Guard>
  void RunJobs(Guard&& guard) {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      std::function<void()> job = std::move(jobs[i]);
      guard(job);
    }
    jobs.clear();
  }
  void RunJobs() {
    RunJobs([](const std::function<void()>& job) { job(); });
  }
};
