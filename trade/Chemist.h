#pragma once
// The chemist at the chem lab: talking to him offers the lab's production share once its day is ready.
#include "platform/object.h"
#include "platform/ui.h"

class Chemist : public platform::Component {
 public:
  static constexpr const char* kNotAvailable = "Not available yet! \n Come back later to collect your share.";
  static constexpr const char* kTitle = "Chem Lab Production";

  platform::Sprite Icon;

  // The use action on the figure.
  void ClickedOnChemist();
  // The dialog's okay: the lab's collect.
  void onOkayButtonClick();
};
