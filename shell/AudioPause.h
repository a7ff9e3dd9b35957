#pragma once
// Applies the sound or music setting (volume and mute) to every audio source of its object, each frame in real
// time, so it keeps working while the game is paused. With both flags the music setting wins. A building fade of
// the music composes with it: the fade's level caps the setting's volume rather than being written over by it.
#include <optional>
#include <vector>

#include "platform/audio.h"
#include "platform/routine.h"

class AudioPause : public platform::Component {
 public:
  bool isSound = false;
  bool isMusic = false;
  std::vector<platform::Ref<platform::AudioSource>> audioSources;

  void OnEnabled() override;
  void OnDisabled() override;

  // The level a fade holds these sources at or below, applied at once; none until a fade has run.
  void SetFadeVolume(float volume);
  std::optional<float> fadeVolume() const { return fadeVolume_; }

 private:
  platform::Routine Apply();
  void Collect();
  void ApplySettings();
  std::optional<float> fadeVolume_;
  platform::RoutineHandle loop_;
};
