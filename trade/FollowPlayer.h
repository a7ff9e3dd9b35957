#pragma once
// Walks a staff figure to its destination, and has it stand idle there while the player is close.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class Animator;
class NavAgent;
class Renderer;
}  // namespace platform

enum class PlayerFollowCharacterType { UnKnown = 0, BarTender, Chemist };

class FollowPlayer : public platform::Component {
 public:
  // The figure stops this close to its destination while the player is in range.
  static constexpr float kStandDistance = 3;

  PlayerFollowCharacterType playerFollowCharacterType = PlayerFollowCharacterType::UnKnown;
  bool isPlayerInRange = false;
  // Where the figure walks.
  platform::Ref<platform::Object> destination;
  // The figure's body mesh, hidden while a cut-scene plays.
  platform::Ref<platform::Renderer> bodyMesh;
  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::Animator> animator;
  platform::Vector3 startingPos{};
  platform::Ref<platform::Object> myTransform;

  void OnCreated() override;
  void OnDestroyed() override;
  void OnEnabled() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  // Queues the walking step for the next frame's job queue.
  void OnAfterFrame() override;

 private:
  void Step();
  // The live figures: a queued step runs only for one of them. The job holds a plain pointer and the id, which fit
  // the job's own storage, so walking allocates nothing per frame.
  static std::vector<const FollowPlayer*>& Live();
  static bool IsLive(const FollowPlayer* f, std::uint64_t id);
};
