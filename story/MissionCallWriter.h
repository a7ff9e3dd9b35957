#pragma once
// The typed chat of the phone-call cut-scenes: the caller's lines (even indices) in one bubble with the caller's
// talking sequence playing, the player's (odd) in the other with his; a Next arrow beside the bubble that spoke, and
// Skip controls that jump into or out of the call.
#include <array>

#include "platform/sequence.h"
#include "story/DialogueTypewriter.h"

class MissionCallWriter : public DialogueTypewriter {
 public:
  bool isMissionCall = false;
  platform::Ref<platform::SequencePlayer> tommyPlayableDirector;
  platform::Ref<platform::SequencePlayer> jeoPlayableDirector;
  ObjRef otherChat;
  ObjRef playerChat;
  platform::Ref<platform::Text> textForOtherWriting;
  platform::Ref<platform::Text> textForPlayerWriting;
  std::array<ObjRef, 2> nextArrow;
  ObjRef nextButton;
  ObjRef skipButton;

  // As the base's, and during the opening call of a new game the Skip control ends the call.
  void StartTalking(std::vector<std::string> talking, std::function<void()> onFinish);
  void StartAgian();
  void SkipToCallCutScene();
  void SkipCompleteCutScene();
  void SkipMissionCallCutScene();

  PLATFORM_METHODS(MissionCallWriter, DialogueTypewriter, {"StartAgian", &MissionCallWriter::StartAgian},
                   {"SkipToCallCutScene", &MissionCallWriter::SkipToCallCutScene},
                   {"SkipCompleteCutScene", &MissionCallWriter::SkipCompleteCutScene},
                   {"SkipMissionCallCutScene", &MissionCallWriter::SkipMissionCallCutScene})

 protected:
  void BeginTalk() override;
  void PrepareLine(int index) override;
  platform::Text* BeginLine(int index) override;
  void LineTyped(int index) override;

 private:
  void Skipped();
  platform::Ref<platform::Text> target_;
  int arrow_ = 0;
};
