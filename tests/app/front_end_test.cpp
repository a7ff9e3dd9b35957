// The terminal front end: commands against a small scene, and a script run of the real game.
#include "app/front_end.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/fps_body.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

// Stands for a thing in the world that can be used. PickUpItem is listed by name in the method
// table, and the count shows whether a use command reached it and how often.
struct Crate : platform::Component {
  int used = 0;
  void PickUpItem() { ++used; }
  PLATFORM_METHODS(Crate, Component, {"PickUpItem", &Crate::PickUpItem})
};

class FrontEndTest : public testing_support::EngineTest {
 protected:
  // The member initialisers have run before this body, so the crate_ that the scene builder sets
  // during loading is not reset to null afterwards. The builder captures this, so the scene is
  // tied to this fixture's counters.
  FrontEndTest() {
    engine.RegisterScene(0, [this](platform::Engine& e) {
      platform::Object& places = e.CreateObject("Places");
      e.CreateObject("Shop", &places.transform()).transform().localPosition = {0, 0, 10};
      platform::Object& crate = e.CreateObject("Crate");
      crate.tag = "Usable";
      // The crate stands 1.5 to the side of the Shop, so it is near where goto shop ends but far
      // out of reach from the start at the origin.
      crate.transform().localPosition = {1.5f, 0.5f, 10};
      crate.AddComponent<platform::BoxCollider>();
      crate_ = &crate.AddComponent<Crate>();
      // A stall whose counter stands before its place, and a yard behind a wall.
      e.CreateObject("Stall", &places.transform()).transform().localPosition = {-10, 0, 0};
      platform::Object& counter = e.CreateObject("Counter");
      // One wide and centred on -8.5, the counter fills x from -9 to -8, across the straight way
      // from the origin to the Stall at -10.
      counter.transform().localPosition = {-8.5f, 1, 0};
      counter.AddComponent<platform::BoxCollider>().size = {1, 2, 2};
      e.CreateObject("Yard", &places.transform()).transform().localPosition = {0, 0, -20};
      platform::Object& wall = e.CreateObject("Wall");
      // The wall fills z from -8.5 to -7.5 and x from -3 to 3, so a straight walk from the origin
      // to the Yard at -20 runs into it.
      wall.transform().localPosition = {0, 1, -8};
      wall.AddComponent<platform::BoxCollider>().size = {6, 2, 1};
      platform::Object& ground = e.CreateObject("Ground");
      // One high and centred on -0.5, the ground has its top at height 0, where the places are,
      // and reaches 50 each way, past the Yard.
      ground.transform().localPosition = {0, -0.5f, 0};
      ground.AddComponent<platform::BoxCollider>().size = {100, 1, 100};
      platform::Object& player = e.CreateObject("Player");
      player.AddComponent<platform::FirstPersonBody>();
      player.AddComponent<platform::CapsuleCollider>();
      platform::Object& canvas = build::Canvas(e, "Canvas");
      platform::Object& panel = build::Panel(e, "Panel", canvas);
      // The markup tests plain text: the bold tags are dropped and the sprite is printed as its
      // name in brackets, giving Hello [cash].
      build::Label(e, "Hello", panel, "<b>Hello</b> <sprite=\"cash\" index=0>");
      build::Button(e, "Ok", panel, "Okay", [this] { ++clicks_; });
      // This button is shown but cannot be tapped. Its object is called Off and its caption is
      // Later; taps go by the caption while the refusals print the object's path.
      build::Button(e, "Off", panel, "Later").GetComponent<platform::Button>()->interactable = false;
      build::Column(panel);
    });
    engine.LoadScene(0);
    engine.Step();
  }
  bool Run(const std::string& line) { return fe_.Run(line); }
  std::ostringstream out_;
  // The front end writes to out_, so out_ has to be declared before it: members are built in that
  // order and destroyed in reverse.
  app::FrontEnd fe_{engine, out_};
  Crate* crate_ = nullptr;
  int clicks_ = 0;
};

TEST_F(FrontEndTest, ScreenListsPlainTextsAndNumberedButtonsThatTapByNumberOrLabel) {
  ASSERT_TRUE(Run("show"));
  // An unavailable button still takes a number, so the numbers of the buttons after it do not
  // depend on whether it can be tapped.
  EXPECT_EQ(out_.str(), "== Panel\n  Hello [cash]\n  [1] Okay\n  [2] Later (unavailable)\n");
  EXPECT_TRUE(Run("tap 1"));
  // Labels match whatever their case: okay finds Okay, which makes the second click.
  EXPECT_TRUE(Run("tap okay"));
  EXPECT_EQ(clicks_, 2);
  EXPECT_FALSE(Run("tap 2"));
  EXPECT_FALSE(Run("tap 9"));
  EXPECT_FALSE(Run("tap Nothing"));
  // A button the screen does not show says why.
  engine.FindObject("Off")->SetActive(false);
  // A tap waits for its button up to the time-out; with 0 the answer comes without a wait.
  ASSERT_TRUE(Run("timeout 0"));
  out_.str("");
  EXPECT_FALSE(Run("tap Later"));
  EXPECT_EQ(out_.str(), "cannot tap Later: 'Canvas/Panel/Off' is inactive\n");
}

TEST_F(FrontEndTest, GotoWalksToANamedPlaceAndUseReachesWhatStandsThere) {
  // At the start the crate is about 10 away, so there is nothing within reach to use.
  EXPECT_FALSE(Run("use"));
  EXPECT_TRUE(Run("goto shop"));
  auto* body = engine.FindFirst<platform::FirstPersonBody>();
  // The walk ends near the place, not exactly on it, hence the tolerance.
  EXPECT_NEAR(body->position().z, 10, 0.3);
  EXPECT_TRUE(Run("use"));
  EXPECT_EQ(crate_->used, 1);
  EXPECT_TRUE(Run("turn 90"));
  EXPECT_TRUE(Run("wait 0.5"));
  EXPECT_FALSE(Run("fly"));
}

// Where goto walks, nearest first (equal distances by name); a name not known says which are near in spelling.
TEST_F(FrontEndTest, PlacesListsWhereGotoWalksAndAnUnknownPlaceSuggestsNearSpellings) {
  ASSERT_TRUE(Run("places"));
  // The distances are from the player at the origin: Shop is 10 along z, Stall 10 along x the
  // other way, and Yard 20 behind.
  EXPECT_EQ(out_.str(), "  Shop  10.0 m\n  Stall  10.0 m\n  Yard  20.0 m\n");
  // goto waits for a place that may yet appear, so without this each misspelt name would run
  // frames until the time-out.
  ASSERT_TRUE(Run("timeout 0"));
  struct Case {
    const char* command;
    const char* answer;
  };
  // shp lacks one letter of Shop and yrad swaps two of Yard. shal is two letters off Shop and also
  // two off Stall, so both are offered. moon is three off Shop, its nearest, and gets no
  // suggestion.
  for (const Case& c :
       {Case{"goto shp", "no place called 'shp' (did you mean Shop?); places lists them"},
        Case{"goto yrad", "(did you mean Yard?)"}, Case{"goto shal", "(did you mean Shop, Stall?)"},
        Case{"goto moon", "no place called 'moon'; places lists them"}, Case{"goto", "goto needs a place"}}) {
    SCOPED_TRACE(c.command);
    out_.str("");
    EXPECT_FALSE(Run(c.command));
    EXPECT_NE(out_.str().find(c.answer), std::string::npos) << out_.str();
  }
}

// Runs a step of the scene once its game time has come.
struct AtTime : platform::Component {
  double when = 0;
  std::function<void()> step;
  void OnFrame() override {
    // The exchange empties step before the call, so the step runs once even though OnFrame comes
    // again each frame. The function taken out lives until the call returns.
    if (step && engine().time().time() >= when) std::exchange(step, nullptr)();
  }
};

// tap, goto and use run frames until what they name can be acted on, up to the time-out, and then say why not.
TEST_F(FrontEndTest, CommandsWaitForWhatTheyNameUntilTheTimeOutAndSayWhyNot) {
  auto& later = engine.CreateObject("Later").AddComponent<AtTime>();
  later.when = 1;
  // At one second of play this step makes the Later button tappable and adds the place Market, the
  // two things the commands below wait for.
  later.step = [this] {
    engine.FindObject("Off")->GetComponent<platform::Button>()->interactable = true;
    engine.CreateObject("Market", &engine.FindObject("Places")->transform()).transform().localPosition = {0, 0, 5};
  };
  struct Case {
    const char* command;
    double timeout;
    bool done;
    const char* answer;
    // The times add up over the cases: the first tap gives up at 0.5, goto market at 0.5 + 0.25 =
    // 0.75, and the last tap, which could wait until 5.75, succeeds just after the step at 1.
    double until;  // the game time it ends at
  };
  // In order: the first two time out before the second of play has come; the tap then waits for it.
  for (const Case& c :
       {Case{"tap Later", 0.5, false, "cannot tap Later: 'Canvas/Panel/Off' is not interactable", 0.5},
        Case{"goto market", 0.25, false, "no place called 'market'", 0.75}, Case{"tap Later", 5, true, "", 1.02}}) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(Run("timeout " + std::to_string(c.timeout)));
    out_.str("");
    EXPECT_EQ(Run(c.command), c.done) << out_.str();
    EXPECT_NE(out_.str().find(c.answer), std::string::npos) << out_.str();
    // A frame is 1/60 of a second, about 0.017, so the tolerance of 0.02 allows little more than
    // one frame of difference.
    EXPECT_NEAR(engine.time().time(), c.until, 0.02);
  }
  // Market was made by the same step as the button's change, so the place that was unknown at 0.75
  // can now be walked to.
  EXPECT_TRUE(Run("goto market")) << out_.str();
  EXPECT_NEAR(engine.FindFirst<platform::FirstPersonBody>()->position().z, 5, 0.3);
  out_.str("");
  // A word in place of the seconds is refused with the form that timeout expects.
  EXPECT_FALSE(Run("timeout soon"));
  EXPECT_NE(out_.str().find("timeout needs seconds"), std::string::npos) << out_.str();
}

// Numbers are typed in decimal, finite and within what the command can take; a refused one runs no frame.
TEST_F(FrontEndTest, NumbersAreDecimalFiniteAndBounded) {
  auto* body = engine.FindFirst<platform::FirstPersonBody>();
  // The frame count and the yaw are noted before the refused lines, so a command that acted first
  // and complained afterwards would be caught.
  std::uint64_t frames = engine.time().frameCount();
  float yaw = body->yaw();
  // The lines cover values just past a bound (361, 3601, 216001, 101), forms that are not plain
  // decimals (0x10, 1e2, 2,5), values that are not finite, missing or extra words, and a slide
  // without a slider's name.
  for (const char* line :
       {"turn 1e39", "turn inf",  "turn nan",   "turn 0x10",     "turn 361",  "turn -361",  "turn",
        "turn 9 0",  "wait 0x10", "wait 1e2",   "wait -1",       "wait 3601", "wait inf",   "wait 2,5",
        "wait",      "wait soon", "frames 1.5", "frames 216001", "frames -1", "timeout -1", "timeout 1e3",
        "slide Music 101", "slide Music -1", "slide Music nan", "slide Music", "slide 40"}) {
    SCOPED_TRACE(line);
    out_.str("");
    EXPECT_FALSE(Run(line));
    EXPECT_NE(out_.str().find("needs"), std::string::npos) << out_.str();
  }
  EXPECT_EQ(engine.time().frameCount(), frames);
  EXPECT_EQ(body->yaw(), yaw);
  // These forms are taken: a fraction without a leading zero, an explicit plus sign, and zero for
  // both wait and timeout.
  for (const char* line : {"wait 0.5", "wait .25", "turn -90", "turn +45.5", "frames 3", "timeout 0", "wait 0"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Run(line)) << out_.str();
  }
  // At 60 frames a second wait 0.5 runs 30 frames and wait .25 runs 15; each turn runs one and
  // frames 3 runs three. timeout 0 and wait 0 run none, so the sum is 50.
  EXPECT_EQ(engine.time().frameCount(), frames + 30 + 15 + 1 + 1 + 3);
}

// The words of a line are checked before the game is asked: what each command takes from them, and the answer to
// words it cannot take. A refused line leaves a blank command.
TEST(ParseCommand, TakesEachCommandsWordsAndRefusesWhatItCannotTake) {
  using Verb = app::Command::Verb;
  // ParseCommand needs no engine, so this is a plain test without the scene. Fields that a row
  // leaves out of want keep their defaults, and the comparison below then checks that the parser
  // left them alone.
  struct Parsed {
    const char* line;
    app::Command want;
  };
  // Blank lines and lines starting with # are accepted as a blank command, not refused. A number
  // fills row and also stays in text as typed, so tap 03 gives 3 and "03". In a drag, place names
  // are lower-cased into from and to, while text keeps the player's spelling.
  for (const Parsed& c : {
           Parsed{"", {}},
           Parsed{"  # tap Play", {}},
           Parsed{"SHOW me", {.verb = Verb::Show}},
           Parsed{"exit", {.verb = Verb::Quit}},
           Parsed{"help", {.verb = Verb::Help}},
           Parsed{"places", {.verb = Verb::Places}},
           Parsed{"use", {.verb = Verb::Use}},
           Parsed{"shoot", {.verb = Verb::Shoot}},
           Parsed{"save", {.verb = Verb::Save}},
           Parsed{"tap  Saved Games ", {.verb = Verb::Tap, .text = "Saved Games"}},
           Parsed{"tap 03", {.verb = Verb::Tap, .text = "03", .row = 3}},
           // Too long for a button number: a label.
           Parsed{"tap 99999999999", {.verb = Verb::Tap, .text = "99999999999"}},
           Parsed{"type  My  Game ", {.verb = Verb::Type, .text = "My  Game"}},
           Parsed{"goto Laptop", {.verb = Verb::Goto, .text = "Laptop"}},
           Parsed{"wait .25", {.verb = Verb::Wait, .number = 0.25}},
           Parsed{"timeout 3600", {.verb = Verb::Timeout, .number = 3600}},
           Parsed{"frames 216000", {.verb = Verb::Frames, .number = 216000}},
           Parsed{"turn -360", {.verb = Verb::Turn, .number = -360}},
           Parsed{"turn +45.5", {.verb = Verb::Turn, .number = 45.5}},
           Parsed{"slide Music Volume 40", {.verb = Verb::Slide, .text = "Music Volume", .number = 40}},
           Parsed{"network OFF", {.verb = Verb::Network}},
           Parsed{"network on", {.verb = Verb::Network, .on = true}},
           Parsed{"drag 2 Bag 3", {.verb = Verb::Drag, .text = "2", .row = 2, .to = "bag", .grams = 3}},
           Parsed{"drag Pocket1 box", {.verb = Verb::Drag, .text = "Pocket1", .from = "pocket1", .to = "box"}},
       }) {
    SCOPED_TRACE(c.line);
    app::Command got;
    std::string error;
    ASSERT_TRUE(app::ParseCommand(c.line, got, &error)) << error;
    // Comparing field by field makes a failure name the field that differs.
    EXPECT_EQ(got.verb, c.want.verb);
    EXPECT_EQ(got.text, c.want.text);
    EXPECT_EQ(got.number, c.want.number);
    EXPECT_EQ(got.row, c.want.row);
    EXPECT_EQ(got.from, c.want.from);
    EXPECT_EQ(got.to, c.want.to);
    EXPECT_EQ(got.grams, c.want.grams);
    EXPECT_EQ(got.on, c.want.on);
  }
  const std::string wait = "wait needs seconds, a decimal number from 0 to 3600, e.g. wait 2.5";
  const std::string turn = "turn needs degrees, a decimal number from -360 to 360, e.g. turn 90";
  // The upper bound matches that of wait: 3600 seconds at 60 frames a second are 216000 frames.
  const std::string frames = "frames needs a whole number from 0 to 216000, e.g. frames 30";
  const std::string slide = "slide needs a slider and a percentage from 0 to 100, e.g. slide Music 40";
  const std::string drag = "drag needs a row and a place, and may take grams: e.g. drag 1 bag, or drag 1 bag 3";
  struct Refused {
    const char* line;
    std::string answer;
  };
  // The rows go from badly formed and out-of-range numbers to missing words, extra words, zeros
  // and unknown names. Zero is well formed, so tap 0, drag 0 and a drag of 0 grams get answers of
  // their own instead of the general usage line.
  for (const Refused& c : {
           Refused{"turn 0x10", turn},
           Refused{"wait 1e2", wait},
           Refused{"turn inf", turn},
           Refused{"wait nan", wait},
           Refused{"wait 2,5", wait},
           Refused{"wait 3601", wait},
           Refused{"timeout -1", "timeout needs seconds, a decimal number from 0 to 3600, e.g. timeout 2.5"},
           Refused{"turn -361", turn},
           Refused{"frames 216001", frames},
           Refused{"frames 1.5", frames},
           Refused{"slide Music 101", slide},
           Refused{"wait", wait},
           Refused{"slide 40", slide},
           Refused{"tap", "tap needs a label or a number, e.g. tap Play"},
           Refused{"type", "type needs the text, e.g. type My Game"},
           Refused{"goto", "goto needs a place, e.g. goto Laptop (places lists them)"},
           Refused{"network", "network needs on or off, e.g. network off"},
           Refused{"drag 1", drag},
           Refused{"turn 9 0", turn},
           Refused{"network on now", "network needs on or off, e.g. network off"},
           Refused{"drag 1 bag 2 now", drag},
           Refused{"tap 0", "no button 0 on the last screen"},
           Refused{"drag 0 bag", "no row {0} on the last screen"},
           Refused{"drag 1 bag 0", "the grams of a drag are a whole number from 1, not '0'"},
           Refused{"drag shelf bag",
                   "drag needs a row number or a place (storage, bag, pocket1, pocket2, box), not 'shelf'"},
           Refused{"drag 1 Moon", "no place called 'Moon' (places: storage, bag, pocket1, pocket2, box)"},
           Refused{"Fly high", "unknown command: fly (try help)"},
       }) {
    SCOPED_TRACE(c.line);
    // The command starts out filled in, so the test fails if a refusal merely returns false and
    // leaves the caller's old command in place.
    app::Command got{.verb = Verb::Show, .text = "left over"};
    std::string error;
    EXPECT_FALSE(app::ParseCommand(c.line, got, &error));
    EXPECT_EQ(error, c.answer);
    EXPECT_TRUE(got == app::Command()) << "the refused line left a command behind";
  }
}

// Every command is in help with an example, and every example is a command the front end knows.
TEST_F(FrontEndTest, HelpListsEveryCommandWithAnExampleOfEach) {
  std::vector<std::string> examples;
  std::istringstream help(app::FrontEnd::Help());
  // Examples are recognised by layout: a help line that begins with 27 spaces holds one from the
  // 28th column on. A change to that indent in the help text has to be made here too.
  for (std::string line; std::getline(help, line);)
    if (line.starts_with(std::string(27, ' '))) examples.push_back(line.substr(27));
  std::vector<std::string> commands;
  for (const std::string& e : examples) commands.push_back(e.substr(0, e.find(' ')));
  // The first words must equal this list exactly, order included, so a new command needs both an
  // example in the help and an entry here, and a second example of the same command would fail.
  EXPECT_EQ(commands, (std::vector<std::string>{"show", "tap", "type", "drag", "slide", "goto", "places", "use", "shoot",
                                                "turn", "wait", "frames", "timeout", "network", "save", "help", "quit"}));
  // Examples may name things that this scene lacks; with no time-out their taps and walks fail at
  // once instead of running frames.
  ASSERT_TRUE(Run("timeout 0"));
  for (const std::string& e : examples) {
    SCOPED_TRACE(e);
    out_.str("");
    // The result is ignored on purpose: an example may fail in this small scene, but its verb must
    // be known.
    Run(e);
    EXPECT_EQ(out_.str().find("unknown command"), std::string::npos) << out_.str();
  }
  // quit is the last example, so running the list through must leave the front end asked to quit.
  EXPECT_TRUE(fe_.quit());
}

// A terminal session runs the game in real time between the lines typed; a script runs frames only when asked.
TEST_F(FrontEndTest, ATerminalSessionRunsTheClockBetweenCommands) {
  std::uint64_t before = engine.time().frameCount();
  ASSERT_TRUE(Run("show"));
  EXPECT_EQ(engine.time().frameCount(), before) << "a script's show runs no frame";
  // A pipe stands in for the terminal: RunLive reads one end while a second thread types into the
  // other.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread typist([w = fds[1]] {
    // The pause before the first line gives the live session time to run frames with nothing
    // typed, which the frame count below relies on.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The 9 bytes are the eight characters of the command and its newline, which ends the line.
    static_cast<void>(write(w, "tap Okay\n", 9));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // No quit is typed, so closing the write end, which gives the reader end of input, is what
    // lets RunLive return. If it stayed open, the test would not get as far as the join.
    close(w);
  });
  out_.str("");
  fe_.RunLive(fds[0]);
  typist.join();
  close(fds[0]);
  // More than one extra frame is asked for, so the single frame that a tap might run by itself is
  // not enough to pass.
  EXPECT_GT(engine.time().frameCount(), before + 1) << "frames ran while nothing was typed";
  EXPECT_EQ(clicks_, 1);
  EXPECT_NE(out_.str().find("== Panel\n"), std::string::npos) << "the screen follows a command\n" << out_.str();
  // The prompt comes after the screen, so it is the last thing printed when the input ends.
  EXPECT_TRUE(out_.str().ends_with("> ")) << out_.str();
}

// wait counts seconds of play: twice the frames at half speed; a frozen game's frames count as they pass, so the
// wait ends; there the player cannot walk.
TEST_F(FrontEndTest, WaitCountsSecondsOfPlayAndAFrozenGameNeitherHangsNorWalks) {
  struct Case {
    float scale;
    int frames;
  };
  // At scale 1 a frame adds 1/60 of a second, so one second takes 60. At 0.5 it adds half as much
  // and takes 120. At 0 play time does not move and each frame is counted at its full length, so
  // 60 again.
  for (Case c : {Case{1, 60}, Case{0.5f, 120}, Case{0, 60}}) {
    SCOPED_TRACE(c.scale);
    engine.time().SetTimeScale(c.scale);
    std::uint64_t before = engine.time().frameCount();
    EXPECT_TRUE(Run("wait 1"));
    EXPECT_EQ(engine.time().frameCount() - before, static_cast<std::uint64_t>(c.frames));
  }
  auto* body = engine.FindFirst<platform::FirstPersonBody>();
  platform::Vector3 start = body->position();
  // The last case of the loop left the time scale at 0, so this walk is tried in a frozen game and
  // must be refused without moving the body.
  EXPECT_FALSE(Run("goto shop"));
  EXPECT_NE(out_.str().find("the game stands still"), std::string::npos) << out_.str();
  EXPECT_EQ(body->position(), start);
  engine.time().SetTimeScale(1);
}

// The difference is how far from the place the walk is stopped: at the counter the Stall is within
// 3, while at the wall the Yard is still more than 12 away.
TEST_F(FrontEndTest, GotoStoppedWithinReachOfThePlaceHasArrivedButAWallOnTheWayBlocks) {
  auto* body = engine.FindFirst<platform::FirstPersonBody>();
  EXPECT_TRUE(Run("goto stall")) << out_.str();
  // The counter's near face is at -8, so the body stops short of it, somewhere between -7 and
  // -8.5. That is 1.5 to 3 from the Stall at -10 and counts as arrived.
  EXPECT_LT(body->position().x, -7);
  EXPECT_GT(body->position().x, -8.5f) << "stopped at the counter";
  // Back at the origin the straight way to the Yard meets the wall; from beside the Stall it would
  // start elsewhere and might pass it.
  body->transform().SetPosition({0, 0, 0});
  EXPECT_FALSE(Run("goto yard"));
  EXPECT_NE(out_.str().find("the way to Yard is blocked"), std::string::npos) << out_.str();
}

TEST_F(FrontEndTest, GotoEndsPlainlyWhenThePlayerOrThePlaceGoesOnTheWay) {
  struct Case {
    const char* gone;
    const char* command;
    const char* answer;
  };
  // The player has to be the last to go, since no later case could walk without one.
  for (const Case& c : {Case{"Shop", "goto shop", "Shop is no longer there"},
                        Case{"Player", "goto yard", "the walk to Yard ended: the player is gone"}}) {
    SCOPED_TRACE(c.gone);
    out_.str("");
    // The delay of half a second lets goto find the place and set out, so the object vanishes
    // during the walk and not before it.
    platform::Destroy(*engine.FindObject(c.gone), 0.5f);
    EXPECT_FALSE(Run(c.command));
    EXPECT_NE(out_.str().find(c.answer), std::string::npos) << out_.str();
    // The object must really be gone by the time goto answers, which shows that the walk was still
    // under way when the delay ran out.
    EXPECT_EQ(engine.FindObject(c.gone), nullptr);
  }
}

// A small scene of panels and the screen the front end prints of it.
class ScreenTest : public testing_support::EngineTest {
 protected:
  // Clearing before printing makes the result the screen alone, so tests can compare it whole.
  std::string Screen() {
    out_.str("");
    fe_.PrintScreen();
    return out_.str();
  }
  std::ostringstream out_;
  app::FrontEnd fe_{engine, out_};
};

// Panels back to front, whatever they hold: a higher canvas on top, and within a canvas the order of its children.
class ScreenOrder : public ScreenTest {
 protected:
  ScreenOrder() {
    engine.RegisterScene(0, [this](platform::Engine& e) {
      // The top canvas is built first but has order 1, so it must still be printed last. The order
      // of building alone would put it first.
      platform::Object& top = build::Canvas(e, "TopCanvas", 1);
      platform::Object& note = build::Group(e, "NotePanel", top);
      build::Place(build::Label(e, "Note", note, "On top"), 0, 400, 600, 70);
      platform::Object& canvas = build::Canvas(e, "Canvas");
      // An icon button: no text of its own.
      platform::Object& back = build::Group(e, "BackPanel", canvas);
      // The button has an image but no caption, so the screen and taps must fall back on its
      // object's name, Go.
      platform::Object& go = e.CreateObject("Go", &back.transform());
      build::Place(go, -600, 0, 300, 80);
      go.AddComponent<platform::Image>();
      go.AddComponent<platform::Button>();
      platform::Object& front = build::Group(e, "FrontPanel", canvas);
      // The prompt is placed at height 200 and the field at 0, so the prompt is listed above the
      // field it belongs to.
      build::Place(build::Label(e, "Prompt", front, "Name it:"), 400, 200, 600, 70);
      platform::Object& field = e.CreateObject("Field", &front.transform());
      build::Place(field, 400, 0, 600, 80);
      field.AddComponent<platform::Image>();
      field_ = &field.AddComponent<platform::InputField>();
      // Each finished edit is recorded, so the test can tell typing that ends the edit once from
      // typing that only sets the text or ends it twice.
      field_->onEndEdit.AddListener([this](const std::string& text) { ended_.push_back(text); });
    });
    engine.LoadScene(0);
    engine.Step();
  }
  platform::InputField* field_ = nullptr;
  std::vector<std::string> ended_;
};

TEST_F(ScreenOrder, PanelsAreListedBackToFrontAndTypeFillsTheInputField) {
  // Input fields are numbered apart from buttons: the button is [1] and the field is <1: >, with
  // nothing after the colon while it is empty.
  EXPECT_EQ(Screen(), "== Back panel\n  [1] Go\n== Front panel\n  Name it:\n  <1: >\n== Note panel\n  On top\n");
  EXPECT_TRUE(fe_.Run("type  My  Game "));
  // The blanks around the typed text are trimmed, but the two spaces inside it are the player's
  // own and are kept.
  EXPECT_EQ(field_->text(), "My  Game");
  EXPECT_EQ(ended_, (std::vector<std::string>{"My  Game"})) << "typing ends with the keyboard closed";
  EXPECT_NE(Screen().find("  <1: My  Game>\n"), std::string::npos);

  out_.str("");
  EXPECT_FALSE(fe_.Run("type"));
  EXPECT_NE(out_.str().find("type needs the text"), std::string::npos) << out_.str();
  field_->interactable = false;
  // A field that cannot be edited stays on the screen with its text and is marked the way a button
  // is.
  EXPECT_NE(Screen().find("  <1: My  Game> (unavailable)\n"), std::string::npos);
  out_.str("");
  EXPECT_FALSE(fe_.Run("type Other"));
  EXPECT_NE(out_.str().find("not available"), std::string::npos) << out_.str();
  // An inactive field is no longer on the screen, so the answer changes from not available to no
  // input field.
  field_->object().SetActive(false);
  out_.str("");
  EXPECT_FALSE(fe_.Run("type Other"));
  EXPECT_NE(out_.str().find("no input field"), std::string::npos) << out_.str();
  // Neither refused line may have touched the text typed before.
  EXPECT_EQ(field_->text(), "My  Game");
}

// What the player reads: a counter with what it counts, a group's caption with its number, a button by its text, its
// picture or its name as words; the same screen twice reads the same.
class ReadableScreen : public ScreenTest {
 protected:
  ReadableScreen() {
    engine.RegisterScene(0, [this](platform::Engine& e) {
      platform::Object& canvas = build::Canvas(e, "Canvas");
      platform::Object& bar = build::Group(e, "TopBar", canvas);
      // The text is a bare number, so the caption has to come from the object's name without its
      // ending: CashLabel reads as Cash and, below, both RpLabel and RpText read as RP.
      build::Place(build::Label(e, "CashLabel", bar, "1,234"), -600, 480, 300, 60);
      build::Place(build::Label(e, "RpLabel", bar, "40"), 0, 480, 300, 60);
      platform::Object& bag = build::Group(e, "BagArea", bar);
      // The caption and its number are two labels at the same height in one group, so they are
      // joined into one line, BAG 4/30.
      build::Place(build::Label(e, "Caption", bag, "BAG"), -200, 300, 200, 50);
      build::Place(build::Label(e, "Fill", bag, "4/30"), 200, 300, 200, 50);
      // This text already has words of its own, so the object's name is not put before it.
      build::Place(build::Label(e, "Note", bar, "Day 2 of 30"), 0, 200, 600, 50);
      build::Place(build::Label(e, "RpText", bar, "-20"), 0, 100, 600, 50);  // a penalty
      platform::Object& icon = build::Button(e, "CenterButton", bar, "", [this] { ++okay_; });
      build::Place(icon, -300, -300, 300, 80);
      // The button has no text, and its picture's name okay_button comes before its object's name:
      // it reads as Okay, not as Center button.
      icon.GetComponent<platform::Image>()->sprite = platform::Sprite::Named("okay_button");
      // With neither a text nor a named picture, the object's name is split into words, so
      // CloseOffer reads as Close offer.
      build::Place(build::Button(e, "CloseOffer", bar, "", [this] { ++close_; }), 300, -300, 300, 80);
    });
    engine.LoadScene(0);
    engine.Step();
  }
  int okay_ = 0, close_ = 0;
};

TEST_F(ReadableScreen, CountersCaptionsAndButtonsReadAsThePlayerSeesThem) {
  std::string screen = Screen();
  EXPECT_EQ(screen,
            "== Top bar\n  Cash 1,234\n  RP 40\n  BAG 4/30\n  Day 2 of 30\n  RP -20\n  [1] Okay\n  [2] Close offer\n");
  EXPECT_EQ(Screen(), screen);
  // The four taps reach the buttons by shown text, by text in another case, by object name and by
  // number. The first and third go to Okay, the second and fourth to Close offer, which makes two
  // clicks each.
  for (const char* tap : {"tap Okay", "tap close offer", "tap CenterButton", "tap 2"}) EXPECT_TRUE(fe_.Run(tap)) << tap;
  EXPECT_EQ(okay_, 2);
  EXPECT_EQ(close_, 2);
}

// The real game through the executable, its screens on stdout and its log on stderr.
struct CityRun {
  // The status stays -1 when the program could not be started or did not exit by itself, so it
  // cannot be mistaken for the 0 or 2 that the tests expect.
  int status = -1;
  std::string out, err;
};

// CITY_BINARY must be set when this is called, since a null pointer cannot be made into a string;
// the script tests check it and skip first.
CityRun RunCityWith(const std::string& args) {
  CityRun r;
  const char* binary = std::getenv("CITY_BINARY");
  // The folder is removed with this object, so it has to live until stderr.txt has been read back
  // below.
  platform::TempDir work;
  std::string cmd = std::string(binary) + " " + args + " 2>" + (work.path() / "stderr.txt").string();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // Standard output is read to its end before the program is waited for; a program with much to
  // print could otherwise block on a full pipe and never finish.
  char buf[512];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // pclose waits for the program to end, so stderr.txt is complete when it is opened afterwards.
  // Its result is a wait status, from which the exit code has to be extracted.
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(work.path() / "stderr.txt");
  r.err.assign(std::istreambuf_iterator<char>(err), {});
  return r;
}

CityRun RunCity(const std::filesystem::path& dataDir, const std::string& script) {
  platform::TempDir work;
  // The stream is a temporary that closes at the end of the statement, so the script is fully
  // written before the program starts. Its folder lasts until the run has returned.
  std::ofstream(work.path() / "script.txt") << script;
  return RunCityWith("--data-dir " + dataDir.string() + " --script " + (work.path() / "script.txt").string());
}

// A fresh data folder reaches the city's main menu, with nothing wrong logged.
TEST(FrontEndScript, AFreshStartShowsTheCityMainMenu) {
  if (!std::getenv("CITY_BINARY")) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  // The script has no quit: reaching its end also ends the run, with status 0.
  CityRun r = RunCity(dir.path(), "wait 2\nshow\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("== Main menu panel"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("] Play"), std::string::npos) << r.out;
  // Comparing with an empty string makes any line logged during the start fail the test, not just
  // errors.
  EXPECT_EQ(r.err, "");
  // The index of the saved games is written during the first start, without a save command.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "FilesData.Quellar"));
}

// A script's screens stay clean, but what goes wrong in the game still reaches stderr.
TEST(FrontEndScript, ErrorsOfTheGameReachStderrInAScriptRun) {
  if (!std::getenv("CITY_BINARY")) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  std::ofstream(dir.path() / "FilesData.Quellar") << std::string(48, 'z');  // a damaged index of the saved games
  CityRun r = RunCity(dir.path(), "wait 2\nshow\n");
  // The damaged index is reported but does not stop the game: the run ends with status 0 and the
  // menu is still reached.
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("[error]"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("[error]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("] Play"), std::string::npos) << r.out;
}

// A save key that cannot encrypt stops the start with one plain line that never shows the key.
TEST(FrontEndScript, AMalformedSaveKeyStopsTheStart) {
  if (!std::getenv("CITY_BINARY")) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  // The values go into the JSON as they stand, so the escapes are decoded by its reader. They are
  // a string one character short of 16, one too long, one of 16 with a tab in it, one that fills
  // 16 bytes only because its accented letter takes two, and a number of 16 digits that is not a
  // string.
  for (const char* key : {R"("secret-15-chars")", R"("secret-17-chars!!")", R"("secret\tkey-16chr")",
                          R"("s\u00e9cret-16-bytes")", "1234567890123456"}) {
    SCOPED_TRACE(key);
    platform::TempDir dir;
    std::ofstream(dir.path() / "settings.json") << "{\"save_key\":" << key << "}";
    CityRun r = RunCity(dir.path(), "show\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Counting newlines holds the message to one line, so a key with a control character cannot
    // break it up either.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("save_key"), std::string::npos) << r.err;
    // The searched piece is the part that the four string keys share, including the one whose
    // second letter is accented; the number needs a search of its own.
    EXPECT_EQ(r.err.find("cret"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("1234567890123456"), std::string::npos) << r.err;
    // The key is checked before the game writes its index, so a refused start leaves none behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FilesData.Quellar"));
  }
}

// Saved games made with one key and a settings.json that names another: the start stops and moves nothing.
TEST(FrontEndScript, AKeyThatOpensNoSavedGameStopsTheStart) {
  if (!std::getenv("CITY_BINARY")) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  // This run has no settings.json, so the saved game is made with the key the game uses when none
  // is named.
  CityRun first = RunCity(dir.path(), "tap Play\nsave\nquit\n");
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted to make the two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  };
  // This key has 16 plain characters, so its form is accepted and the start can fail only because
  // it does not open the saved games. The file is written before the first listing, so it is in
  // both.
  std::ofstream(dir.path() / "settings.json") << R"({"save_key":"AnotherKey16char"})";
  std::vector<std::string> before = listing();
  CityRun second = RunCity(dir.path(), "show\n");
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(second.out, "");
  EXPECT_NE(second.err.find("the save key does not open the saved games"), std::string::npos) << second.err;
  // Equal names before and after show that no saved game was renamed, set aside or joined by a new
  // file; the contents are not compared.
  EXPECT_EQ(listing(), before);
}

// A script that is a folder, a device or cannot be read stops the start with one plain line and status 2, before the
// game touches the data folder.
TEST(FrontEndScript, AScriptThatIsAFolderADeviceOrMissingIsRefused) {
  if (!std::getenv("CITY_BINARY")) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir, scripts;
  // This readable file serves as the parent in the last case, a path that goes on below a file,
  // which is to be answered like a missing one.
  std::ofstream(scripts.path() / "file") << "show\n";
  struct Case {
    std::string script;
    const char* answer;
  };
  // /dev/zero gives bytes without end, so the kind of the file has to be checked before anything
  // is read from it.
  for (const Case& c : {Case{scripts.path().string(), "it is a folder, not a file of commands"},
                        Case{"/dev/zero", "it is not a file of commands"},
                        Case{(scripts.path() / "none.txt").string(), "there is no such file"},
                        Case{(scripts.path() / "file" / "below").string(), "there is no such file"}}) {
    SCOPED_TRACE(c.script);
    // RunCityWith is called directly because RunCity would write a good script of its own. The
    // data folder is named but not created, so finding it afterwards would mean that the game had
    // got that far.
    CityRun r = RunCityWith("--data-dir " + (dir.path() / "data").string() + " --script " + c.script);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "cannot read the script " + c.script + ": " + c.answer + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data"));
  }
}

}  // namespace
