/*
 * Keeps playback as plain numbers. The clip table, the listener's settings and the recorded plays
 * live in the current engine's AudioSystem, which the static calls look up each time. Starting a
 * source checks its clip against that table, so clips must be registered first; the length is then
 * copied into the source's run state and the start is recorded. Advance ticks the sources that
 * registered themselves on creation, and a tick ends or wraps their playback.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform {

namespace {
AudioSystem& Audio() { return engine().GetSystem<AudioSystem>(); }

// The clip's length, or none with a logged error naming who asked.
std::optional<float> ClipLength(std::string_view clip, const Object& who) {
  auto len = AudioClips::Length(clip);
  if (!len) log::Error("unknown audio clip '" + std::string(clip) + "' on '" + who.name + "'");
  return len;
}
}  // namespace

void AudioClips::Register(std::string name, float seconds) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0)) {
    log::Error("audio clip '" + name + "' needs a positive length");
    return;
  }
  // A known name gets the new length, but a source already playing keeps the length it copied in
  // Play.
  Audio().clips[std::move(name)] = seconds;
}

std::optional<float> AudioClips::Length(std::string_view name) {
  auto& c = Audio().clips;
  auto it = c.find(name);
  if (it == c.end()) return std::nullopt;
  return it->second;
}

float AudioListener::volume() { return Audio().listenerVolume; }
void AudioListener::SetVolume(float v) { Audio().listenerVolume = Clamp01(v); }
bool AudioListener::pause() { return Audio().listenerPaused; }
void AudioListener::SetPause(bool paused) { Audio().listenerPaused = paused; }

const std::vector<AudioPlay>& AudioRecorder::Plays() { return Audio().plays; }
int AudioRecorder::Count(std::string_view clip) {
  auto& p = Audio().plays;
  return static_cast<int>(std::count_if(p.begin(), p.end(), [&](const AudioPlay& a) { return a.clip == clip; }));
}
void AudioRecorder::Clear() { Audio().plays.clear(); }

// ---- AudioSource

void AudioSource::Play() {
  if (!object().activeInHierarchy() || !enabled()) {
    log::Warning("audio source on '" + object().name + "' cannot play while disabled");
    return;
  }
  if (clip.empty()) {
    log::Warning("audio source on '" + object().name + "' has no clip");
    return;
  }
  // Refusals return before the run state is touched, so an unknown clip leaves earlier playback
  // going.
  auto len = ClipLength(clip, object());
  if (!len) return;
  run_->playing = true;
  run_->paused = false;
  run_->time = 0;
  run_->length = *len;
  engine().GetSystem<AudioSystem>().Record(*this, clip, volume_, false);
}

void AudioSource::Stop() {
  run_->playing = false;
  run_->paused = false;
  run_->time = 0;
}

void AudioSource::Pause() {
  if (run_->playing) run_->paused = true;
}

void AudioSource::UnPause() { run_->paused = false; }

void AudioSource::SetTime(float seconds) {
  // While playing, the limit is the length copied at the start, even if the clip field has changed
  // since. A stopped source with an unknown clip is held at 0.
  float len = run_->playing ? run_->length : AudioClips::Length(clip).value_or(0);
  run_->time = std::clamp(seconds, 0.0f, len);
}

void AudioSource::PlayOneShot(std::string_view oneShot, float volumeScale) {
  if (!object().activeInHierarchy() || !enabled()) {
    log::Warning("audio source on '" + object().name + "' cannot play while disabled");
    return;
  }
  if (!ClipLength(oneShot, object())) return;
  // Only a negative scale is cut off: volume 0.8 with scale 2 is recorded as 1.6.
  engine().GetSystem<AudioSystem>().Record(*this, oneShot, volume_ * std::max(volumeScale, 0.0f), true);
}

AudioSource* AudioSource::PlayClipAtPoint(std::string_view clip, Vector3 position, float volume) {
  auto len = AudioClips::Length(clip);
  if (!len) {
    log::Error("unknown audio clip '" + std::string(clip) + "' played at a point");
    return nullptr;
  }
  Object& o = platform::engine().CreateObject("One shot audio");
  o.transform().SetPosition(position);
  auto& s = o.AddComponent<AudioSource>();
  s.clip = std::string(clip);
  s.spatialBlend = 1;
  s.SetVolume(volume);
  // Play records the clip and volume as they stand, so both must be set before it.
  s.Play();
  Destroy(o, *len);
  return &s;
}

void AudioSource::OnCreated() { engine().GetSystem<AudioSystem>().Add(*this); }

void AudioSource::OnEnabled() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::Tick(float gameDt, float realDt, bool listenerPaused) {
  if (!run_->playing || run_->paused || (listenerPaused && !ignoreListenerPause)) return;
  // A negative pitch counts as 0 and holds the position.
  run_->time += (ignoreListenerPause ? realDt : gameDt) * std::max(pitch, 0.0f);
  if (run_->time < run_->length) return;
  // With length 2, a tick from 1.9 by 0.3 wraps to 0.2, keeping the overshoot; a wrap is not
  // recorded as a new play.
  if (loop)
    run_->time = std::fmod(run_->time, run_->length);
  else
    Stop();
}

// ---- AudioSystem

void AudioSystem::Record(const AudioSource& s, std::string_view clip, float volume, bool oneShot) {
  plays.push_back({std::string(clip), Ref<Object>(&s.object()), s.object().name, s.mute ? 0.0f : volume, oneShot});
}

void AudioSystem::Advance() {
  const float game = engine_.time().deltaTime(), real = engine_.time().unscaledDeltaTime();
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i].get();
    if (s && s->isActiveAndEnabled()) s->Tick(game, real, listenerPaused);
  }
  // Disabled sources stay listed, because they register only once, on creation.
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

}  // namespace platform
