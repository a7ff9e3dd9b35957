#pragma once
// A first-in first-out queue of actions, drained on the main thread.
#include <deque>
#include <functional>

class GameThread_KT {
 public:
  std::deque<std::function<void()>> jobs;

  void AddJob(std::function<void()> newJob) { jobs.push_back(std::move(newJob)); }
  // Runs until the queue is empty, so a job queued by a job runs in the same pass.
  template <class Guard>
  void RunJobs(Guard&& guard) {
    while (!jobs.empty()) {
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      guard(job);
    }
  }
  void RunJobs() {
    RunJobs([](const std::function<void()>& job) { job(); });
  }
};
