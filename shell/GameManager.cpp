#include "shell/GameManager.h"

#include "platform/scene.h"

namespace {
GameManager& Storage() {
  static GameManager instance;
  return instance;
}
// A fresh launch (each test) starts from the defaults again.
const bool kResetRegistered = (platform::ProcessState::OnReset([] { Storage() = GameManager(); }), true);
}  // namespace

GameManager& GameManager::Instance() {
  (void)kResetRegistered;
  return Storage();
}
