#pragma once
// The terminal front end: runs the game at a fixed frame step and takes commands from a terminal or a script.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace app {

struct Options {
  std::string dataDir;  // empty: the default data folder
  std::uint64_t seed = 1;
  std::string script;   // empty: interactive; "-": standard input
  std::string openedFromNotification;
  bool interactive = false;
};

// Parses the command line; false (with a message in *error) on a bad argument.
bool ParseOptions(int argc, char** argv, Options& out, std::string* error);

// Runs the commands of `in` against the engine, writing screens and answers to `out`. Returns 0 unless a command
// failed or was unknown.
class FrontEnd {
 public:
  FrontEnd(platform::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
  // One command line; false when it failed. Sets quit() on "quit".
  bool Run(const std::string& line);
  void PrintScreen();
  bool quit() const { return quit_; }
  static const char* Help();

 private:
  bool Tap(const std::string& what);
  // "N PLACE [GRAMS]" or "PLACE PLACE [GRAMS]": the finger takes draggable row N of the last screen (or the first
  // row shown in a place) to the middle of the place's drop area; with GRAMS, the quantity selector that the drop
  // opens is stepped to them and its okay tapped.
  bool Drag(const std::string& args);
  // Steps the open quantity selector with its + and - towards the grams, as far as it goes, and taps its okay.
  bool ChooseGrams(platform::Object& selector, int grams);
  // Fills the first interactable input field of the screen, as typing on the keyboard and closing it would.
  bool Type(const std::string& text);
  bool Goto(const std::string& place);
  void WaitGameSeconds(double seconds);
  bool Use();
  // A named point of the city: a child of the root object "Places". `known` collects the names when not found.
  platform::Object* Place(const std::string& name, std::string* known) const;
  platform::Engine& engine_;
  std::ostream& out_;
  std::vector<platform::Ref<platform::Object>> lastButtons_;
  // The draggable drug rows and pockets of the last screen, numbered from 1 like its buttons.
  std::vector<platform::Ref<platform::Object>> lastDrags_;
  bool quit_ = false;
};

int RunFrontEnd(int argc, char** argv);

}  // namespace app
