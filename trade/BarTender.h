#pragma once
// The bartender at the bar: talking to him offers the day's profit minus rent, or says the day is not over.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

class BarTender : public platform::Component {
 public:
  static constexpr const char* kDayNotEnded =
      "Hey!\nHaven't ended my day yet. You can revisit tomorrow to collect today's profit.";

  std::string TitleText;
  std::string Massage;
  std::string MassageWhenNoMoney;
  platform::Sprite Icon;

  // The use action on the figure.
  void ClickedOnBarTender();
  // The dialog's okay: the bar's collect.
  void onOkayButtonClick();
};
