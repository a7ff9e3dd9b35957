#pragma once
// Cut-scene sequences: a timeline of named signals and object-activation tracks, played on game time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/event_list.h"
#include "platform/object.h"
#include "platform/run_state.h"
#include "platform/scene.h"

namespace platform {

struct Timeline {
  // Calls `method` by name on the receiver's components (none: the player's own object) when time reaches `time`.
  struct Signal {
    float time = 0;
    std::string method;
    Ref<Object> receiver;
  };
  // The object is active while start <= time < end (and at the very end, for a track that runs to the end).
  struct Activation {
    Ref<Object> object;
    float start = 0;
    float end = 0;
  };
  float duration = 0;
  std::vector<Signal> signals;
  std::vector<Activation> activations;
};

// Hold: at the end the player stays on the last moment, still playing. None: at the end it stops.
enum class SequenceWrap { Hold, None };

// Signals and activation tracks act only while a play is under way (playing or paused). Each signal fires once per
// play, however far time jumps past it, and not again until the sequence is played anew. Stopping puts the tracked
// objects back as they were when the play began.
class SequencePlayer : public Component {
 public:
  Timeline timeline;
  SequenceWrap wrap = SequenceWrap::None;
  EventList<SequencePlayer&> stopped;

  // From the start; after a pause it resumes instead, and while playing it does nothing.
  void Play();
  void Pause();
  void Resume();
  // Back to time 0; raises `stopped` when a play was under way.
  void Stop();
  float time() const { return static_cast<float>(run_->time); }
  // Moves to a time in [0, duration]: forward fires the signals passed, and the tracks follow.
  void SetTime(float t);
  float duration() const { return timeline.duration; }
  bool isPlaying() const { return run_->playing; }
  bool isPaused() const { return run_->active && !run_->playing; }

  void OnCreated() override;

 private:
  friend class SequenceSystem;
  void Tick(double dt);
  void Evaluate(bool fireSignals);

  // Play state is not copied with the authored values.
  struct Run {
    bool active = false;   // a play is under way
    bool playing = false;  // and not paused
    double time = 0;
    std::uint64_t play = 0;     // counts plays, so a handler that stops or replays ends the current evaluation
    std::vector<bool> fired;     // parallel to the timeline's signals
    std::vector<bool> targeted;  // the signal named a receiver when the play began
    std::vector<Ref<Object>> saved;
    std::vector<bool> savedActive;
  };
  RunState<Run> run_;
};

class SequenceSystem final : public EngineSystem {
 public:
  explicit SequenceSystem(Engine& e) : engine_(e) {}
  int Order() const override { return 40; }
  void Advance() override;
  void Add(SequencePlayer& p) { players_.emplace_back(&p); }

 private:
  Engine& engine_;
  std::vector<Ref<SequencePlayer>> players_;
};

}  // namespace platform
