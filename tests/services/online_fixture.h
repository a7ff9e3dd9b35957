#pragma once
// The city of a game started from the menu, with the online services pointed at a server on 127.0.0.1.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/local_server.h"
#include "shell/city_fixture.h"

namespace testing_support {

class OnlineTest : public CityTest {
 protected:
  // Runs frames, giving the HTTP worker real time between them, until `done` or `seconds` of wall time.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Trust the HTTPS server's certificate, as a device trusts its store's.
  void Trust(const LocalServer& server) {
    engine->settings().Set("http_ca_file", server.certificateFile().string());
  }
  void Set(const std::string& key, const std::string& value) { engine->settings().Set(key, value); }
  // Drops the saved games, so the next start is a new game with the owners' own values.
  void ForgetSavedGames() {
    files().Delete("Brimvalesto.Quellar");
    files().Delete("FilesData.Quellar");
  }
};

}  // namespace testing_support
