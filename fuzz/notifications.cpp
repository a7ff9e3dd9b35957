// notifications.json as a data folder could hold it: read when the game starts, then the game's own use of it, a
// channel registered, a notification scheduled, the displayed ones cancelled, and read again as written.
#include <cstdio>
#include <cstdlib>

#include "fuzz/support.h"
#include "platform/notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<platform::Engine> engine = fuzz::MakeEngine(false);
  fuzz::ClearFolder();
  fuzz::WriteFile(platform::Notifications::kFileName, fuzz::Bytes(data, size));
  platform::Notifications notes(*engine);
  (void)notes.Pending();
  notes.RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
  platform::Notification n;
  n.channelId = "channel_id";
  n.fireTime = {2024, 6, 6, 10, 0, 0};
  int id = notes.Schedule(n);
  for (const auto& other : notes.all())
    if (other.id == id && &other != &notes.all().back()) {
      std::fprintf(stderr, "a new notification was given an id already in use\n");
      std::abort();
    }
  notes.CancelAllDisplayed();
  platform::Notifications again(*engine);
  if (again.all() != notes.all() || again.channels() != notes.channels()) {
    std::fprintf(stderr, "notifications.json written back does not read as the same schedule\n");
    std::abort();
  }
  return 0;
}
