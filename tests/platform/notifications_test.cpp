// Local notifications: the schedule file survives a relaunch, cancelling by fire time, the launch notification.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/notifications.h"
#include "support/engine_fixture.h"

using platform::Engine;
using platform::EngineConfig;
using platform::FixedClock;
using platform::LocalDateTime;
using platform::Notification;
using platform::NotificationChannel;
using platform::Notifications;

namespace {

// Each launch is a fresh engine over the same data folder, at the clock's time.
class NotificationsTest : public testing_support::EngineTest {
 protected:
  NotificationsTest() { Launch(); }
  void Launch() {
    // The old engine must be gone before the next one opens the same folder; the assignment alone
    // would build the new one while the old still lived.
    app.reset();
    EngineConfig cfg;
    cfg.dataFolder = dir.path();
    // The clock belongs to the fixture, so its time carries over from one launch to the next.
    cfg.clock = &clock;
    app = std::make_unique<Engine>(std::move(cfg));
  }
  // Looked up afresh at each use, because Launch() destroys the engine and a kept reference would
  // dangle.
  Notifications& notes() { return app->GetSystem<Notifications>(); }

  static Notification Make(const std::string& data, LocalDateTime when, int badge) {
    Notification n;
    n.channelId = "channel_id";
    n.title = "City";
    // The escaped bytes are one four-byte UTF-8 character, so the round trip covers text beyond
    // ASCII.
    n.text = "Come back now and get 350 cash for free \xF0\x9F\x92\xB5";
    n.fireTime = when;
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    n.badge = badge;
    n.intentData = data;
    return n;
  }

  // The folder and the clock are declared before app, so they are destroyed after the engine that
  // uses them.
  platform::TempDir dir;
  FixedClock clock{2024, 5, 6, 10, 0, 0};
  std::unique_ptr<Engine> app;
  const NotificationChannel channel{"channel_id", "Default Channel", "Generic notifications"};
};

TEST_F(NotificationsTest, ScheduleRoundTripsThroughTheFile) {
  notes().RegisterChannel(channel);
  int a = notes().Schedule(Make("CashNotification_350", {2024, 5, 7, 10, 0, 0}, 2));
  int b = notes().Schedule(Make("generalNotification", {2024, 6, 3, 10, 0, 0}, 11));
  // Zero is what Schedule returns for a refused notification, so a real id must differ from it.
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  // A copy, since the list is compared after the engine that held it has been destroyed.
  std::vector<Notification> before = notes().all();

  Launch();
  EXPECT_EQ(notes().channels(), std::vector<NotificationChannel>{channel});
  EXPECT_EQ(notes().all(), before);
  // Ids stay unique after a relaunch.
  int c = notes().Schedule(Make("generalNotification", {2024, 6, 4, 10, 0, 0}, 1));
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST_F(NotificationsTest, CancellingSplitsByFireTime) {
  notes().RegisterChannel(channel);
  notes().Schedule(Make("shown", {2024, 5, 6, 9, 0, 0}, 1));
  // The clock stands at 10:00. A fire time equal to now counts as displayed, so 9:00 and 10:00 are
  // displayed and 11:00 is pending.
  notes().Schedule(Make("now", {2024, 5, 6, 10, 0, 0}, 2));
  notes().Schedule(Make("later", {2024, 5, 6, 11, 0, 0}, 3));
  auto data = [](const std::vector<Notification>& v) {
    std::vector<std::string> out;
    for (auto& n : v) out.push_back(n.intentData);
    return out;
  };
  EXPECT_EQ(data(notes().Displayed()), (std::vector<std::string>{"shown", "now"}));
  EXPECT_EQ(data(notes().Pending()), std::vector<std::string>{"later"});

  notes().CancelAllDisplayed();
  EXPECT_EQ(data(notes().all()), std::vector<std::string>{"later"});
  clock.AdvanceSeconds(3600);  // "later" is on display now
  // An hour on, the clock equals the fire time, so nothing is pending and this call must leave the
  // notification alone.
  notes().CancelAllScheduled();
  EXPECT_EQ(data(notes().all()), std::vector<std::string>{"later"});
  notes().CancelAll();
  EXPECT_TRUE(notes().all().empty());
  Launch();
  EXPECT_TRUE(notes().all().empty()) << "cancelling is written to the file too";
}

TEST_F(NotificationsTest, UnknownChannelDropsTheNotification) {
  // Nothing registers the channel in this test, so the call returns 0 and stores nothing.
  EXPECT_EQ(notes().Schedule(Make("x", {2024, 5, 7, 0, 0, 0}, 1)), 0);
  EXPECT_TRUE(notes().all().empty());
  EXPECT_TRUE(log_.Contains("channel \"channel_id\" is not registered"));
}

TEST_F(NotificationsTest, OpeningDataIsHandedOutOncePerLaunch) {
  EXPECT_EQ(notes().TakeOpenedData(), std::nullopt);
  notes().SetOpenedFromNotification("GemsNotification_2");
  EXPECT_EQ(notes().TakeOpenedData(), "GemsNotification_2");
  EXPECT_EQ(notes().TakeOpenedData(), std::nullopt);
  Launch();
  // The data was already taken, and a new launch does not bring it back.
  EXPECT_EQ(notes().TakeOpenedData(), std::nullopt);
}

TEST_F(NotificationsTest, TapRaisesTheOpenedCallbacksInTheNextFrame) {
  std::vector<std::string> got;
  // Its address serves only as a key: Add and Remove must be given the same pointer and name to
  // meet.
  int owner = 0;
  notes().onOpened.Add(&owner, "CheckNotification", [&](const std::string& d) { got.push_back(d); });
  notes().Tap("CashNotification_350");
  // Tap() only queues the data; a callback run inside the call would show up here.
  EXPECT_TRUE(got.empty());
  app->Step(1);
  EXPECT_EQ(got, std::vector<std::string>{"CashNotification_350"});
  notes().onOpened.Remove(&owner, "CheckNotification");
  notes().Tap("generalNotification");
  app->Step(1);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(NotificationsTest, DamagedFileStartsEmptyAndIsRewritten) {
  // The engine is closed first, so the next launch is what reads the text written here.
  app.reset();
  // Well-formed JSON of the wrong shape: the channel id is a number instead of a string.
  platform::Files(dir.path()).WriteAllAtomic(Notifications::kFileName, R"({"channels": [{"id": 3}]})");
  Launch();
  EXPECT_TRUE(notes().channels().empty());
  EXPECT_TRUE(log_.Contains("notifications.json is damaged"));
  notes().RegisterChannel(channel);
  notes().Schedule(Make("x", {2024, 5, 7, 0, 0, 0}, 1));
  // Loading one notification back shows that the damaged text was replaced by a readable file.
  Launch();
  EXPECT_EQ(notes().all().size(), 1u);
}

// Ids are given from 1 up; a file may hold any int, the largest among them, or none that the game gives.
TEST_F(NotificationsTest, LoadedIdsNeverOverflowAndNonPositiveOnesAreDamage) {
  // Builds a schedule file with one entry per id in a comma-separated list. The ids go in as raw
  // text, so a number too large for an int can be written. For "1,7" the first pass takes "1" and
  // moves to position 2; the second finds no comma and takes "7".
  auto file = [](const std::string& ids) {
    std::string list;
    for (std::size_t at = 0; at < ids.size();) {
      std::size_t end = ids.find(',', at);
      if (end == std::string::npos) end = ids.size();
      list += std::string(list.empty() ? "" : ",") + R"({"id":)" + ids.substr(at, end - at) +
              R"(,"channel":"channel_id","title":"t","text":"x","fireTime":"2024-05-07T10:00:00","smallIcon":"",)"
              R"("largeIcon":"","badge":0,"intentData":""})";
      at = end + 1;
    }
    return R"({"channels":[{"id":"channel_id","name":"n","description":"d"}],"notifications":[)" + list + "]}";
  };
  struct Case {
    const char* ids;
    int next;  // 0: the file is damaged
  };
  // The next id is one above the largest: 1 and 7 give 8. Once the largest int is in use that sum
  // would overflow, so the gaps are searched from 1: with 1, 2 and 4 taken the answer is 3. The
  // last case is one past the largest int and cannot be held.
  const Case cases[] = {
      {"1,7", 8},
      {"2147483646", 2147483647},
      {"2147483647", 1},  // every id was given: the smallest free one
      {"1,2147483647,2,4", 3},
      {"0", 0},
      {"-5", 0},
      {"2147483648", 0},
  };
  for (const Case& c : cases) {
    app.reset();
    platform::Files(dir.path()).WriteAllAtomic(Notifications::kFileName, file(c.ids));
    Launch();
    if (c.next == 0) {
      EXPECT_TRUE(notes().all().empty()) << c.ids;
      EXPECT_TRUE(log_.Contains("notifications.json is damaged")) << c.ids;
      continue;
    }
    EXPECT_EQ(notes().Schedule(Make("x", {2024, 5, 7, 0, 0, 0}, 1)), c.next) << c.ids;
  }
}

TEST_F(NotificationsTest, DeepFileIsDamaged) {
  app.reset();
  // 200000 nested arrays: a reader that recursed without a limit would run out of stack, so the
  // depth has to be refused as damage.
  platform::Files(dir.path()).WriteAllAtomic(Notifications::kFileName,
                                              R"({"channels": )" + std::string(200000, '[') + std::string(200000, ']') +
                                                  R"(, "notifications": []})");
  Launch();
  EXPECT_TRUE(notes().channels().empty());
  EXPECT_TRUE(log_.Contains("notifications.json is damaged"));
}

}  // namespace
