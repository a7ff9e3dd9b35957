#pragma once
// A hired person who follows the player to the place he will run.
#include "platform/object.h"

enum class PlayerFollowCharacterType { UnKnown = 0, BarTender, Chemist };

class FollowPlayer : public platform::Component {
 public:
  PlayerFollowCharacterType playerFollowCharacterType = PlayerFollowCharacterType::UnKnown;
};
