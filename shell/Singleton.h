#pragma once
// Base of the scene managers: Instance finds the one component of type T in the loaded scene on first use, and again
// once the cached one was destroyed (after a scene reload). A manager the scene lacks is looked for again only once
// the scene has changed in a way that could bring one (a component added, an object activated or moved).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/scene.h"

template <class T>
class Singleton : public platform::Component {
 public:
  static T* Instance() {
    if (!instance_) {
      platform::Engine* e = platform::Engine::Current();
      if (!e) return nullptr;
      std::uint64_t version = platform::LookupVersion();
      if (absentIn_ == e && absentAt_ == version) return nullptr;
      instance_ = e->FindFirst<T>();
      absentIn_ = instance_ ? nullptr : e;
      absentAt_ = version;
    }
    return instance_.get();
  }
  // For callers that expect the manager to be there: a missing one is an error that ends the current step.
  static T& Require() {
    T* t = Instance();
    if (!t) throw std::runtime_error(std::string("missing scene manager ") + typeid(T).name());
    return *t;
  }

 private:
  // A destroyed component reads none, and ids are never reused, so a stale cache needs no reset.
  static inline platform::Ref<T> instance_;
  // The engine and the lookup version at which the last search found none.
  static inline const platform::Engine* absentIn_ = nullptr;
  static inline std::uint64_t absentAt_ = 0;
};

// Kept for scenes that carry it; no class of the game derives from it.
template <class T>
class SingletonNonDestroy : public platform::Component {
 public:
  static inline platform::Ref<T> instance;
  void OnCreated() override {
    if (instance && instance.get() != static_cast<T*>(this)) {
      platform::Destroy(object());
      return;
    }
    instance = engine().template FindFirst<T>();
    object().KeepAcrossSceneLoads();
  }
};
