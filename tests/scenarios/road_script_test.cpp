// The road of a client order as a player's script for the real executable: a new game through its tutorial and
// save, then the game continued after a restart to its next delivery.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"

namespace {

struct RunResult {
  int status = -1;
  std::string output;
};

RunResult RunScript(const std::string& binary, const std::string& dataDir, const std::string& script) {
  std::string cmd = binary + " --data-dir " + dataDir + " --seed 1 --script " + std::string(CITY_SOURCE_DIR) +
                    "/tests/scenarios/" + script + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  r.status = pclose(p);
  return r;
}

// The HUD line of the last screen shown.
std::string LastHudLine(const std::string& output) {
  std::string last;
  std::size_t at = 0;
  while ((at = output.find("Cash ", at)) != std::string::npos) {
    if (at == 0 || output[at - 1] == '\n') last = output.substr(at, output.find('\n', at) - at);
    ++at;
  }
  return last;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The README's one-order example is the first half of the road, line for line: what a reader copies plays.
TEST(RoadScript, TheReadmeExampleIsTheNewGameScript) {
  std::string readme = ReadFile(std::string(CITY_SOURCE_DIR) + "/README.md");
  std::string script = ReadFile(std::string(CITY_SOURCE_DIR) + "/tests/scenarios/road_1_new_game.txt");
  ASSERT_FALSE(script.empty());
  std::string indented;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) indented += "    " + line + "\n";
  EXPECT_NE(readme.find("\n\n" + indented + "\n"), std::string::npos) << "README.md shows another example:\n" << indented;
}

TEST(RoadScript, ANewGamesTutorialThenTheContinuedGamesNextOrder) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;

  RunResult first = RunScript(binary, dir.path().string(), "road_1_new_game.txt");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("{1} Marijuana x4 (pocket1)"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("] Hand on Deliver"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("saved"), std::string::npos) << first.output;
  // 500 less 4 g at 10, twice 2 g at 20 with the 40 RP of a level-1 order, and the store's 300 bag; the second
  // delivery's level comes once the store is left.
  EXPECT_NE(first.output.find("Do you want to buy Backpack XXS In 300c"), std::string::npos) << first.output;
  EXPECT_EQ(LastHudLine(first.output), "Cash 240 | RP 80 | Gems 00 | Level 2") << first.output;

  // Continued, the game is at level 2 without the tutorial: one more order of 4 g at 10 and 2 g at 20.
  RunResult second = RunScript(binary, dir.path().string(), "road_2_continued.txt");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("Hand on"), std::string::npos) << second.output;
  EXPECT_EQ(LastHudLine(second.output), "Cash 240 | RP 120 | Gems 00 | Level 2") << second.output;
}

// Each gate carries the player to the other district, whose name the loading bar shows.
TEST(RoadScript, ThePlayerWalksIntoTheWesternDistrictAndBack) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  RunResult run = RunScript(binary, dir.path().string(), "districts.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t west = run.output.find("Entering to the Western District...");
  ASSERT_NE(west, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Entering to the Eastern District...", west), std::string::npos) << run.output;
}

// After the first day the continued game's skills screen, opened from the city's main menu, shows each row's level
// and what the next one takes, and Back returns to the menu.
TEST(RoadScript, TheSkillsScreenOfAContinuedGame) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  ASSERT_EQ(RunScript(binary, dir.path().string(), "road_1_new_game.txt").status, 0);

  RunResult skills = RunScript(binary, dir.path().string(), "skills_screen.txt");
  ASSERT_EQ(skills.status, 0) << skills.output;
  const std::string& out = skills.output;
  EXPECT_NE(out.find("== Character skill panel"), std::string::npos) << out;
  EXPECT_NE(out.find("Percentage 10%"), std::string::npos) << "running a level up after the first day\n" << out;
  EXPECT_NE(out.find("UPGRADE RUNNING  TO Lv.2"), std::string::npos) << out;
  EXPECT_NE(out.find("Deliver more drugs to upgrade your stamina."), std::string::npos) << out;
  EXPECT_NE(out.find("Deliver more drugs to upgrade your running."), std::string::npos) << out;
  EXPECT_NE(out.find("Deliver more drugs to upgrade your climbing."), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.rfind("== ")).rfind("== Main menu panel", 0), 0u) << out;
}

// At level 2 the first story mission's icon opens its bar; its start button begins the mission,
// whose objective shows five seconds in and goes and comes back with the task button.
TEST(RoadScript, TheFirstStoryMissionStartsFromItsIconAndShowsItsObjective) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  ASSERT_EQ(RunScript(binary, dir.path().string(), "road_1_new_game.txt").status, 0);
  ASSERT_EQ(RunScript(binary, dir.path().string(), "road_2_continued.txt").status, 0);

  RunResult story = RunScript(binary, dir.path().string(), "story_mission.txt");
  ASSERT_EQ(story.status, 0) << story.output;
  const std::string& out = story.output;
  std::size_t bar = out.find("== Mission bar\n  SECRET INFORMER\n  EAST DISTRICT\n");
  ASSERT_NE(bar, std::string::npos) << out;
  EXPECT_NE(out.find("] START", bar), std::string::npos) << out;
  const std::string objective = "\n  Follow [";
  std::size_t first = out.find(objective, bar);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find("snatch documents from informer before he reaches police station", first), std::string::npos);
  std::size_t hidden = out.find("Cash ", first + 1);
  std::size_t back = out.find(objective, first + 1);
  ASSERT_NE(back, std::string::npos) << "the task button brings it back\n" << out;
  EXPECT_EQ(out.substr(hidden, back - hidden).find("Follow ["), std::string::npos) << "slid out\n" << out;
}

// From a new game's main menu: a cash video, a gems video, then the wheel spun for a video and for the two gems.
TEST(RoadScript, VideosAndTheLuckyWheelFromTheMainMenu) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  RunResult run = RunScript(binary, dir.path().string(), "rewards.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  // The video cash of level 1 is 40, the gems video's 2.
  std::size_t cash = out.find("Cash 540 | RP 0 | Gems 00 | Level 1");
  ASSERT_NE(cash, std::string::npos) << out;
  std::size_t gems = out.find("Cash 540 | RP 0 | Gems 02 | Level 1", cash);
  ASSERT_NE(gems, std::string::npos) << out;
  EXPECT_NE(out.find("== Lucky wheel panel\n", gems), std::string::npos) << out;
  EXPECT_NE(out.find("[3] Free Spin (unavailable)"), std::string::npos) << "no free spin before four deliveries\n" << out;
  EXPECT_EQ(out.substr(out.rfind("== ")).rfind("== Main menu panel", 0), 0u) << out;
}

// A continued game's first check shows the HUD's tablet offer as play begins; it leaves after its minute.
TEST(RoadScript, AContinuedGameOffersTheTabletOnTheHud) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  ASSERT_EQ(RunScript(binary, dir.path().string(), "road_1_new_game.txt").status, 0);
  RunResult run = RunScript(binary, dir.path().string(), "rewards_continued.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t offer = run.output.find("] Free Tablet for a Video");
  ASSERT_NE(offer, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("] Free Tablet for a Video", offer + 1), std::string::npos) << run.output;
}

// A continued game that owns the bar, hired long ago (an older save, in plain JSON, adopted as the game "Drugs"):
// the bartender pays one day's profit less the rent once, and then has nothing until the next day. The hire is the
// bar mission's completion, so the save has the informer's and the bar's missions completed.
TEST(RoadScript, TheBartenderOfAnOwnedBarPaysTheDayOnce) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  std::ofstream(dir.path() / "Drugs.Quellar")
      << R"({"playerMoney":1000,"baughtedPropertyItems":[true,false,false],"isBarTenderHeired":true,)"
      << R"("LastMoneyGivenTime":[{"date":1,"hour":10,"min":0,"year":2020,"month":1},{},{}],"lastRpOnMoneyRecived":[0,0,0],)"
      << R"("missionStatus":[{"isMissionUnLocked":true,"isMissionCompleted":true},)"
      << R"({"isMissionUnLocked":true,"isMissionCompleted":true},{},{}]})";
  RunResult run = RunScript(binary, dir.path().string(), "bar_profit.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  std::size_t offer = out.find("Your share after the rent: ");
  ASSERT_NE(offer, std::string::npos) << out;
  const int net = std::atoi(out.c_str() + offer + sizeof("Your share after the rent: ") - 1);
  EXPECT_GT(net, 0) << out;
  EXPECT_NE(out.find("Haven't ended my day yet."), std::string::npos) << "nothing more the same day\n" << out;
  EXPECT_EQ(LastHudLine(out), "Cash " + std::to_string(1000 + net).insert(1, ",") + " | RP 0 | Gems 00 | Level 1") << out;
}

// After the first day, whose tutorial bought the smallest bag, the continued game opens the store from the in-city
// menu and buys the next bag: the purchased window names its capacity and the cash is 1,000 less.
TEST(RoadScript, ABagBoughtInTheStoreOfAContinuedGame) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  ASSERT_EQ(RunScript(binary, dir.path().string(), "road_1_new_game.txt").status, 0);

  std::ofstream(dir.path() / "settings.json") << "{\"developer_panel\": true}\n";
  RunResult store = RunScript(binary, dir.path().string(), "store_bag.txt");
  ASSERT_EQ(store.status, 0) << store.output;
  const std::string& out = store.output;
  EXPECT_NE(out.find("Do you want to buy Backpack XS In 1000c"), std::string::npos) << out;
  EXPECT_NE(out.find("You have purchased a new bag with capacity of 20"), std::string::npos) << out;
  EXPECT_EQ(out.find("cannot tap"), std::string::npos) << out;
  EXPECT_EQ(LastHudLine(out), "Cash 240 | RP 80 | Gems 00 | Level 2") << out;
}

// A continued game that owns the bar buys the pistol, turns gems into cash and buys the scooter, which drops in
// a second later; then the bar's icon on the map shows its earnings and collects the day, and the hideout's shows
// the mission it waits for.
TEST(RoadScript, TheStoresTabsAndThePropertyBarOfAContinuedGame) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  std::ofstream(dir.path() / "Drugs.Quellar")
      << R"({"playerMoney":10000,"playerGems":20,"baughtedPropertyItems":[true,false,false],"isBarTenderHeired":true,)"
      << R"("LastMoneyGivenTime":[{"date":1,"hour":10,"min":0,"year":2020,"month":1},{},{}],"lastRpOnMoneyRecived":[0,0,0],)"
      << R"("missionStatus":[{"isMissionUnLocked":true,"isMissionCompleted":true},)"
      << R"({"isMissionUnLocked":true,"isMissionCompleted":true},{},{}]})";
  RunResult run = RunScript(binary, dir.path().string(), "store_tabs.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  EXPECT_EQ(out.find("cannot tap"), std::string::npos) << out;
  EXPECT_NE(out.find("Do you want to buy Pistol In 1500c"), std::string::npos) << out;
  EXPECT_NE(out.find("Cash 8,500 | RP 0 | Gems 20 | Level 1"), std::string::npos) << out;
  EXPECT_NE(out.find("Cash 11,000 | RP 0 | Gems 10 | Level 1"), std::string::npos) << "10 gems for 2,500\n" << out;
  EXPECT_NE(out.find("Cash 9,500 | RP 0 | Gems 10 | Level 1"), std::string::npos) << "the scooter\n" << out;
  std::size_t bar = out.find("Profit\n: 360 [cash]");
  ASSERT_NE(bar, std::string::npos) << "480 less 120 in rent\n" << out;
  EXPECT_NE(out.find("] 2X PROFIT", bar), std::string::npos) << out;
  EXPECT_NE(out.find("Cash 9,860 | RP 0 | Gems 10 | Level 1", bar), std::string::npos) << "collected\n" << out;
  EXPECT_NE(out.find("COLLECT & PAY (unavailable)", bar), std::string::npos) << "nothing left to collect\n" << out;
  // The hideout's mission asks for 150 RP and 500 in cash besides the hideout's own price.
  std::size_t hideout = out.find("HideOut\n  Old Market", bar);
  ASSERT_NE(hideout, std::string::npos) << out;
  std::size_t next = out.find("== ", hideout);
  EXPECT_NE(out.substr(hideout, next - hideout).find("Amount 8500"), std::string::npos) << out;
  EXPECT_EQ(out.substr(hideout, next - hideout).find("BUY"), std::string::npos) << "not before its mission\n" << out;
}

// Offline the overlay covers the city, and nothing behind it can be reached; once the connection is back it goes.
TEST(RoadScript, TheOfflineOverlayComesAndGoesWithTheConnection) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  RunResult run = RunScript(binary, dir.path().string(), "offline_overlay.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  std::size_t offline = run.output.find("== No internet panel\n  No internet connection");
  ASSERT_NE(offline, std::string::npos) << run.output;
  std::size_t back = run.output.find("Cash ", offline);
  ASSERT_NE(back, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("No internet panel", back), std::string::npos) << run.output;
}

// The settings page of a new game keeps its sliders and run toggle across a restart; with the developer panel
// switched on in the data folder's settings, its buttons add cash, raise the level and show the deliveries.
TEST(RoadScript, TheSettingsPageAndTheDeveloperPanel) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  std::ofstream(dir.path() / "settings.json") << "{\"developer_panel\": true}\n";
  RunResult first = RunScript(binary, dir.path().string(), "settings_developer.txt");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("  Sound: 40%\n  Music: 0%\n  Sensitivity: 50%\n  [1] Sprint button: Off"),
            std::string::npos)
      << first.output;
  EXPECT_EQ(LastHudLine(first.output), "Cash 1,500 | RP 0 | Gems 00 | Level 2") << first.output;
  EXPECT_NE(first.output.find("TD = 0"), std::string::npos) << first.output;

  RunResult second = RunScript(binary, dir.path().string(), "settings_continued.txt");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("  Sound: 40%\n  Music: 0%\n  Sensitivity: 50%\n  [1] Sprint button: Off"),
            std::string::npos)
      << second.output;
}

// A continued game that can afford Carl Goagi's job and owns a pistol plays it from his icon on the full map: the bar
// with his hold on the territory, the paid start, the panel after each of the three tasks, and the reward at the end.
TEST(RoadScript, CarlGoagisJobPlaysFromHisMapIconToItsReward) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  std::ofstream(dir.path() / "Drugs.Quellar")
      << R"({"playerMoney":5000,"totalNumberExperience":500,"collectiveNumberExperience":500,"playerGems":100,)"
      << R"("baughtedweaponItems":[false,true],"missionStatus":[{"isMissionUnLocked":true,"isMissionCompleted":true,)"
      << R"("isMissionStartPanelShown":true}]})";
  RunResult run = RunScript(binary, dir.path().string(), "gangster_job.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  std::size_t at = out.find("== Gangster bar\n  CARL GOAGI\n  Owned by Carl Goagi\n  Player control 0%\n  Gangster control 100%");
  ASSERT_NE(at, std::string::npos) << out;
  // In turn: each panel with the task under way and the control won so far, the gem price paid once.
  const char* steps[] = {
      "== Gangster sub mission panel\n  MISSION PROGRESS\n  Carl Goagi\n  Gangster control 100%\n  Player control 0%\n"
      "  Task.1\n  Destroy the camera and kill the guards\n",
      "Cash 5,000 | RP 500 | Gems 90 | Level 1\n",
      "== Gangster sub mission panel\n  MISSION PROGRESS\n  Carl Goagi\n  Gangster control 67%\n  Player control 33%\n"
      "  Task.1\n  Task.2\n  Steal the briefcase\n",
      "== Gangster sub mission panel\n  MISSION PROGRESS\n  Carl Goagi\n  Gangster control 34%\n  Player control 66%\n"
      "  Task.1\n  Task.2\n  Task.3\n  Kill Carl Goagi\n",
      "== Gangster sub mission panel\n  MISSION COMPLETED\n  Carl Goagi\n  Gangster control 0%\n  Player control 100%\n",
  };
  for (const char* step : steps) {
    at = out.find(step, at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << out;
  }
  EXPECT_EQ(out.find("buy ammunition"), std::string::npos) << out;
  EXPECT_EQ(LastHudLine(out), "Cash 5,000 | RP 650 | Gems 110 | Level 1") << out;
}

}  // namespace

// From the main menu's quest list the first quest starts, the city reloads into it with its objective, and six
// posters complete it: the list opens again with the row completed and the next row open.
TEST(RoadScript, TheFirstTwoQuestsPlayFromTheirListToTheirCompletion) {
  const char* binary = std::getenv("CITY_BINARY");
  if (!binary) GTEST_SKIP() << "CITY_BINARY is set by ctest";
  platform::TempDir dir;
  ASSERT_EQ(RunScript(binary, dir.path().string(), "road_1_new_game.txt").status, 0);
  ASSERT_EQ(RunScript(binary, dir.path().string(), "road_2_continued.txt").status, 0);
  RunResult run = RunScript(binary, dir.path().string(), "quest_posters.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  std::size_t list = out.find("== Missions quest panel\n  Mark your sign\n");
  ASSERT_NE(list, std::string::npos) << out;
  std::size_t objective = out.find("Go to [Quest_Icon] point and mark your signature sign", list);
  ASSERT_NE(objective, std::string::npos) << out;
  std::size_t after = out.find("== Missions quest panel", objective);
  ASSERT_NE(after, std::string::npos) << "the list opens again on completion\n" << out;
  EXPECT_NE(out.find("[2] COMPLETED (unavailable)\n  [3] START", after), std::string::npos) << out;

  // The second quest, now open: Tonny's scene, the countdown, the door, the drug and the way out.
  run = RunScript(binary, dir.path().string(), "quest_apartment.txt");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& apartment = run.output;
  std::size_t hurry = apartment.find(" Hurry up! Open the door and steal drugs");
  ASSERT_NE(hurry, std::string::npos) << "Tonny's scene ends on the next objective\n" << apartment;
  EXPECT_NE(apartment.find("== Bomb timer\n  00:5", hurry), std::string::npos) << apartment;
  std::size_t leave = apartment.find("Steal drugs and leave tonny's apartment", hurry);
  ASSERT_NE(leave, std::string::npos) << apartment;
  EXPECT_NE(apartment.find("[2] COMPLETED (unavailable)\n  [3] COMPLETED (unavailable)\n  [4] START", leave),
            std::string::npos)
      << apartment;
}
