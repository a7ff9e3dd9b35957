/*
 * Runs each delayed hide or call as a routine that enters an id in a list, waits, acts and takes
 * the id out again. The CallByDelay overloads bind their data into a call without arguments and
 * share StartCall, so one routine serves them all. The lists are records for lookup; the reference
 * held by the routine decides whether the action still runs.
 */
#include "shell/effects/ExtentionMethodSport.h"

#include <algorithm>

namespace {
void EraseOne(std::vector<std::uint64_t>& list, std::uint64_t id) {
  // Removes a single entry: with two hides pending for one object, the first to finish leaves the
  // other's entry, and isHideRunning stays true.
  auto it = std::find(list.begin(), list.end(), id);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void ExtentionMethodSport::Hide(platform::Object& _object, float _delay) {
  StartRoutine(HideObject(&_object, _object.id(), _delay));
}

bool ExtentionMethodSport::isHideRunning(const platform::Object& _object) const {
  return std::find(Object_Hide.begin(), Object_Hide.end(), _object.id()) != Object_Hide.end();
}

void ExtentionMethodSport::CallByDelay(platform::Object& _object, std::function<void(const std::string&)> _action,
                                       std::string _data, float _delay) {
  // Both are moved into the closure, so they live until the wait is over.
  StartCall(_object, [a = std::move(_action), d = std::move(_data)] { a(d); }, _delay);
}

void ExtentionMethodSport::CallByDelay(platform::Object& _object, std::function<void(int)> _action, int _data,
                                       float _delay) {
  StartCall(_object, [a = std::move(_action), _data] { a(_data); }, _delay);
}

void ExtentionMethodSport::CallByDelay(platform::Object& _object, std::function<void(int, int)> _action, int _data,
                                       int _data_1, float _delay) {
  StartCall(_object, [a = std::move(_action), _data, _data_1] { a(_data, _data_1); }, _delay);
}

void ExtentionMethodSport::StartCall(platform::Object& owner, std::function<void()> call, float delay) {
  StartRoutine(CallByDelayObject(&owner, owner.id(), std::move(call), delay));
}

platform::Routine ExtentionMethodSport::HideObject(platform::Ref<platform::Object> _object, std::uint64_t id,
                                                   float _delay) {
  Object_Hide.push_back(id);
  co_await platform::Seconds{_delay};
  if (!_object) co_return;  // destroyed meanwhile: its entry stays, matching nothing
  _object->SetActive(false);
  EraseOne(Object_Hide, id);
}

platform::Routine ExtentionMethodSport::CallByDelayObject(platform::Ref<platform::Object> _object, std::uint64_t id,
                                                          std::function<void()> call, float _delay) {
  Object_CallByDelay.push_back(id);
  co_await platform::Seconds{_delay};
  if (!_object) co_return;
  call();
  // Erased after the call, by the saved id, which works even if the call destroyed the owner.
  EraseOne(Object_CallByDelay, id);
}
