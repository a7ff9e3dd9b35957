#include "app/front_end.h"

#include <iostream>
#include <string>

#include "platform/scene.h"

namespace app {

int RunFrontEnd(int argc, char** argv) {
  platform::Engine engine;
  engine.RegisterScene(0, [](platform::Engine&) {});
  engine.LoadScene(0);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line == "quit") break;
    engine.Step();
  }
  std::cout << "frames: " << engine.time().frameCount() << "\n";
  return 0;
}

}  // namespace app
