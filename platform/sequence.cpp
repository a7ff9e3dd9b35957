/*
 * Plays timelines of object-activation tracks and named signals. Each player adds itself to the
 * SequenceSystem when created, and the system ticks the enabled ones. A tick moves the clock, and
 * Evaluate then applies the tracks and sends the signals that are due. Handlers can change the
 * player at any point, so Tick and Evaluate compare the play counter and a self reference after
 * calling out, and give up when either changed.
 */
#include "platform/sequence.h"

#include <algorithm>

#include "platform/log.h"

namespace platform {

namespace {
// With duration 10, a track from 4 to 8 is off at 8, but one from 4 to 10 is still on at 10.
bool ActiveAt(const Timeline::Activation& a, double t, double duration) {
  return t >= a.start && (t < a.end || (a.end >= duration && t >= duration));
}
}  // namespace

void SequencePlayer::OnCreated() { engine().GetSystem<SequenceSystem>().Add(*this); }

void SequencePlayer::Play() {
  if (run_->active) {
    run_->playing = true;
    return;
  }
  run_->active = run_->playing = true;
  run_->time = 0;
  ++run_->play;
  run_->fired.assign(timeline.signals.size(), false);
  run_->targeted.clear();
  // Remembered now, so that a receiver destroyed later is reported instead of the signal falling
  // back to the player's own object.
  for (auto& sig : timeline.signals) run_->targeted.push_back(static_cast<bool>(sig.receiver));
  run_->saved.clear();
  run_->savedActive.clear();
  for (auto& a : timeline.activations) {
    Object* o = a.object.get();
    // An object on several tracks is saved once. This must come before Evaluate, which changes the
    // active states.
    if (!o || std::find(run_->saved.begin(), run_->saved.end(), o) != run_->saved.end()) continue;
    run_->saved.emplace_back(o);
    run_->savedActive.push_back(o->activeSelf());
  }
  Evaluate(false);  // signals at 0 fire with the first frame, once the caller has finished setting up
}

void SequencePlayer::Pause() { run_->playing = false; }

void SequencePlayer::Resume() {
  if (run_->active) run_->playing = true;
}

void SequencePlayer::Stop() {
  run_->time = 0;
  if (!run_->active) return;
  run_->active = run_->playing = false;
  ++run_->play;
  for (std::size_t i = 0; i < run_->saved.size(); ++i)
    if (Object* o = run_->saved[i].get()) o->SetActive(run_->savedActive[i]);
  run_->saved.clear();
  run_->savedActive.clear();
  engine().Guard("stopped handler of the sequence on '" + object().name + "'", [&] { stopped.Raise(*this); });
}

void SequencePlayer::SetTime(float t) {
  run_->time = std::clamp(static_cast<double>(t), 0.0, static_cast<double>(timeline.duration));
  if (!run_->active) return;
  Evaluate(true);
}

void SequencePlayer::Tick(double dt) {
  if (!run_->playing) return;
  const double end = timeline.duration;
  run_->time = std::min(run_->time + dt, end);
  const std::uint64_t play = run_->play;
  Ref<SequencePlayer> self(this);
  Evaluate(true);
  // The counter check keeps a replay begun by a handler from being stopped here.
  if (self && play == run_->play && run_->time >= end && wrap == SequenceWrap::None) Stop();
}

// Applies the tracks for the current time, then fires the signals reached, earliest first. A handler may stop,
// replay or destroy the player: the evaluation then ends.
void SequencePlayer::Evaluate(bool fireSignals) {
  const std::uint64_t play = run_->play;
  Ref<SequencePlayer> self(this);
  auto& acts = timeline.activations;
  for (std::size_t i = 0; i < acts.size(); ++i) {
    Object* o = acts[i].object.get();
    if (!o) continue;
    // All tracks of an object are combined and applied at its first one. With tracks 0-2 and 5-8,
    // time 6 gives active, though the first track alone says no.
    bool seen = false, want = false;
    for (std::size_t j = 0; j < acts.size(); ++j) {
      if (acts[j].object.get() != o) continue;
      if (j < i) seen = true;
      want = want || ActiveAt(acts[j], run_->time, timeline.duration);
    }
    if (seen || o->activeSelf() == want) continue;
    o->SetActive(want);
    if (!self || play != run_->play) return;
  }
  auto& sigs = timeline.signals;
  while (fireSignals) {
    std::size_t next = sigs.size();
    // The strict comparison keeps list order for equal times: signals at 3, 1, 1 fire as indexes
    // 1, 2, 0.
    for (std::size_t i = 0; i < sigs.size() && i < run_->fired.size(); ++i)
      if (!run_->fired[i] && sigs[i].time <= run_->time && (next == sigs.size() || sigs[i].time < sigs[next].time))
        next = i;
    if (next == sigs.size()) return;
    // Marked before sending, so a handler that calls SetTime does not fire it again.
    run_->fired[next] = true;
    const Timeline::Signal& s = sigs[next];
    std::string method = s.method;
    Object* to = run_->targeted[next] ? s.receiver.get() : &object();
    if (!to) {
      log::Warning("signal '" + method + "' of the sequence on '" + object().name + "': its receiver is gone");
      continue;
    }
    if (!to->SendMessage(method))
      log::Error("signal '" + method + "' of the sequence on '" + object().name + "' reached no receiver on '" +
                 to->name + "'");
    if (!self || play != run_->play) return;
  }
}

void SequenceSystem::Advance() {
  const double dt = engine_.time().deltaTime();
  for (std::size_t i = 0; i < players_.size(); ++i) {
    SequencePlayer* p = players_[i].get();
    if (p && p->isActiveAndEnabled()) p->Tick(dt);
  }
  // Erased only after the loop, which keeps its indexes valid.
  std::erase_if(players_, [](const Ref<SequencePlayer>& r) { return !r; });
}

}  // namespace platform
