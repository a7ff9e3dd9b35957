// The image fade: in and out a step a frame, its callbacks, the glow that follows, and the reset when switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "shell/effects/FadeOutFadeInEffect.h"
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

}  // namespace
