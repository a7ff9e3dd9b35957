/*
 * Forwards a named event to the analytics service and logs any std::exception rather than letting
 * it escape.
 */
#include "shell/MenuAnalytics.h"

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/scene.h"

void LogMenuEvent(const std::string& name) {
  try {
    platform::engine().GetSystem<platform::Analytics>().events().LogEvent(name);
  } catch (const std::exception& e) {
    platform::log::Info(std::string("LogEvent ") + e.what());
  }
}
