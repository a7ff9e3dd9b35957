// The cross-promotion feed as a server could answer it: the entries kept are only those a store page, a preference
// key and a picture request may be made from.
#include <cstdio>
#include <cstdlib>

#include "fuzz/support.h"
#include "services/HouseAdServerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> skipped;
  for (const AdDateFromServer& entry : HouseAdServerData::ReadFeed(fuzz::Bytes(data, size), &skipped)) {
    if (!HouseAdServerData::IsApplicationId(entry.id) || entry.id.find('.') == std::string::npos) {
      std::fprintf(stderr, "a feed entry kept with the id %s\n", entry.id.c_str());
      std::abort();
    }
    if (entry.image_url.rfind("https://", 0) != 0) {
      std::fprintf(stderr, "a feed entry kept with a picture not at an https address\n");
      std::abort();
    }
  }
  return 0;
}
