/*
 * Runs a two-sided call chat through the typewriter base's hooks. PrepareLine picks the bubble,
 * text and arrow from the line's parity and leaves the choice in target_ and arrow_; BeginLine
 * hands out that text and LineTyped shows that arrow, so PrepareLine has to come first for a line.
 * The skip handlers pass control to CutSceneManager and then restore normal time.
 */
#include "story/MissionCallWriter.h"

#include "platform/scene.h"
#include "shell/SoundManager.h"
#include "story/CutSceneManager.h"

namespace {
void Click() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}
void Show(const platform::Ref<platform::Object>& o, bool show) {
  if (o) o->SetActive(show);
}
}  // namespace

void MissionCallWriter::StartTalking(std::vector<std::string> talking, std::function<void()> onFinish) {
  DialogueTypewriter::StartTalking(std::move(talking), std::move(onFinish));
  CutSceneManager* cs = CutSceneManager::Instance();
  // Outside the opening call the Skip button keeps the binding it already has.
  if (!skipButton || !cs || !cs->isStartCallCutSceneRuning) return;
  if (auto* button = skipButton->GetComponent<platform::Button>()) {
    // Whatever the scene bound to it, once the talk has begun Skip ends the call.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { SkipCompleteCutScene(); });
  }
}

void MissionCallWriter::BeginTalk() {
  if (textForOtherWriting) textForOtherWriting->SetText("");
  if (textForPlayerWriting) textForPlayerWriting->SetText("");
}

void MissionCallWriter::PrepareLine(int index) {
  ShowAll(objectsToShow, canShowObjects && index == showImageIndex);
  const bool player = index % 2 == 1;
  platform::SequencePlayer* speaking = (player ? tommyPlayableDirector : jeoPlayableDirector).get();
  platform::SequencePlayer* silent = (player ? jeoPlayableDirector : tommyPlayableDirector).get();
  if (speaking) speaking->Play();
  if (silent) silent->Pause();
  Show(playerChat, player);
  Show(otherChat, !player);
  target_ = player ? textForPlayerWriting : textForOtherWriting;
  arrow_ = player ? 1 : 0;
}

platform::Text* MissionCallWriter::BeginLine(int) {
  Show(nextButton, false);
  for (const ObjRef& a : nextArrow) Show(a, false);
  return target_.get();
}

void MissionCallWriter::LineTyped(int) {
  Show(nextButton, true);
  Show(nextArrow[arrow_], true);
  // Both are paused, whichever spoke, because the line is finished.
  for (auto* d : {tommyPlayableDirector.get(), jeoPlayableDirector.get()})
    if (d) d->Pause();
}

void MissionCallWriter::StartAgian() {
  engine().time().SetTimeScale(1);
  Click();
  Show(nextButton, false);
  Show(skipButton, true);
  for (const ObjRef& a : nextArrow) Show(a, false);
}

void MissionCallWriter::Skipped() {
  Show(skipButton, false);
  engine().time().SetTimeScale(1);
}

void MissionCallWriter::SkipToCallCutScene() {
  Click();
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->StartPlayerTalkingCutScene();
  Skipped();
}

void MissionCallWriter::SkipCompleteCutScene() {
  Click();
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->FinishPlayerTalkingCutScene();
  Skipped();
}

void MissionCallWriter::SkipMissionCallCutScene() {
  Click();
  if (CutSceneManager* cs = CutSceneManager::Instance()) cs->FinishMissionTalkingCutScene();
  Skipped();
}
