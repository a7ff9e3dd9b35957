// The comeback notifications: the set scheduled on leaving the city and cancelled on coming back, the data of the
// notification that opened the game, and the welcome-back gift.
#include <gtest/gtest.h>

#include "platform/notifications.h"
#include "platform/ui_probe.h"
#include "services/NotificationReciveChecking.h"
#include "services/NotificationsManager.h"
#include "services/online_fixture.h"
#include "shell/GameManager.h"

namespace {

using platform::Notification;

// Plays absences by sending the engine pause, resume, quit and relaunch, then reads what they
// leave in the notification list, the saved preferences and the game's state. A pause fills the
// list and a resume empties it. The gift tests carry the data of a scheduled notification across a
// relaunch, hand it over as the one that opened the game, and only then load the menu. That order
// matters, because the menu compares the data with the saved schedule and then cancels the whole
// set.
class Comeback : public testing_support::OnlineTest {
 protected:
  platform::Notifications& Notes() { return engine->GetSystem<platform::Notifications>(); }
  NotificationsManager& Manager() { return *engine->FindFirst<NotificationsManager>(); }
  // The division drops the remainder, so a fire time one second short of 24 hours reads as 23. The
  // clock must therefore not move between the pause and this call.
  long long HoursAfterNow(const Notification& n) {
    return (platform::ToEpochSeconds(n.fireTime) - platform::ToEpochSeconds(clock_.Now())) / 3600;
  }
  // An empty list gives a readable mismatch instead of an index out of range.
  std::string FirstText() { return Notes().all().empty() ? "<none>" : Notes().all()[0].text; }
  // The welcome-back gift uses the police bribe panel. Parts are picked by child position: 0 holds
  // the message, 1 takes the tap, 2 is the title, and 3 and 4 stay hidden for a gift. Reordering
  // the panel's children breaks these tests.
  platform::Object& DialogPart(int i) {
    return Refs().policeBribePanel->transform().GetChild(0).GetChild(i).object();
  }
};

TEST_F(Comeback, LeavingSchedulesElevenNotificationsOnceAndComingBackCancelsThem) {
  EnterCity();
  const std::string cash = std::to_string(Lm().videoRewardMoneyAmount());
  const std::string gems = std::to_string(Lm().videoRewardGemsAmount());
  engine->SendAppPause(true);
  const std::string cashText = "Come back now and get " + cash + " cash for free 💵 💵";
  // The two spaces at the end belong to the text, which is compared exactly.
  const std::string waiting = "Customers are waiting for Drug. Come back now! 🥱 🥱  ";
  const std::string gemsText = "Surprise! Come back and get free gems " + gems + " 💎 💎";
  const std::string reputation = "⭐ ⭐ Your reputation is at risk. Delivered Canade to clients!";
  struct Row {
    long long hours;
    std::string text, data;
  };
  const std::string general = "generalNotification";
  // A row's position is its badge minus one. The first row expects text 0 because a new game's
  // absence count starts at 0.
  const std::vector<Row> rows = {{24, Manager().genralNotifications[0] + " 👑 👑", general},
                                 {48, cashText, "CashNotification_" + cash},
                                 {72, waiting, general},
                                 {120, gemsText, "GemsNotification_" + gems},
                                 {168, reputation, general},
                                 {240, cashText, "CashNotification_" + cash},
                                 {336, waiting, general},
                                 {432, gemsText, "GemsNotification_" + gems},
                                 {504, reputation, general},
                                 {576, cashText, "CashNotification_" + cash},
                                 {672, gemsText, "GemsNotification_" + gems}};
  // Must stop the test on a mismatch, since the loop indexes the list by row.
  ASSERT_EQ(Notes().all().size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("badge " + std::to_string(i + 1));
    const Notification& n = Notes().all()[i];
    EXPECT_EQ(n.badge, static_cast<int>(i + 1));
    EXPECT_EQ(HoursAfterNow(n), rows[i].hours);
    EXPECT_EQ(n.text, rows[i].text);
    EXPECT_EQ(n.intentData, rows[i].data);
    EXPECT_EQ(n.channelId, "channel_id");
    EXPECT_EQ(n.title, "City");
  }
  ASSERT_EQ(Notes().channels().size(), 1u);
  EXPECT_EQ(Notes().channels()[0], (platform::NotificationChannel{"channel_id", "Default Channel", "Generic notifications"}));
  EXPECT_TRUE(GameManager::Instance().isNotificationsSchedualForThisGame);

  engine->SendAppQuit();
  EXPECT_EQ(Notes().all().size(), 11u) << "a quit after a pause schedules nothing more";
  engine->SendAppPause(false);
  EXPECT_TRUE(Notes().all().empty());
  EXPECT_FALSE(GameManager::Instance().isNotificationsSchedualForThisGame);
  // The pause and the quit together counted as one absence.
  EXPECT_EQ(engine->prefs().GetInt("genralNotificationsCount", 0), 1);
}

TEST_F(Comeback, TheFirstTextRotatesWithEachAbsence) {
  EnterCity();
  std::vector<std::string>& texts = Manager().genralNotifications;
  ASSERT_EQ(texts.size(), 3u);
  // With three texts, a count of 3 wraps to index 0. The stored count itself isn't wrapped: it
  // goes on to 4, which gives index 1 at the next pause.
  engine->prefs().SetInt("genralNotificationsCount", 3);
  engine->SendAppPause(true);
  EXPECT_EQ(FirstText(), texts[0] + " 👑 👑") << "the fourth absence takes the first text again";
  EXPECT_EQ(engine->prefs().GetInt("genralNotificationsCount", 0), 4);
  // Without this resume the set would still count as scheduled, and the next pause would add
  // nothing.
  engine->SendAppPause(false);
  engine->SendAppPause(true);
  EXPECT_EQ(FirstText(), texts[1] + " 👑 👑");

  // A count the device could not have written, and no texts at all, still give the whole set.
  engine->SendAppPause(false);
  // In C++ -7 % 3 is -1, which is no valid index. The expected text is number 2, from -7 + 9.
  engine->prefs().SetInt("genralNotificationsCount", -7);
  engine->SendAppPause(true);
  EXPECT_EQ(FirstText(), texts[2] + " 👑 👑");
  engine->SendAppPause(false);
  // The reference is to the manager's own list, so this empties it there and leaves just the
  // suffix as the first text.
  texts.clear();
  engine->SendAppPause(true);
  EXPECT_EQ(Notes().all().size(), 11u);
  EXPECT_EQ(FirstText(), " 👑 👑");
}

// Only data this device scheduled carries a gift; anything else opens the game as a general notification.
TEST_F(Comeback, OnlyScheduledDataCarriesAGift) {
  struct Case {
    const char* name;
    std::string opened;
    ClickedNotificationType type;
    int amount;
  };
  EnterCity();
  engine->SendAppPause(true);
  std::string cashData = Notes().all()[1].intentData;
  int cash = Lm().videoRewardMoneyAmount();
  // Kept as a copy because each case's menu start cancels the set; every case writes it back.
  std::string schedule = files().ReadAll(platform::Notifications::kFileName).value_or("");
  // A gift needs an exact match with scheduled data, amount included: cash + 1 and 1 gem match no
  // row. Whatever falls back to general carries the amount 100.
  const Case cases[] = {
      {"the second notification", cashData, ClickedNotificationType::Cash, cash},
      {"the fourth", "GemsNotification_2", ClickedNotificationType::Gems, 2},
      {"a general one", "generalNotification", ClickedNotificationType::General, 100},
      {"a bigger gift than was scheduled", "CashNotification_" + std::to_string(cash + 1), ClickedNotificationType::General, 100},
      {"made up", "GemsNotification_1", ClickedNotificationType::General, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch();
    // Has to come after the relaunch and before the menu loads, or the opening would be checked
    // against the set the previous case cancelled.
    files().WriteAllAtomic(platform::Notifications::kFileName, schedule);
    Notes().SetOpenedFromNotification(c.opened);
    engine->LoadScene(0);
    engine->Step();
    EXPECT_TRUE(GameManager::Instance().GameOpenByNotification);
    EXPECT_EQ(GameManager::Instance().notificatioType, c.type);
    EXPECT_EQ(GameManager::Instance().FreeNotificationGivenAmount, c.amount);
    EXPECT_TRUE(Notes().all().empty()) << "the menu cancels every notification";
  }
}

// Played, left (the schedule file holds the set), quit; opened again from the cash notification: the newest game
// goes on, and five seconds into the city the gift is offered and granted.
TEST_F(Comeback, AGameOpenedFromANotificationGrantsItsGiftOnce) {
  EnterCity();
  // Saved as a known balance, so the reloaded game must end at exactly 100 + cash.
  Wallet().totalPlayerMoney = 100;
  ASSERT_TRUE(Lm().saveGameInternally());
  engine->SendAppPause(true);
  ASSERT_NE(files().ReadAll(platform::Notifications::kFileName).value_or("").find("CashNotification_"),
            std::string::npos);
  engine->SendAppQuit();
  std::string opened = Notes().all()[1].intentData;
  int cash = Lm().videoRewardMoneyAmount();
  // With a gift of zero the final balance would match even if nothing were granted.
  ASSERT_GT(cash, 0);

  Relaunch();
  Notes().SetOpenedFromNotification(opened);
  StartToCity();
  ASSERT_EQ(Scene(), 1) << "continued without a press of play";
  EXPECT_TRUE(Notes().all().empty());
  // 4.8 and then 0.3 seconds bracket the five-second mark: no dialog at 4.8, dialog at 5.1.
  engine->StepSeconds(4.8);
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf());
  engine->StepSeconds(0.3);
  ASSERT_TRUE(Refs().policeBribePanel->activeSelf());
  EXPECT_EQ(TextOf(&DialogPart(2)), "Welcome Back!");
  EXPECT_EQ(TextOf(&DialogPart(0).transform().GetChild(1).object()),
            "<size=\"70%\">Collect your reward of\n " + std::to_string(cash) + " credits <sprite=\"cash\" index=0>");
  EXPECT_FALSE(DialogPart(3).activeSelf());
  EXPECT_FALSE(DialogPart(4).activeSelf());
  engine->StepSeconds(1.1);
  SettleCounters();
  // Read while the dialog is still open, to show that offering the gift pays nothing until the
  // tap.
  int before = Wallet().totalPlayerMoney;
  ASSERT_TRUE(platform::ui::Tap(DialogPart(1)));
  engine->Step();
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf());
  engine->StepSeconds(5);
  EXPECT_EQ(before, 100);
  EXPECT_EQ(Wallet().totalPlayerMoney, 100 + cash);
  EXPECT_FALSE(GameManager::Instance().GameOpenByNotification);

  // The gift comes once per opening: the next city start offers nothing.
  Lm().OnRestartBtnClick();
  // Runs past the five seconds after which a gift would be offered.
  engine->StepSeconds(6);
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf());
}

// The opening is recognised but has no gift to offer, so the city passes the five-second mark
// without the panel.
TEST_F(Comeback, AGeneralNotificationOpensTheGameWithoutADialog) {
  EnterCity();
  ASSERT_TRUE(Lm().saveGameInternally());
  engine->SendAppQuit();
  Relaunch();
  Notes().SetOpenedFromNotification("generalNotification");
  StartToCity();
  ASSERT_EQ(Scene(), 1);
  engine->StepSeconds(6);
  EXPECT_FALSE(Refs().policeBribePanel->activeSelf());
}

}  // namespace
