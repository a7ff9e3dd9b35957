/*
 * Puts the current time into the object's text label whenever it is enabled.
 */
#include "shell/LocalTime.h"

#include "platform/ui.h"
#include "shell/TimeManager.h"

void LocalTime::OnEnabled() {
  if (auto* label = object().GetComponent<platform::Text>()) label->SetText(TimeManager::GetCurrentTimeInString());
}
