// The settings page: its sliders and run toggle go to GameManager and the stored preferences at once, survive a
// restart, and closing the page saves the game.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "shell/AudioPause.h"
#include "shell/GameManager.h"
#include "shell/city_fixture.h"

namespace {

using testing_support::CityTest;

class SettingsPanel : public CityTest {
 protected:
  platform::Slider& SliderOf(const platform::Ref<platform::Object>& o) { return *o->GetComponent<platform::Slider>(); }
  bool Shown(const platform::Ref<platform::Object>& o, int child) {
    return o->transform().GetChild(child).object().activeSelf();
  }
  platform::Prefs& Prefs() { return engine->prefs(); }
  platform::AudioSource& Music() { return *Obj("Music").GetComponent<platform::AudioSource>(); }
};

// A slider outside 0..1 cannot come from the widget, which clamps it; the handlers clamp what they read as well.
TEST_F(SettingsPanel, TheVolumeSlidersStoreTheClampedValueAndMuteAtZero) {
  EnterCity();
  struct Case {
    float moved;
    float stored;
    bool mute;
  };
  for (Case c : {Case{-0.2f, 0, true}, Case{0, 0, true}, Case{0.01f, 0.01f, false}, Case{0.5f, 0.5f, false},
                 Case{1.3f, 1, false}}) {
    SCOPED_TRACE(c.moved);
    // From the other end of the range first, so that every case is a change the slider reports.
    SliderOf(Refs().SoundSlider).SetValue(c.stored > 0.5f ? 0 : 1);
    SliderOf(Refs().MusicSlider).SetValue(c.stored > 0.5f ? 0 : 1);
    SliderOf(Refs().SoundSlider).SetValue(c.moved);
    SliderOf(Refs().MusicSlider).SetValue(c.moved);
    const GameManager& gm = GameManager::Instance();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SoundValue", -1), c.stored);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("MusicValue", -1), c.stored);
    EXPECT_FLOAT_EQ(gm.soundvalue, c.stored);
    EXPECT_FLOAT_EQ(gm.musicvalue, c.stored);
    EXPECT_EQ(gm.isSoundMute, c.mute);
    EXPECT_EQ(gm.isMusicMute, c.mute);
  }
  SliderOf(Refs().SensitivitySlider).SetValue(0.25f);
  EXPECT_FLOAT_EQ(GameManager::Instance().sensitivityvalue, 0.25f);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("Sensitivity", -1), 0.25f);
}

TEST_F(SettingsPanel, TheRunToggleShowsOneFormOnThePanelAndTheHudAndStoresZeroOrOne) {
  EnterCity();
  for (int value : {0, 1, 7, 0}) {
    SCOPED_TRACE(value);
    Lm().SprintButtonHundler(value);
    const bool on = value != 0;
    EXPECT_EQ(Shown(Refs().settingRunButton, 1), on);
    EXPECT_EQ(Shown(Refs().settingRunButton, 0), !on);
    EXPECT_EQ(Shown(Refs().sprintButton, 1), on);
    EXPECT_EQ(Shown(Refs().sprintButton, 0), !on);
    EXPECT_EQ(Prefs().GetInt("SprintButton", -1), on ? 1 : 0);
  }
}

TEST_F(SettingsPanel, OpeningHidesTheMenuAndClosingReopensItAndSavesOnce) {
  EnterCity();
  Lm().OnPauseBtnClick();
  StepCounting(40);
  ASSERT_TRUE(Refs().mainMenuPanel->activeSelf());
  saves_ = 0;
  ASSERT_TRUE(platform::ui::Tap(Obj("SettingsButton")));
  EXPECT_FALSE(Refs().mainMenuPanel->activeSelf());
  EXPECT_TRUE(Refs().settingPanel->activeSelf());
  StepCounting(10);
  EXPECT_EQ(saves_, 0) << "opening does not save";
  ASSERT_TRUE(platform::ui::Tap(Refs().settingPanel->transform().Find("BackButton")->object()));
  StepCounting();
  EXPECT_EQ(saves_, 1);
  EXPECT_FALSE(Refs().settingPanel->activeSelf());
  EXPECT_TRUE(Refs().mainMenuPanel->activeSelf());
}

// A first start writes the authored values; music moved to 0 mutes the music source at once, and a restart of the
// app shows 0 and keeps the mute.
TEST_F(SettingsPanel, AFirstStartStoresTheDefaultsAndAMovedSliderSurvivesARestart) {
  EnterCity();
  EXPECT_FLOAT_EQ(Prefs().GetFloat("SoundValue", -1), Lm().soundvalue);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("MusicValue", -1), Lm().musicvalue);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("Sensitivity", -1), Lm().sensitivityValue);
  EXPECT_EQ(Prefs().GetInt("SprintButton", -1), 1);
  EXPECT_TRUE(Shown(Refs().settingRunButton, 1)) << "the first start shows the run toggle on";
  EXPECT_TRUE(Shown(Refs().sprintButton, 1));

  SliderOf(Refs().MusicSlider).SetValue(0);
  SliderOf(Refs().SensitivitySlider).SetValue(0.8f);
  Lm().SprintButtonHundler(0);
  engine->Step();
  EXPECT_TRUE(Music().mute);

  Relaunch();
  engine->LoadScene(0);
  engine->StepSeconds(1.2);
  ASSERT_TRUE(platform::ui::Tap(Obj("PlayButton")));  // one saved game: the menu waits for play
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);
  EXPECT_FLOAT_EQ(SliderOf(Refs().MusicSlider).value(), 0);
  EXPECT_FLOAT_EQ(SliderOf(Refs().SensitivitySlider).value(), 0.8f);
  EXPECT_TRUE(GameManager::Instance().isMusicMute);
  EXPECT_FALSE(GameManager::Instance().isSoundMute);
  EXPECT_TRUE(Shown(Refs().sprintButton, 0)) << "the run toggle stays off";
  engine->Step();
  EXPECT_TRUE(Music().mute);
}

}  // namespace
