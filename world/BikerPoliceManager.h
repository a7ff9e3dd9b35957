#pragma once
// The shared tuning of the biker police and the list of the city's police bikes.
#include <vector>

#include "platform/object.h"
#include "shell/Singleton.h"

// States of a police bike and of its rider.
enum class PoliceGenralStates { Wondering = 0, Chasing = 1, Attacking = 2, Idle = 3, ChasingOnFoot = 4, Dead = 5 };

class BikerPoliceManager : public Singleton<BikerPoliceManager> {
 public:
  std::vector<platform::Ref<platform::Object>> BikerPolice;
};
