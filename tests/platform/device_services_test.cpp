// App store, device facts and the in-app review flow: settings, records and the review's error path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_store.h"
#include "platform/device.h"
#include "platform/review.h"
#include "platform/settings.h"
#include "support/engine_fixture.h"

using platform::AppStore;
using platform::Device;
using platform::OpenedPage;
using platform::Review;
using platform::ReviewRequestResult;

namespace {

using DeviceServices = testing_support::EngineTest;

TEST_F(DeviceServices, StoreRecordsAndLogsWhatWouldBeOpened) {
  // The blanks and the trailing comma are part of the test: com.example.farm must match without
  // the blanks around it, and the empty entry after the last comma must not make an empty name
  // count as installed.
  engine.settings().Set("installed_apps", "com.example.racer, com.example.farm ,");
  auto& store = engine.GetSystem<AppStore>();
  store.OpenStorePage("com.example.racer");
  store.OpenUrl("https://example.com/city\nforged line");
  // The record keeps the raw newline of the address, while the log must show it as the four
  // characters \x0a, so that one address cannot begin a second log line.
  EXPECT_EQ(store.opened(), (std::vector<OpenedPage>{{OpenedPage::Kind::StorePage, "com.example.racer"},
                                                     {OpenedPage::Kind::Address, "https://example.com/city\nforged line"}}));
  EXPECT_TRUE(log_.Contains("open the store page of com.example.racer"));
  EXPECT_TRUE(log_.Contains("https://example.com/city\\x0aforged line")) << "no forged log lines";

  EXPECT_TRUE(store.IsInstalled("com.example.racer"));
  EXPECT_TRUE(store.IsInstalled("com.example.farm"));
  // A prefix of an installed name is no match; a whole entry is needed.
  EXPECT_FALSE(store.IsInstalled("com.example"));
  EXPECT_FALSE(store.IsInstalled(""));
}

TEST_F(DeviceServices, DeviceFactsComeFromSettingsAndAScreenNeverLacksPixels) {
  auto& s = engine.settings();
  s.Set("screen_width", 2400);
  s.Set("screen_height", 1080);
  s.Set("screen_dpi", 420);
  s.Set("internet_reachable", false);
  s.Set("product_name", "Night City");
  auto& d = engine.GetSystem<Device>();
  EXPECT_EQ(d.screenWidth(), 2400);
  EXPECT_EQ(d.screenHeight(), 1080);
  EXPECT_FLOAT_EQ(d.dpi(), 420);
  EXPECT_FALSE(d.internetReachable());
  EXPECT_EQ(d.productName(), "Night City");
  // The test sets no frame rate, so -1 is the value expected by default.
  EXPECT_EQ(d.targetFrameRate(), -1);
  // Zero and negative sizes are both raised to 1, and a dpi of 0 must come back positive.
  d.SetScreen(0, -5, 0);
  EXPECT_EQ(d.screenWidth(), 1) << "never a screen without pixels";
  EXPECT_EQ(d.screenHeight(), 1);
  EXPECT_GT(d.dpi(), 0);
}

TEST_F(DeviceServices, ReviewFlowRequestThenLaunchOnce) {
  auto& review = engine.GetSystem<Review>();
  std::vector<std::string> events;
  std::optional<platform::ReviewInfo> info;
  review.RequestFlow([&](const ReviewRequestResult& r) {
    events.push_back(r.info ? "info" : "error " + r.error);
    info = r.info;
  });
  // The request's callback waits for an engine step, so info is still empty here and can be used
  // only after Step has run.
  EXPECT_TRUE(events.empty());
  engine.Step(1);
  ASSERT_TRUE(info);
  review.LaunchFlow(*info, [&] { events.push_back("launched"); });
  engine.Step(1);
  EXPECT_EQ(review.launchCount(), 1);
  review.LaunchFlow(*info, [&] { events.push_back("launched"); });  // a used request shows nothing
  // The refused launch still runs its callback, which is why the final list holds "launched" twice
  // while launchCount stays at 1.
  engine.Step(1);
  EXPECT_EQ(review.launchCount(), 1);
  EXPECT_TRUE(log_.Contains("launch without a fresh review request"));

  review.SetRequestError("no store on this device");
  review.RequestFlow([&](const ReviewRequestResult& r) { events.push_back(r.info ? "info" : "error " + r.error); });
  engine.Step(1);
  EXPECT_EQ(events, (std::vector<std::string>{"info", "launched", "launched", "error no store on this device"}));
  // The request that ended in an error counts too.
  EXPECT_EQ(review.requestCount(), 2);
}

}  // namespace
