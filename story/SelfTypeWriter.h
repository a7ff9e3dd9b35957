#pragma once
// The typed dialogue of the bartender's and the chemist's cut-scenes: one box with the speaker's name, the cut-scene
// camera turned to whoever speaks (even lines the other person, odd lines the player), and an image or extra objects
// during one line. The box is the label's grandparent; the image is the third child of the writer's parent.
#include <string>
#include <vector>

#include "story/DialogueTypewriter.h"
#include "world/BikeManager.h"

class SelfTypeWriter : public DialogueTypewriter {
 public:
  std::string otherName;
  std::string playerName;
  platform::Ref<platform::Text> textForWriting;
  platform::Ref<platform::Text> textForName;
  ObjRef virtualCamera;
  BasicTransformData playerView;
  BasicTransformData otherView;
  bool canWeShowImage = false;
  std::vector<ObjRef> nextButton;

  // The Next control: the game runs on and the Next controls go.
  void StartAgian();

  void OnDisabled() override;

  PLATFORM_METHODS(SelfTypeWriter, DialogueTypewriter, {"StartAgian", &SelfTypeWriter::StartAgian})

 protected:
  void BeginTalk() override;
  void PrepareLine(int index) override;
  platform::Text* BeginLine(int index) override;
  void LineTyped(int index) override;
  void EndTalk() override;

 private:
  platform::Object* Box() const;
  platform::Object* Image() const;
};
