#pragma once
// Sound as state: sources play clips of known length, the listener can pause them, and a recorder lists what
// started playing. Nothing is heard.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/run_state.h"
#include "platform/scene.h"

namespace platform {

// The clip table of the current engine: a clip is a name with a length.
struct AudioClips {
  static void Register(std::string name, float seconds);  // seconds must be positive
  static std::optional<float> Length(std::string_view name);
};

// The listener of the current engine: a global volume (0..1) and a pause that holds every source that does not
// ignore it.
struct AudioListener {
  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool paused);
};

// One start of playback, as the recorder saw it. `volume` is the source's volume times the one-shot scale, 0 when
// the source is muted.
struct AudioPlay {
  std::string clip;
  Ref<Object> source;
  std::string sourceName;  // still readable after a temporary source is gone
  float volume = 1;
  bool oneShot = false;
};

struct AudioRecorder {
  static const std::vector<AudioPlay>& Plays();
  static int Count(std::string_view clip);
  static void Clear();
};

class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  bool mute = false;
  float pitch = 1;  // playback rate
  float spatialBlend = 0;
  float maxDistance = 500;
  bool playOnEnable = false;
  // Plays through the listener's pause and advances in real time, so it is heard while the game is paused.
  bool ignoreListenerPause = false;

  float volume() const { return volume_; }
  void SetVolume(float v) { volume_ = Clamp01(v); }

  // Starts the clip from its beginning (again, when already playing). Refused with a warning while the source is
  // inactive; an unknown clip is a logged error.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return run_->playing && !run_->paused; }
  bool isPaused() const { return run_->playing && run_->paused; }
  float time() const { return run_->time; }
  void SetTime(float seconds);

  // Plays a clip over whatever this source plays, without changing its state.
  void PlayOneShot(std::string_view clip, float volumeScale = 1);
  // A temporary fully spatial source at a point, destroyed when its clip ends.
  static AudioSource* PlayClipAtPoint(std::string_view clip, Vector3 position, float volume = 1);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class AudioSystem;
  void Tick(float gameDt, float realDt, bool listenerPaused);

  // Playback is not copied with the authored values.
  struct Run {
    bool playing = false, paused = false;
    float time = 0, length = 0;
  };
  float volume_ = 1;
  RunState<Run> run_;
};

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Engine& e) : engine_(e) {}
  int Order() const override { return 60; }
  void Advance() override;
  void Add(AudioSource& s) { sources_.emplace_back(&s); }
  void Record(const AudioSource& s, std::string_view clip, float volume, bool oneShot);

  std::map<std::string, float, std::less<>> clips;
  float listenerVolume = 1;
  bool listenerPaused = false;
  std::vector<AudioPlay> plays;

 private:
  Engine& engine_;
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace platform
