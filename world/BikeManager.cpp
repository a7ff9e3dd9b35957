#include "world/BikeManager.h"

#include "platform/physics.h"

float BikeManager::CurrentDrivenBikeSpeed() const {
  platform::Object* bike = CurrentDrivenBike.get();
  platform::Rigidbody* body = bike ? bike->GetComponent<platform::Rigidbody>() : nullptr;
  return body ? body->velocity.Length() : 0;
}
