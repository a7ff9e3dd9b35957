#pragma once
// The city's named sounds: one-shot and looping effects, the music with a clip per place, door sounds, the music
// fade at building doors, and the sound and music settings loaded into GameManager.
#include <string>

#include "platform/audio.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
 public:
  using Source = platform::Ref<platform::AudioSource>;

  Source backgroundSound, chestRewardOpening, tutorialCompleteSound, addDrugSound, doorOpenSound, laptopOnSound,
      doorCloseSound, experienceSound, buttonClickSound, orderDeclineSound, newDrugUnlockSound,
      massageNotificationSound, policeAlartSound, panelPopUpSound_normal, buttonClick_DarkWeb,
      missionIconButtonAnimationSound, cashAddSound, gemAddSound, spinSound, errorSound, correctPanelSound,
      PoliceFrezeSound, ExplodeSound, SpraySound, AlertSound, OpenLockSound, clockCountDownSound, phoneRinging,
      wooshSound;
  std::string pickupSound, mainMenuAudioClip, gamePlayAudioClip, barShopAudioClip, gangsterMissionAudioClip,
      doorOpenSoundAudioClip, carDoorOpenSoundAudioClip, doorCloseSoundAudioClip, carDoorCloseSoundAudioClip,
      climbStartfx, climbUpfx;
  // First-run defaults of the two volume settings.
  float soundvalue = 1;
  float musicvalue = 1;

  // ---- effects
  void PlayerExperienceSound() { Play(experienceSound); }
  void PlayPoliceAlartSound() { Play(policeAlartSound); }
  void PlayButtonClickSound() { Play(buttonClickSound); }
  void PlayLaptopOnSound() { Play(laptopOnSound); }
  void PlayAddDrugSound() { Play(addDrugSound); }
  void PlayPanelPopUpSound_normal() { Play(panelPopUpSound_normal); }
  void PlayButtonClick_DarkWeb(const std::string& s = "") {
    (void)s;
    Play(buttonClick_DarkWeb);
  }
  void PlayMissionIconButtonAnimationSound() { Play(missionIconButtonAnimationSound); }
  void StopMissionIconButtonAnimationSound() { Stop(missionIconButtonAnimationSound); }
  void PlaycashAddSound() { Play(cashAddSound); }
  void StopcashAddSound() { Stop(cashAddSound); }
  void PlaygemAddSound() { Play(gemAddSound); }
  void StopgemAddSound() { Stop(gemAddSound); }
  void PlayErrorSound() { Play(errorSound); }
  void PlayCorrectPanelSound() { Play(correctPanelSound); }
  void PlayWooshSound() { Play(wooshSound); }
  void PlayPoliceFrezeSound() { Play(PoliceFrezeSound); }
  void PlayOrderDeclineSound() { Play(orderDeclineSound); }
  void PlayMassageNotificationSound() { Play(massageNotificationSound); }
  void PlayNewDrugUnlockSound() { Play(newDrugUnlockSound); }
  void PlayExplosionSound() { Play(ExplodeSound); }
  void PlayChestRewardSound() { Play(chestRewardOpening); }
  void PlayAlertSound() { Play(AlertSound); }
  void PlayTutorialCompleteSound() { Play(tutorialCompleteSound); }
  void PlaySpinSound() { Play(spinSound); }

  // ---- doors: on the door's own source (heard within 5) when it has one, else on the shared sources. A car door
  // without a source leaves its clip on the shared door-open source, so the next plain door plays it too.
  void PlayDoorOpenSound(platform::AudioSource* _audio);
  void PlayDoorCloseSound(platform::AudioSource* _audio);
  void PlayCarDoorOpenSound(platform::AudioSource* _audio);
  void PlayCarDoorCloseSound(platform::AudioSource* _audio);

  // ---- music on backgroundSound, each from the start
  void PlayMainMenuMusic() { PlayMusic(mainMenuAudioClip); }
  void PlayGameMusic() { PlayMusic(gamePlayAudioClip); }
  void PlayGangsterMissionMusic() { PlayMusic(gangsterMissionAudioClip); }
  // The bar's own music once the bartender is hired, the city music before.
  void PlayBarInsideMusic();
  void PlayCasinoMusic() { PlayMusic(barShopAudioClip); }

  // ---- 2.5 s linear music fades: down to 0 inside a building, up to 0.13 outside
  void PlayerEnterSomeBuilding();
  void PlayerExitSomeBuilding();

  // ---- settings
  void SetSettingValues();
  void SoundMute(bool flag);

  void OnFirstRun() override;

 private:
  static void Play(const Source& s) {
    if (s) s->Play();
  }
  static void Stop(const Source& s) {
    if (s) s->Stop();
  }
  void PlayMusic(const std::string& clip);
  void PlayDoor(platform::AudioSource* own, const std::string& clip, const Source& shared, bool replaceClip);
  void StartFade(float target);
  platform::Routine MusicFade(float target);
  platform::RoutineHandle fadeDown_, fadeUp_;
};
