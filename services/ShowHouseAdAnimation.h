#pragma once
// The cross-promotion card's open and close animation.
#include "platform/object.h"

class ShowHouseAdAnimation : public platform::Component {
 public:
  platform::Ref<platform::Object> adPanel;  // the animated card; its parent holds the panel

  void OnOpenBtnClick();
  // The hide animation, and a second of game time later the next entry's load.
  void OnCloseBtnClick();
  void LoadNext();
  void DisableAd();

  PLATFORM_METHODS(ShowHouseAdAnimation, Component, {"LoadNext", &ShowHouseAdAnimation::LoadNext})
};
