/*
 * Builds waypoint paths and walks agents along them. An agent asks the world for corners when it
 * gets a destination: a straight pair without a graph, otherwise a shortest path between the graph
 * nodes nearest both ends. The world then steps its registered agents once per advance, and each
 * step eats corners from the front of the agent's list. Between requests the first corner is where
 * the agent stands and the last is the destination, so the distance left, arrival and velocity all
 * come from that list.
 */
#include "platform/nav.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// ---- graph

int NavGraph::AddNode(Vector3 p) {
  nodes_.push_back(p);
  links_.emplace_back();
  return nodeCount() - 1;
}

// The length is measured now and stored on both ends. A node linked to itself is ignored, and a
// repeated link only adds an equal choice that the search rejects.
void NavGraph::AddEdge(int a, int b) {
  if (a < 0 || b < 0 || a >= nodeCount() || b >= nodeCount())
    throw std::out_of_range("nav graph link " + std::to_string(a) + "-" + std::to_string(b) + " with " +
                            std::to_string(nodeCount()) + " nodes");
  if (a == b) return;
  float len = Vector3::Distance(nodes_[a], nodes_[b]);
  links_[a].push_back({b, len});
  links_[b].push_back({a, len});
}

int NavGraph::NearestNode(Vector3 p) const {
  int best = -1;
  float bestD = 0;
  for (int i = 0; i < nodeCount(); ++i) {
    float d = (nodes_[i] - p).SqrLength();
    if (best < 0 || d < bestD) {
      best = i;
      bestD = d;
    }
  }
  return best;
}

// The estimate is the straight distance to the goal. Links are straight too, so it never exceeds
// the real way left, and a closed node already has its shortest length.
bool NavGraph::ShortestPath(int from, int to, std::vector<int>& out) const {
  out.clear();
  if (from < 0 || to < 0 || from >= nodeCount() || to >= nodeCount()) return false;
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> g(nodes_.size(), inf);
  std::vector<int> prev(nodes_.size(), -1);
  std::vector<char> closed(nodes_.size(), 0);
  // (estimate, node): equal estimates pop the lower node first, so paths do not depend on the heap's layout.
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  g[from] = 0;
  open.push({Vector3::Distance(nodes_[from], nodes_[to]), from});
  while (!open.empty()) {
    int n = open.top().second;
    open.pop();
    // A node is pushed again when a shorter way to it is found; its older entries stay in the heap
    // and are dropped here.
    if (closed[n]) continue;
    closed[n] = 1;
    if (n == to) break;
    for (const Link& l : links_[n]) {
      float cand = g[n] + l.length;
      if (closed[l.to] || cand >= g[l.to]) continue;
      g[l.to] = cand;
      prev[l.to] = n;
      open.push({cand + Vector3::Distance(nodes_[l.to], nodes_[to]), l.to});
    }
  }
  if (!closed[to]) return false;
  // The start keeps -1 as its predecessor, which ends the walk back.
  for (int n = to; n >= 0; n = prev[n]) out.push_back(n);
  std::reverse(out.begin(), out.end());
  return true;
}

// ---- world

void NavWorld::SetGraph(NavGraph graph) {
  graph_ = std::move(graph);
  ++version_;
}

void NavWorld::ClearGraph() {
  graph_.reset();
  ++version_;
}

bool NavWorld::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  corners.clear();
  corners.push_back(from);
  if (graph_ && graph_->nodeCount() > 0) {
    std::vector<int> nodes;
    if (!graph_->ShortestPath(graph_->NearestNode(from), graph_->NearestNode(to), nodes)) {
      corners.clear();
      return false;
    }
    for (int n : nodes) {
      Vector3 p = graph_->node(n);
      if ((p - corners.back()).SqrLength() > 1e-8f) corners.push_back(p);
    }
  }
  // A path has at least two corners, even when both ends coincide, because remainingDistance and
  // Step need a segment to measure.
  if ((to - corners.back()).SqrLength() > 1e-8f || corners.size() == 1) corners.push_back(to);
  return true;
}

void NavWorld::Register(NavAgent& a) {
  if (a.run_->registered) return;
  a.run_->registered = true;
  // Kept in id order so that agents step in the same order however they were enabled.
  auto it = std::lower_bound(agents_.begin(), agents_.end(), &a,
                             [](NavAgent* x, NavAgent* y) { return x->id() < y->id(); });
  agents_.insert(it, &a);
}

void NavWorld::Unregister(NavAgent& a) {
  if (!a.run_->registered) return;
  a.run_->registered = false;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void NavWorld::Advance() {
  float dt = engine_.time().deltaTime();
  // Walks a copy, so agents may register or unregister during the loop; the flag skips those that
  // have left.
  scratch_.assign(agents_.begin(), agents_.end());
  for (NavAgent* a : scratch_)
    if (a->run_->registered) a->Step(dt);
}

// ---- agent

namespace {
// The length of a path from its corner `from` on.
float LengthPast(const std::vector<Vector3>& c, std::size_t from) {
  float d = 0;
  for (std::size_t i = from + 1; i < c.size(); ++i) d += Vector3::Distance(c[i - 1], c[i]);
  return d;
}
}  // namespace

void NavAgent::OnEnabled() { engine().GetSystem<NavWorld>().Register(*this); }

void NavAgent::OnDisabled() {
  ResetPath();
  if (auto* w = engine().FindSystem<NavWorld>()) w->Unregister(*this);
}

bool NavAgent::SetDestination(Vector3 target) {
  if (!isActiveAndEnabled()) return false;
  NavWorld& world = engine().GetSystem<NavWorld>();
  Run& r = *run_;
  if (!world.FindPath(transform().position(), target, r.corners)) {
    ResetPath();
    return false;
  }
  r.hasPath = true;
  r.pending = true;
  // For corners at 0, 3 and 7 on a line this is 4, and remainingDistance adds the 3 to the next
  // corner.
  r.beyond = LengthPast(r.corners, 1);
  r.destination = target;
  r.version = world.graphVersion();
  return true;
}

bool NavAgent::Warp(Vector3 position) {
  if (!isActiveAndEnabled()) return false;
  transform().SetPosition(position);
  ResetPath();
  return true;
}

void NavAgent::ResetPath() {
  Run& r = *run_;
  r.hasPath = false;
  r.pending = false;
  r.corners.clear();
  r.beyond = 0;
  r.velocity = {};
  r.currentSpeed = 0;
}

float NavAgent::remainingDistance() const {
  const auto& c = run_->corners;
  return c.size() < 2 ? 0 : Vector3::Distance(c[0], c[1]) + run_->beyond;
}

bool NavAgent::isPathStale() const {
  if (!run_->hasPath) return false;
  const NavWorld* w = engine().FindSystem<NavWorld>();
  return w && w->graphVersion() != run_->version;
}

bool NavAgent::arrived() const { return run_->hasPath && remainingDistance() <= stoppingDistance + 1e-4f; }

void NavAgent::Step(float dt) {
  Run& r = *run_;
  r.pending = false;
  Transform& t = transform();
  Vector3 pos = t.position();
  Vector3 p = pos;
  // Other code may have moved the transform since the last step, so the path restarts from where
  // it really is.
  if (r.hasPath) r.corners[0] = pos;
  float allowed = r.hasPath ? remainingDistance() - stoppingDistance : 0;
  if (!r.hasPath || isStopped || dt <= 0 || allowed <= 1e-5f) {
    r.velocity = {};
    r.currentSpeed = 0;
  } else {
    r.currentSpeed = acceleration > 0 ? std::min(speed, r.currentSpeed + acceleration * dt) : speed;
    // Capped so the agent cannot overrun its stopping distance: with 10 left and a stopping
    // distance of 2, it moves at most 8.
    float step = std::min(std::max(0.0f, r.currentSpeed) * dt, allowed);
    while (step > 0 && r.corners.size() > 1) {
      Vector3 seg = r.corners[1] - p;
      float len = seg.Length();
      // One step can pass several corners. A step of 5 with the next corner 3 away reaches it and
      // spends the other 2 on the following segment.
      if (len <= step) {
        p = r.corners[1];
        step -= len;
        // The destination corner is never erased, so an arrived agent still has a path, of length
        // near 0.
        if (r.corners.size() == 2) break;
        r.corners.erase(r.corners.begin() + 1);
        r.beyond = LengthPast(r.corners, 1);
      } else {
        p += seg / len * step;
        step = 0;
      }
    }
    r.corners[0] = p;
    Vector3 moved = p - pos;
    r.velocity = moved / dt;
    t.SetPosition(p);
    Vector3 flat{moved.x, 0, moved.z};
    if (angularSpeed > 0 && flat.SqrLength() > 1e-10f) {
      float want = std::atan2(flat.x, flat.z) * kRad2Deg;
      float cur = t.eulerYaw();
      // Takes the shorter way round: from -170 to 170 the difference of 340 becomes -20.
      float diff = std::remainder(want - cur, 360.0f);
      float limit = angularSpeed * dt;
      t.SetRotation(Quaternion::Euler({0, cur + std::clamp(diff, -limit, limit), 0}));
    }
  }
  if (Rigidbody* rb = object().GetComponent<Rigidbody>(); rb && rb->isKinematic) rb->velocity = r.velocity;
}

}  // namespace platform
