/*
 * Stages a two-person dialogue around text that the base class types: BeginTalk opens the box,
 * PrepareLine sets the picture or extra objects, BeginLine turns the camera, names the speaker and
 * hands back the label to type into, and EndTalk closes the box. The Next controls are hidden
 * while a line is being typed and return in LineTyped.
 */
#include "story/SelfTypeWriter.h"

#include "platform/scene.h"

platform::Object* SelfTypeWriter::Box() const {
  platform::Transform* t = textForWriting ? textForWriting->transform().parent() : nullptr;
  t = t ? t->parent() : nullptr;
  return t ? &t->object() : nullptr;
}

platform::Object* SelfTypeWriter::Image() const {
  platform::Transform* parent = transform().parent();
  platform::Transform* image = parent ? parent->ChildOrNull(2) : nullptr;
  return image ? &image->object() : nullptr;
}

void SelfTypeWriter::StartAgian() {
  engine().time().SetTimeScale(1);
  ShowAll(nextButton, false);
}

// The image lies outside this object's own children, so it has to be switched off by hand here.
void SelfTypeWriter::OnDisabled() {
  if (platform::Object* image = Image()) image->SetActive(false);
  DialogueTypewriter::OnDisabled();
}

void SelfTypeWriter::BeginTalk() {
  if (platform::Object* box = Box()) box->SetActive(true);
  if (textForWriting) textForWriting->SetText("");
}

void SelfTypeWriter::PrepareLine(int index) {
  platform::Object* image = Image();
  if (canWeShowImage && index == showImageIndex) {
    if (image) image->SetActive(true);
  } else if (canShowObjects && index == showImageIndex) {
    ShowAll(objectsToShow, true);
  } else {
    ShowAll(objectsToShow, false);
    if (image) image->SetActive(false);
  }
}

platform::Text* SelfTypeWriter::BeginLine(int index) {
  const bool player = index % 2 == 1;
  const BasicTransformData& view = player ? playerView : otherView;
  if (virtualCamera) {
    virtualCamera->transform().localPosition = view.Position();
    virtualCamera->transform().SetLocalEulerAngles(view.Rotation());
  }
  if (textForName) textForName->SetText(player ? playerName : otherName);
  ShowAll(nextButton, false);
  return textForWriting.get();
}

void SelfTypeWriter::LineTyped(int) { ShowAll(nextButton, true); }

void SelfTypeWriter::EndTalk() {
  if (platform::Object* box = Box()) box->SetActive(false);
}
