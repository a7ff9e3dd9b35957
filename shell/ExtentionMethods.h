#pragma once
// Shared helpers: delayed hides and calls on the scene's ExtentionMethodSport host, name formatting and distances.
// Delays are in game time, so they stand still while the time scale is 0; a delay of 0 acts in the next frame.
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/object.h"

class ExtentionMethods {
 public:
  // Deactivates the object after the delay, provided it still exists then; a request while one is pending for the
  // same object is dropped.
  static void Hide(platform::Object& _object, float _delay);
  static bool isHideRunning(const platform::Object& _object);
  // Calls the action with the data after the delay, unless the owner was destroyed meanwhile.
  static void CallByDelay(platform::Object& _object, std::function<void(const std::string&)> _action,
                          std::string _data, float _delay);
  static void CallByDelay(platform::Object& _object, std::function<void(int)> _action, int _data, float _delay);
  static void CallByDelay(platform::Object& _object, std::function<void(int, int)> _action, int _data, int _data_1,
                          float _delay);

  // "Bath_salts" with '_' gives "Bath Salts": each part lower-cased with a capital first letter, joined by
  // spaces. A text without the separator is returned as it is; empty parts are dropped.
  static std::string CapitalizeName(const std::string& _text, char _specialChar);

  static float Distance(const platform::Object& _object, const platform::Object& _objectB, bool _isLocal);
  static float Distance(const platform::Object& _object, platform::Vector3 _objectB, bool _isLocal);
};
