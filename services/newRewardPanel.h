#pragma once
// The gift pop-up: a background, particle effects while it shows, the gift page with its claim button.
#include <vector>

#include "platform/object.h"
#include "platform/render.h"

class newRewardPanel : public platform::Component {
 public:
  std::vector<platform::Ref<platform::ParticleEffect>> particleSystems;
  platform::Ref<platform::Object> Bg;
  platform::Ref<platform::Object> tutorialCompletePanel;
  // The gift page: 0 decoration, 1 burst, 2 gift image (2/0/0 the amount), 3 caption, 4/0 the claim button.
  platform::Ref<platform::Object> rewardPanel;

  void OnEnabled() override {
    for (auto& p : particleSystems)
      if (p) p->Play();
  }
  void OnDisabled() override {
    for (auto& p : particleSystems)
      if (p) p->Stop();
  }
};
