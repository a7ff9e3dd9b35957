#include "shell/SoundManager.h"

#include "shell/GameManager.h"

void SoundManager::SoundMute(bool flag) {
  GameManager::Instance().isMusicMute = flag;
  GameManager::Instance().isSoundMute = flag;
}
