#pragma once
// The terminal front end: runs the game at a fixed frame step and takes commands from a terminal or a script.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/scene.h"

namespace app {

// Runs the commands of `in` against the engine, writing screens and answers to `out`. Returns 0 unless a command
// failed or was unknown.
class FrontEnd {
 public:
  FrontEnd(platform::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}
  // One command line; false when it failed (its words or what it names on the screen). Sets quit() on "quit".
  bool Run(const std::string& line);
  // A parsed command against the game as it is now.
  bool Run(const Command& command);
  void PrintScreen();
  bool quit() const { return quit_; }
  static const char* Help();
  // A terminal session: the game runs in real time, 60 frames a second, while the lines typed at `fd` are read
  // without stopping it; each line runs as a command and the screen and the prompt follow. Ends at quit or at the
  // end of the input.
  void RunLive(int fd);

 private:
  // One try of a command that waits for what it names: done, not yet (why), or failed for good (why).
  struct Try {
    enum State { kDone, kNotYet, kFailed } state;
    std::string reason;
  };
  static Try Done() { return {Try::kDone, ""}; }
  static Try NotYet(std::string why) { return {Try::kNotYet, std::move(why)}; }
  static Try Failed(std::string why) { return {Try::kFailed, std::move(why)}; }
  // Tries, running a frame between tries, until done or failed or the time-out has passed; prints the reason of the
  // last try when it did not succeed.
  bool Retry(const std::function<Try()>& attempt);
  // One frame; the seconds of play it counts (a frame of a frozen game counts as it passes).
  double StepCounted();
  // A button by its label, or by its number (from 1) on the last screen; `what` is the label or number as typed.
  bool Tap(const std::string& what, int number);
  // The finger takes draggable row N of the last screen (or the first row shown in a place) to the middle of the
  // place's drop area; with grams, the quantity selector that the drop opens is stepped to them and its okay tapped.
  bool Drag(const Command& drag);
  // Steps the open quantity selector with its + and - towards the grams, as far as it goes, and taps its okay.
  bool ChooseGrams(platform::Object& selector, int grams);
  // Fills the first interactable input field of the screen, as typing on the keyboard and closing it would.
  bool Type(const std::string& text);
  // Moves the slider shown with that caption (or object name), as a finger would.
  bool Slide(const std::string& name, double percent);
  bool Goto(const std::string& place);
  // On a bike, goto rides the bike to the place.
  bool Ride(const std::string& place);
  // Why a place is unknown, with the names near in spelling.
  std::string UnknownPlace(const std::string& name) const;
  bool Turn(double degrees);
  void WaitGameSeconds(double seconds);
  bool Use();
  // Fires the gun in hand at the nearest gangster or target in sight.
  bool Shoot();
  void Places();
  // Why the player cannot walk, turn or use now (the city's main menu, pause, a cut-scene, a panel over the
  // controls), or empty.
  std::string ControlsBlocked() const;
  // A named point of the city: a child of the root object "Places".
  platform::Object* Place(const std::string& name) const;
  std::vector<platform::Object*> AllPlaces() const;
  platform::Engine& engine_;
  std::ostream& out_;
  std::vector<platform::Ref<platform::Object>> lastButtons_;
  // The draggable drug rows and pockets of the last screen, numbered from 1 like its buttons.
  std::vector<platform::Ref<platform::Object>> lastDrags_;
  double timeout_ = 5;  // seconds of play a command waits for what it names
  bool quit_ = false;
};

int RunFrontEnd(int argc, char** argv);

}  // namespace app
