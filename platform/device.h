#pragma once
// Facts about the device the game runs on. On this machine they come from the settings; tests and the front end
// may change them.
//
// Settings: "screen_width" and "screen_height" (pixels, default 1920 x 1080), "screen_dpi" (default 400),
// "internet_reachable" (bool, default true), "product_name" (default "City").
#include <string>

#include "platform/scene.h"

namespace platform {

class Device : public EngineSystem {
 public:
  explicit Device(Engine& engine);

  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  float dpi() const { return dpi_; }
  void SetScreen(int widthPixels, int heightPixels, float dpi);

  // The frame rate the game asks for; -1 until it asks (the platform's own default).
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  bool internetReachable() const { return reachable_; }
  void SetInternetReachable(bool reachable) { reachable_ = reachable; }

  // The application's name as the system shows it.
  const std::string& productName() const { return productName_; }

  // One short vibration; headless it is counted, so the front end and tests can see that it happened.
  void Vibrate() { ++vibrations_; }
  int vibrations() const { return vibrations_; }

 private:
  int width_ = 1920;
  int height_ = 1080;
  float dpi_ = 400;
  int targetFrameRate_ = -1;
  bool reachable_ = true;
  std::string productName_ = "City";
  int vibrations_ = 0;
};

}  // namespace platform
