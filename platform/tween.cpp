/*
 * Animates object properties and plain numbers over time. A builder fills a State and hands it to
 * TweenSystem::Add, which lists it and returns a handle sharing that State. Each Advance steps the
 * listed tweens: the delay runs out, Start reads the beginning value, WriteAt applies the eased
 * mix, and Finish writes the end and calls the completion handler. Tweens end by setting done,
 * whether finished, killed, replaced or orphaned, and are erased only at the end of Advance, so
 * callbacks may add or kill tweens meanwhile.
 */
#include "platform/tween.h"

#include <array>
#include <cmath>
#include <limits>

namespace platform::tween {

float Evaluate(Ease ease, float t) {
  // The ends are pinned because some formulas only come near them: InExpo would give about 0.001
  // at 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1, c4 = 2 * kPi / 3;
  auto p = [](float x, int n) { return std::pow(x, static_cast<float>(n)); };
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut curves join two halves at 0.5. Here 0.25 gives 2 * 0.0625 = 0.125, and 0.75 gives
    // 1 - 0.25 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - p(-2 * t + 2, 2) / 2;
    case Ease::InCubic: return p(t, 3);
    case Ease::OutCubic: return 1 - p(1 - t, 3);
    case Ease::InOutCubic: return t < 0.5f ? 4 * p(t, 3) : 1 - p(-2 * t + 2, 3) / 2;
    case Ease::InQuart: return p(t, 4);
    case Ease::OutQuart: return 1 - p(1 - t, 4);
    case Ease::InOutQuart: return t < 0.5f ? 8 * p(t, 4) : 1 - p(-2 * t + 2, 4) / 2;
    case Ease::InQuint: return p(t, 5);
    case Ease::OutQuint: return 1 - p(1 - t, 5);
    case Ease::InOutQuint: return t < 0.5f ? 16 * p(t, 5) : 1 - p(-2 * t + 2, 5) / 2;
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - p(-2 * t + 2, 2)) + 1) / 2;
    // Leaves the 0 to 1 range on purpose of the curve: at 0.5 it is 0.338 - 0.425, about -0.088.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * p(t - 1, 3) + c1 * p(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5f ? (p(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (p(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OutBounce: {
      // Four parabolas that meet at 1. At t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, and
      // the second gives 0.25 + 0.75 = 1. The later low points are 0.75, 0.9375 and 0.984375.
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) return n1 * (t - 1.5f / d1) * (t - 1.5f / d1) + 0.75f;
      if (t < 2.5f / d1) return n1 * (t - 2.25f / d1) * (t - 2.25f / d1) + 0.9375f;
      return n1 * (t - 2.625f / d1) * (t - 2.625f / d1) + 0.984375f;
    }
    // The 0.75 shift makes the sine -1 at t = 0, so the curve starts at 0; the shrinking factor
    // then lets it swing around 1 and settle.
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
  }
  // A value that no case handles behaves as linear.
  return t;
}

namespace detail {

enum class Prop : std::uint8_t { Anchored, LocalPos, WorldY, Scale, Euler, Color, GroupAlpha, Value };

// Everything about one tween. The list and the handles share it, so a handle can still ask about a
// tween that has left the list. The four slots of from and to are given their meaning by prop.
struct State {
  Engine* engine = nullptr;
  Prop prop = Prop::Value;
  // Bit i stands for slot i of from and to, so 0b010 moves only y of a position.
  unsigned mask = 1;             // channels this tween moves
  bool hasTarget = false;        // a value tween may have none
  Ref<Object> target;            // the object moved, or the value tween's owner
  Ref<Component> widget;         // for widget properties
  // Used to match tweens by object; stays 0 for a value tween without an owner.
  std::uint64_t targetId = 0;
  std::function<void(float)> onUpdate;
  std::array<float, 4> from{}, to{};

  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  std::string id;
  // A second object to find the tween by. Unlike target, its destruction does not end the tween.
  std::uint64_t idObject = 0;
  std::function<void()> onComplete;

  // Creation order; Start uses it to tell which tweens are earlier.
  std::uint64_t seq = 0;
  std::uint64_t firstFrame = 0;
  // delayClock runs until the start, elapsed from then on and across all loops.
  double delayClock = 0, elapsed = 0;
  bool started = false, paused = false, done = false;
};

}  // namespace detail

using detail::Prop;
using detail::State;

namespace {

// Seconds of slack for rounding: steps that add up to 0.999995 complete a tween of 1 second.
constexpr double kEps = 1e-5;

// Must hold before Read or Write, which use the target and widget unchecked. hasTarget tells an
// owner that was destroyed from one that was never given, and the widget is tested separately
// because a component can go while its object stays.
bool Alive(const State& s) {
  if (s.hasTarget && !s.target) return false;
  if (s.prop != Prop::Value && !s.target) return false;
  if ((s.prop == Prop::Anchored || s.prop == Prop::Color || s.prop == Prop::GroupAlpha) && !s.widget) return false;
  return true;
}

std::array<float, 4> Read(const State& s) {
  Transform& t = s.target->transform();
  switch (s.prop) {
    case Prop::Anchored: {
      auto& p = static_cast<RectTransform&>(*s.widget).anchoredPosition;
      return {p.x, p.y, 0, 0};
    }
    case Prop::LocalPos: return {t.localPosition->x, t.localPosition->y, t.localPosition->z, 0};
    // World height is a single channel and sits in slot 0, unlike the y of a local position in
    // slot 1.
    case Prop::WorldY: return {t.position().y, 0, 0, 0};
    case Prop::Scale: return {t.localScale->x, t.localScale->y, t.localScale->z, 0};
    case Prop::Euler: {
      Vector3 e = t.localEulerAngles();
      return {e.x, e.y, e.z, 0};
    }
    case Prop::Color: {
      Color c = static_cast<Graphic&>(*s.widget).color;
      return {c.r, c.g, c.b, c.a};
    }
    case Prop::GroupAlpha: return {static_cast<CanvasGroup&>(*s.widget).alpha, 0, 0, 0};
    case Prop::Value: break;
  }
  return s.from;
}

// Writes the moved channels; the others keep what the property holds now (another tween may be moving them).
void Write(State& s, const std::array<float, 4>& v) {
  if (s.prop == Prop::Value) {
    // A false result from Guard ends the tween, so the handler is not called again on later
    // frames.
    if (s.onUpdate && !s.engine->Guard("tween update", [&] { s.onUpdate(v[0]); })) s.done = true;
    return;
  }
  std::array<float, 4> cur = s.prop == Prop::Euler ? v : Read(s);  // Euler: unmoved axes hold their start value
  for (int i = 0; i < 4; ++i)
    if (s.mask & (1u << i)) cur[i] = v[i];
  Transform& t = s.target->transform();
  switch (s.prop) {
    case Prop::Anchored: static_cast<RectTransform&>(*s.widget).anchoredPosition = {cur[0], cur[1]}; break;
    case Prop::LocalPos: t.localPosition = {cur[0], cur[1], cur[2]}; break;
    case Prop::WorldY: {
      // Read afresh so that x and z keep whatever else is moving them.
      Vector3 p = t.position();
      t.SetPosition({p.x, cur[0], p.z});
      break;
    }
    case Prop::Scale: t.localScale = {cur[0], cur[1], cur[2]}; break;
    case Prop::Euler: t.localRotation = Quaternion::Euler({cur[0], cur[1], cur[2]}); break;
    case Prop::Color: static_cast<Graphic&>(*s.widget).color = {cur[0], cur[1], cur[2], cur[3]}; break;
    case Prop::GroupAlpha: static_cast<CanvasGroup&>(*s.widget).alpha = cur[0]; break;
    case Prop::Value: break;
  }
}

// e may lie outside 0 to 1 for the back and elastic curves, and the mix then overshoots: from 0 to
// 10 with e = -0.088 writes -0.88.
void WriteAt(State& s, float e) {
  std::array<float, 4> v{};
  // This form lands exactly on from at 0 and on to at 1.
  for (int i = 0; i < 4; ++i) v[i] = s.from[i] * (1 - e) + s.to[i] * e;
  Write(s, v);
}

void Finish(State& s) {
  // An even number of ping-pong rounds ends where it began: 2 loops finish on from, 3 on to. An
  // endless tween completed by Kill lands on to.
  bool backAtStart = s.loopType == LoopType::PingPong && s.loops > 0 && s.loops % 2 == 0;
  if (Alive(s)) Write(s, backAtStart ? s.from : s.to);
  // Set before the handler runs, so killing this tween from inside it does nothing.
  s.done = true;
  if (s.onComplete) {
    // Copied, because the handler may replace onComplete through a handle while it is running.
    auto fn = s.onComplete;
    s.engine->Guard("tween completion", fn);
  }
}

}  // namespace

// ---- the handle

Tween& Tween::SetEase(Ease e) {
  // The setters do nothing on an empty handle. StepTween reads the fields on each step, so a
  // change to a running tween shows on its next one.
  if (s_) s_->ease = e;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Matters only until the tween has started; after that the delay is not looked at.
  if (s_) s_->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  if (s_) {
    // Any negative count means endless, and 0 becomes a single round.
    s_->loops = count < 0 ? -1 : std::max(count, 1);
    s_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (s_) s_->id = std::move(id);
  return *this;
}
Tween& Tween::SetId(const Object& id) {
  if (s_) s_->idObject = id.id();
  return *this;
}
Tween& Tween::SetRealTime(bool real) {
  if (s_) s_->realTime = real;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}
void Tween::Pause() {
  // Advance skips a paused tween entirely, so its delay stands still as well.
  if (s_) s_->paused = true;
}
void Tween::Resume() {
  if (s_) s_->paused = false;
}
bool Tween::IsActive() const { return s_ && !s_->done; }
bool Tween::IsPlaying() const { return IsActive() && !s_->paused; }

// ---- the system

namespace {

// Reads the start, turns each rotation axis the short way, and replaces the earlier tweens on the same property.
void Start(State& s, std::vector<std::shared_ptr<State>>& all) {
  s.started = true;
  // Read after the delay, so the motion begins from what the property holds then, not from what it
  // held when the tween was made. A value tween keeps the from it was given.
  if (s.prop != Prop::Value) s.from = Read(s);
  if (s.prop == Prop::Euler) {
    for (int i = 0; i < 3; ++i) {
      if (!(s.mask & (1u << i))) {
        // Write sends all three angles for a rotation, so an unmoved axis needs equal ends to stay
        // still.
        s.to[i] = s.from[i];
        continue;
      }
      // Wraps the turn into -180 up to, but not including, 180, then shifts from so that the end
      // is exactly the requested angle. From 350 to 10: -340 + 180 = -160, plus 360 is 200, so
      // from becomes 10 - 20 = -10 and the turn is 20 degrees forward. A target a full 360 away
      // gives no turn.
      float d = std::fmod(s.to[i] - s.from[i] + 180.0f, 360.0f);
      if (d < 0) d += 360.0f;
      s.from[i] = s.to[i] - (d - 180.0f);
    }
  }
  if (s.prop == Prop::Value) return;
  // One shared channel is enough to end the earlier tween completely, without its completion
  // handler: a Fade started during a ColorTo also stops the red, green and blue. Tweens of x and
  // of y have separate bits and run side by side. Earlier tweens still waiting out their delay are
  // ended too.
  for (auto& o : all)
    if (o->seq < s.seq && !o->done && o->prop == s.prop && o->targetId == s.targetId && (o->mask & s.mask))
      o->done = true;
}

// Moves one tween by dt seconds.
void StepTween(State& s, double dt, std::vector<std::shared_ptr<State>>& all) {
  if (!s.started) {
    s.delayClock += dt;
    if (s.delayClock + kEps < s.delay) return;
    // Time beyond the delay goes into the motion: with a delay of 0.05 and steps of 0.02, the
    // third step starts the tween with 0.01 already elapsed.
    dt = std::max(0.0, s.delayClock - s.delay);
    Start(s, all);
  }
  s.elapsed += dt;
  double d = s.duration;
  // A zero duration finishes at once, even when endless, which also keeps the divisions below from
  // dividing by zero.
  if (d <= 0 || (s.loops > 0 && s.elapsed + kEps >= d * s.loops)) {
    Finish(s);
    return;
  }
  // k counts the completed rounds. With a duration of 2 and elapsed 3.5, k is 1 and local is 0.75;
  // ping-pong runs odd rounds backwards, so p is 0.25. The slack can push k up slightly early and
  // make the remainder negative, hence the clamp.
  double k = std::floor((s.elapsed + kEps) / d);
  double local = std::clamp((s.elapsed - k * d) / d, 0.0, 1.0);
  bool backwards = s.loopType == LoopType::PingPong && std::fmod(k, 2.0) == 1.0;
  float p = static_cast<float>(backwards ? 1 - local : local);
  WriteAt(s, Evaluate(s.ease, p));
}

}  // namespace

TweenSystem::~TweenSystem() = default;

Tween TweenSystem::Add(std::shared_ptr<State> s) {
  s->engine = &engine_;
  s->seq = ++seq_;
  // Held back until the next frame, so a tween behaves the same whether it was added before or
  // after this frame's Advance.
  s->firstFrame = engine_.time().frameCount() + 1;
  if (!Alive(*s)) s->done = true;
  tweens_.push_back(s);
  return Tween(std::move(s));
}

void TweenSystem::Advance() {
  const Time& time = engine_.time();
  // Index loop: callbacks may add tweens (they wait for the next frame) or kill any (erased below).
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    // The reference survives growth of the list, since the list holds pointers and the State
    // itself does not move.
    State& s = *tweens_[i];
    if (s.done || s.paused || time.frameCount() < s.firstFrame) continue;
    // A tween whose target is gone ends silently; its completion handler is not called.
    if (!Alive(s)) {
      s.done = true;
      continue;
    }
    StepTween(s, s.realTime ? time.unscaledDeltaTime() : time.deltaTime(), tweens_);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<State>& s) { return s->done; });
}

// Counts waiting and paused tweens too, but not ended ones that are still listed.
std::size_t TweenSystem::ActiveCount() const {
  std::size_t n = 0;
  for (auto& s : tweens_) n += s->done ? 0 : 1;
  return n;
}

// Returns how many tweens matched. It goes by index because fn may run a completion handler that
// adds tweens; a new one that matches is visited in the same pass.
template <class Match>
int TweenSystem::ForEach(Match match, const std::function<void(State&)>& fn) {
  int n = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    State& s = *tweens_[i];
    if (s.done || !match(s)) continue;
    ++n;
    fn(s);
  }
  return n;
}

namespace {
void KillOne(State& s, bool complete, std::vector<std::shared_ptr<State>>& all) {
  if (s.done) return;
  if (!complete) {
    s.done = true;
    return;
  }
  // A tween completed before its start still has to read from, which an even ping-pong ends on,
  // and to replace earlier tweens on the same property.
  if (!s.started && Alive(s)) Start(s, all);
  Finish(s);
}
}  // namespace

int TweenSystem::Kill(std::string_view id, bool complete) {
  // Tweens without a name are never matched, not even by an empty id.
  return ForEach([&](const State& s) { return !s.id.empty() && s.id == id; },
                 [&](State& s) { KillOne(s, complete, tweens_); });
}
int TweenSystem::Kill(const Object& o, bool complete) {
  // Finds tweens that move or belong to the object as well as those tagged with it through SetId.
  return ForEach([&](const State& s) { return s.targetId == o.id() || s.idObject == o.id(); },
                 [&](State& s) { KillOne(s, complete, tweens_); });
}
int TweenSystem::SetPaused(std::string_view id, bool paused) {
  return ForEach([&](const State& s) { return !s.id.empty() && s.id == id; }, [&](State& s) { s.paused = paused; });
}
int TweenSystem::SetPaused(const Object& o, bool paused) {
  return ForEach([&](const State& s) { return s.targetId == o.id() || s.idObject == o.id(); },
                 [&](State& s) { s.paused = paused; });
}

void TweenSystem::Kill(State& s, bool complete) { KillOne(s, complete, tweens_); }

void Tween::Kill(bool complete) {
  // Goes through the system because completing an unstarted tween needs the whole list.
  if (s_ && !s_->done) s_->engine->GetSystem<TweenSystem>().Kill(*s_, complete);
}

// ---- builders

namespace {

// Slots of to outside the mask are placeholders and are never written to the property.
Tween Make(Object& obj, Component* widget, Prop prop, unsigned mask, std::array<float, 4> to, float seconds) {
  auto s = std::make_shared<State>();
  s->prop = prop;
  s->mask = mask;
  s->hasTarget = true;
  s->target = Ref<Object>(&obj);
  s->widget = Ref<Component>(widget);
  s->targetId = obj.id();
  s->to = to;
  s->duration = std::max(0.0f, seconds);
  return obj.engine().GetSystem<TweenSystem>().Add(std::move(s));
}

}  // namespace

Tween AnchorPos(RectTransform& r, Vector2 to, float sec) {
  return Make(r.object(), &r, Prop::Anchored, 0b11, {to.x, to.y, 0, 0}, sec);
}
Tween AnchorPosX(RectTransform& r, float x, float sec) { return Make(r.object(), &r, Prop::Anchored, 0b01, {x, 0, 0, 0}, sec); }
Tween AnchorPosY(RectTransform& r, float y, float sec) { return Make(r.object(), &r, Prop::Anchored, 0b10, {0, y, 0, 0}, sec); }
Tween LocalMove(Transform& t, Vector3 to, float sec) {
  return Make(t.object(), nullptr, Prop::LocalPos, 0b111, {to.x, to.y, to.z, 0}, sec);
}
Tween LocalMoveX(Transform& t, float x, float sec) { return Make(t.object(), nullptr, Prop::LocalPos, 0b001, {x, 0, 0, 0}, sec); }
Tween LocalMoveY(Transform& t, float y, float sec) { return Make(t.object(), nullptr, Prop::LocalPos, 0b010, {0, y, 0, 0}, sec); }
Tween LocalMoveZ(Transform& t, float z, float sec) { return Make(t.object(), nullptr, Prop::LocalPos, 0b100, {0, 0, z, 0}, sec); }
Tween MoveY(Transform& t, float y, float sec) { return Make(t.object(), nullptr, Prop::WorldY, 0b1, {y, 0, 0, 0}, sec); }
Tween Scale(Transform& t, Vector3 to, float sec) {
  return Make(t.object(), nullptr, Prop::Scale, 0b111, {to.x, to.y, to.z, 0}, sec);
}
Tween Rotate(Transform& t, Vector3 e, float sec) {
  return Make(t.object(), nullptr, Prop::Euler, 0b111, {e.x, e.y, e.z, 0}, sec);
}
Tween LocalYaw(Transform& t, float deg, float sec) { return Make(t.object(), nullptr, Prop::Euler, 0b010, {0, deg, 0, 0}, sec); }
// Only slot 3, the alpha, is moved; the zeros do not touch the color.
Tween Fade(Graphic& g, float a, float sec) { return Make(g.object(), &g, Prop::Color, 0b1000, {0, 0, 0, a}, sec); }
Tween Fade(CanvasGroup& g, float a, float sec) { return Make(g.object(), &g, Prop::GroupAlpha, 0b1, {a, 0, 0, 0}, sec); }
Tween ColorTo(Graphic& g, Color c, float sec) { return Make(g.object(), &g, Prop::Color, 0b1111, {c.r, c.g, c.b, c.a}, sec); }

// With an owner the tween ends when the owner is destroyed and can be found by it; without one it
// runs in the engine that engine() returns and is found only by its id or handle.
Tween Value(float from, float to, float sec, std::function<void(float)> onUpdate, Object* owner) {
  auto s = std::make_shared<State>();
  s->prop = Prop::Value;
  s->from = {from, 0, 0, 0};
  s->to = {to, 0, 0, 0};
  s->duration = std::max(0.0f, sec);
  s->onUpdate = std::move(onUpdate);
  if (owner) {
    s->hasTarget = true;
    s->target = Ref<Object>(owner);
    s->targetId = owner->id();
  }
  Engine& e = owner ? owner->engine() : engine();
  return e.GetSystem<TweenSystem>().Add(std::move(s));
}

int Kill(std::string_view id, bool complete) { return engine().GetSystem<TweenSystem>().Kill(id, complete); }
int Kill(const Object& o, bool complete) { return o.engine().GetSystem<TweenSystem>().Kill(o, complete); }
// Calls by id reach only the engine that engine() returns, while calls by object use the object's
// own. Tweens already paused are counted too.
int Pause(std::string_view id) { return engine().GetSystem<TweenSystem>().SetPaused(id, true); }
int Pause(const Object& o) { return o.engine().GetSystem<TweenSystem>().SetPaused(o, true); }
int Resume(std::string_view id) { return engine().GetSystem<TweenSystem>().SetPaused(id, false); }
int Resume(const Object& o) { return o.engine().GetSystem<TweenSystem>().SetPaused(o, false); }

}  // namespace platform::tween
