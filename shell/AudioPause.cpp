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

platform::Routine AudioPause::Apply() {
  while (true) {
    std::erase_if(audioSources, [](const platform::Ref<platform::AudioSource>& s) { return !s; });
    if (audioSources.empty()) Collect();
    const GameManager& gm = GameManager::Instance();
    for (auto& s : audioSources) {
      if (isSound) {
        s->mute = gm.isSoundMute;
        s->SetVolume(gm.soundvalue);
      }
      if (isMusic) {
        s->mute = gm.isMusicMute;
        s->SetVolume(gm.musicvalue);
      }
    }
    co_await platform::RealSeconds{0.001f};
  }
}
