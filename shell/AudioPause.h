#pragma once
// Applies the sound or music setting (volume and mute) to every audio source of its object, each frame in real
// time, so it keeps working while the game is paused. With both flags the music setting wins.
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

 private:
  platform::Routine Apply();
  void Collect();
  platform::RoutineHandle loop_;
};
