#pragma once
// The scene's host of delayed hides and delayed calls. The waits run as routines of this host, so they count game
// time and end with it: deactivating the host or unloading the scene drops every pending one unrun.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

class ExtentionMethodSport : public Singleton<ExtentionMethodSport> {
 public:
  // Objects with a pending hide, and owners of pending calls, by object id. Ids are never reused, so an entry
  // left by an object destroyed while pending can never make a later object look pending.
  std::vector<std::uint64_t> Object_Hide;
  std::vector<std::uint64_t> Object_CallByDelay;

  // Deactivates the object after the delay if it still exists. Does not look for a pending hide of it.
  void Hide(platform::Object& _object, float _delay);
  bool isHideRunning(const platform::Object& _object) const;
  // Calls the action after the delay if the owner still exists; dropped when it was destroyed meanwhile.
  void CallByDelay(platform::Object& _object, std::function<void(const std::string&)> _action, std::string _data,
                   float _delay);
  void CallByDelay(platform::Object& _object, std::function<void(int)> _action, int _data, float _delay);
  void CallByDelay(platform::Object& _object, std::function<void(int, int)> _action, int _data, int _data_1,
                   float _delay);

 private:
  platform::Routine HideObject(platform::Ref<platform::Object> _object, std::uint64_t id, float _delay);
  platform::Routine CallByDelayObject(platform::Ref<platform::Object> _object, std::uint64_t id,
                                      std::function<void()> call, float _delay);
  void StartCall(platform::Object& owner, std::function<void()> call, float delay);
};
