#pragma once
// The game's named sounds and the music per place.
#include "shell/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
 public:
  void PlayButtonClickSound() {}
  void PlayErrorSound() {}
  void PlayMainMenuMusic() {}
  void PlayGameMusic() {}
  void PlayGangsterMissionMusic() {}
  void SoundMute(bool flag);
};
