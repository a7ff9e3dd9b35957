#pragma once
// A gangster's scared friend, who runs off along his points when let go.
#include "platform/object.h"

class ScaredAndRun : public platform::Component {
 public:
  // Starts the run to the next point; the runners come with the city's people.
  void GotoNextPoint() {}
};
