#pragma once
// Tweens: a property moved to a target over time with an ease. They advance once per frame, after routines and
// delayed calls, in game time unless asked for real time; one made in a frame first moves in the next frame. The
// start value is read when the delay ends, and the end value is written exactly. They keep running on inactive
// objects and stop, without completing, when their target is destroyed. When a tween starts, it replaces (kills
// without completing) the earlier-made tweens on the same property of the same target.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace platform::tween {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  OutBounce, OutElastic,
};
// The ease of a tween that was given none.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction: exactly 0 at t <= 0 and 1 at t >= 1; Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, PingPong };

namespace detail {
struct State;
}

// A handle to one tween; a default or finished handle ignores every call. Valid while its engine lives.
class Tween {
 public:
  Tween() = default;
  Tween& SetEase(Ease e);
  Tween& SetDelay(float seconds);
  // Plays count times (-1: endless); ping-pong plays every second loop backwards. The delay comes once.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  Tween& SetId(const Object& id);
  Tween& SetRealTime(bool real = true);
  // Called (guarded) when the last loop ends, or on a kill that completes.
  Tween& OnComplete(std::function<void()> fn);

  void Pause();
  void Resume();
  // With complete, the end value is written and the completion called.
  void Kill(bool complete = false);
  bool IsActive() const;   // neither finished nor killed
  bool IsPlaying() const;  // active and not paused

 private:
  friend class TweenSystem;
  explicit Tween(std::shared_ptr<detail::State> s) : s_(std::move(s)) {}
  std::shared_ptr<detail::State> s_;
};

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& e) : engine_(e) {}
  ~TweenSystem() override;
  int Order() const override { return 30; }
  void Advance() override;

  Tween Add(std::shared_ptr<detail::State> s);
  // By string id, or by object: tweens whose target or id is that object. They return how many matched.
  int Kill(std::string_view id, bool complete);
  int Kill(const Object& targetOrId, bool complete);
  void Kill(detail::State& s, bool complete);
  int SetPaused(std::string_view id, bool paused);
  int SetPaused(const Object& targetOrId, bool paused);
  std::size_t ActiveCount() const;

 private:
  template <class Match>
  int ForEach(Match match, const std::function<void(detail::State&)>& fn);
  Engine& engine_;
  std::vector<std::shared_ptr<detail::State>> tweens_;
  std::uint64_t seq_ = 0;
};

// Anchored position of a rectangle: both axes, x or y.
Tween AnchorPos(RectTransform& rect, Vector2 to, float seconds);
Tween AnchorPosX(RectTransform& rect, float x, float seconds);
Tween AnchorPosY(RectTransform& rect, float y, float seconds);
// Local position: all axes or one.
Tween LocalMove(Transform& t, Vector3 to, float seconds);
Tween LocalMoveX(Transform& t, float x, float seconds);
Tween LocalMoveY(Transform& t, float y, float seconds);
Tween LocalMoveZ(Transform& t, float z, float seconds);
// World position height.
Tween MoveY(Transform& t, float worldY, float seconds);
Tween Scale(Transform& t, Vector3 to, float seconds);
// Local Euler angles in degrees, each axis the short way round; LocalYaw turns about y only.
Tween Rotate(Transform& t, Vector3 localEuler, float seconds);
Tween LocalYaw(Transform& t, float degrees, float seconds);
Tween Fade(Graphic& g, float alpha, float seconds);
Tween Fade(CanvasGroup& g, float alpha, float seconds);
Tween ColorTo(Graphic& g, Color to, float seconds);
// A plain value handed to onUpdate each frame; with an owner it stops when the owner is destroyed and is found by
// Kill(owner). Runs on the current engine.
Tween Value(float from, float to, float seconds, std::function<void(float)> onUpdate, Object* owner = nullptr);

// Control on the current engine (the object's engine for the object forms).
int Kill(std::string_view id, bool complete = false);
int Kill(const Object& targetOrId, bool complete = false);
int Pause(std::string_view id);
int Pause(const Object& targetOrId);
int Resume(std::string_view id);
int Resume(const Object& targetOrId);

}  // namespace platform::tween
