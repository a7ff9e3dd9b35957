#pragma once
// Navigation agents: they walk straight to their destination, or along the engine's authored waypoint graph when one
// is set, at their speed, and stop within their stopping distance. Where to go (wander picks and such) is game code.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/run_state.h"
#include "platform/scene.h"

namespace platform {

class NavAgent;

// Waypoints of the walkable city and the links between them.
class NavGraph {
 public:
  int AddNode(Vector3 p);
  // A two-way link; its length is the distance between the nodes. Throws std::out_of_range on a bad index.
  void AddEdge(int a, int b);
  int nodeCount() const { return static_cast<int>(nodes_.size()); }
  Vector3 node(int i) const { return nodes_.at(i); }
  // The nearest node (the lowest index among equals); -1 when there is none.
  int NearestNode(Vector3 p) const;
  // Nodes from `from` to `to` along the shortest links (A*); false when `to` cannot be reached.
  bool ShortestPath(int from, int to, std::vector<int>& out) const;

 private:
  struct Link {
    int to;
    float length;
  };
  std::vector<Vector3> nodes_;
  std::vector<std::vector<Link>> links_;
};

// The agents of one engine and its graph. Agents move in the Advance phase, before animators and tweens.
class NavWorld : public EngineSystem {
 public:
  explicit NavWorld(Engine& engine) : engine_(engine) {}
  int Order() const override { return -20; }

  // Paths found before a graph change are stale (they are still followed until a new destination is set).
  void SetGraph(NavGraph graph);
  void ClearGraph();
  const NavGraph* graph() const { return graph_ ? &*graph_ : nullptr; }
  std::uint64_t graphVersion() const { return version_; }
  // Corners from `from` to `to`: straight, or through the graph nodes nearest each end. False when unreachable.
  bool FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

  void Advance() override;
  void Register(NavAgent& a);
  void Unregister(NavAgent& a);

 private:
  Engine& engine_;
  std::optional<NavGraph> graph_;
  std::uint64_t version_ = 0;
  std::vector<NavAgent*> agents_;  // sorted by id
  std::vector<NavAgent*> scratch_;
};

class NavAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;    // degrees per second the agent turns toward where it walks; 0 keeps its rotation
  float acceleration = 0;      // metres per second squared up to its speed; 0 reaches it at once
  float stoppingDistance = 0;  // stops this far from the destination
  bool isStopped = false;      // stopped agents keep their path

  // False (and no path) for an agent that is disabled or inactive, or when the destination cannot be reached.
  bool SetDestination(Vector3 target);
  // Places the agent at once and drops its path; false when the agent is disabled or inactive.
  bool Warp(Vector3 position);
  void ResetPath();

  Vector3 destination() const { return run_->destination; }
  // Length of the path left, from the agent's position; 0 without a path.
  float remainingDistance() const;
  // True from a request until the agents next advance (within the frame of the request or the next one).
  bool pathPending() const { return run_->pending; }
  // True once a destination is set and still after arrival, until ResetPath, Warp or a failed request.
  bool hasPath() const { return run_->hasPath; }
  bool isPathStale() const;
  bool arrived() const;
  Vector3 velocity() const { return run_->velocity; }
  // The agent's position, then the waypoints left, ending at the destination; empty without a path.
  const std::vector<Vector3>& corners() const { return run_->corners; }

  void OnEnabled() final;
  void OnDisabled() final;

 private:
  friend class NavWorld;
  void Step(float dt);
  struct Run {
    bool registered = false;
    bool hasPath = false;
    bool pending = false;
    Vector3 destination{};
    std::vector<Vector3> corners;
    float beyond = 0;  // the length of the path past its next corner, kept as the corners are passed
    std::uint64_t version = 0;
    float currentSpeed = 0;
    Vector3 velocity{};
  };
  RunState<Run> run_;
};

}  // namespace platform
