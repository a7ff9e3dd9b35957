// The fades: in and out a step a frame, their callbacks, the glow that follows, the reset when switched off, the
// one-shot fade, the pulse and the phone's blink.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "shell/MobileManager.h"
#include "shell/effects/BlinkEffect.h"
#include "shell/effects/FadeEffectForSelfPlusChild.h"
#include "shell/effects/FadeOutFadeInEffect.h"
#include "shell/effects/FadeOutFadeInTextEffect.h"
#include "shell/effects/ImageSingleFadeInOutEffect.h"
#include "shell/effects/UiPanelHighLighter.h"
#include "support/engine_fixture.h"

namespace {

using platform::Object;

class Fade : public testing_support::EngineTest {
 protected:
  Object& tile = engine.CreateObject("Tile");
  platform::Image& image = tile.AddComponent<platform::Image>();

  FadeOutFadeInEffect& Add(bool automatic, float step, float top) {
    auto& fade = tile.AddComponent<FadeOutFadeInEffect>();
    fade.isSIsAudtoFadeInFadeOut = automatic;
    fade.IncreseSpeed = step;
    fade.maxAlpha = top;
    return fade;
  }
};

TEST_F(Fade, AFadeInThenOutRunsItsCallbacksInOrderAndIgnoresASecondRequest) {
  image.SetAlpha(0);
  FadeOutFadeInEffect& fade = Add(false, 0.25f, 0.5f);
  std::vector<std::string> log;
  fade.CallOnColorUpComplete = [&] { log.push_back("up"); };
  fade.CallOnColorDownComplete = [&] { log.push_back("down"); };
  fade.isAutoFadeOut = true;
  fade.ColorUp();
  fade.ColorUp();  // ignored while the first one runs
  engine.Step(12);
  EXPECT_EQ(log, (std::vector<std::string>{"up", "down"}));
  EXPECT_LE(image.alpha(), 0);
  EXPECT_FALSE(fade.isCorotineRunning);
}

// The glow of an automatic fade pulses between 0 and just above the top; switched off with hideOnClose it is left
// transparent, and switched on again it fades in from there.
TEST_F(Fade, AnAutomaticGlowPulsesAndStartsInvisibleAfterAReset) {
  image.SetAlpha(0);
  tile.SetActive(false);
  FadeOutFadeInEffect& fade = Add(true, 0.1f, 0.3f);
  fade.continueGlowing = true;
  tile.SetActive(true);
  float low = 1, high = 0;
  for (int i = 0; i < 40; ++i) {
    engine.Step();
    low = std::min(low, image.alpha());
    high = std::max(high, image.alpha());
  }
  EXPECT_LE(low, 0.05f);
  EXPECT_GT(high, 0.3f);
  EXPECT_LT(high, 0.45f) << "at most one step above the top";

  tile.SetActive(false);
  EXPECT_EQ(image.alpha(), 0) << "hidden on close";
  tile.SetActive(true);
  engine.Step();
  EXPECT_GT(image.alpha(), 0);
  EXPECT_LE(image.alpha(), 0.25f) << "fading in from 0, a step or two in";
}

// From 0 to 0.9 at 0.005 a frame takes about 180 frames and ends at most one step above the top; a fade-in that
// starts above the top ends at once.
TEST_F(Fade, AFadeInTakesItsStepsAndStopsOneStepAboveTheTop) {
  image.SetAlpha(0);
  FadeOutFadeInEffect& fade = Add(false, 0.005f, 0.9f);
  fade.ColorUp();
  int frames = 0;
  while (fade.isCorotineRunning && frames < 400) {
    engine.Step();
    ++frames;
  }
  EXPECT_GE(frames, 178);
  EXPECT_LE(frames, 184);
  EXPECT_GT(image.alpha(), 0.9f);
  EXPECT_LE(image.alpha(), 0.9f + 0.0051f);

  image.SetAlpha(0.95f);
  fade.ColorUp();
  engine.Step();
  EXPECT_FALSE(fade.isCorotineRunning);
  EXPECT_FLOAT_EQ(image.alpha(), 0.95f);
}

// A fade-out asked for in the middle of a fade-in ends the fade-in: the image reaches 0 and the flag clears.
TEST_F(Fade, AFadeOutDuringAFadeInStopsTheFadeInFirst) {
  image.SetAlpha(0);
  FadeOutFadeInEffect& fade = Add(false, 0.05f, 0.9f);
  int downs = 0;
  fade.CallOnColorDownComplete = [&] { ++downs; };
  fade.ColorUp();
  engine.Step(5);
  fade.ColorDown();
  engine.Step(40);
  EXPECT_LE(image.alpha(), 0);
  EXPECT_FALSE(fade.isCorotineRunning);
  EXPECT_EQ(downs, 1);
}

// A talk overlay as the cut-scenes run it: the down callback hides the overlay's parent in the middle of nothing,
// and hiding it in the middle of a fade clears the running flag, so the next ColorUp after showing it again works.
TEST_F(Fade, AnOverlayHiddenMidFadeFadesAgainWhenShown) {
  Object& parent = engine.CreateObject("Talk");
  tile.transform().SetParent(&parent.transform());
  image.SetAlpha(0);
  FadeOutFadeInEffect& fade = Add(false, 0.1f, 0.5f);
  int ups = 0, downs = 0;
  fade.CallOnColorUpComplete = [&] { ++ups; };
  fade.CallOnColorDownComplete = [&] {
    ++downs;
    parent.SetActive(false);
  };
  fade.isAutoFadeOut = true;
  fade.ColorUp();
  engine.Step(30);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(fade.isCorotineRunning);

  parent.SetActive(true);
  fade.ColorUp();
  engine.Step(2);
  parent.SetActive(false);  // mid fade
  EXPECT_FALSE(fade.isCorotineRunning);
  parent.SetActive(true);
  fade.ColorUp();
  engine.Step(30);
  EXPECT_EQ(ups, 2);
}

// As the tutorial starts it on a button: enabled first (blend colours white), then set up and started.
TEST_F(Fade, TheTutorialsHighlightPulsesItsImagesAndTextsInWhite) {
  Object& button = engine.CreateObject("Button");
  auto& face = button.AddComponent<platform::Image>();
  face.color = {0.2f, 0.3f, 0.4f, 1};
  Object& label = engine.CreateObject("Label", &button.transform());
  auto& text = label.AddComponent<platform::Text>();
  label.SetActive(false);
  auto& glow = button.AddComponent<FadeEffectForSelfPlusChild>();
  glow.blendColor = true;
  glow.IncreseSpeed = 0.04f;
  glow.maxAlpha = 0.99f;
  glow.colorToBlend = {0, 1, 0, 1};
  glow.continueGlowing = true;
  glow.hideOnClose = false;
  glow.ColorUp();
  engine.Step();
  EXPECT_FALSE(glow.isCorotineRunning) << "the alpha starts at 1: the fade-in ends at once";
  engine.Step(55);
  EXPECT_FLOAT_EQ(face.alpha(), 1) << "held for a second before the pulse falls";
  EXPECT_FLOAT_EQ(face.color.r, 0.2f);
  int down = 0;
  while (glow._currentApha > 0 && down < 60) {
    engine.Step();
    ++down;
  }
  EXPECT_GE(down, 28) << "the rest of the second, then 25 steps of 0.04";
  EXPECT_LE(down, 32);
  EXPECT_EQ(face.color.g, 1);
  EXPECT_EQ(face.color.r, 0) << "the images in the green set after enabling";
  EXPECT_EQ(text.color.r, 1) << "the texts in the white set when enabled";
  EXPECT_LE(text.alpha(), 0) << "the inactive label pulses too";

  glow.MakeColorDefult();
  EXPECT_FLOAT_EQ(face.color.b, 0.4f);
  EXPECT_FLOAT_EQ(face.alpha(), 1);
  EXPECT_FALSE(glow.isCorotineRunning);
}

TEST_F(Fade, TheTextFadeStartsEveryRequestAndCallsBackAtTheEndOfAFadeOut) {
  Object& o = engine.CreateObject("Caption");
  auto& text = o.AddComponent<platform::Text>();
  text.color = {1, 0, 0, 0};
  auto& fade = o.AddComponent<FadeOutFadeInTextEffect>();
  fade.IncreseSpeed = 0.1f;
  int downs = 0;
  fade.CallOnColorDownComplete = [&] { ++downs; };
  fade.ColorUp();
  engine.Step(2);
  fade.ColorUp();  // a second fade beside the first: both step
  engine.Step();
  EXPECT_NEAR(text.alpha(), 0.6f, 1e-4f) << "0.1 at each start and at each frame of each fade";
  engine.Step(10);
  EXPECT_GT(text.alpha(), FadeOutFadeInTextEffect::kTop);
  EXPECT_EQ(text.color.r, 1) << "its own colour";
  fade.ColorDown();
  engine.Step(20);
  EXPECT_EQ(downs, 1);
  EXPECT_LE(text.alpha(), 0);
}

TEST_F(Fade, TheOneShotFadeRisesFallsAndSwitchesItsObjectOff) {
  image.color = {0.5f, 0.5f, 0.5f, 1};
  tile.SetActive(false);
  tile.AddComponent<ImageSingleFadeInOutEffect>();
  tile.SetActive(true);
  int frames = 0;
  float top = 0;
  while (tile.activeSelf() && frames < 400) {
    engine.Step();
    top = std::max(top, image.alpha());
    ++frames;
  }
  EXPECT_GE(top, 0.9f);
  EXPECT_NEAR(frames, 90 + 89, 3);
  EXPECT_LE(image.alpha(), 0.011f);
}

TEST_F(Fade, ThePulseStaysBetweenItsBounds) {
  auto& pulse = tile.AddComponent<UiPanelHighLighter>();
  pulse.glowMinValue = 0.2f;
  pulse.glowMaxValue = 0.5f;
  pulse.color = {1, 0, 0, 1};
  float low = 1, high = 0;
  for (int i = 0; i < 300; ++i) {
    engine.Step();
    if (i > 60) {
      low = std::min(low, image.alpha());
      high = std::max(high, image.alpha());
    }
  }
  EXPECT_NEAR(low, 0.2f, 0.011f);
  EXPECT_NEAR(high, 0.5f, 0.011f);
  EXPECT_EQ(image.color.r, 1);
}

// The blink waits while the phone is away and only then takes turns on and off.
TEST_F(Fade, TheBlinkChangesNothingWhileThePhoneIsHidden) {
  auto& phone = engine.CreateObject("Phone").AddComponent<MobileManager>();
  image.color = {0.3f, 0.3f, 0.3f, 0.6f};
  auto& blink = tile.AddComponent<BlinkEffect>();
  blink.effectColor = {1, 1, 0, 1};
  engine.StepSeconds(3);
  EXPECT_FLOAT_EQ(image.alpha(), 0.6f);
  phone.mobileVisibility = MobileVisibility::FullShown;
  bool off = false, on = false;
  for (int i = 0; i < 600; ++i) {
    engine.Step();
    off = off || image.alpha() == 0;
    on = on || image.alpha() == 1;
  }
  EXPECT_TRUE(off);
  EXPECT_TRUE(on);
}

// A fade asked for on a hidden overlay is tried once more two seconds later: it runs if the overlay is shown by then.
TEST_F(Fade, AFadeAskedForWhileHiddenIsTriedOnceTwoSecondsLater) {
  image.SetAlpha(0);
  FadeOutFadeInEffect& fade = Add(false, 0.1f, 0.5f);
  tile.SetActive(false);
  fade.ColorUp();
  engine.StepSeconds(1);
  tile.SetActive(true);
  EXPECT_EQ(image.alpha(), 0);
  engine.StepSeconds(1.1);
  EXPECT_GT(image.alpha(), 0) << "started by the retry";

  engine.StepSeconds(1);
  image.SetAlpha(0);
  tile.SetActive(false);
  fade.ColorUp();
  engine.StepSeconds(2.1);
  tile.SetActive(true);
  engine.StepSeconds(1);
  EXPECT_EQ(image.alpha(), 0) << "still hidden at the retry: dropped";
}

}  // namespace
