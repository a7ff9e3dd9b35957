/*
 * A repeating routine looks for colliders around the sensor and keeps those inside the view angle
 * with no obstacle between. Each look rebuilds visibleTargets and the three sight flags without a
 * pause in between, so other code reads a finished result. Disabling stops the routine and clears
 * the sight. Separately, DrawFieldOfView casts a fan of rays, refines obstacle edges with FindEdge
 * and fills the vertex and triangle lists of the cone.
 */
#include "world/GenralFieldOfView.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "shell/LevelManager.h"
#include "trade/SupplierModel.h"

namespace GenralView {

using platform::Vector3;

void GenralFieldOfView::OnEnabled() {
  // The first enabling, before the first run, leaves the start to OnFirstRun; later ones resume
  // the scan here.
  if (*firstRunDone_) StartScan();
}

void GenralFieldOfView::OnFirstRun() {
  *firstRunDone_ = true;
  StartScan();
}

void GenralFieldOfView::OnDisabled() {
  StopRoutine(*scan_);
  *scan_ = {};
  // Without this a disabled sensor would go on reporting whoever it saw last.
  ClearSight();
}

void GenralFieldOfView::StartScan() {
  // Both hooks may call this, and the check keeps a second scan from running beside the first.
  if (IsRoutineRunning(*scan_)) return;
  *scan_ = StartRoutine(FindTargetsWithDelay(kScanInterval));
}

bool GenralFieldOfView::IsScanning() const { return IsRoutineRunning(*scan_); }

void GenralFieldOfView::ClearSight() {
  IsPlayerInView = false;
  IsNpcInView = false;
  IsSupplierInView = false;
  visibleTargets.clear();
}

platform::Routine GenralFieldOfView::FindTargetsWithDelay(float delay) {
  while (true) {
    co_await platform::Seconds{delay};
    FindVisibleTargets();
  }
}

void GenralFieldOfView::FindVisibleTargets() {
  visibleTargets.clear();
  std::vector<platform::Collider*>& found = *overlap_;
  // Room for a crowded street at once, so that a busier look than any before takes nothing from the heap.
  if (found.capacity() == 0) found.reserve(64);
  if (visibleTargets.capacity() == 0) visibleTargets.reserve(16);
  const Vector3 eye = transform().position();
  platform::Physics::World().OverlapSphere(eye, viewRadius, targetMask, platform::TriggerMode::Ignore, found);
  IsPlayerInView = false;
  IsNpcInView = false;
  IsSupplierInView = false;
  LevelManager* lm = LevelManager::Instance();
  const Vector3 forward = transform().forward();
  // The angle is measured from straight ahead to either side, so a viewAngle of 90 accepts targets
  // less than 45 degrees off.
  const float half = viewAngle / 2;
  for (platform::Collider* c : found) {
    if (!c || c->destroyed()) continue;
    platform::Object& target = c->object();
    Vector3 to = target.transform().position() - eye;
    float length = to.Length();
    Vector3 dir = to.Normalized();
    // Rounding can push the dot product just past 1, where acos gives no number.
    float cosine = std::clamp(Vector3::Dot(forward, dir), -1.0f, 1.0f);
    float angle = std::acos(cosine) * platform::kRad2Deg;
    // A target exactly at the sensor has no direction and counts as straight ahead.
    if (length < 1e-6f) angle = 0;
    if (!(angle < half)) continue;
    if (length > 0 &&
        platform::Physics::Raycast(eye, dir, length, obstacleMask, platform::TriggerMode::Ignore).has_value())
      continue;
    // A player inside a house doesn't raise the flag, yet is still added to visibleTargets.
    if (target.CompareTag("Player")) IsPlayerInView = !(lm && lm->isPlayerInHouse);
    if (target.CompareTag("Usable")) {
      bool supplier = target.GetComponent<SupplierModel>() != nullptr;
      IsSupplierInView = supplier;
      IsNpcInView = !supplier;
    }
    visibleTargets.emplace_back(&target);
  }
}

// ---- the developer cone mesh

Vector3 GenralFieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += transform().eulerYaw();
  float a = angleInDegrees * platform::kDeg2Rad;
  // Yaw 0 points along +z and 90 along +x, hence sine for x and cosine for z.
  return {std::sin(a), 0, std::cos(a)};
}

ViewCastInfo GenralFieldOfView::ViewCast(float globalAngle) {
  Vector3 dir = DirFromAngle(globalAngle, true);
  Vector3 eye = transform().position();
  auto hit = platform::Physics::Raycast(eye, dir, viewRadius, obstacleMask, platform::TriggerMode::Ignore);
  if (hit) return {true, hit->point, hit->distance, globalAngle};
  // A miss still yields a point, at full radius, so the cone keeps its outer rim.
  return {false, eye + dir * viewRadius, viewRadius, globalAngle};
}

// Halves the angle between two differing rays to close in on an obstacle's edge: between 10 and 20
// degrees it tries 15, then 12.5 or 17.5. A side that never moved returns a zero point, which
// DrawFieldOfView leaves out.
EdgeInfo GenralFieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) {
  float minAngle = minViewCast.angle;
  float maxAngle = maxViewCast.angle;
  Vector3 minPoint{}, maxPoint{};
  for (int i = 0; i < edgeResolveIterations; ++i) {
    float angle = (minAngle + maxAngle) / 2;
    ViewCastInfo cast = ViewCast(angle);
    bool thresholdExceeded = std::fabs(minViewCast.dst - cast.dst) > edgeDstThreshold;
    if (cast.hit == minViewCast.hit && !thresholdExceeded) {
      minAngle = angle;
      minPoint = cast.point;
    } else {
      maxAngle = angle;
      maxPoint = cast.point;
    }
  }
  return {minPoint, maxPoint};
}

void GenralFieldOfView::DrawFieldOfView() {
  // A viewAngle of 90 at a resolution of 0.1 gives 9 steps of 10 degrees, so 10 rays. At least one
  // step is kept because the next division needs it.
  int stepCount = static_cast<int>(std::lround(viewAngle * meshResolution));
  if (stepCount < 1) stepCount = 1;
  float stepAngle = viewAngle / static_cast<float>(stepCount);
  std::vector<Vector3> points;
  ViewCastInfo previous;
  const float yaw = transform().eulerYaw();
  for (int i = 0; i <= stepCount; ++i) {
    float angle = yaw - viewAngle / 2 + stepAngle * static_cast<float>(i);
    ViewCastInfo cast = ViewCast(angle);
    if (i > 0) {
      bool thresholdExceeded = std::fabs(previous.dst - cast.dst) > edgeDstThreshold;
      // Two misses have no edge between them; two hits have one only when their distances differ
      // by more than the threshold, as with one obstacle behind another.
      if (previous.hit != cast.hit || (previous.hit && cast.hit && thresholdExceeded)) {
        EdgeInfo edge = FindEdge(previous, cast);
        if (!(edge.pointA == Vector3{})) points.push_back(edge.pointA);
        if (!(edge.pointB == Vector3{})) points.push_back(edge.pointB);
      }
    }
    points.push_back(cast.point);
    previous = cast;
  }
  viewMeshVertices.clear();
  viewMeshTriangles.clear();
  // Vertex 0 is the sensor itself in local space, the corner shared by the whole fan.
  viewMeshVertices.push_back({});
  for (const Vector3& p : points)
    viewMeshVertices.push_back(transform().InverseTransformPoint(p) + Vector3::Forward() * maskCutawayDst);
  // Point k sits at vertex k + 1, so four points give the triangles 0-1-2, 0-2-3 and 0-3-4.
  for (int k = 0; k + 1 < static_cast<int>(points.size()); ++k) {
    viewMeshTriangles.push_back(0);
    viewMeshTriangles.push_back(k + 1);
    viewMeshTriangles.push_back(k + 2);
  }
}

}  // namespace GenralView
