/*
 * Runs the clocks of particle effects and chooses the current camera and rig. Components add
 * themselves to RenderSystem in OnCreated; it holds them by Ref and drops the empty ones at the
 * end of Advance. MainCamera and LiveRig search afresh on each call, so a change of priority, tag
 * or enabled state counts at once.
 */
#include "platform/render.h"

#include <algorithm>

namespace platform {

// ---- ParticleEffect

void ParticleEffect::Play() {
  if (run_->playing || !object().activeInHierarchy()) return;
  run_->playing = true;
  run_->time = 0;
}

void ParticleEffect::Stop() {
  run_->playing = false;
  run_->time = 0;
}

void ParticleEffect::Restart() {
  // Needed because Play returns early while the effect is already playing.
  Stop();
  Play();
}

void ParticleEffect::OnCreated() { engine().GetSystem<RenderSystem>().Add(*this); }

void ParticleEffect::OnEnabled() {
  if (playOnEnable) Restart();
}

void ParticleEffect::OnDisabled() { Stop(); }

void ParticleEffect::Tick(float dt) {
  if (!run_->playing) return;
  run_->time += dt;
  // With duration 1 and steps of 0.4 the effect stops on the third tick, at 1.2, and its time
  // returns to 0. A looping effect's time isn't wrapped and keeps growing.
  if (!loop && run_->time >= duration) Stop();
}

// ---- Material, Renderer

Color Material::GetColor(std::string_view name) const {
  auto it = colors.find(name);
  return it == colors.end() ? Color::White() : it->second;
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats.find(name);
  return it == floats.end() ? 0.0f : it->second;
}

Material& Renderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

// ---- Camera, CameraRig

Camera* Camera::Main() { return platform::engine().GetSystem<RenderSystem>().MainCamera(); }

void Camera::OnCreated() { engine().GetSystem<RenderSystem>().Add(*this); }

CameraRig* CameraRig::Live() { return platform::engine().GetSystem<RenderSystem>().LiveRig(); }

bool CameraRig::isLive() const { return engine().GetSystem<RenderSystem>().LiveRig() == this; }

void CameraRig::OnCreated() { engine().GetSystem<RenderSystem>().Add(*this); }

// Taken anew on each enable, so switching a rig off and on puts it ahead of others with equal
// priority.
void CameraRig::OnEnabled() { enabledOrder_ = engine().GetSystem<RenderSystem>().NextEnableOrder(); }

// ---- RenderSystem

Camera* RenderSystem::MainCamera() const {
  // Registration order decides when several cameras qualify. Refs can be empty here until the next
  // Advance removes them.
  for (auto& r : cameras_)
    if (Camera* c = r.get(); c && c->isActiveAndEnabled() && c->object().CompareTag("MainCamera")) return c;
  return nullptr;
}

CameraRig* RenderSystem::LiveRig() const {
  CameraRig* best = nullptr;
  for (auto& r : rigs_) {
    CameraRig* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // Given priority 10 enabled first, 10 enabled third and 5 enabled fourth, the second rig wins:
    // order only breaks ties.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->enabledOrder_ > best->enabledOrder_))
      best = c;
  }
  return best;
}

void RenderSystem::Advance() {
  const float dt = engine_.time().deltaTime();
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    ParticleEffect* p = particles_[i].get();
    if (p && p->isActiveAndEnabled()) p->Tick(dt);
  }
  std::erase_if(particles_, [](const Ref<ParticleEffect>& r) { return !r; });
  std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r; });
  std::erase_if(rigs_, [](const Ref<CameraRig>& r) { return !r; });
}

}  // namespace platform
