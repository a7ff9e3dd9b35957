#pragma once
// The shared tuning of the biker police, the list of the city's police bikes and the wander points of the police
// bikes of the current district.
#include <vector>

#include "platform/object.h"
#include "shell/Singleton.h"

// States of a police bike and of its rider.
enum class PoliceGenralStates { Wondering = 0, Chasing = 1, Attacking = 2, Idle = 3, ChasingOnFoot = 4, Dead = 5 };

// The tuning every police bike shares, as authored in the police table.
struct BikerPoliceTuning {
  // 0 switches the hit count off; otherwise each counted hit sets the bike's hit timer to it.
  float timeLimitToHit = 5;
  // A bike chases once its count of hits exceeds this.
  float maxNumberOfHitBeforeChase = 2;
  float maxSpeedMarch = 8;
  float maxSpeedChase = 16;
  // The rider on foot runs at twice the level's running speed instead.
  float bikerPolieManOnFootSpeed = 3;
  float bikerPoliceStoppingDistanceWhenChasing = 4;
  float bikerPoliceStoppindDistanceWhenWondering = 1;
};

class BikerPoliceManager : public Singleton<BikerPoliceManager>, public BikerPoliceTuning {
 public:
  std::vector<platform::Ref<platform::Object>> BikerPolice;
  std::vector<platform::Ref<platform::Object>> BikerPoliceWonderPoint;

  // The wander points of the police bikes of a district's biker set: every child of each bike's loop, in order.
  void SetBikerPoliceWonderPoints(platform::Object* _OBJ);
};
