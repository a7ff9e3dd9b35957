#pragma once
// Character animation as state: parameters, a current state from an authored controller table, transitions on
// parameter conditions, and named clip events delivered to the object's components by method name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace platform {

enum class AnimatorParamType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParamType type = AnimatorParamType::Bool;
  double defaultValue = 0;  // bools and triggers: non-zero is set
};

// A method called on the animator's object when the clip passes `time` (seconds into the clip).
struct AnimatorEvent {
  float time = 0;
  std::string method;
};

struct AnimatorState {
  std::string name;
  float length = 1;  // clip seconds
  bool loop = false;
  std::vector<AnimatorEvent> events;
};

struct AnimatorCondition {
  enum class Kind { BoolEquals, FloatGreater, FloatLess, IntEquals, TriggerSet };
  Kind kind = Kind::TriggerSet;
  std::string parameter;
  double value = 0;

  static AnimatorCondition If(std::string p, bool v = true) { return {Kind::BoolEquals, std::move(p), v ? 1.0 : 0.0}; }
  static AnimatorCondition Greater(std::string p, float v) { return {Kind::FloatGreater, std::move(p), v}; }
  static AnimatorCondition Less(std::string p, float v) { return {Kind::FloatLess, std::move(p), v}; }
  static AnimatorCondition Equals(std::string p, int v) { return {Kind::IntEquals, std::move(p), double(v)}; }
  static AnimatorCondition Trigger(std::string p) { return {Kind::TriggerSet, std::move(p), 1}; }
};

// `from` empty means any state. An any-state transition never restarts the state it leads to.
// With an exit time, the transition waits until the state's normalized time reaches it (loops count on, so in a
// looping state it holds from the first pass onwards).
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
};

// The authored table of one kind of character; shared (read-only) by every animator of that kind.
struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
  // What is wrong with the table (unknown names, mistyped conditions, events outside their clip); empty when sound.
  std::vector<std::string> Problems() const;
};

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> c) { SetController(std::move(c)); }

  // Resets the parameters to their defaults and enters the default state. Problems of the table are logged.
  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters. An unknown name or a name of another type is a logged error, and a get then reads the zero value.
  void SetBool(std::string_view name, bool v);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int v);
  int GetInteger(std::string_view name) const;
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;

  // Enters a state at once (an unknown name is a logged error); events before the start point do not fire.
  void Play(std::string_view state, float normalizedTime = 0);
  std::string_view currentState() const;
  bool IsInState(std::string_view state) const { return state_ && currentState() == state; }
  // Seconds into the state divided by the clip length; a looping state counts on past 1, a non-looping one holds at 1.
  float normalizedTime() const;

  // Sends the event to the object's components as the clip would; no receiver is a logged error.
  void FireEvent(std::string_view method);

  float speed = 1;
  // Whether the clips move the character (getting on and off a bike) rather than its agent; recorded only.
  bool applyRootMotion = false;

  void OnCreated() override;

 private:
  friend class AnimatorSystem;
  void Tick(double dt);
  bool TryTransition();
  bool Holds(const AnimatorCondition& c, int parameter) const;
  void Link();
  void Enter(const AnimatorState& s, float normalizedTime);
  int Index(std::string_view name, AnimatorParamType type) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<double> values_;  // parallel to the controller's parameters
  // The controller's names resolved once: each state as the first state of its name, each transition's ends as such
  // (-1: any, or unknown), each condition's parameter (-1: unknown or of another type), transition by transition.
  std::vector<int> stateOf_;
  struct Ends {
    int from = -1, to = -1, firstCondition = 0;
  };
  std::vector<Ends> ends_;
  std::vector<int> conditionParameter_;
  // The transitions a frame tries, in authored order: those from any state, then those of each state (the run of
  // state s is outOfState_[outStart_[s] .. outStart_[s + 1])).
  std::vector<int> anyState_;
  std::vector<int> outStart_;
  std::vector<int> outOfState_;
  bool TryTransitionAt(std::size_t k);
  const AnimatorState* state_ = nullptr;
  double time_ = 0;               // seconds since the state was entered (from its start point)
  std::uint64_t entries_ = 0;     // counts state entries, so an event handler that switches state ends the step
  // Counts changes of the parameters' values. A try that found nothing is remembered: until a value changes or a
  // state is entered, only the transitions that wait for an exit time can go.
  void SetValue(int i, double v);
  std::uint64_t valueChanges_ = 0;
  std::uint64_t idleChanges_ = ~std::uint64_t{0}, idleEntries_ = ~std::uint64_t{0};
};

// Advances every live animator by game time times its speed, after routines and before tweens.
class AnimatorSystem final : public EngineSystem {
 public:
  explicit AnimatorSystem(Engine& e) : engine_(e) {}
  int Order() const override { return 20; }
  void Advance() override;
  void Add(Animator& a) { animators_.emplace_back(&a); }

 private:
  Engine& engine_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace platform
