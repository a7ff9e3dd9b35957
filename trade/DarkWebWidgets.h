#pragma once
// Small helpers the dark-web screens share: children by position, labels, pictures, click handlers and the
// questions the screens ask of other managers. Every helper takes none quietly, so a page missing from a scene
// leaves that part of the screen undone instead of stopping the rest.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/SoundManager.h"
#include "story/TutorialManager.h"

namespace darkweb {

inline platform::Object* Child(platform::Object* o, int i) {
  if (!o) return nullptr;
  platform::Transform* t = o->transform().ChildOrNull(i);
  return t ? &t->object() : nullptr;
}
inline platform::Object* Child(const platform::Ref<platform::Object>& o, int i) { return Child(o.get(), i); }

inline void Show(platform::Object* o, bool on) {
  if (o) o->SetActive(on);
}

// The text of a label object (its own Text).
inline void SetLabel(platform::Object* o, const std::string& text) {
  if (!o) return;
  if (auto* t = o->GetComponent<platform::Text>()) t->SetText(text);
}
inline std::string LabelText(platform::Object* o) {
  auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
  return t ? t->text : std::string();
}

inline void SetPicture(platform::Object* o, const platform::Sprite& sprite) {
  if (!o) return;
  if (auto* image = o->GetComponent<platform::Image>()) image->sprite = sprite;
}

// Replaces the run-time click handlers of a button with one action (none: no handler).
inline void OnClick(platform::Object* o, std::function<void()> action) {
  auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
  if (!b) return;
  b->onClick.RemoveAllListeners();
  if (action) b->onClick.AddListener(std::move(action));
}

// Runs a button's click handlers from code, as a press would.
inline void Click(platform::Object* o) {
  if (auto* b = o ? o->GetComponent<platform::Button>() : nullptr) b->onClick.Invoke();
}

// A button that reacts and catches touches, or neither.
inline void SetPressable(platform::Object* o, bool on) {
  if (!o) return;
  if (auto* b = o->GetComponent<platform::Button>()) b->interactable = on;
  if (auto* image = o->GetComponent<platform::Image>()) image->raycastTarget = on;
}

// The first character of a name, upper-cased; "?" for an empty name. A name may start with a character of several
// bytes, which is kept whole.
inline std::string Initial(const std::string& name) {
  if (name.empty()) return "?";
  unsigned char first = static_cast<unsigned char>(name[0]);
  std::size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  std::string out = name.substr(0, length);
  if (length == 1) out[0] = static_cast<char>(std::toupper(first));
  return out;
}

inline std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

inline std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

inline void DarkWebClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClick_DarkWeb();
}
inline void ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}
inline void ErrorSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayErrorSound();
}
inline void SendAnalytics(int index) {
  if (AnalyticsEventManager* a = AnalyticsEventManager::Instance()) a->SendEvent(index);
}

inline bool FullTutorialRunning() {
  TutorialManager* tm = TutorialManager::Instance();
  return tm && tm->isFullTutorialIsRunning;
}

// Rewarded videos come with the rewards subsystem; until it is in the city no video is ever ready, so the screens
// offer none.
inline bool RewardedVideoReady() { return false; }

}  // namespace darkweb
