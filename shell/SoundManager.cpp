/*
 * Routes sound requests to audio sources and moves the music volume. Door sounds prefer the door's
 * own source, while music calls swap the clip on one background source and restart it. Passing a
 * building door starts a routine that changes that source's volume frame by frame. The first run
 * loads the stored volumes into GameManager and derives its mute flags from them.
 */
#include "shell/SoundManager.h"

#include "platform/scene.h"
#include "shell/AudioPause.h"
#include "shell/GameManager.h"
#include "trade/BarManager.h"

namespace {
constexpr float kFadeSeconds = 2.5f;
constexpr float kOutdoorMusicVolume = 0.13f;
constexpr float kDoorHearingDistance = 5;
}  // namespace

void SoundManager::OnFirstRun() { SetSettingValues(); }

void SoundManager::PlayDoor(platform::AudioSource* own, const std::string& clip, const Source& shared,
                            bool replaceClip) {
  if (own) {
    own->clip = clip;
    own->maxDistance = kDoorHearingDistance;
    own->Play();
    return;
  }
  if (!shared) return;
  // Without replaceClip the clip argument is ignored, and the shared source plays whatever clip it
  // already holds.
  if (replaceClip) shared->clip = clip;
  shared->Play();
}

void SoundManager::PlayDoorOpenSound(platform::AudioSource* _audio) {
  PlayDoor(_audio, doorOpenSoundAudioClip, doorOpenSound, false);
}

void SoundManager::PlayDoorCloseSound(platform::AudioSource* _audio) {
  PlayDoor(_audio, doorCloseSoundAudioClip, doorCloseSound, false);
}

void SoundManager::PlayCarDoorOpenSound(platform::AudioSource* _audio) {
  PlayDoor(_audio, carDoorOpenSoundAudioClip, doorOpenSound, true);
}

void SoundManager::PlayCarDoorCloseSound(platform::AudioSource* _audio) {
  PlayDoor(_audio, carDoorCloseSoundAudioClip, doorOpenSound, true);
}

void SoundManager::PlayMusic(const std::string& clip) {
  if (!backgroundSound) return;
  backgroundSound->clip = clip;
  backgroundSound->Play();
}

void SoundManager::PlayBarInsideMusic() {
  BarManager* bar = BarManager::Instance();
  if (bar && bar->isBarTenderHeired)
    PlayMusic(barShopAudioClip);
  else
    PlayGameMusic();
}

void SoundManager::PlayerEnterSomeBuilding() { StartFade(0); }
void SoundManager::PlayerExitSomeBuilding() { StartFade(kOutdoorMusicVolume); }

// Both handles are stopped before the new fade starts, so two fades never compete for the volume.
// A target of 0 is kept as the fade down, one above 0 as the fade up.
void SoundManager::StartFade(float target) {
  StopRoutine(fadeDown_);
  StopRoutine(fadeUp_);
  fadeDown_ = fadeUp_ = {};
  platform::RoutineHandle h = StartRoutine(MusicFade(target));
  (target > 0 ? fadeUp_ : fadeDown_) = h;
}

// From the volume at the start to the target, t growing by the frame time, so a fade cut short by the other one
// starts that one from where it stopped.
// Music that follows the settings through an AudioPause is faded through it, so the two compose.
platform::Routine SoundManager::MusicFade(float target) {
  if (!backgroundSound) co_return;
  float from = backgroundSound->volume();
  float t = 0;
  while (true) {
    t += engine().time().deltaTime();
    // The source can go away while the routine waits for the next frame, so it is checked again
    // after every wait.
    if (!backgroundSound) co_return;
    // At t = 1.25 a fade from 0.13 to 0 stands at 0.065; the clamp keeps a late last frame from
    // passing the target.
    float volume = platform::Lerp(from, target, platform::Clamp01(t / kFadeSeconds));
    if (AudioPause* settings = backgroundSound->object().GetComponent<AudioPause>())
      settings->SetFadeVolume(volume);
    else
      backgroundSound->SetVolume(volume);
    if (t >= kFadeSeconds) co_return;
    co_await platform::NextFrame{};
  }
}

void SoundManager::SetSettingValues() {
  platform::Prefs& prefs = engine().prefs();
  // Defaults fill only missing keys, so a stored volume of 0 is kept.
  if (!prefs.HasKey("SoundValue")) prefs.SetFloat("SoundValue", soundvalue);
  if (!prefs.HasKey("MusicValue")) prefs.SetFloat("MusicValue", musicvalue);
  GameManager& gm = GameManager::Instance();
  gm.soundvalue = prefs.GetFloat("SoundValue");
  // A volume of 0 loads as muted, 0.4 as audible.
  gm.isSoundMute = !(gm.soundvalue > 0);
  gm.musicvalue = prefs.GetFloat("MusicValue");
  gm.isMusicMute = !(gm.musicvalue > 0);
}

void SoundManager::SoundMute(bool flag) {
  GameManager::Instance().isMusicMute = flag;
  GameManager::Instance().isSoundMute = flag;
}
