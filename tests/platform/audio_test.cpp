// Audio: what the recorder sees start, how playback advances under the listener's pause and the time scale, and
// clips ending.
#include "platform/audio.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using platform::AudioClips;
using platform::AudioListener;
using platform::AudioRecorder;
using platform::AudioSource;
using platform::Object;

namespace {

// Registers the clips by name and length in seconds. The tests' step times are chosen around these
// lengths, above all the 0.5 s of "door".
class Audio : public testing_support::EngineTest {
 protected:
  Audio() {
    AudioClips::Register("click", 0.2f);
    AudioClips::Register("door", 0.5f);
    AudioClips::Register("music", 10);
  }
  AudioSource& Source(const char* name, const char* clip) {
    auto& s = engine.CreateObject(name).AddComponent<AudioSource>();
    s.clip = clip;
    return s;
  }
};

TEST_F(Audio, RecorderListsPlaysOneShotsAndPointClipsWithTheirVolumes) {
  AudioSource& ui = Source("ui", "music");
  ui.SetVolume(0.5f);
  // The one-shot's volume multiplies the source's: 0.5 times 0.5 is recorded as 0.25.
  ui.PlayOneShot("click", 0.5f);
  EXPECT_FALSE(ui.isPlaying());  // a one-shot leaves the source's own clip alone
  ui.Play();
  ui.mute = true;
  ui.PlayOneShot("click");

  AudioSource* at = AudioSource::PlayClipAtPoint("door", {1, 2, 3}, 0.8f);
  ASSERT_NE(at, nullptr);
  // The temporary object is destroyed during this test, so it is watched through a Ref, which then
  // tests false. The plain pointer must not be used after that point.
  platform::Ref<Object> temp(&at->object());
  EXPECT_EQ(temp->transform().position(), (platform::Vector3{1, 2, 3}));

  const auto& plays = AudioRecorder::Plays();
  ASSERT_EQ(plays.size(), 4u);
  EXPECT_EQ(plays[0].clip, "click");
  EXPECT_EQ(plays[0].source, &ui.object());
  EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
  EXPECT_TRUE(plays[0].oneShot);
  EXPECT_EQ(plays[1].clip, "music");
  EXPECT_FALSE(plays[1].oneShot);
  EXPECT_FLOAT_EQ(plays[2].volume, 0);  // muted: started, but nothing heard
  EXPECT_EQ(plays[3].clip, "door");
  EXPECT_EQ(plays[3].source, temp);
  EXPECT_FLOAT_EQ(plays[3].volume, 0.8f);
  EXPECT_EQ(AudioRecorder::Count("click"), 2);

  // 0.45 s is within the 0.5 s clip; the next 0.1 s goes past its end.
  engine.StepSeconds(0.45);
  EXPECT_TRUE(temp);
  engine.StepSeconds(0.1);
  EXPECT_FALSE(temp);  // the temporary source goes when its clip ends
  // The recorder keeps the name itself, so it can still be read after the object is gone.
  EXPECT_EQ(plays[3].sourceName, "One shot audio");
}

TEST_F(Audio, ListenerPauseAndTimeScaleHoldSourcesThatDoNotIgnoreThem) {
  AudioSource& game = Source("game", "music");
  AudioSource& menu = Source("menu", "music");
  // This flag exempts the source from the time scale as well as from the listener's pause, as the
  // later checks show.
  menu.ignoreListenerPause = true;
  game.Play();
  menu.Play();

  AudioListener::SetPause(true);
  engine.StepSeconds(1);
  EXPECT_FLOAT_EQ(game.time(), 0);
  EXPECT_TRUE(game.isPlaying());  // held, not stopped
  EXPECT_NEAR(menu.time(), 1, 1e-4);

  AudioListener::SetPause(false);
  engine.time().SetTimeScale(0);
  engine.StepSeconds(1);
  EXPECT_FLOAT_EQ(game.time(), 0);
  EXPECT_NEAR(menu.time(), 2, 1e-4);  // real time

  engine.time().SetTimeScale(0.5f);
  engine.StepSeconds(1);
  // One real second at scale 0.5 adds 0.5 s to game, while menu gains the full second and reaches
  // 3.
  EXPECT_NEAR(game.time(), 0.5, 1e-4);
  EXPECT_NEAR(menu.time(), 3, 1e-4);

  // Unlike the listener's pause, a source's own pause makes isPlaying false, though the position
  // is kept for UnPause.
  game.Pause();
  engine.StepSeconds(1);
  EXPECT_FALSE(game.isPlaying());
  EXPECT_NEAR(game.time(), 0.5, 1e-4);
  game.UnPause();
  EXPECT_TRUE(game.isPlaying());
}

TEST_F(Audio, ANonLoopingClipStopsAtItsEndAndALoopingOneWraps) {
  AudioSource& once = Source("once", "door");
  AudioSource& looped = Source("looped", "door");
  looped.loop = true;
  once.Play();
  looped.Play();
  engine.StepSeconds(0.45);
  EXPECT_TRUE(once.isPlaying());
  engine.StepSeconds(0.1);
  EXPECT_FALSE(once.isPlaying());
  // Reaching the end also puts the position back to 0.
  EXPECT_FLOAT_EQ(once.time(), 0);
  EXPECT_TRUE(looped.isPlaying());
  // 0.55 s into a 0.5 s clip wraps round to 0.05.
  EXPECT_NEAR(looped.time(), 0.05, 1e-3);
  EXPECT_EQ(AudioRecorder::Count("door"), 2);  // a loop is one start
}

TEST_F(Audio, SourcesFollowTheirObjectsActiveState) {
  AudioSource& s = Source("ambience", "music");
  s.playOnEnable = true;
  s.object().SetActive(false);
  s.Play();  // refused while inactive
  EXPECT_TRUE(log_.Contains("cannot play while disabled"));
  EXPECT_EQ(AudioRecorder::Count("music"), 0);

  // Activation alone starts the clip through playOnEnable; the refused Play is not held back for
  // later.
  s.object().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  engine.StepSeconds(1);
  s.object().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  // Deactivating stops the source and loses its position, where a pause would keep it.
  EXPECT_FLOAT_EQ(s.time(), 0);
  // Counts only the start on activation, since the refused Play was never recorded.
  EXPECT_EQ(AudioRecorder::Count("music"), 1);
}

TEST_F(Audio, AnUnknownClipIsAnError) {
  ExpectErrors();
  AudioSource& s = Source("typo", "musik");
  // The name is checked when playback starts, not when it is assigned.
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log_.ContainsError("unknown audio clip 'musik' on 'typo'"));
  // With an unregistered clip there is no source to return, so callers must allow for null.
  EXPECT_EQ(AudioSource::PlayClipAtPoint("boom", {}), nullptr);
  EXPECT_TRUE(AudioRecorder::Plays().empty());
}

}  // namespace
