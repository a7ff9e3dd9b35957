#pragma once
// What would be drawn, as state only: particle effects, renderers with materials, cameras and virtual-camera rigs.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/run_state.h"
#include "platform/scene.h"

namespace platform {

// Plays for its duration and then stops by itself, unless it loops. It restarts when enabled, if asked to.
class ParticleEffect : public Component {
 public:
  float duration = 1;
  bool loop = false;
  bool playOnEnable = true;

  void Play();  // from the start, unless already playing; ignored while the object is inactive
  void Stop();
  void Restart();
  bool isPlaying() const { return run_->playing; }
  float time() const { return run_->time; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;
  void Tick(float dt);
  struct Run {
    bool playing = false;
    float time = 0;
  };
  RunState<Run> run_;
};

struct Material {
  std::string mainTexture;
  Vector2 mainTextureOffset{};
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, float, std::less<>> floats;

  void SetColor(std::string_view name, Color c) { colors.insert_or_assign(std::string(name), c); }
  Color GetColor(std::string_view name) const;  // white when unset
  void SetFloat(std::string_view name, float v) { floats.insert_or_assign(std::string(name), v); }
  float GetFloat(std::string_view name) const;  // 0 when unset
};

// Drawn while enabled (the component's own flag); each renderer owns its materials.
class Renderer : public Component {
 public:
  std::vector<Material> materials{1};
  Material& material();  // the first, made when there is none
};

// A 2D sprite drawn in the world; its colour tints it.
class SpriteRenderer : public Component {
 public:
  Color color = Color::White();
};

// The renderers of a plain mesh and of a skinned (animated) one.
class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  // The first live camera on an object tagged "MainCamera" in the current engine, or none.
  static Camera* Main();

  void OnCreated() override;
};

// A virtual camera: of the live rigs the one with the highest priority drives the view; among equals, the one
// enabled last.
class CameraRig : public Component {
 public:
  Ref<Object> follow;
  Ref<Object> lookAt;
  int priority = 10;
  float fieldOfView = 60;

  Vector3 position() const { return transform().position(); }
  bool isLive() const;
  static CameraRig* Live();  // of the current engine

  void OnCreated() override;
  void OnEnabled() override;

 private:
  friend class RenderSystem;
  std::uint64_t enabledOrder_ = 0;
};

class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(Engine& e) : engine_(e) {}
  int Order() const override { return 70; }
  void Advance() override;
  void Add(ParticleEffect& p) { particles_.emplace_back(&p); }
  void Add(Camera& c) { cameras_.emplace_back(&c); }
  void Add(CameraRig& r) { rigs_.emplace_back(&r); }
  Camera* MainCamera() const;
  CameraRig* LiveRig() const;
  std::uint64_t NextEnableOrder() { return ++enableOrder_; }

 private:
  Engine& engine_;
  std::vector<Ref<ParticleEffect>> particles_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<CameraRig>> rigs_;
  std::uint64_t enableOrder_ = 0;
};

}  // namespace platform
