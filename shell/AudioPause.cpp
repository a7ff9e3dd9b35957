/*
 * Gathers the audio sources of its object and applies mute and volume to them in a routine that
 * loops while the component is enabled. SetFadeVolume stores a cap and goes through the same
 * ApplySettings, so it needn't wait for the next pass.
 */
#include "shell/AudioPause.h"

#include <algorithm>

#include "shell/GameManager.h"

void AudioPause::Collect() {
  audioSources.clear();
  for (platform::AudioSource* s : object().GetComponents<platform::AudioSource>()) audioSources.emplace_back(s);
}

void AudioPause::OnEnabled() {
  Collect();
  if (!audioSources.empty()) loop_ = StartRoutine(Apply());
}

void AudioPause::OnDisabled() {
  StopRoutine(loop_);
  loop_ = {};
}

void AudioPause::SetFadeVolume(float volume) {
  fadeVolume_ = platform::Clamp01(volume);
  ApplySettings();
}

void AudioPause::ApplySettings() {
  // Destroyed sources must go before the loop below dereferences the list; if none remain, the
  // object is searched again.
  std::erase_if(audioSources, [](const platform::Ref<platform::AudioSource>& s) { return !s; });
  if (audioSources.empty()) Collect();
  if (!isSound && !isMusic) return;
  const GameManager& gm = GameManager::Instance();
  bool mute = isMusic ? gm.isMusicMute : gm.isSoundMute;
  float volume = isMusic ? gm.musicvalue : gm.soundvalue;
  // With the setting at 0.8, a fade of 0.3 gives 0.3; with the setting at 0.2, it stays 0.2.
  if (fadeVolume_) volume = std::min(volume, *fadeVolume_);
  for (auto& s : audioSources) {
    s->mute = mute;
    s->SetVolume(volume);
  }
}

platform::Routine AudioPause::Apply() {
  while (true) {
    ApplySettings();
    co_await platform::RealSeconds{0.001f};
  }
}
