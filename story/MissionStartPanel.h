#pragma once
// The unlock panel's texts: what the offered mission is about and what it pays, written whenever the panel shows.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

class MissionStartPanel : public platform::Component {
 public:
  platform::Ref<platform::Object> infoText, rpText, gemsText;
  std::string info;
  int rp = 0;
  int gems = 0;
  // The row offered, for the scene's buttons.
  int missionIndex = 0;

  void OnEnabled() override {
    Write(infoText, info);
    Write(rpText, std::to_string(rp));
    Write(gemsText, std::to_string(gems));
  }

 private:
  static void Write(const platform::Ref<platform::Object>& label, const std::string& text) {
    if (auto* t = label ? label->GetComponent<platform::Text>() : nullptr) t->SetText(text);
  }
};
