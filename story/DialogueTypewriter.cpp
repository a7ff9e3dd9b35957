/*
 * Types dialogue into labels one character at a time. StartTalking stores the lines and starts
 * TypeLines, which hands each non-blank line to a TypeLine routine and polls isWriterWorking until
 * that routine clears it. Both wait on game time, so the zero time scale set after a typed line
 * holds back the next one until other code raises it again.
 */
#include "story/DialogueTypewriter.h"

#include "platform/format.h"
#include "platform/scene.h"
#include "shell/LevelManager.h"

std::string DialogueTypewriter::ApplyMoneyMarker(const std::string& line, int money) {
  if (line.find('|') == std::string::npos) return line;
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
    parts.push_back(line.substr(from, bar - from));
  // Empty parts are kept, so "|money|" splits into "", "money" and "" and reads as the bare sum.
  parts.push_back(line.substr(from));
  if (parts.size() < 3 || parts[1] != "money") return line;
  return parts[0] + std::to_string(money) + parts[2];
}

void DialogueTypewriter::ShowAll(const std::vector<ObjRef>& objects, bool show) {
  for (const ObjRef& o : objects)
    if (o) o->SetActive(show);
}

void DialogueTypewriter::StartTalking(std::vector<std::string> talking, std::function<void()> onFinish) {
  Talk = std::move(talking);
  callOnFinishTalking = std::move(onFinish);
  // Typing runs as its own routine, so stopping the walk alone would leave the old line being
  // typed. A stopped routine cannot clear isWriterWorking, hence the reset below.
  if (talking_) StopRoutine(talking_);
  if (typing_) StopRoutine(typing_);
  isWriterWorking = false;
  talking_ = StartRoutine(TypeLines());
}

void DialogueTypewriter::OnDisabled() {
  if (audio) audio->Stop();
}

platform::Routine DialogueTypewriter::TypeLines() {
  co_await platform::NextFrame{};
  BeginTalk();
  for (int i = 0; i < static_cast<int>(Talk.size()); ++i) {
    PrepareLine(i);
    if (platform::Trim(Talk[i]).empty()) continue;
    platform::Ref<platform::Text> label = BeginLine(i);
    typing_ = StartRoutine(TypeLine(i, label, Talk[i]));
    co_await platform::Seconds{0.5f};
    while (isWriterWorking) co_await platform::Seconds{0.5f};
    co_await platform::Seconds{timeBtweenTalk};
  }
  EndTalk();
  // Cleared before the end action, so that one which calls StartTalking does not stop the routine
  // it is running in.
  talking_ = {};
  // The end action may hide this writer (which stops this routine), so it is taken out first.
  std::function<void()> finish = callOnFinishTalking;
  if (finish) finish();
}

platform::Routine DialogueTypewriter::TypeLine(int index, platform::Ref<platform::Text> label, std::string line) {
  LevelManager* lm = LevelManager::Instance();
  line = ApplyMoneyMarker(line, lm ? lm->playerMoney() : 0);
  isWriterWorking = true;
  if (audio) audio->Play();
  if (label) label->SetText("");
  for (char ch : line) {
    if (label) label->Append(std::string_view(&ch, 1));
    co_await platform::Seconds{timeBtweenTexts};
  }
  isWriterWorking = false;
  LineTyped(index);
  if (audio) audio->Stop();
  engine().time().SetTimeScale(0);
  if (canShowObjects) ShowAll(objectsToShow, false);
}
