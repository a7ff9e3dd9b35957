// Touch input: which frame sees a press, the joystick's axis options, the look drag and HUD buttons.
#include "platform/input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace platform;
using platform::input::InputState;
using platform::input::VirtualButton;

namespace {

// Writes what game code would read in each frame: "h" held, "d" down, "u" up, "-" nothing.
class Reader : public Component {
 public:
  std::vector<std::string> frames;
  std::vector<Vector2> drags;
  bool pressInFrame = false;
  void OnFrame() override {
    auto& in = engine().GetSystem<InputState>();
    // Pressed before the reads below, so this frame already sees held but not yet down. The flag
    // clears itself to give one press only.
    if (pressInFrame) {
      in.Press("Fire");
      pressInFrame = false;
    }
    std::string s;
    if (in.held("Fire")) s += "h";
    if (in.down("Fire")) s += "d";
    if (in.up("Fire")) s += "u";
    frames.push_back(s.empty() ? "-" : s);
    drags.push_back(in.lookDelta());
  }
};

class InputTest : public testing_support::EngineTest {
 protected:
  InputState& in = engine.GetSystem<InputState>();
  // Created with the fixture, before any Step, so reader.frames has one entry for each frame of
  // the test.
  Reader& reader = engine.CreateObject("reader").AddComponent<Reader>();
};

using Frames = std::vector<std::string>;

TEST_F(InputTest, DownAndUpLastExactlyTheNextFrame) {
  in.Press("Fire");
  EXPECT_TRUE(in.held("Fire"));
  engine.Step(3);
  in.Release("Fire");
  engine.Step(2);
  in.Tap("Fire");
  engine.Step(2);
  // Three steps read hd, h, h; the release shows as u for one frame and then nothing. A tap
  // between two frames still gives down and up together, with held already false.
  EXPECT_EQ(reader.frames, (Frames{"hd", "h", "h", "u", "-", "du", "-"}));
  EXPECT_FALSE(in.held("Unknown"));
  EXPECT_FALSE(in.down("Unknown"));
}

TEST_F(InputTest, APressMadeInsideAFrameIsDownInTheNextOne) {
  reader.pressInFrame = true;
  engine.Step(3);
  EXPECT_EQ(reader.frames, (Frames{"h", "hd", "h"}));
}

TEST_F(InputTest, TheLookDragIsWhatWasDraggedSinceTheLastFrame) {
  in.DragLook({1, 2});
  in.DragLook({3, -1});
  engine.Step();
  engine.Step();
  in.DragLook({-5, 0});
  engine.Step();
  ASSERT_EQ(reader.drags.size(), 3u);
  // Drags between two frames add up: 1 + 3 and 2 - 1.
  EXPECT_EQ(reader.drags[0], (Vector2{4, 1}));
  EXPECT_EQ(reader.drags[1], (Vector2{}));
  EXPECT_EQ(reader.drags[2], (Vector2{-5, 0}));
  EXPECT_EQ(in.lookDelta(), (Vector2{-5, 0})) << "read after the frame: the frame's own drag";
  engine.Step();
  EXPECT_EQ(in.lookDelta(), (Vector2{}));
}

struct StickCase {
  const char* name;
  input::JoystickOptions options;
  Vector2 touch;
  Vector2 expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct, so it has to stay in the namespace of StickCase.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class Stick : public testing_support::EngineTest, public testing::WithParamInterface<StickCase> {};

TEST_P(Stick, TheJoystickReadsThroughItsAxisOptions) {
  const StickCase& c = GetParam();
  InputState& in = engine.GetSystem<InputState>();
  in.joystickOptions = c.options;
  in.TouchJoystick(c.touch);
  EXPECT_NEAR(in.horizontal(), c.expected.x, 1e-5) << c.name;
  EXPECT_NEAR(in.vertical(), c.expected.y, 1e-5) << c.name;
  EXPECT_TRUE(in.joystickHeld());
  // Letting go puts the stick back to zero at once, without a frame.
  in.ReleaseJoystick();
  EXPECT_EQ(in.joystick(), (Vector2{}));
}

// In the circle case (3, 4) has length 5 and is scaled to (0.6, 0.8). Snapping with no dead zone
// keeps only the sign, so -0.05 becomes -1; with a dead zone of 0.1, 0.05 becomes 0. Test names
// use the index because GoogleTest allows no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stick,
    testing::Values(StickCase{"plain", {}, {0.3f, -0.4f}, {0.3f, -0.4f}},
                    StickCase{"kept in the circle", {}, {3, 4}, {0.6f, 0.8f}},
                    StickCase{"snapped", {true, true, true, true, 0}, {0.3f, -0.05f}, {1, -1}},
                    StickCase{"dead zone", {true, true, true, false, 0.1f}, {0.05f, -0.5f}, {0, -0.5f}},
                    StickCase{"horizontal only", {true, false, false, false, 0}, {0.3f, 0.4f}, {0.3f, 0}},
                    StickCase{"vertical only", {false, true, false, false, 0}, {0.3f, 0.4f}, {0, 0.4f}}),
    [](const testing::TestParamInfo<StickCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(InputTest, AHudButtonRenamedOrHiddenLetsGoOfItsName) {
  Object& hud = engine.CreateObject("hud");
  VirtualButton& button = hud.AddComponent<VirtualButton>("Fire");
  button.PointerDown();
  engine.Step();
  EXPECT_TRUE(in.held("Fire"));
  // Renaming while pressed releases the old name, and up for it shows in the next frame like a
  // normal release.
  button.SetInputName("Jump");
  EXPECT_EQ(button.inputName(), "Jump");
  EXPECT_FALSE(in.held("Fire"));
  EXPECT_FALSE(in.held("Jump")) << "the new name waits for the next touch";
  engine.Step();
  EXPECT_TRUE(in.up("Fire"));
  button.PointerDown();
  EXPECT_TRUE(in.held("Jump"));
  hud.SetActive(false);
  EXPECT_FALSE(in.held("Jump"));
  button.PointerDown();
  EXPECT_FALSE(in.held("Jump")) << "a hidden button takes no touches";
}

TEST_F(InputTest, AxesReadWhatWasSetAndZeroOtherwise) {
  EXPECT_EQ(in.axis("Mouse Scroll Wheel"), 0);
  in.SetAxis("Mouse Scroll Wheel", 0.5f);
  // The last value set wins; the two are not added up as drags are.
  in.SetAxis("Mouse Scroll Wheel", -1);
  EXPECT_EQ(in.axis("Mouse Scroll Wheel"), -1);
  // Compares addresses: the free function has to give the engine's own instance, not a copy.
  EXPECT_EQ(&input::State(), &in);
}

}  // namespace
