#include "shell/MenuAnalytics.h"

#include "platform/log.h"

void LogMenuEvent(const std::string& name) {
  try {
    (void)name;
  } catch (const std::exception& e) {
    platform::log::Info(std::string("LogEvent ") + e.what());
  }
}
