#pragma once
// The objective panel: one objective text at a time from a table of fifty, by index and priority. A running story
// mission, gangster job or quest admits only its own texts; a lower-ranked phone notice makes way; the panel swaps
// its text behind a short hide and comes back by itself some time after any hide.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/routine.h"
#include "shell/Singleton.h"

class InstructionManager : public Singleton<InstructionManager> {
 public:
  static constexpr int kDefaultPriority = 100;
  static constexpr int kTextCount = 50;
  static constexpr int kNoIndex = 1000;
  static constexpr const char* kEnd = "_End_";
  static constexpr const char* kNoText = "Have Fun!";

  bool isInstctionisShowing = false;
  // The text last brought in by a show request; a request for it again does nothing.
  int lastInstructionIndex = kNoIndex;
  float waitForAutoShow = 30;
  int maxDataInlist = 100;
  // The texts the informer mission admits; they show at the highest priority while it runs.
  std::vector<int> mission_1_Instructions;

  void ShowInstruction(int index) { ShowInstruction(index, kDefaultPriority, false); }
  void ShowInstruction(int index, bool canHide) { ShowInstruction(index, kDefaultPriority, canHide); }
  // The gated show; with canHide the text changes quietly and the panel stays out.
  void ShowInstruction(int index, int Periority, bool canHide);
  // Sets the text and slides the panel in at once, without gates or priority.
  void ShowInstruction_(int index, bool canHide);
  // Cancels the pending re-show and, while the panel is out, brings it back after wait seconds.
  void ShowInstructionAfterDely(float wait);
  void ShowInstctionPanel();
  void HideInstctionPanel();
  // The HUD's task button.
  void ShowAndHideInstructionPanel();

  // The text of an index; built once, at the first lookup.
  const std::string& GetInstructionByIndex(int index);
  // One text from the table with the scene's icon numbers and colours of now; "_End_" outside it.
  std::string GetInstruction(int i) const;
  void FillData();

 private:
  platform::Routine callShowInstruction(int index, int priority, bool canHide);
  platform::Routine ShowAfterDely(float wait);
  // The informer mission's own list decides; false drops the request.
  bool CheckForMissionInstruction(int index, int& priority) const;
  void SetLabel(const std::string& text);
  void Slide(bool in);
  static bool NoticeBarShowing();

  std::optional<std::map<int, std::string>> _instructions;
  platform::RoutineHandle _instructionsCoroutine;
  std::string noText_ = kNoText;
};
