#pragma once
// Small helpers the dark-web screens share beside the common widget steps: labels, pictures, buttons, sounds and
// the questions the screens ask of other managers. Every helper takes none quietly, so a page missing from a scene
// leaves that part of the screen undone instead of stopping the rest.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/SoundManager.h"
#include "shell/Widgets.h"
#include "story/TutorialManager.h"

namespace darkweb {

using widgets::Child;
using widgets::OnClick;
using widgets::SetText;
using widgets::Show;

inline std::string LabelText(platform::Object* o) {
  auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
  return t ? t->text : std::string();
}

inline void SetPicture(platform::Object* o, const platform::Sprite& sprite) {
  if (!o) return;
  if (auto* image = o->GetComponent<platform::Image>()) image->sprite = sprite;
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


}  // namespace darkweb
