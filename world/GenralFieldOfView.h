#pragma once
// The sight sensor of officers, armed pedestrians and the informer: five times a second of game time it collects the
// targets inside its view cone that no obstacle hides. Its readers take the flags of the last scan every frame.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"

namespace GenralView {

// One ray of the developer cone mesh.
struct ViewCastInfo {
  bool hit = false;
  platform::Vector3 point{};
  float dst = 0;
  float angle = 0;
};

// The last points on either side of an edge of the developer cone mesh.
struct EdgeInfo {
  platform::Vector3 pointA{};
  platform::Vector3 pointB{};
};

class GenralFieldOfView : public platform::Component {
 public:
  static constexpr float kScanInterval = 0.2f;

  float viewRadius = 20;
  float viewAngle = 120;  // full opening, degrees
  platform::LayerMask targetMask = platform::kAllLayers;
  platform::LayerMask obstacleMask = 0;
  bool IsPlayerInView = false;
  bool IsNpcInView = false;
  bool IsSupplierInView = false;
  std::vector<platform::Ref<platform::Object>> visibleTargets;
  float meshResolution = 1;
  int edgeResolveIterations = 4;
  float edgeDstThreshold = 0.5f;
  float maskCutawayDst = 0.1f;
  // The developer cone mesh, in the sensor's local space: vertex 0 is the sensor, triangles fan out from it. Filled
  // only by DrawFieldOfView, which nothing in play calls.
  std::vector<platform::Vector3> viewMeshVertices;
  std::vector<int> viewMeshTriangles;

  // The scan starts when the sensor first runs and again each time it is enabled after that; a disabled sensor sees
  // nothing, so no reader acts on what it saw before it was hidden.
  void OnEnabled() override;
  void OnFirstRun() override;
  void OnDisabled() override;

  void FindVisibleTargets();
  platform::Routine FindTargetsWithDelay(float delay);
  bool IsScanning() const;

  void DrawFieldOfView();
  ViewCastInfo ViewCast(float globalAngle);
  EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);
  platform::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

 private:
  void StartScan();
  void ClearSight();

  // Run-time state, which a copy of the sensor starts without.
  platform::RunState<platform::RoutineHandle> scan_;
  platform::RunState<bool> firstRunDone_;
  platform::RunState<std::vector<platform::Collider*>> overlap_;
};

}  // namespace GenralView
