#pragma once
// What the two cut-scene typewriters share: lines typed one character at a time on game time, a pause with the time
// scale at 0 and the Next control up at the end of every line, the money marker, blank lines that take no time, and
// the end action after the last line. Each writer says where a line goes and who speaks it.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

class DialogueTypewriter : public platform::Component {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  std::vector<std::string> Talk;
  bool isWriterWorking = false;
  platform::Ref<platform::AudioSource> audio;
  float timeBtweenTexts = 0.048f;
  float timeBtweenTalk = 2;
  std::function<void()> callOnFinishTalking;
  int showImageIndex = -1;
  bool canShowObjects = false;
  std::vector<ObjRef> objectsToShow;

  // "a|money|b" reads "a", the player's cash, "b"; parts after the third are dropped. A line with fewer than three
  // parts, or another word between the bars, is shown as written.
  static std::string ApplyMoneyMarker(const std::string& line, int money);

  // Plays the lines, then runs the end action once; a new start replaces a chat under way.
  void StartTalking(std::vector<std::string> talking, std::function<void()> onFinish);

  void OnDisabled() override;

 protected:
  // Before the first line.
  virtual void BeginTalk() = 0;
  // Each line's extras and speaker switch, for blank lines too.
  virtual void PrepareLine(int index) = 0;
  // A line that is not blank is about to be typed: the label it goes to, with its speaker set up.
  virtual platform::Text* BeginLine(int index) = 0;
  // The line is typed: the Next controls come up (the time scale then goes to 0).
  virtual void LineTyped(int index) = 0;
  // After the last line, before the end action.
  virtual void EndTalk() {}
  static void ShowAll(const std::vector<ObjRef>& objects, bool show);

 private:
  platform::Routine TypeLines();
  platform::Routine TypeLine(int index, platform::Ref<platform::Text> label, std::string line);
  platform::RoutineHandle talking_;
  platform::RoutineHandle typing_;
};
