/*
 * Runs a controller table as a state machine. SetController resets the parameters, has Link
 * resolve the table's names to indices and enters the starting state; after that each Tick moves
 * the clip time, fires the events passed and then tries for one transition. Setters go through
 * SetValue, whose change counter lets TryTransition skip work that cannot succeed. state_ points
 * into the controller's own vector, so the table must not be altered while an animator uses it.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform {

namespace {
const char* TypeName(AnimatorParamType t) {
  switch (t) {
    case AnimatorParamType::Bool: return "bool";
    case AnimatorParamType::Float: return "float";
    case AnimatorParamType::Int: return "int";
    case AnimatorParamType::Trigger: return "trigger";
  }
  return "?";
}

// Both float comparisons map to the one Float type. Problems and Link share this mapping, so a
// condition reported as mistyped is the same one that Link disables.
AnimatorParamType TypeOf(AnimatorCondition::Kind k) {
  switch (k) {
    case AnimatorCondition::Kind::BoolEquals: return AnimatorParamType::Bool;
    case AnimatorCondition::Kind::FloatGreater:
    case AnimatorCondition::Kind::FloatLess: return AnimatorParamType::Float;
    case AnimatorCondition::Kind::IntEquals: return AnimatorParamType::Int;
    case AnimatorCondition::Kind::TriggerSet: return AnimatorParamType::Trigger;
  }
  return AnimatorParamType::Bool;
}

// Floor for clip lengths: a state of length 0 would otherwise divide by zero in normalizedTime and
// in Tick's loop count.
constexpr float kMinLength = 1e-4f;
}  // namespace

// ---- AnimatorController

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

std::vector<std::string> AnimatorController::Problems() const {
  std::vector<std::string> out;
  if (states.empty()) out.push_back("no states");
  if (!defaultState.empty() && !FindState(defaultState)) out.push_back("no default state '" + defaultState + "'");
  for (auto& s : states)
    for (auto& e : s.events)
      if (e.time < 0 || e.time > s.length)
        out.push_back("event '" + e.method + "' of '" + s.name + "' lies outside its clip");
  for (auto& t : transitions) {
    std::string what = "transition '" + (t.from.empty() ? std::string("any") : t.from) + "' -> '" + t.to + "'";
    if (!t.from.empty() && !FindState(t.from)) out.push_back(what + ": no state '" + t.from + "'");
    if (!FindState(t.to)) out.push_back(what + ": no state '" + t.to + "'");
    // Such a transition has nothing to refuse it, so it would be taken the first time it is tried.
    if (t.conditions.empty() && !t.exitTime) out.push_back(what + ": neither conditions nor exit time");
    for (auto& c : t.conditions) {
      const AnimatorParameter* p = FindParameter(c.parameter);
      if (!p)
        out.push_back(what + ": no parameter '" + c.parameter + "'");
      else if (p->type != TypeOf(c.kind))
        out.push_back(what + ": '" + c.parameter + "' is a " + TypeName(p->type) + ", tested as a " +
                      TypeName(TypeOf(c.kind)));
    }
  }
  return out;
}

// ---- Animator

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  values_.clear();
  // Makes any remembered fruitless try stale, since it was made against the former values.
  ++valueChanges_;
  // Cleared before the early return, because the table it pointed into may just have been
  // released.
  state_ = nullptr;
  if (!controller_) return;
  // Problems are logged but do not stop the table from being used: Link marks unknown names with
  // -1, and the transitions concerned then never fire.
  for (auto& p : controller_->Problems()) log::Error("animator controller: " + p);
  for (auto& p : controller_->parameters) values_.push_back(p.defaultValue);
  Link();
  const AnimatorState* s = controller_->defaultState.empty() ? nullptr : controller_->FindState(controller_->defaultState);
  // An unknown default state falls back to the first state, just as an empty name does.
  if (!s && !controller_->states.empty()) s = &controller_->states.front();
  if (s) Enter(*s, 0);
}

// Gives the position in values_, which runs parallel to the controller's parameters, or -1 after
// logging. The first parameter of that name decides: if its type differs, the search ends there.
int Animator::Index(std::string_view name, AnimatorParamType type) const {
  // Built only for an error: parameters are set every frame.
  auto where = [&] { return "animator on '" + object().name + "'"; };
  if (!controller_) {
    log::Error(where() + " has no controller (parameter '" + std::string(name) + "')");
    return -1;
  }
  auto& ps = controller_->parameters;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (ps[i].name != name) continue;
    if (ps[i].type == type) return static_cast<int>(i);
    log::Error(where() + ": parameter '" + std::string(name) + "' is a " + TypeName(ps[i].type) + ", used as a " +
               TypeName(type));
    return -1;
  }
  log::Error(where() + " has no parameter '" + std::string(name) + "'");
  return -1;
}

// Writing an equal value does not count as a change, so game code may set the same parameter each
// frame without forcing the transitions to be tried again.
void Animator::SetValue(int i, double v) {
  if (values_[static_cast<std::size_t>(i)] == v) return;
  values_[static_cast<std::size_t>(i)] = v;
  ++valueChanges_;
}

void Animator::SetBool(std::string_view name, bool v) {
  if (int i = Index(name, AnimatorParamType::Bool); i >= 0) SetValue(i, v ? 1 : 0);
}
bool Animator::GetBool(std::string_view name) const {
  int i = Index(name, AnimatorParamType::Bool);
  return i >= 0 && values_[i] != 0;
}
void Animator::SetFloat(std::string_view name, float v) {
  if (int i = Index(name, AnimatorParamType::Float); i >= 0) SetValue(i, v);
}
float Animator::GetFloat(std::string_view name) const {
  int i = Index(name, AnimatorParamType::Float);
  return i >= 0 ? static_cast<float>(values_[i]) : 0.0f;
}
void Animator::SetInteger(std::string_view name, int v) {
  if (int i = Index(name, AnimatorParamType::Int); i >= 0) SetValue(i, v);
}
int Animator::GetInteger(std::string_view name) const {
  int i = Index(name, AnimatorParamType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetTrigger(std::string_view name) {
  if (int i = Index(name, AnimatorParamType::Trigger); i >= 0) SetValue(i, 1);
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Index(name, AnimatorParamType::Trigger); i >= 0) SetValue(i, 0);
}
bool Animator::GetTrigger(std::string_view name) const {
  int i = Index(name, AnimatorParamType::Trigger);
  return i >= 0 && values_[i] != 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
  if (!s) {
    log::Error("animator on '" + object().name + "' has no state '" + std::string(state) + "'");
    return;
  }
  Enter(*s, normalizedTime);
}

// Converts the normalized start into seconds. For a 2 second clip, 1.5 starts a looping state at 3
// seconds but a non-looping one at 2, its end. The entry count rises even when the same state is
// entered again, which is how Tick notices a restart made by an event handler.
void Animator::Enter(const AnimatorState& s, float normalizedTime) {
  state_ = &s;
  float start = std::max(normalizedTime, 0.0f);
  if (!s.loop) start = std::min(start, 1.0f);
  time_ = static_cast<double>(start) * std::max(s.length, kMinLength);
  ++entries_;
}

std::string_view Animator::currentState() const { return state_ ? std::string_view(state_->name) : std::string_view(); }

float Animator::normalizedTime() const {
  return state_ ? static_cast<float>(time_ / std::max(state_->length, kMinLength)) : 0.0f;
}

void Animator::FireEvent(std::string_view method) {
  if (!object().SendMessage(method))
    log::Error("animation event '" + std::string(method) + "' on '" + object().name + "' has no receiver");
}

void Animator::OnCreated() { engine().GetSystem<AnimatorSystem>().Add(*this); }

// Groups the transitions by source state with a counting sort. With three states and transitions
// leaving states 0, 2 and 0, outStart_ becomes {0, 2, 2, 3} and outOfState_ {0, 2, 1}: state 0
// owns transitions 0 and 2, state 1 none, state 2 transition 1.
void Animator::Link() {
  const AnimatorController& c = *controller_;
  auto stateIndex = [&](std::string_view name) {
    const AnimatorState* s = c.FindState(name);
    return s ? static_cast<int>(s - c.states.data()) : -1;
  };
  stateOf_.clear();
  for (auto& s : c.states) stateOf_.push_back(stateIndex(s.name));
  ends_.clear();
  conditionParameter_.clear();
  for (auto& t : c.transitions) {
    // The size taken before this transition's conditions are added is the index of its first one.
    ends_.push_back({t.from.empty() ? -1 : stateIndex(t.from), stateIndex(t.to),
                     static_cast<int>(conditionParameter_.size())});
    for (auto& cond : t.conditions) {
      const AnimatorParameter* p = c.FindParameter(cond.parameter);
      bool usable = p && p->type == TypeOf(cond.kind);  // else reported by Problems()
      conditionParameter_.push_back(usable ? static_cast<int>(p - c.parameters.data()) : -1);
    }
  }
  anyState_.clear();
  outOfState_.clear();
  outStart_.assign(c.states.size() + 1, 0);
  for (std::size_t k = 0; k < ends_.size(); ++k) {
    // Tests the name rather than the index, because an unknown source is -1 as well and must not
    // be treated as any state.
    if (c.transitions[k].from.empty())
      anyState_.push_back(static_cast<int>(k));
    else if (ends_[k].from >= 0)
      ++outStart_[static_cast<std::size_t>(ends_[k].from) + 1];
  }
  for (std::size_t i = 1; i < outStart_.size(); ++i) outStart_[i] += outStart_[i - 1];
  outOfState_.resize(static_cast<std::size_t>(outStart_.back()));
  // Write cursors, one per state. Going through the transitions in ascending order keeps each run
  // in authored order.
  std::vector<int> fill(outStart_.begin(), outStart_.end() - 1);
  for (std::size_t k = 0; k < ends_.size(); ++k)
    if (!c.transitions[k].from.empty() && ends_[k].from >= 0)
      outOfState_[static_cast<std::size_t>(fill[static_cast<std::size_t>(ends_[k].from)]++)] = static_cast<int>(k);
}

bool Animator::Holds(const AnimatorCondition& c, int parameter) const {
  if (parameter < 0) return false;
  double v = values_[static_cast<std::size_t>(parameter)];
  switch (c.kind) {
    case AnimatorCondition::Kind::BoolEquals: return (v != 0) == (c.value != 0);
    case AnimatorCondition::Kind::FloatGreater: return v > c.value;
    case AnimatorCondition::Kind::FloatLess: return v < c.value;
    case AnimatorCondition::Kind::IntEquals: return static_cast<int>(v) == static_cast<int>(c.value);
    case AnimatorCondition::Kind::TriggerSet: return v != 0;
  }
  return false;
}

// Any-state transitions are tried first, then those of the current state, each in authored order; one per frame.
bool Animator::TryTransition() {
  const int current = stateOf_[static_cast<std::size_t>(state_ - controller_->states.data())];
  // With no value changed and no state entered since the last fruitless try, the conditions would
  // give the same answers. Only an exit time can have been reached meanwhile, so just those
  // transitions are tried.
  const bool idle = idleChanges_ == valueChanges_ && idleEntries_ == entries_;
  auto tries = [&](int k) {
    return !(idle && !controller_->transitions[static_cast<std::size_t>(k)].exitTime) &&
           TryTransitionAt(static_cast<std::size_t>(k));
  };
  for (int k : anyState_)
    if (ends_[static_cast<std::size_t>(k)].to != current && tries(k)) return true;
  const auto s = static_cast<std::size_t>(current);
  for (int i = outStart_[s]; i < outStart_[s + 1]; ++i)
    if (tries(outOfState_[static_cast<std::size_t>(i)])) return true;
  idleChanges_ = valueChanges_;
  idleEntries_ = entries_;
  return false;
}

bool Animator::TryTransitionAt(std::size_t k) {
  const AnimatorTransition& t = controller_->transitions[k];
  const Ends& e = ends_[k];
  // Normalized time is not wrapped: in a looping 2 second clip an exit time of 0.5 holds from 1
  // second onwards, in later passes too.
  if (t.exitTime && normalizedTime() < *t.exitTime) return false;
  for (std::size_t j = 0; j < t.conditions.size(); ++j)
    if (!Holds(t.conditions[j], conditionParameter_[static_cast<std::size_t>(e.firstCondition) + j])) return false;
  // Refused before any trigger is cleared, so a transition to an unknown state does not use up its
  // triggers.
  if (e.to < 0) return false;
  const AnimatorState* to = &controller_->states[static_cast<std::size_t>(e.to)];
  // Triggers are consumed only here, once all conditions have held; a transition that fails
  // halfway leaves them set for others.
  for (auto& c : t.conditions)
    if (c.kind == AnimatorCondition::Kind::TriggerSet) SetValue(Index(c.parameter, AnimatorParamType::Trigger), 0);
  Enter(*to, 0);
  return true;
}

// Fires, in time order, every event the clip passes in [from, to): once for each loop crossed, so a long frame
// skips nothing. A non-looping clip stops at its end, and an event at the very end fires on arrival.
void Animator::Tick(double dt) {
  if (!state_) return;
  const AnimatorState& s = *state_;
  const double len = std::max(s.length, kMinLength);
  const double from = time_;
  double to = time_ + std::max(dt, 0.0);
  if (!s.loop) to = std::min(to, len);
  if (to > from) {
    // Set before the events fire, so a handler that reads normalizedTime sees the end of this
    // step.
    time_ = to;
    // A handler may destroy or disable this animator or enter another state. The reference and
    // entry count are checked after each event, and the rest of the step is then dropped,
    // transition included.
    Ref<Animator> self(this);
    const std::uint64_t entry = entries_;
    const bool ends = !s.loop && to >= len;
    // Each k is one pass of the clip. With length 1, an event at 0.25 and a step from 0.9 to 2.3,
    // k runs from 0 to 2 and the event fires at 1.25 and 2.25.
    for (double k = std::floor(from / len); k * len <= to; k += 1) {
      for (auto& e : s.events) {
        double at = k * len + e.time;
        // An event exactly at the step's end waits for the next step, which starts there, so it
        // fires once. A clip that has ended gets no next step, hence the closed bound.
        if (at < from || !(at < to || (ends && at <= to))) continue;
        FireEvent(e.method);
        if (!self || entries_ != entry || !isActiveAndEnabled()) return;
      }
      if (!s.loop) break;
    }
  }
  // Reached even when time stood still, so a finished clip or a zero speed does not block
  // transitions.
  TryTransition();
}

void AnimatorSystem::Advance() {
  const double dt = engine_.time().deltaTime();
  // Indexed, with the size read anew each time, because a handler may create an animator and Add
  // then grows the vector. Dead entries are erased only after the loop, so positions hold during
  // it.
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i].get();
    if (a && a->isActiveAndEnabled() && a->controller_) a->Tick(dt * a->speed);
  }
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace platform
