#include "shell/AnalyticsEventManager.h"

void AnalyticsEventManager::SendEvent(int _eventIndex) { (void)_eventIndex; }
