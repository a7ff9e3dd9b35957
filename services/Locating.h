#pragma once
// Once per installation: the player's country from an IP-geolocation service, sorted into one of four market tiers
// and reported as two analytics events. Nothing in play depends on it.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"

struct Country {
  std::string country;
  int tierNum = 0;
};

class Locating : public platform::Component {
 public:
  static constexpr const char* kLookedUpPref = "FirstTimeCountryGet";
  static constexpr const char* kQuery = "/json/?fields=country";
  // The analytics service's longest event name.
  static constexpr std::size_t kMaxEventName = 40;

  Locating();

  std::set<std::string, std::less<>> tier1, tier2, tier3;
  std::string _country;
  // Retries after failed requests, for the life of the process.
  static inline int count = 0;

  void OnFirstRun() override;
  platform::Routine DetectCountry();

  int TierOf(std::string_view name) const;
  // The country of the service's answer; none unless it is a JSON object with a text "country" that is not empty.
  static std::optional<std::string> ReadCountry(std::string_view body);
  // The name as it goes into an event: blanks removed, only ASCII letters and digits kept.
  static std::string EventName(std::string_view name);

 private:
  void Report(const std::string& name);
};
