#pragma once
// The analytics facade: events by index, some built with a number or a text.
#include <string>

#include "shell/Singleton.h"

class AnalyticsEventManager : public Singleton<AnalyticsEventManager> {
 public:
  int variable = 0;
  std::string _string;

  void SendEvent(int _eventIndex);
  void SendEvent(int _eventIndex, int value) {
    variable = value;
    SendEvent(_eventIndex);
  }
  void SendEvent(int _eventIndex, const std::string& value) {
    _string = value;
    SendEvent(_eventIndex);
  }
};
