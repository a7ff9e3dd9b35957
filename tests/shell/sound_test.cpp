// Named sounds, music per place, the building fades, door sounds and the volume settings applied to the sources.
#include <gtest/gtest.h>

#include "city_fixture.h"
#include "shell/AudioPause.h"
#include "shell/GameManager.h"
#include "shell/SoundManager.h"
#include "support/engine_fixture.h"
#include "trade/BarManager.h"

namespace {

using platform::AudioClips;
using platform::AudioRecorder;
using platform::AudioSource;
using platform::Object;

// Drives a SoundManager built by hand in a bare engine, then the one the loaded city brings. Tests
// set clips, stored preferences or GameManager fields, call the manager, step the engine, and read
// back either the source's volume and mute or the list of plays in AudioRecorder. That list
// accumulates until it is cleared, so a test that compares it exactly must drain it first. Fades
// run on game time, while the settings are applied on every frame even at time scale 0, which is
// why several tests freeze the clock.
class Sound : public testing_support::EngineTest {
 protected:
  Sound() {
    for (const char* clip : {"city", "bar", "door", "car_door", "door_close", "car_door_close", "click"})
      AudioClips::Register(clip, 1);
  }
  // Declaration order counts: this object must be initialised before the manager that is added to
  // it, and both exist before the constructor body registers the clips.
  Object& managers = engine.CreateObject("Managers");
  SoundManager& sound = managers.AddComponent<SoundManager>();
  // Each source gets an object of its own, because the recorder reports plays by source name and
  // the expectations tell sources apart by it.
  AudioSource& NewSource(const std::string& name, const std::string& clip = "click") {
    auto& s = engine.CreateObject(name).AddComponent<AudioSource>();
    s.clip = clip;
    return s;
  }
  // The source and clip of each play since the last call.
  std::vector<std::string> Plays() {
    // Reading drains the recorder, so a second call straight after returns an empty list. A call
    // whose result is dropped serves to discard earlier plays.
    std::vector<std::string> out;
    for (auto& p : AudioRecorder::Plays()) out.push_back(p.sourceName + ":" + p.clip);
    AudioRecorder::Clear();
    return out;
  }
};

TEST_F(Sound, MissingSettingsTakeTheAuthoredDefaultsAndAZeroVolumeMutes) {
  struct Case {
    // An empty optional means the preference is not stored at all, which differs from a stored 0:
    // the first takes the authored value, the second is kept and mutes.
    std::optional<float> storedSound, storedMusic;
    float authoredSound, authoredMusic;
    float sound, music;
    bool soundMuted, musicMuted;
  };
  // In the second row the stored 0 and 0.01 both beat the authored 1, and only the exact 0 mutes.
  // The first row shows that an authored 0 mutes as well.
  std::vector<Case> cases = {
      {std::nullopt, std::nullopt, 0.4f, 0, 0.4f, 0, false, true},
      {0, 0.01f, 1, 1, 0, 0.01f, true, false},
      {0.75f, std::nullopt, 1, 0.2f, 0.75f, 0.2f, false, false},
  };
  for (const Case& c : cases) {
    // SetSettingValues writes the defaults it used back to the preferences. Without this wipe the
    // third row would find the 0.01 stored by the second and not its authored 0.2.
    engine.prefs().DeleteAll();
    if (c.storedSound) engine.prefs().SetFloat("SoundValue", *c.storedSound);
    if (c.storedMusic) engine.prefs().SetFloat("MusicValue", *c.storedMusic);
    sound.soundvalue = c.authoredSound;
    sound.musicvalue = c.authoredMusic;
    sound.SetSettingValues();
    const GameManager& gm = GameManager::Instance();
    EXPECT_FLOAT_EQ(engine.prefs().GetFloat("SoundValue", -1), c.sound);
    EXPECT_FLOAT_EQ(engine.prefs().GetFloat("MusicValue", -1), c.music);
    EXPECT_FLOAT_EQ(gm.soundvalue, c.sound);
    EXPECT_FLOAT_EQ(gm.musicvalue, c.music);
    EXPECT_EQ(gm.isSoundMute, c.soundMuted);
    EXPECT_EQ(gm.isMusicMute, c.musicMuted);
  }
}

TEST_F(Sound, LeavingABuildingSoonAfterEnteringFadesUpFromWhereTheFadeDownStopped) {
  AudioSource& music = NewSource("Music", "city");
  sound.backgroundSound = &music;
  sound.PlayerEnterSomeBuilding();
  engine.StepSeconds(1);
  float partial = music.volume();
  // The fade-down goes from 1 to 0 in 2.5 s, so after 1 s it stands at 1 - 1/2.5 = 0.6.
  EXPECT_NEAR(partial, 0.6f, 0.02f);
  sound.PlayerExitSomeBuilding();
  engine.StepSeconds(1.25);
  // The fade-up also takes 2.5 s and starts from the level reached, so halfway it is at about (0.6
  // + 0.13) / 2 = 0.365. A start from 0 would give 0.065 here.
  EXPECT_NEAR(music.volume(), (partial + 0.13f) / 2, 0.02f);
  engine.StepSeconds(1.3);
  EXPECT_FLOAT_EQ(music.volume(), 0.13f) << "the fade-down was stopped; the fade-up ends at 0.13";
  engine.StepSeconds(2);
  EXPECT_FLOAT_EQ(music.volume(), 0.13f);

  sound.PlayerEnterSomeBuilding();
  // With the time scale at 0 the three seconds stepped add no game time, so a fade that would
  // otherwise be over has barely moved. The full 2.5 s are still to run once the scale is back.
  engine.time().SetTimeScale(0);
  engine.StepSeconds(3);
  EXPECT_NEAR(music.volume(), 0.13f, 0.01f) << "game time";
  engine.time().SetTimeScale(1);
  engine.StepSeconds(2.6);
  EXPECT_FLOAT_EQ(music.volume(), 0);
}

TEST_F(Sound, DoorsUseTheirOwnSourceWithinFiveOrTheSharedOneAndACarClipStaysOnIt) {
  sound.doorOpenSound = &NewSource("SharedOpen", "door");
  sound.doorCloseSound = &NewSource("SharedClose", "door_close");
  sound.doorOpenSoundAudioClip = "door";
  sound.doorCloseSoundAudioClip = "door_close";
  sound.carDoorOpenSoundAudioClip = "car_door";
  sound.carDoorCloseSoundAudioClip = "car_door_close";
  AudioSource& own = NewSource("OwnDoor");
  using Play = void (*)(SoundManager&, AudioSource*);
  // Lambdas without captures convert to plain function pointers, which lets one table hold calls
  // to four different methods.
  const Play open = [](SoundManager& m, AudioSource* a) { m.PlayDoorOpenSound(a); };
  const Play close = [](SoundManager& m, AudioSource* a) { m.PlayDoorCloseSound(a); };
  const Play carOpen = [](SoundManager& m, AudioSource* a) { m.PlayCarDoorOpenSound(a); };
  const Play carClose = [](SoundManager& m, AudioSource* a) { m.PlayCarDoorCloseSound(a); };
  struct Case {
    Play play;
    bool withOwn;
    const char* heard;
  };
  // The rows run in order on the same sources. Without an own source both car sounds go through
  // the shared open source and leave their clip there, so the plain open after a car open is heard
  // as car_door. The shared close source is not touched by them, and the last row still hears
  // door_close.
  std::vector<Case> cases = {
      {open, true, "OwnDoor:door"},
      {close, true, "OwnDoor:door_close"},
      {carOpen, true, "OwnDoor:car_door"},
      {carClose, true, "OwnDoor:car_door_close"},
      {open, false, "SharedOpen:door"},
      {close, false, "SharedClose:door_close"},
      {carOpen, false, "SharedOpen:car_door"},
      {open, false, "SharedOpen:car_door"},
      {carClose, false, "SharedOpen:car_door_close"},
      {close, false, "SharedClose:door_close"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Put back to a wide range before each row, so that the 5 checked below comes from this row's
    // call and not from an earlier one.
    own.maxDistance = 500;
    cases[i].play(sound, cases[i].withOwn ? &own : nullptr);
    EXPECT_EQ(Plays(), (std::vector<std::string>{cases[i].heard}));
    if (cases[i].withOwn) {
      EXPECT_FLOAT_EQ(own.maxDistance, 5);
    }
  }
}

TEST_F(Sound, TheBarPlaysItsMusicOnlyOnceTheBartenderIsHired) {
  sound.backgroundSound = &NewSource("Music", "city");
  sound.gamePlayAudioClip = "city";
  sound.barShopAudioClip = "bar";
  // No BarManager exists yet, and the call falls back to the gameplay clip.
  sound.PlayBarInsideMusic();
  EXPECT_EQ(Plays(), (std::vector<std::string>{"Music:city"}));
  engine.StepSeconds(0.5);
  sound.PlayBarInsideMusic();
  // Half a second had been played, so a time of 0 shows that asking for the same clip again
  // restarts it.
  EXPECT_FLOAT_EQ(sound.backgroundSound->time(), 0) << "from the start";
  Plays();
  engine.CreateObject("Bar").AddComponent<BarManager>().isBarTenderHeired = true;
  sound.PlayBarInsideMusic();
  sound.PlayCasinoMusic();
  // The casino uses the bar's clip too, and the second entry shows that it is played again
  // although that clip is already on the source.
  EXPECT_EQ(Plays(), (std::vector<std::string>{"Music:bar", "Music:bar"}));
}

TEST_F(Sound, AudioPauseAppliesTheSettingsEveryRealFrameWithMusicWinning) {
  engine.Step();  // the sound manager's first run loads the settings: set them after it
  GameManager& gm = GameManager::Instance();
  gm.soundvalue = 0.8f;
  gm.musicvalue = 0.3f;
  gm.isSoundMute = true;
  gm.isMusicMute = false;
  Object& both = engine.CreateObject("Both");
  // Kept inactive until the sources, the AudioPause and its flags are all in place, so that
  // enabling it sees the finished set-up.
  both.SetActive(false);
  AudioSource& a = both.AddComponent<AudioSource>();
  AudioSource& b = both.AddComponent<AudioSource>();
  auto& pause = both.AddComponent<AudioPause>();
  pause.isSound = pause.isMusic = true;
  engine.time().SetTimeScale(0);
  both.SetActive(true);
  // No step has run since activation, so the settings were applied on enabling. With both flags
  // set, the music values 0.3 and unmuted win over the sound values 0.8 and muted.
  for (AudioSource* s : {&a, &b}) {
    EXPECT_FALSE(s->mute);
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
  }
  gm.isMusicMute = true;
  engine.Step();
  EXPECT_TRUE(a.mute && b.mute) << "applied while the game is paused";

  platform::Destroy(a);
  platform::Destroy(b);
  // Frames pass with no source left on the object, so the loop has to survive an empty list before
  // it can pick up the source added next.
  engine.Step(2);
  AudioSource& later = both.AddComponent<AudioSource>();
  engine.Step();
  EXPECT_TRUE(later.mute) << "an emptied list is looked for again";

  // Counted before the object is made, so that a loop started by the new AudioPause would show as
  // a difference.
  std::size_t before = engine.RoutineCount();
  Object& silent = engine.CreateObject("Silent");
  silent.AddComponent<AudioPause>().isSound = true;
  EXPECT_EQ(engine.RoutineCount(), before) << "no sources when enabled: no loop";
}

class CitySound : public testing_support::CityTest {};

TEST_F(CitySound, PausingTheAppMutesEverySourceWithinAFrameAndResumingLiftsIt) {
  EnterCity();
  SoundManager& sound = *SoundManager::Instance();
  std::vector<AudioSource*> managed;
  for (AudioPause* p : engine->FindAll<AudioPause>())
    for (auto& s : p->audioSources) managed.push_back(s.get());
  // The loops below would pass on an empty list, so this makes sure the city really supplied its
  // sources.
  ASSERT_GE(managed.size(), 29u);
  engine->time().SetTimeScale(0);
  sound.SoundMute(true);
  engine->Step();
  for (AudioSource* s : managed) EXPECT_TRUE(s->mute) << s->clip;
  sound.SoundMute(false);
  engine->Step();
  for (AudioSource* s : managed) EXPECT_FALSE(s->mute) << s->clip;

  AudioRecorder::Clear();
  sound.PlayBarInsideMusic();
  ASSERT_FALSE(AudioRecorder::Plays().empty());
  // The last play is compared, since the city may have recorded others. With no bartender hired
  // here the gameplay clip is expected.
  EXPECT_EQ(AudioRecorder::Plays().back().clip, sound.gamePlayAudioClip);
  EXPECT_FLOAT_EQ(sound.backgroundSound->time(), 0);
}

// The city's music follows the music setting through its AudioPause every frame; the building fades still work on
// it, the setting capping the faded level, and a paused game holds a fade where it is.
TEST_F(CitySound, BuildingFadesWorkOnTheCitysMusicAndComposeWithTheMusicSetting) {
  EnterCity();
  SoundManager& sound = *SoundManager::Instance();
  AudioSource& music = *sound.backgroundSound;
  ASSERT_NE(music.object().GetComponent<AudioPause>(), nullptr) << "the city's music carries its settings";
  GameManager& gm = GameManager::Instance();
  ASSERT_FLOAT_EQ(music.volume(), gm.musicvalue);
  // At a setting of 1 the cap has no effect, so the levels below are those of the fade alone.
  ASSERT_FLOAT_EQ(gm.musicvalue, 1);

  sound.PlayerEnterSomeBuilding();
  engine->StepSeconds(1);
  EXPECT_NEAR(music.volume(), 0.6f, 0.02f) << "fading down inside";
  engine->time().SetTimeScale(0);
  engine->StepSeconds(2);
  EXPECT_NEAR(music.volume(), 0.6f, 0.02f) << "a frozen game holds the fade";
  engine->time().SetTimeScale(1);
  // The two frozen seconds do not count: 1 s before and 1.6 s after make 2.6 s of game time, just
  // past the fade's 2.5 s.
  engine->StepSeconds(1.6);
  EXPECT_FLOAT_EQ(music.volume(), 0);
  gm.musicvalue = 0.7f;
  engine->Step();
  // The level heard is the lower of setting and fade: min(0.7, 0) is 0 here, min(0.7, 0.13) is
  // 0.13 once outside, and min(0.05, 0.13) is 0.05 at the end.
  EXPECT_FLOAT_EQ(music.volume(), 0) << "a new setting does not lift the music inside";

  sound.PlayerExitSomeBuilding();
  engine->StepSeconds(2.6);
  EXPECT_FLOAT_EQ(music.volume(), 0.13f) << "outside the fade ends at 0.13";
  gm.musicvalue = 0.05f;
  gm.isMusicMute = true;
  engine->Step();
  EXPECT_FLOAT_EQ(music.volume(), 0.05f) << "a lower setting caps the faded level";
  EXPECT_TRUE(music.mute);
}

TEST_F(CitySound, EachNamedEffectPlaysItsOwnSource) {
  EnterCity();
  SoundManager& s = *SoundManager::Instance();
  struct Case {
    void (*play)(SoundManager&);
    const char* clip;
  };
  std::vector<Case> cases = {
      {[](SoundManager& m) { m.PlayerExperienceSound(); }, "experienceSound"},
      {[](SoundManager& m) { m.PlayPoliceAlartSound(); }, "policeAlartSound"},
      {[](SoundManager& m) { m.PlayButtonClickSound(); }, "buttonClickSound"},
      {[](SoundManager& m) { m.PlayLaptopOnSound(); }, "laptopOnSound"},
      {[](SoundManager& m) { m.PlayAddDrugSound(); }, "addDrugSound"},
      {[](SoundManager& m) { m.PlayPanelPopUpSound_normal(); }, "panelPopUpSound_normal"},
      {[](SoundManager& m) { m.PlayButtonClick_DarkWeb("ignored"); }, "buttonClick_DarkWeb"},
      {[](SoundManager& m) { m.PlayMissionIconButtonAnimationSound(); }, "missionIconButtonAnimationSound"},
      {[](SoundManager& m) { m.PlayErrorSound(); }, "errorSound"},
      {[](SoundManager& m) { m.PlayCorrectPanelSound(); }, "correctPanelSound"},
      {[](SoundManager& m) { m.PlayWooshSound(); }, "wooshSound"},
      {[](SoundManager& m) { m.PlayPoliceFrezeSound(); }, "PoliceFrezeSound"},
      {[](SoundManager& m) { m.PlayOrderDeclineSound(); }, "orderDeclineSound"},
      {[](SoundManager& m) { m.PlayMassageNotificationSound(); }, "massageNotificationSound"},
      {[](SoundManager& m) { m.PlayNewDrugUnlockSound(); }, "newDrugUnlockSound"},
      {[](SoundManager& m) { m.PlayExplosionSound(); }, "ExplodeSound"},
      {[](SoundManager& m) { m.PlayChestRewardSound(); }, "chestRewardOpening"},
      {[](SoundManager& m) { m.PlayAlertSound(); }, "AlertSound"},
      {[](SoundManager& m) { m.PlayTutorialCompleteSound(); }, "tutorialCompleteSound"},
      {[](SoundManager& m) { m.PlaySpinSound(); }, "spinSound"},
      {[](SoundManager& m) { m.PlayGangsterMissionMusic(); }, "music_gangster"},
      {[](SoundManager& m) { m.PlayMainMenuMusic(); }, "music_main_menu"},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the count of one proves that the method started a single source and
    // nothing else.
    AudioRecorder::Clear();
    c.play(s);
    ASSERT_EQ(AudioRecorder::Plays().size(), 1u) << c.clip;
    EXPECT_EQ(AudioRecorder::Plays()[0].clip, c.clip);
  }
  // The table started this sound and no frame has been stepped since, so it is the stop call that
  // ends it.
  s.StopMissionIconButtonAnimationSound();
  EXPECT_FALSE(s.missionIconButtonAnimationSound->isPlaying());
}

}  // namespace
