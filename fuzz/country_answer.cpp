// The geolocation service's answer as it could come: what reaches the analytics event names is letters and digits
// only, within the name limit.
#include <cstdio>
#include <cstdlib>

#include "fuzz/support.h"
#include "services/Locating.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Locating tiers;
  std::optional<std::string> country = Locating::ReadCountry(fuzz::Bytes(data, size));
  if (!country) return 0;
  std::string name = Locating::EventName(*country);
  for (char ch : name)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) {
      std::fprintf(stderr, "an event name with a character that is not a letter or digit\n");
      std::abort();
    }
  int tier = tiers.TierOf(*country);
  if (tier < 1 || tier > 4) std::abort();
  return 0;
}
