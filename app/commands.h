#pragma once
// What the front end reads from outside, checked from the text alone: the program's arguments and the command lines.
// Nothing here needs the game, so what depends on the screen is left to the front end that runs the command.
#include <cstdint>
#include <string>

namespace app {

struct Options {
  std::string dataDir;  // empty: the default data folder
  std::uint64_t seed = 1;
  std::string script;  // empty: interactive; "-": standard input
  std::string openedFromNotification;
  bool interactive = false;
};

// Parses the command line; false (with a message in *error) on a bad argument.
bool ParseOptions(int argc, char** argv, Options& out, std::string* error);

// Upper bounds of the numbers a command takes: an hour of play (in seconds or in frames of 1/60 s), a turn either way.
inline constexpr double kMaxSeconds = 3600;
inline constexpr double kMaxFrames = kMaxSeconds * 60;
inline constexpr double kMaxDegrees = 360;

// The places a drag names, as the player types them; "box" is whichever box the panel shows.
inline constexpr const char* kDragPlaces[] = {"storage", "bag", "pocket1", "pocket2", "box"};

// One command line, its words checked.
struct Command {
  enum class Verb { None, Show, Help, Quit, Tap, Type, Drag, Slide, Goto, Places, Use, Shoot, Turn, Wait, Frames,
                    Timeout, Network, Save };
  Verb verb = Verb::None;  // None: a blank line or a comment
  // Tap's label or number and type's text, goto's place and slide's slider as typed (a drag: its row or place).
  std::string text{};  // (the braces let a designated initializer leave the strings out)
  // The seconds of wait and timeout, the whole count of frames, turn's degrees, slide's percent.
  double number = 0;
  // Tap's button or drag's row on the last screen, from 1; 0 when a label or a place names it.
  int row = 0;
  // A drag: the place whose first row it takes (empty with a row number) and the place it drops on, in lower case,
  // each one of kDragPlaces; the grams to choose, 0 for none.
  std::string from{}, to{};
  int grams = 0;
  bool on = false;  // network on or off
  bool operator==(const Command&) const = default;
};

// Parses a line: false, with the answer in *error and `out` blank, when its words are wrong for the command or the
// command is unknown. Words after a command that takes none are ignored.
bool ParseCommand(const std::string& line, Command& out, std::string* error);

}  // namespace app
