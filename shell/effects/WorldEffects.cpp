/*
 * Animates scene objects for as long as they are enabled: footprints, textures, swaying, spinning
 * and bars that face the camera. Coroutines pace the footprints and texture changes, while the
 * other motions advance in frame or fixed-step callbacks. The components are independent, and each
 * keeps its own progress. Movement that must return to a resting place is computed from a stored
 * start and not from the current pose.
 */
#include "shell/effects/WorldEffects.h"

#include "platform/random.h"
#include "shell/ReferanceManager.h"

namespace {
platform::Object* Footprint(platform::Transform& step, int i) {
  // A step with fewer than two children gives null here, and the callers skip that foot.
  platform::Transform* t = step.ChildOrNull(i);
  return t ? &t->object() : nullptr;
}
}  // namespace

void AnimateWay::HideAll() {
  for (platform::Transform* step : transform().children())
    for (int i = 0; i < 2; ++i)
      if (platform::Object* foot = Footprint(*step, i)) foot->SetActive(false);
}

void AnimateWay::OnEnabled() {
  myTransform = &object();
  HideAll();
  StartRoutine(PlayAnimation(isReverse));
}

platform::Routine AnimateWay::PlayAnimation(bool reverse) {
  for (;;) {
    // This wait lets the endless loop yield even when there are no steps, where the inner loop
    // would never pause.
    co_await platform::NextFrame{};
    HideAll();
    const int steps = transform().childCount();
    for (int n = 0; n < steps; ++n) {
      // In reverse, 5 steps are visited as 4, 3, 2, 1, 0. The count is taken once per round, so a
      // child removed meanwhile is met as null and skipped.
      platform::Transform* step = transform().ChildOrNull(reverse ? steps - 1 - n : n);
      if (!step) continue;
      if (platform::Object* first = Footprint(*step, 0)) first->SetActive(true);
      co_await platform::Seconds{waitInFeets};
      if (platform::Object* second = Footprint(*step, 1)) second->SetActive(true);
      co_await platform::Seconds{waitInsteps};
    }
  }
}

void AnimateTexture::OnFirstRun() {
  // Flip indexes the list and takes a remainder by its size, so it must not start on an empty one.
  if (!texture.empty()) StartRoutine(Flip());
}

platform::Routine AnimateTexture::Flip() {
  for (std::size_t i = 0;; i = (i + 1) % texture.size()) {
    if (auto* r = object().GetComponent<platform::MeshRenderer>()) r->material().mainTexture = texture[i];
    co_await platform::Seconds{time};
    // The list may be emptied during the wait; leaving here comes before the loop's remainder by
    // zero.
    if (texture.empty()) co_return;
  }
}

void animatedwater::OnEnabled() {
  if (auto* r = object().GetComponent<platform::Renderer>()) {
    // Scrolling continues from the material's present offset, so enabling causes no jump.
    curX = r->material().mainTextureOffset.x;
    curY = r->material().mainTextureOffset.y;
  }
}

void animatedwater::OnFixedStep() {
  const float dt = engine().time().deltaTime();
  curX += dt * speedX;
  curY += dt * speedY;
  if (auto* r = object().GetComponent<platform::Renderer>()) r->material().mainTextureOffset = {curX, curY};
}

float wiggle::Around(float centre, float range) { return engine().random().Range(centre - range, centre + range); }

void wiggle::OnFirstRun() {
  startPos = transform().position();
  startRot = transform().eulerAngles();
  NewEnds();
}

void wiggle::NewEnds() {
  startTime = static_cast<float>(engine().time().time());
  // New ends are drawn around the stored start, not the last end, so repeated rounds do not drift
  // away.
  endPos = {Around(startPos.x, posRange), Around(startPos.y, posRange), noZMove ? 0 : Around(startPos.z, posRange)};
  endRot = {lockRotToZ ? 0 : Around(startRot.x, rotRange), lockRotToZ ? 0 : Around(startRot.y, rotRange),
            Around(startRot.z, rotRange)};
}

void wiggle::OnFrame() {
  const float x = (static_cast<float>(engine().time().time()) - startTime) / animDur;
  if (x >= 1) {
    // The pose is left alone for this frame; the next one starts the new round near the start
    // pose.
    NewEnds();
    return;
  }
  // Goes out and back in one round: x of 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5 again.
  // Being near 0 at both ends hides the change to new ends.
  const float t = x < 0.5f ? 2 * x : 2 * (1 - x);
  transform().SetPosition(startPos + (endPos - startPos) * t);
  transform().SetEulerAngles(startRot + (endRot - startRot) * t);
}

void Rotator::OnFrame() { transform().Rotate({0, RotationSpeed * engine().time().deltaTime(), 0}); }

void Rotation::OnFrame() {
  // The turn is multiplied on the right, so the axis is taken in the object's own turned frame.
  transform().localRotation =
      transform().localRotation * platform::Quaternion::AxisAngle(diraction, speed * engine().time().deltaTime());
}

void BillboardBar::FindCamera() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs || !refs->PlayerCamera) return;
  if (platform::Transform* first = refs->PlayerCamera->transform().ChildOrNull(0))
    m_Camera = first->object().GetComponent<platform::Camera>();
}

void BillboardBar::OnEnabled() { FindCamera(); }

void BillboardBar::OnFrame() {
  // The camera may not exist yet at enable, so the search is repeated each frame until it
  // succeeds.
  if (!m_Camera) FindCamera();
  if (!m_Camera) return;
  const platform::Transform& cam = m_Camera->transform();
  if (useOnCustomer) {
    // Copies the camera's facing, so the object lies parallel to the view wherever it stands.
    transform().SetRotation(platform::Quaternion::LookRotation(cam.forward(), cam.up()));
    return;
  }
  platform::Vector3 toCamera = cam.position() - transform().position();
  // Dropping the height difference keeps the bar upright, turning about the vertical only.
  toCamera.y = 0;
  // A camera straight above or below leaves no horizontal direction to face, so the last rotation
  // stays.
  if (toCamera.x == 0 && toCamera.z == 0) return;
  transform().SetRotation(platform::Quaternion::LookRotation(toCamera));
}
