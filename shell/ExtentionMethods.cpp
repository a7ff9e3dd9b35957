/*
 * Passes delayed hides and calls on to the scene's host component, and formats names and measures
 * distances on its own. Hide and the CallByDelay overloads get the host through Host(), which logs
 * its absence once per process state; without a host the request is dropped and the caller isn't
 * told.
 */
#include "shell/ExtentionMethods.h"

#include <cctype>

#include "platform/log.h"
#include "platform/scene.h"
#include "shell/effects/ExtentionMethodSport.h"

namespace {
// Lives outside the scene, so changing scenes doesn't repeat the warning; only a process-state
// reset arms it again.
bool warnedNoHost = false;
const bool kResetRegistered = (platform::ProcessState::OnReset([] { warnedNoHost = false; }), true);

// The scene's host, or none with one warning: a scene that uses the delays must carry one.
ExtentionMethodSport* Host() {
  (void)kResetRegistered;
  ExtentionMethodSport* host = ExtentionMethodSport::Instance();
  if (!host && !warnedNoHost) {
    warnedNoHost = true;
    platform::log::Warning("no ExtentionMethodSport in the scene: delayed hides and calls are dropped");
  }
  return host;
}

// Local positions are relative to each object's parent, so comparing two of them makes sense only
// under a common parent or parents with the same placement.
platform::Vector3 PositionOf(const platform::Object& o, bool local) {
  return local ? o.transform().localPosition : o.transform().position();
}
}  // namespace

void ExtentionMethods::Hide(platform::Object& _object, float _delay) {
  ExtentionMethodSport* host = Host();
  // The pending test comes first, so an earlier hide keeps its own delay: asking for 1 s while a 5
  // s hide is pending doesn't shorten it.
  if (!host || host->isHideRunning(_object)) return;
  host->Hide(_object, _delay);
}

bool ExtentionMethods::isHideRunning(const platform::Object& _object) {
  // Asks for the instance directly, so a mere query never logs the missing-host warning; no host
  // means nothing is pending.
  ExtentionMethodSport* host = ExtentionMethodSport::Instance();
  return host && host->isHideRunning(_object);
}

void ExtentionMethods::CallByDelay(platform::Object& _object, std::function<void(const std::string&)> _action,
                                   std::string _data, float _delay) {
  // The action and text are moved to the host, which has to hold them until the delay ends.
  if (ExtentionMethodSport* host = Host()) host->CallByDelay(_object, std::move(_action), std::move(_data), _delay);
}

void ExtentionMethods::CallByDelay(platform::Object& _object, std::function<void(int)> _action, int _data,
                                   float _delay) {
  if (ExtentionMethodSport* host = Host()) host->CallByDelay(_object, std::move(_action), _data, _delay);
}

void ExtentionMethods::CallByDelay(platform::Object& _object, std::function<void(int, int)> _action, int _data,
                                   int _data_1, float _delay) {
  if (ExtentionMethodSport* host = Host()) host->CallByDelay(_object, std::move(_action), _data, _data_1, _delay);
}

// Walks the text part by part: "BATH__salts" with '_' yields "BATH", an empty part and "salts",
// and returns "Bath Salts".
std::string ExtentionMethods::CapitalizeName(const std::string& _text, char _specialChar) {
  if (_text.find(_specialChar) == std::string::npos) return _text;
  std::string out;
  std::size_t start = 0;
  // With <=, a text ending in the separator gives one last empty part, which is skipped; start
  // then passes the size and the loop ends.
  while (start <= _text.size()) {
    std::size_t end = _text.find(_specialChar, start);
    if (end == std::string::npos) end = _text.size();
    std::string part = _text.substr(start, end - start);
    if (!part.empty()) {
      // The cast to unsigned char matters: std::tolower and std::toupper are undefined for
      // negative values, which a plain char may hold.
      for (char& ch : part) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
      if (!out.empty()) out += ' ';
      out += part;
    }
    start = end + 1;
  }
  // Parts may carry blanks of their own, so the ends are trimmed; if only blanks or nothing
  // remain, the result is empty.
  std::size_t b = out.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return out.substr(b, out.find_last_not_of(" \t\r\n") - b + 1);
}

float ExtentionMethods::Distance(const platform::Object& _object, const platform::Object& _objectB, bool _isLocal) {
  return platform::Vector3::Distance(PositionOf(_object, _isLocal), PositionOf(_objectB, _isLocal));
}

// The point must be in the space that _isLocal selects, since only the object's side is converted.
float ExtentionMethods::Distance(const platform::Object& _object, platform::Vector3 _objectB, bool _isLocal) {
  return platform::Vector3::Distance(PositionOf(_object, _isLocal), _objectB);
}
