#pragma once
// The wait of a placed client figure: 300 s of play, standing still during missions, quests, gangster jobs, the
// full tutorial and pauses; at 0 the client cancels the order. The figure stays invisible and inert until the scene
// runs ActivateMesh (its proximity zone).
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace platform {
class Renderer;
}

class ClientModel;

class ClientWaitTimer : public platform::Component {
 public:
  platform::Ref<ClientModel> _clientModel;
  // Seconds left.
  float _timer = 0;
  // The renderers of the figure's children, inactive ones included.
  std::vector<platform::Ref<platform::Renderer>> renderers;

  void OnFirstRun() override;

  platform::Routine StartTimer();
  // Starts the countdown again from where it stood (after the figure was switched off and on).
  void StartTimerAgain();
  void DeactivateMesh();
  void ActivateMesh();

 private:
  void SetVisible(bool on);
  platform::RoutineHandle countdown_;
};
