/*
 * Filters trigger contacts by tag and layer and passes the matching ones on to the enter or exit
 * event.
 */
#include "trade/ClientEvents.h"

#include "platform/physics.h"

bool ClientEvents::Matches(const platform::Collider& other) const {
  const platform::Object& o = other.object();
  return o.tag == _tagCheck && o.layer == _layerCheck;
}

void ClientEvents::OnTriggerEnter(platform::Collider& other) {
  // With the switch off or nobody bound, the tag and layer are not even compared.
  if (triggerEnter && TriggerEnterClient.SceneBindingCount() + TriggerEnterClient.ListenerCount() > 0 &&
      Matches(other))
    TriggerEnterClient.Invoke();
}

void ClientEvents::OnTriggerExit(platform::Collider& other) {
  if (triggerExit && TriggerExitClient.SceneBindingCount() + TriggerExitClient.ListenerCount() > 0 && Matches(other))
    TriggerExitClient.Invoke();
}
