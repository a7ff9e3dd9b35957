// Start-up from the menu into the city, and the games saved on the way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include <algorithm>

#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/fps_body.h"
#include "platform/input.h"
#include "platform/minimap.h"
#include "platform/notifications.h"
#include "platform/ui.h"
#include "shell/DontDestroyObjects.h"
#include "shell/EventManager.h"
#include "shell/FileManager.h"
#include "shell/GameManager.h"
#include "shell/HomeScreen.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SaveFileCodec.h"
#include "story/QuestsManager.h"
#include "story/TutorialManager.h"
#include "support/game_fixture.h"
#include "trade/DrugsManager.h"

namespace {

using testing_support::GameTest;

// Adds helpers for the menu and the save folder to the shared game fixture. They look their
// objects up again at each call, so they work on either side of a scene load or a relaunch. A raw
// pointer taken before one of these must be fetched again afterwards.
class Startup : public GameTest {
 protected:
  // Works in the city as well as in the menu: several tests read the index through it while the
  // city runs.
  FileManager* Files() { return engine->FindFirst<FileManager>(true); }
  HomeScreen* Home() { return engine->FindFirst<HomeScreen>(); }
  // Finds hidden objects too, which the checks on closed panels rely on. A missing name throws
  // with that name in the message, so the test fails there instead of going on with a null
  // pointer.
  platform::Object& Obj(const std::string& name) {
    platform::Object* o = engine->FindObject(name, true);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  // A refused tap is reported with its reason, but the test goes on. The frame stepped afterwards
  // lets the effects of the click run before the caller checks them.
  void Tap(const std::string& name) {
    auto r = platform::ui::Tap(Obj(name));
    EXPECT_TRUE(r.clicked) << name << ": " << r.reason;
    engine->Step();
  }
  // Leaves the city for the menu through the saved-games button.
  void BackToMenu() {
    LevelManager::Instance()->OpenBackUpSlots();
    // The change of scene needs frames to take place. Until they have run, a lookup would still
    // meet the city's objects.
    engine->Step(2);
  }
  // Goes the player's way through both panels instead of calling an inner method, so the name
  // rules and the limit on the number of games apply. The new game becomes the first of the list
  // and the selected one, which is why LoadTheLevel can follow directly.
  void CreateGame(const std::string& name) {
    Files()->OpenFilesPanel();
    Files()->OpenNamePanel();
    Obj("NameField").GetComponent<platform::InputField>()->SetText(name);
    EXPECT_TRUE(Files()->EnterGameWorldName()) << name;
    engine->StepSeconds(0.6);
  }
  std::string PlayButtonSprite() {
    platform::Transform* play = ReferanceManager::Instance()->mainMenuPanel->transform().ChildOrNull(7);
    auto* image = play ? play->object().GetComponent<platform::Image>() : nullptr;
    return image ? image->sprite.name : "<none>";
  }
  // Gives the list as the menu sees it, including games created but not yet saved. To learn what
  // the index file itself holds, a test must decrypt FilesData.Quellar. With no index the result
  // is empty.
  std::vector<std::string> IndexNames() {
    std::vector<std::string> out;
    if (auto data = Files()->LoadFilesData())
      for (auto& d : data->fileData) out.push_back(d.fileName);
    return out;
  }
  // The saved games' files of the data folder (spares and damaged copies included), each with a digest of its bytes.
  std::map<std::string, std::size_t> Folder() {
    std::map<std::string, std::size_t> out;
    for (const auto& e : std::filesystem::directory_iterator(files().DataFolder())) {
      std::string name = e.path().filename();
      // The match may be anywhere in the name, so "Brimvalesto.Quellar.damaged.1" is taken as well
      // as "Brimvalesto.Quellar". Comparing two of these maps therefore shows a file added,
      // removed, renamed or rewritten in one check. An entry that cannot be read gets a fixed
      // text, so it still counts by its name.
      if (name.find(".Quellar") != std::string::npos)
        out[name] = std::hash<std::string>{}(files().ReadAll(name).value_or("<not a file>"));
    }
    return out;
  }
};

TEST_F(Startup, FreshInstallCreatesTheDefaultGameAndSavesComeBackAfterAReload) {
  StartToCity();
  ASSERT_EQ(Scene(), 1);
  EXPECT_TRUE(files().Exists("FilesData.Quellar"));
  EXPECT_TRUE(files().Exists("Brimvalesto.Quellar")) << "the counters' first count-ups end in a save";
  LevelManager* lm = LevelManager::Instance();
  ReferanceManager* refs = ReferanceManager::Instance();
  ASSERT_TRUE(lm && refs);
  EXPECT_TRUE(refs->mainMenuPanel->activeSelf());
  EXPECT_TRUE(refs->FirstTimeMainMenuTutorial->activeSelf()) << "a new game shows its first-time overlay";
  EXPECT_FALSE(refs->backUpSlotBtn->activeSelf()) << "one saved game: no saved-games button";
  // A tenth of a second more than the pause delay, so the check does not hang on the exact frame.
  engine->StepSeconds(0.6);
  EXPECT_TRUE(lm->isGamePaused) << "pause raised half a second after the main menu opened";

  Tap("PlayButton");
  EXPECT_FALSE(refs->mainMenuPanel->activeSelf());
  EXPECT_TRUE(GameManager::Instance().isCountinueButtonpressed);
  // The values live in two managers, money and experience in one and gems in the other, so finding
  // all three after the reload shows that the save gathers from both and gives back to both.
  lm->playerMoney(777);
  ProgressManager::Instance()->totalPlayerGems = 12;
  lm->totalNumberExperience(40);
  ASSERT_TRUE(lm->saveGameInternally());
  EXPECT_TRUE(files().Exists("Brimvalesto.Quellar"));

  // The reload destroys this manager. The Ref then compares equal to null, while the plain pointer
  // lm would dangle, so lm must not be used after the reload.
  platform::Ref<LevelManager> old(lm);
  lm->OnRestartBtnClick();
  engine->Step(2);
  LevelManager* lm2 = LevelManager::Instance();
  ASSERT_NE(lm2, nullptr);
  EXPECT_EQ(old, nullptr);
  EXPECT_EQ(lm2->playerMoney(), 777);
  EXPECT_EQ(lm2->totalNumberExperience(), 40);
  EXPECT_EQ(ProgressManager::Instance()->totalPlayerGems, 12);
  // This flag tells a continued game from a new one: it is false after a start from nothing, as
  // the damaged-save test checks, and true once a save has been loaded.
  EXPECT_TRUE(DrugsManager::Instance()->isPlayerReceiveItsFirstOrderFromSupplier);
  EXPECT_TRUE(ReferanceManager::Instance()->mainMenuPanel->activeSelf());
  EXPECT_FALSE(ReferanceManager::Instance()->FirstTimeMainMenuTutorial->activeSelf());
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Brimvalesto"}));
}

// Saves the same state twice and compares both layers: the decrypted text must be equal, while the
// bytes on disk must differ. Then it pins the layout of the record and the beginning of the index.
TEST_F(Startup, SaveFileIsEncryptedOneLineJsonWithTheRecordKeysInOrder) {
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  std::string firstBytes = files().ReadAll("Brimvalesto.Quellar").value_or("");
  std::string first = DecryptFile("Brimvalesto.Quellar");
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  std::string secondBytes = files().ReadAll("Brimvalesto.Quellar").value_or("");
  EXPECT_EQ(DecryptFile("Brimvalesto.Quellar"), first) << "same state, same JSON";
  // The first sixteen bytes of the file are the IV, so they are compared on their own before the
  // whole contents.
  EXPECT_NE(secondBytes.substr(0, 16), firstBytes.substr(0, 16)) << "each save draws a fresh IV";
  EXPECT_NE(secondBytes, firstBytes) << "so two saves of one record differ on disk";
  EXPECT_EQ(first.find('\n'), std::string::npos);
  EXPECT_EQ(first.find(' '), std::string::npos);
  auto json = platform::ParseJson<platform::Json>(first);
  ASSERT_TRUE(json);
  std::vector<std::string> keys;
  // The position checks need a JSON type that keeps the keys in file order. A sorted one would put
  // "isFreeSpinAvailable" before "playerMoney".
  for (auto it = json->begin(); it != json->end(); ++it) keys.push_back(it.key());
  // Adding or removing a field of the record changes this count, and one put in the middle also
  // shifts the positions checked below. Positions 14 and 36 are anchors inside the record, so a
  // swap far from both ends can be noticed.
  ASSERT_EQ(keys.size(), 55u);
  EXPECT_EQ(keys.front(), "playerMoney");
  EXPECT_EQ(keys[14], "AllClients");
  EXPECT_EQ(keys[36], "isSecondTutorialViewed");
  EXPECT_EQ(keys.back(), "isFreeSpinAvailable");
  std::string index = DecryptFile("FilesData.Quellar");
  // rfind with position 0 can match only at the very start, so this means "begins with". The date
  // and time are literals, so the check needs a clock that gives the same moment in each run.
  EXPECT_EQ(index.rfind("{\"fileData\":[{\"fileName\":\"Brimvalesto\",\"date\":\"05 / 06 / 2024\","
                        "\"time\":\"02:05:09 PM\",\"filePic\":0,",
                        0),
            0u)
      << index;
}

// Entering play, new or continued, comes in from black over two seconds.
TEST_F(Startup, EnteringPlayFadesTheScreenInOverTwoSeconds) {
  StartToCity();
  auto* body = ReferanceManager::Instance()->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
  ASSERT_NE(body, nullptr);
  LevelManager::Instance()->LoadGamePlay();
  EXPECT_FLOAT_EQ(body->fade(), 1) << "black at the start";
  engine->StepSeconds(1);
  // Halfway through two seconds the fade should be near 0.5. The wide band leaves room for the
  // length of a frame and for the shape of the curve.
  EXPECT_GT(body->fade(), 0.3f);
  EXPECT_LT(body->fade(), 0.7f);
  // Together 2.1 seconds, just past the end of the fade, where the value must be exactly clear and
  // not merely small.
  engine->StepSeconds(1.1);
  EXPECT_FLOAT_EQ(body->fade(), 0);
}

// One walk through the menu's start rules, in which every stage needs the saves of the stage
// before. One game waits for play, two games raise a question once, a return from the city opens
// the list, and a later launch continues the newest game by itself.
TEST_F(Startup, OneGameWaitsForPlayAndTwoGamesAskOnceThenContinueTheNewest) {
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  LevelManager::Instance()->saveGameInternally();
  Relaunch();
  engine->LoadScene(0);
  // The menu decides what to do about a second after it loads. The wait goes past that moment, so
  // still being in scene 0 means it chose to wait and not that it had no time yet.
  engine->StepSeconds(1.2);
  EXPECT_EQ(Scene(), 0) << "one game: the menu waits for play";
  Tap("PlayButton");
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);

  BackToMenu();
  engine->StepSeconds(1.2);
  EXPECT_FALSE(Obj("SavedFileParent").activeSelf()) << "one game: the menu again, with its saved-games button";
  Tap("SavedGamesButton");
  EXPECT_TRUE(Obj("SavedFileParent").activeSelf());
  CreateGame("Second");
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Second", "Brimvalesto"}));
  // No slot is pressed first: the game just created is already the selected one.
  Files()->LoadTheLevel();
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);
  EXPECT_EQ(GameManager::Instance().gameName, "Second");
  EXPECT_TRUE(ReferanceManager::Instance()->backUpSlotBtn->activeSelf()) << "two games: the saved-games button";
  LevelManager::Instance()->LoadGamePlay();
  // Without this save "Second" would not be in the index file, and the next stage needs two saved
  // games.
  LevelManager::Instance()->saveGameInternally();

  BackToMenu();
  engine->StepSeconds(1.2);
  EXPECT_TRUE(Obj("PermissionPanel").activeSelf()) << "the first time two games are found, the menu asks";
  // The preference is already 1 while the panel is up, before a button is pressed. It is what
  // keeps later starts from asking again.
  EXPECT_EQ(engine->prefs().GetInt("FirstTimePlay"), 1);
  // Declining the question continues the newest game, here "Second", and does not stay in the
  // menu.
  Tap("NoButton");
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);
  EXPECT_EQ(GameManager::Instance().gameName, "Second");

  BackToMenu();
  engine->StepSeconds(1.2);
  EXPECT_TRUE(Obj("SavedFileParent").activeSelf()) << "entered from the city: the list at once";
  EXPECT_FALSE(Obj("BackButton").activeSelf());

  Relaunch();
  engine->LoadScene(0);
  // Just past the menu's one-second wait. The ten frames that follow are for loading the city.
  engine->StepSeconds(1.05);
  engine->Step(10);
  EXPECT_EQ(Scene(), 1) << "later starts continue the newest game without a panel";
  EXPECT_EQ(GameManager::Instance().gameName, "Second");
}

TEST_F(Startup, ListCreatesAndDeletesGamesKeepingTheOrderOfTheRest) {
  StartToCity();
  BackToMenu();
  engine->StepSeconds(1.2);
  for (const char* name : {"Alpha", "Bravo", "Charlie"}) CreateGame(name);
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Charlie", "Bravo", "Alpha", "Brimvalesto"}));
  // A created game has no file before its first save, so one is put there by hand to give the
  // deletion something to remove. Its contents do not matter.
  files().WriteAllAtomic("Bravo.Quellar", "x");
  // Slots count from 0: in Charlie, Bravo, Alpha, Brimvalesto, number 1 is Bravo. The confirmation
  // text checked below shows that the right entry was picked.
  Files()->PrssedSlotButton(1);
  Files()->DeletebtnClick();
  EXPECT_TRUE(Obj("DeleteConfirmation").activeSelf());
  EXPECT_EQ(Obj("Message").GetComponent<platform::Text>()->text, "Do you want to delete your saved game 'Bravo' ?");
  // The entry leaves the index and the file leaves the folder in the same call. Both are checked
  // before a frame is stepped.
  Files()->ComfirmDelete();
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Charlie", "Alpha", "Brimvalesto"}));
  EXPECT_FALSE(files().Exists("Bravo.Quellar"));
  EXPECT_FALSE(Obj("LoadButton").GetComponent<platform::Button>()->interactable) << "until the next selection";
  engine->StepSeconds(0.6);
  EXPECT_TRUE(Obj("LoadButton").GetComponent<platform::Button>()->interactable);
}

TEST_F(Startup, SavingMovesTheChosenGameToTheTopByItsNameAndKeepsTheOthersInOrder) {
  StartToCity();
  BackToMenu();
  engine->StepSeconds(1.2);
  for (const char* name : {"Alpha", "Bravo", "Charlie"}) CreateGame(name);
  // The last of four entries, the default game. It starts as far from the top as it can, so moving
  // it has to shift the other three.
  Files()->PrssedSlotButton(3);
  Files()->LoadTheLevel();
  EXPECT_EQ(GameManager::Instance().fileIndex, 3);
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);
  ASSERT_EQ(GameManager::Instance().gameName, "Brimvalesto");
  LevelManager* lm = LevelManager::Instance();
  lm->LoadGamePlay();
  lm->playerMoney(321);
  ProgressManager::Instance()->totalPlayerGems = 9;
  lm->totalNumberExperience(55);
  ASSERT_TRUE(lm->saveGameInternally());
  // The remembered position follows the entry to the top. With 3 left in place, it would point at
  // Alpha after the move.
  EXPECT_EQ(GameManager::Instance().fileIndex, 0);
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Brimvalesto", "Charlie", "Bravo", "Alpha"}));
  auto data = Files()->LoadFilesData();
  ASSERT_TRUE(data);
  const FileData& top = data->fileData[0];
  // The summary shown in the list is filled from the running game at the moment of saving, so it
  // must agree with the values set above.
  EXPECT_EQ(top.CurrentCredits, 321);
  EXPECT_EQ(top.currentGems, 9);
  EXPECT_EQ(top.currentRP, 55);
  EXPECT_EQ(top.currentLevel, lm->levelNumber());
  EXPECT_EQ(top.date, "05 / 06 / 2024");

  // Position 2 is Bravo. Were the save to trust the position, Bravo would move to the top and take
  // over the 321 credits. Looking the game up by name leaves the order as it is.
  GameManager::Instance().fileIndex = 2;  // a stale position: another game's entry
  ASSERT_TRUE(lm->saveGameInternally());
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Brimvalesto", "Charlie", "Bravo", "Alpha"}));
  EXPECT_EQ(Files()->LoadFilesData()->fileData[2].CurrentCredits, 0) << "the other game keeps its summary";
}

// A plain test without the fixture: the text is made by a static function from the entry alone, so
// no engine has to run.
TEST(SavedGameSummary, CreditsAreGroupedWithTwoDigitsAndTheFirstRowSpacesItsRpLess) {
  struct Case {
    int credits, gems, level, rp;
    bool firstRow;
    std::string text;
  };
  // Credits are padded to two digits, so 0 gives "00" and 5 gives "05", and grouped by thousands,
  // so 1234567 gives "1,234,567". A level of 0 is shown as 1, while 2 and 12 appear as they are.
  // The first row has three spaces before the RP sprite and the other rows have four.
  std::vector<Case> cases = {
      {0, 3, 0, 7, true,
       "Credits: 00 <sprite=\"cash\" index=0>    Gems: 3 <sprite=\"Meds\" index=10>    <color=\"green\">Lv</color>: 1"
       "   <sprite=\"RP\" index=0>: 7"},
      {5, 0, 2, 0, false,
       "Credits: 05 <sprite=\"cash\" index=0>    Gems: 0 <sprite=\"Meds\" index=10>    <color=\"green\">Lv</color>: 2"
       "    <sprite=\"RP\" index=0>: 0"},
      {1234567, 40, 12, 900, false,
       "Credits: 1,234,567 <sprite=\"cash\" index=0>    Gems: 40 <sprite=\"Meds\" index=10>    "
       "<color=\"green\">Lv</color>: 12    <sprite=\"RP\" index=0>: 900"}};
  for (auto& c : cases) {
    FileData d;
    d.CurrentCredits = c.credits;
    d.currentGems = c.gems;
    d.currentLevel = c.level;
    d.currentRP = c.rp;
    EXPECT_EQ(FileManager::SummaryText(d, c.firstRow), c.text);
  }
}

// Names are trimmed before they are measured, so " a " counts as one character and is refused. At
// least two and at most a hundred characters are allowed. Names that hold a path part, or match
// the index file's own name in whatever case, are refused.
TEST_F(Startup, GameNamesAreRefusedOrAccepted) {
  StartToCity();
  BackToMenu();
  engine->StepSeconds(1.2);
  // Puts "AB" in the list so that "ab" below is refused as a duplicate: names are compared without
  // regard to case.
  CreateGame("AB");
  struct Case {
    std::string name;
    bool accepted;
  };
  // std::string(n, c) repeats a single byte, which cannot build a character of several bytes, so
  // the whole string is appended n times.
  auto times = [](int n, const std::string& character) {
    std::string out;
    for (int i = 0; i < n; ++i) out += character;
    return out;
  };
  // Lengths are counted in characters: "é" is two bytes, the smiley four.
  std::vector<Case> cases = {{"a", false},        {" a ", false},   {"  ", false},     {"ab", false},
                             {"../x", false},     {"a/b", false},   {"..", false},      {"filesdata", false},
                             {"FilesData.Quellar", false}, {std::string(101, 'n'), false}, {"Ab2", true},
                             {"\u00e9", false},   {" \u00e9 ", false}, {"\u00e9\u00e9", true},
                             {std::string(100, 'n'), true}, {times(100, "\u00e9"), true},
                             {times(101, "\u00e9"), false},
                             // 51 smileys are 204 bytes: file names of them could pass the file system's limit.
                             {times(50, "\U0001F600"), true}, {times(51, "\U0001F600"), false},
                             {"\xff\xfe" "ab", false}};  // not UTF-8
  // Accepted names stay in the list for the cases after them, so each accepted name must be new.
  // The five accepted here, with "AB" and the default game, make seven and stay below the limit of
  // 16.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Files()->OpenNamePanel();
    Obj("NameField").GetComponent<platform::InputField>()->SetText(c.name);
    EXPECT_EQ(Files()->EnterGameWorldName(), c.accepted);
    // Long enough for the blinking of the refusal message to end, so the check sees its lasting
    // state and not one phase of the blink.
    engine->StepSeconds(3.2);
    if (!c.accepted) {
      EXPECT_TRUE(Obj("Massage").activeSelf()) << "blinks, then stays shown";
    }
  }
}

// The first row shows the entry's picture, or the first picture when the index names one the set does not have.
TEST_F(Startup, AnOutOfRangePictureOfTheFirstRowShowsTheFirstPicture) {
  engine->LoadScene(0);
  FileManager* fm = Files();
  // Two pictures make 0 and 1 the valid numbers. The cases below then take the first number past
  // the end, a negative one and the largest int.
  fm->iconsList = {"pic_a", "pic_b"};
  // The picture is the slot's second child, found by position. The lambda looks it up at each use.
  auto picture = [fm] { return fm->FirstSlot->transform().GetChild(1).object().GetComponent<platform::Image>(); };
  struct Case {
    int filePic;
    std::string shown;
  };
  for (const Case& c : {Case{1, "pic_b"}, Case{0, "pic_a"}, Case{2, "pic_a"}, Case{-1, "pic_a"},
                        Case{2147483647, "pic_a"}}) {
    SCOPED_TRACE(c.filePic);
    // A known wrong sprite is set first. An update that merely skipped a bad number would leave
    // "stale" in place, where an untouched "pic_a" from the case before would hide it.
    picture()->sprite = platform::Sprite::Named("stale");
    WriteEncrypted("FilesData.Quellar",
                   "{\"fileData\":[{\"fileName\":\"Alpha\",\"date\":\"05 / 06 / 2024\",\"time\":\"02:05:09 PM\","
                   "\"filePic\":" + std::to_string(c.filePic) +
                       ",\"CurrentCredits\":0,\"currentRP\":0,\"currentGems\":0,\"currentLevel\":1}]}");
    // Reads the index just written and redraws the rows, so the scene need not be loaded again and
    // fm stays valid through the loop.
    fm->UpdateGameSlots();
    EXPECT_EQ(picture()->sprite.name, c.shown);
  }
}

TEST_F(Startup, TheSeventeenthGameIsRefusedWithTheLimitMessage) {
  StartToCity();
  BackToMenu();
  engine->StepSeconds(1.2);
  // Fifteen and the default game make sixteen, the most that is allowed.
  for (int i = 0; i < 15; ++i) CreateGame("Game" + std::to_string(i));
  EXPECT_EQ(IndexNames().size(), 16u);
  Files()->OpenNamePanel();
  Obj("NameField").GetComponent<platform::InputField>()->SetText("OneTooMany");
  // The name itself is a good one, so the refusal comes from the count alone.
  EXPECT_FALSE(Files()->EnterGameWorldName());
  EXPECT_EQ(IndexNames().size(), 16u);
  platform::Object& message = Obj("MaxLimitMessage");
  EXPECT_TRUE(message.activeSelf());
  EXPECT_EQ(message.GetComponentInChildren<platform::Text>()->text,
            "You can save maximum 16 games. Please delete any previously saved game to create new game.");
  EXPECT_TRUE(Obj("EnterName").activeSelf()) << "the name panel stays";
}

TEST_F(Startup, LegacyPlainSaveAndLegacySingleSaveAreAdopted) {
  // Unencrypted JSON with three keys and no index beside it, the state in which the menu has to
  // find the game by its file.
  files().WriteAllAtomic("Drugs.Quellar", R"({"playerMoney":4321,"playerLevel":2,"playerGems":7})");
  engine->LoadScene(0);
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Drugs"}));
  auto data = Files()->LoadFilesData();
  // The adopted entry starts with level 1 and no credits although the save holds level 2 and 4321.
  // The menu does not take the summary from the save, and the real values appear once the game is
  // loaded.
  EXPECT_EQ(data->fileData[0].currentLevel, 1);
  EXPECT_EQ(data->fileData[0].CurrentCredits, 0);
  engine->StepSeconds(1.2);
  Tap("PlayButton");
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);
  EXPECT_EQ(LevelManager::Instance()->playerMoney(), 4321);
  EXPECT_EQ(LevelManager::Instance()->levelNumber(), 2);
  LevelManager::Instance()->saveGameInternally();
  // The save keeps its file name but changes form: the plain key can no longer be found in the
  // bytes, and decrypting them brings it back with the same value.
  EXPECT_EQ(files().ReadAll("Drugs.Quellar")->find("playerMoney"), std::string::npos) << "rewritten encrypted";
  EXPECT_NE(DecryptFile("Drugs.Quellar").find("\"playerMoney\":4321"), std::string::npos);
}

// A save that cannot be read is kept aside, each bad copy under its own name, and the city starts a new game under
// that name: the new game's menu, then the tutorial with the controls hidden, and a readable file at its next save.
TEST_F(Startup, DamagedSaveIsKeptAsideAndTheGameStartsNew) {
  ExpectErrors();
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  // Keeps both cut copies beyond the loop, so that after the second round the first one can be
  // compared once more.
  std::vector<std::string> bad;
  for (const char* copy : {"Brimvalesto.Quellar.damaged", "Brimvalesto.Quellar.damaged.1"}) {
    SCOPED_TRACE(copy);
    // Different from the 500 of a new game, so the wallet checked after the reload shows which of
    // the two was started.
    LevelManager::Instance()->playerMoney(50);
    ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
    std::string bytes = *files().ReadAll("Brimvalesto.Quellar");
    bad.push_back(bytes.substr(0, bytes.size() - 7));  // an interrupted write
    files().WriteAllAtomic("Brimvalesto.Quellar", bad.back());
    // The reload is what reads the file. The damage goes unnoticed until then, since the running
    // city has its state in memory.
    LevelManager::Instance()->OnRestartBtnClick();
    engine->Step(2);
    LevelManager* lm = LevelManager::Instance();
    ReferanceManager* refs = ReferanceManager::Instance();
    ASSERT_TRUE(lm && refs);
    EXPECT_EQ(lm->playerMoney(), 500) << "the wallet of a new game";
    EXPECT_FALSE(DrugsManager::Instance()->isPlayerReceiveItsFirstOrderFromSupplier);
    EXPECT_FALSE(GameManager::Instance().isCountinueButtonpressed);
    EXPECT_TRUE(refs->FirstTimeMainMenuTutorial->activeSelf()) << "the new game's first-time overlay";
    EXPECT_EQ(PlayButtonSprite(), "play_new_game");
    // Also prepares the next round, which saves from the running new game before it cuts the file
    // again.
    Tap("PlayButton");
    EXPECT_TRUE(TutorialManager::IsFullTutorialRunning()) << "a new game starts the tutorial";
    EXPECT_FALSE(refs->PlayerContol->activeSelf()) << "with the controls hidden";
    for (auto& set : refs->EasternNPCs) EXPECT_FALSE(set->activeSelf()) << "none of a continued game's people";
    EXPECT_EQ(files().ReadAll(copy), bad.back()) << "the bad bytes are kept";
  }
  EXPECT_EQ(files().ReadAll("Brimvalesto.Quellar.damaged"), bad[0]) << "a later bad copy does not replace it";
  EXPECT_TRUE(log_.ContainsError("damaged"));
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"playerMoney\":500"), std::string::npos);
}

// One flipped bit can rename a key: a save that lacks a key the game always writes, or has one it never writes,
// loads as far as it goes, the log names the keys, and the original is kept aside (numbered as damaged copies are)
// before the first save replaces it. Plain saves of earlier versions follow the same rule.
TEST_F(Startup, ASuspectSaveLoadsAndIsKeptAsideBeforeTheFirstSave) {
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  LevelManager::Instance()->playerMoney(640);
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  std::string renamed = DecryptFile("Brimvalesto.Quellar");
  ASSERT_NE(renamed.find("\"playerMoney\":640"), std::string::npos);
  // The quoted name is 13 characters long and its replacement is too, so the JSON stays well
  // formed and just the key is different.
  renamed.replace(renamed.find("\"playerMoney\""), 13, "\"playerMonez\"");
  // A case gives the bytes to load, the keys the log must name, the money after loading and the
  // name under which the original is kept.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> named;
    int cash;
    const char* keptAs;
  };
  // The order matters: the first case takes ".damaged", so the second gets ".damaged.1". With its
  // key renamed, the money loads as 0, neither the saved 640 nor the 500 of a new game. The plain
  // save has its money but lacks other keys, two of which are looked for in the log.
  const std::vector<Case> cases = {
      {"a renamed key", save_codec::Encode(renamed, testing_support::kTestSaveKey), {"playerMoney", "playerMonez"}, 0,
       "Brimvalesto.Quellar.damaged"},
      {"a plain save of an earlier version", R"({"playerMoney":4321,"playerLevel":2})",
       {"playerGems", "isFreeSpinAvailable"}, 4321, "Brimvalesto.Quellar.damaged.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files().WriteAllAtomic("Brimvalesto.Quellar", c.bytes);
    // A capture of its own for each case, so a line logged for the first cannot satisfy the checks
    // of the second.
    platform::LogCapture log;
    LevelManager::Instance()->OnRestartBtnClick();
    engine->Step(2);
    EXPECT_EQ(LevelManager::Instance()->playerMoney(), c.cash) << "loaded as far as it goes";
    EXPECT_TRUE(DrugsManager::Instance()->isPlayerReceiveItsFirstOrderFromSupplier) << "a continued game";
    ASSERT_TRUE(log.Contains("is suspect"));
    for (const std::string& key : c.named) EXPECT_TRUE(log.Contains(key)) << key;
    ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
    // Compared after the save: the original is put aside when it is about to be replaced, and it
    // must match byte for byte.
    EXPECT_EQ(files().ReadAll(c.keptAs), c.bytes);
    EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"playerMoney\""), std::string::npos) << "a whole record";
  }
  // A second save in the same session. By now the file on disk is a whole record written by the
  // game, so there is nothing more to keep.
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  EXPECT_FALSE(files().Exists("Brimvalesto.Quellar.damaged.2")) << "kept once, before the first save only";
  // A suspect save is reported below the level of an error, unlike a damaged one.
  EXPECT_TRUE(log_.Errors().empty());
}

// The index names a game only once its file exists: a game created in the list is listed at once, but the file of
// the index takes it in with the game's first save, written after the game's own file.
TEST_F(Startup, ACreatedGameEntersTheIndexFileWithItsFirstSave) {
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  BackToMenu();
  engine->StepSeconds(1.2);
  CreateGame("Second");
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Second", "Brimvalesto"}));
  // The list above has two games while the decrypted index still has one: "Second" exists in
  // memory until it is saved.
  EXPECT_EQ(DecryptFile("FilesData.Quellar").find("Second"), std::string::npos);
  Files()->LoadTheLevel();
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);
  ASSERT_EQ(GameManager::Instance().gameName, "Second");
  LevelManager::Instance()->LoadGamePlay();
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  EXPECT_TRUE(files().Exists("Second.Quellar"));
  EXPECT_NE(DecryptFile("FilesData.Quellar").find("\"fileName\":\"Second\""), std::string::npos);

  // Created and never entered: nothing of it reaches the files, and the next start lists what is saved.
  BackToMenu();
  engine->StepSeconds(1.2);
  CreateGame("Third");
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Third", "Second", "Brimvalesto"}));
  // A new launch drops what was in memory, so "Third" is gone and the two games with files remain,
  // in their order.
  Relaunch();
  engine->LoadScene(0);
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Second", "Brimvalesto"}));
}

// A changed save key opens neither the index nor any saved game: the start stops with a message that says so, and
// no file is moved or written, in the menu or in the city. With the key mended the games are there as they were.
TEST_F(Startup, AKeyThatOpensNoSavedGameStopsAndMovesNothing) {
  ExpectErrors();
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  LevelManager::Instance()->playerMoney(321);
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  BackToMenu();
  engine->StepSeconds(1.2);
  CreateGame("Second");
  Files()->LoadTheLevel();
  engine->Step(10);
  LevelManager::Instance()->LoadGamePlay();
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  // Taken once both games have files, so an entry moved aside, rewritten or added later would make
  // the maps differ.
  const std::map<std::string, std::size_t> before = Folder();
  // Sixteen characters, so the key is well formed and simply the wrong one. A key of the wrong
  // length is a separate case with its own test.
  const std::string otherKey = "Another-16-chars";

  Relaunch();
  // Set after the relaunch, because a relaunch brings back the fixture's own key. The later parts
  // of this test use that to mend the key.
  engine->settings().Set("save_key", otherKey);
  engine->LoadScene(0);
  engine->StepSeconds(1.2);
  engine->Step(10);
  EXPECT_EQ(Scene(), 0) << "no game starts";
  EXPECT_EQ(Folder(), before);
  EXPECT_TRUE(log_.ContainsError("the save key does not open the saved games in"));
  // The message may say that the key does not fit, but the key's value must not reach the log.
  for (const platform::LogLine& line : log_.lines()) EXPECT_EQ(line.text.find(otherKey), std::string::npos);

  // Changed while the city runs: the reload reads nothing, and no save is written with it.
  Relaunch();
  engine->LoadScene(0);
  engine->StepSeconds(1.2);
  Tap("NoButton");  // two games, found for the first time: continue the newest
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);
  // A fresh record of the folder, since the way into the city may itself have written files. What
  // counts is that nothing changes from here on.
  const std::map<std::string, std::size_t> inCity = Folder();
  engine->settings().Set("save_key", otherKey);
  LevelManager::Instance()->OnRestartBtnClick();
  engine->Step(2);
  // The save must report failure and leave the folder alone. Writing would replace a good file
  // with one the mended key could not open.
  EXPECT_FALSE(LevelManager::Instance()->saveGameInternally());
  EXPECT_EQ(Folder(), inCity);

  Relaunch();
  engine->LoadScene(0);
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"Second", "Brimvalesto"}));
}

// A pipe in the place of a save is never opened (it would wait for a writer for ever): it is damage, moved aside.
TEST_F(Startup, APipeInThePlaceOfTheSaveIsMovedAsideAndTheGameStartsNew) {
  ExpectErrors();
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  // mkfifo fails when the path exists, so the real save has to go first.
  ASSERT_TRUE(files().Delete("Brimvalesto.Quellar"));
  ASSERT_EQ(::mkfifo(files().PathOf("Brimvalesto.Quellar").c_str(), 0600), 0);
  LevelManager::Instance()->OnRestartBtnClick();
  engine->Step(2);
  EXPECT_EQ(LevelManager::Instance()->playerMoney(), 500) << "the wallet of a new game";
  // Still a pipe under its new name, so it was renamed. Copying it would have meant opening it.
  EXPECT_TRUE(std::filesystem::is_fifo(files().PathOf("Brimvalesto.Quellar.damaged")));
  // The old name is free again, and the new game's save makes an ordinary file there.
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  EXPECT_NE(DecryptFile("Brimvalesto.Quellar").find("\"playerMoney\""), std::string::npos);
}

TEST_F(Startup, DamagedIndexIsRebuiltFromTheSaveFiles) {
  ExpectErrors();
  // One letter is no readable save. The rebuilt index takes the games' names from the file names,
  // so that is enough here.
  files().WriteAllAtomic("Alpha.Quellar", "a");
  files().WriteAllAtomic("Bravo.Quellar", "b");
  struct Damage {
    const char* keptAs;
    std::string bytes;
  };
  // Two unlike fillings, so the check can tell which bad index ended up under which name.
  const Damage damages[] = {{"FilesData.Quellar.damaged", std::string(48, 'z')},
                            {"FilesData.Quellar.damaged.1", std::string(48, 'y')}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.keptAs);
    files().WriteAllAtomic("FilesData.Quellar", d.bytes);
    engine->LoadScene(0);
    auto names = IndexNames();
    // The order of the rebuilt list is not part of what is tested, so it is sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Bravo"}));
    EXPECT_EQ(files().ReadAll(d.keptAs), d.bytes) << "each bad index is kept under its own name";
  }
  // Checked again after the second round, to show that the later copy did not overwrite the first.
  EXPECT_EQ(files().ReadAll(damages[0].keptAs), damages[0].bytes);
}

// A malformed save key is a mistake of the configuration, not damage: it is reported without its value, nothing is
// read, and neither the save nor the index is moved aside. With the key mended the game is there as it was.
TEST_F(Startup, AMalformedSaveKeyMovesNoFileAside) {
  ExpectErrors();
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  LevelManager::Instance()->playerMoney(321);
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  const std::string save = *files().ReadAll("Brimvalesto.Quellar");
  const std::string index = *files().ReadAll("FilesData.Quellar");
  // Seventeen characters, one more than the keys that work here, so the key is refused for its
  // length before it can be tried on a file.
  const std::string badKey = "Seventeen-chars!!";
  engine->settings().Set("save_key", badKey);
  LevelManager::Instance()->OnRestartBtnClick();  // reads the save
  engine->Step(2);
  BackToMenu();  // reads the index
  engine->StepSeconds(1.2);
  engine->Step(10);
  // Both files are compared in full: they must keep their place and also their bytes.
  EXPECT_EQ(files().ReadAll("Brimvalesto.Quellar"), save);
  EXPECT_EQ(files().ReadAll("FilesData.Quellar"), index);
  for (const char* aside : {"Brimvalesto.Quellar.damaged", "FilesData.Quellar.damaged"})
    EXPECT_FALSE(files().Exists(aside)) << aside;
  EXPECT_TRUE(log_.ContainsError("save_key"));
  for (const platform::LogLine& line : log_.lines()) EXPECT_EQ(line.text.find(badKey), std::string::npos) << line.text;

  // Brings back the working key. The same untouched file then loads with its 321.
  Relaunch();
  engine->LoadScene(0);
  engine->StepSeconds(1.2);
  Tap("PlayButton");
  engine->Step(10);
  ASSERT_EQ(Scene(), 1);
  EXPECT_EQ(LevelManager::Instance()->playerMoney(), 321);
}

TEST_F(Startup, AFailedSaveKeepsTheOldFileAndTheIndex) {
  ExpectErrors();
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  LevelManager::Instance()->playerMoney(10);
  ASSERT_TRUE(LevelManager::Instance()->saveGameInternally());
  std::string index = *files().ReadAll("FilesData.Quellar");
  std::string save = *files().ReadAll("Brimvalesto.Quellar");
  // Too short to encrypt with, so the save must fail before it replaces a file.
  engine->settings().Set("save_key", "short");
  // Differs from the saved 10, so a save that got through would also change the record and the
  // summary.
  LevelManager::Instance()->playerMoney(99);
  EXPECT_FALSE(LevelManager::Instance()->saveGameInternally());
  EXPECT_EQ(*files().ReadAll("Brimvalesto.Quellar"), save);
  // The index must not be renewed when the game's own file was not, or its summary would describe
  // a state that no file holds.
  EXPECT_EQ(*files().ReadAll("FilesData.Quellar"), index);
}

TEST_F(Startup, NotificationDataIsParsedStrictly) {
  engine->LoadScene(0);
  // Type and amount expected after the data is read. The text is split at underscores and the
  // second part must be a whole positive number, so "12abc", "0" and "-40" are refused, while
  // "40_7" gives 40. Cash is taken up to 600. Gems of 2 pass and 5 do not. A refused text counts
  // as general.
  struct Case {
    std::string data;
    ClickedNotificationType type;
    int amount;
  };
  // Run in order: a general or malformed notification grants nothing and leaves the amount as it was.
  std::vector<Case> cases = {{"generalNotification", ClickedNotificationType::General, 100},
                             {"CashNotification_250", ClickedNotificationType::Cash, 250},
                             {"GemsNotification_2", ClickedNotificationType::Gems, 2},
                             {"generalNotification", ClickedNotificationType::General, 2},
                             {"CashNotification_", ClickedNotificationType::General, 2},
                             {"CashNotification", ClickedNotificationType::General, 2},
                             {"CashNotification_12abc", ClickedNotificationType::General, 2},
                             {"GemsNotification_0", ClickedNotificationType::General, 2},
                             {"CashNotification_-40", ClickedNotificationType::General, 2},
                             {"CashNotification_99999999999", ClickedNotificationType::General, 2},
                             // More than a comeback set ever carries.
                             {"CashNotification_601", ClickedNotificationType::General, 2},
                             {"GemsNotification_5", ClickedNotificationType::General, 2},
                             {"CashNotification_600", ClickedNotificationType::Cash, 600},
                             {"CashNotification_40_7", ClickedNotificationType::Cash, 40}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.data);
    // Called directly, without a launch for each case. The results stay in the GameManager from
    // one case to the next, which is what makes the leftover amounts visible.
    Home()->CheckNotification(c.data);
    // Set for malformed data too: the game was opened by a notification, whatever that
    // notification was worth.
    EXPECT_TRUE(GameManager::Instance().GameOpenByNotification);
    EXPECT_EQ(GameManager::Instance().notificatioType, c.type);
    EXPECT_EQ(GameManager::Instance().FreeNotificationGivenAmount, c.amount);
  }
}

TEST_F(Startup, OpenedFromANotificationContinuesTheNewestGameOrStartsNormally) {
  // Set before the scene is loaded, because the menu reads it as it starts.
  engine->GetSystem<platform::Notifications>().SetOpenedFromNotification("CashNotification_250");
  engine->LoadScene(0);
  engine->StepSeconds(1.05);
  engine->Step(10);
  EXPECT_EQ(Scene(), 1) << "no index: the normal start, which creates the default game";
  EXPECT_EQ(GameManager::Instance().gameName, "Brimvalesto");
  // Gives the second half of the test a saved game to continue.
  LevelManager::Instance()->LoadGamePlay();
  LevelManager::Instance()->saveGameInternally();

  Relaunch();
  // A notification this device scheduled.
  auto& notes = engine->GetSystem<platform::Notifications>();
  notes.RegisterChannel({"channel_id", "Default Channel", "Generic notifications"});
  platform::Notification sent;
  sent.channelId = "channel_id";
  sent.intentData = "CashNotification_250";
  notes.Schedule(sent);
  notes.SetOpenedFromNotification("CashNotification_250");
  engine->LoadScene(0);
  // One frame is enough for the notification to be read. The game itself is continued about a
  // second later, so the type and amount are known before the city loads.
  engine->Step();
  EXPECT_EQ(GameManager::Instance().notificatioType, ClickedNotificationType::Cash);
  EXPECT_EQ(GameManager::Instance().FreeNotificationGivenAmount, 250);
  engine->StepSeconds(1.05);
  engine->Step(10);
  EXPECT_EQ(Scene(), 1) << "one saved game, opened from a notification: continued without a press of play";
  EXPECT_TRUE(GameManager::Instance().isCountinueButtonpressed);

  // Back in the menu within the same launch. If the opening data were still there, the single game
  // would be continued again.
  BackToMenu();
  engine->StepSeconds(1.2);
  EXPECT_EQ(Scene(), 0) << "the opening data is handed out once per launch";
}

// Every fill the bar shows while loading, from the frame the load starts (its progress 0 then) until the city
// replaces the menu.
TEST_F(Startup, LoadingBarNeverShowsLessThanATenthAndTheCityReplacesTheMenu) {
  engine->LoadScene(0);
  // Becomes null when the city replaces the menu, which the loop below uses to notice that the
  // menu is gone.
  platform::Ref<HomeScreen> home(Home());
  ASSERT_TRUE(home);
  platform::Object& loadingText = home->loadingBar->transform().GetChild(0).object();
  std::vector<float> fills;
  // The limit on the frames ends the loop if the load gets stuck. The scene check after it then
  // fails, and the test does not hang.
  for (int i = 0; i < 200 && Scene() == 0; ++i) {
    engine->Step();
    // The order of the two conditions matters: loadingText belongs to the menu and may be used
    // only while home is alive. The text is shown during the load, so frames before it starts are
    // not collected.
    if (home && loadingText.activeSelf()) fills.push_back(home->loadingBar->fillAmount());
  }
  EXPECT_EQ(Scene(), 1);
  ASSERT_GE(fills.size(), 3u);
  EXPECT_FLOAT_EQ(fills.front(), 0.1f) << "the first fill, at progress 0, is raised to a tenth";
  // The bar may stand still but not go back, and it stops at 0.9 because the city takes over
  // before it could be full.
  for (std::size_t i = 1; i < fills.size(); ++i) {
    EXPECT_GE(fills[i], fills[i - 1]);
    EXPECT_LE(fills[i], 0.9f);
  }
  EXPECT_GT(fills.back(), 0.3f) << "the bar follows the load's progress";
}

// The faded load: the menu's elements fade away, then the bar fades in at a tenth, and only then the city loads,
// without the plain load's analytics event.
TEST_F(Startup, TheFadedLoadFadesTheMenuOutAndTheBarInBeforeLoading) {
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  // One saved game makes the menu wait for play, so no load of its own gets in the way of the one
  // started below.
  LevelManager::Instance()->saveGameInternally();
  Relaunch();
  // Turned on before the menu loads, so an event sent at any later point of the test would be
  // found.
  engine->GetSystem<platform::Analytics>().events().SetRecording(true);
  engine->LoadScene(0);
  engine->StepSeconds(1.2);
  ASSERT_EQ(Scene(), 0) << "one game: the menu waits for play";
  HomeScreen* home = Home();
  platform::Object& play = Obj("PlayButton");
  ASSERT_TRUE(play.activeSelf());
  auto alpha = [](platform::Object& o) { return o.GetComponent<platform::Image>()->alpha(); };
  platform::Object& bar = home->loadingBar->object();
  // Starts the faded load directly, with 1 as the number of the city's scene. It runs as a
  // routine, so it moves on as frames are stepped.
  home->StartRoutine(home->LoadLevel(1));
  // A few frames in, the fade must have begun but not ended, so the alpha is checked from both
  // sides.
  engine->Step(5);
  EXPECT_LT(alpha(play), 1) << "fading out";
  EXPECT_GT(alpha(play), 0);
  EXPECT_FALSE(play.GetComponent<platform::Button>()->interactable) << "a fading button takes no taps";
  EXPECT_FLOAT_EQ(alpha(bar), 0) << "the bar waits, transparent";
  // Steps to the end of the first fade without assuming its length. The limit of 60 frames keeps a
  // fade that never ends from blocking the test.
  for (int i = 0; i < 60 && alpha(play) > 0; ++i) engine->Step();
  EXPECT_LE(alpha(play), 0);
  engine->Step(3);
  EXPECT_GT(alpha(bar), 0) << "then fades in";
  EXPECT_LT(alpha(bar), 0.9f);
  EXPECT_FLOAT_EQ(home->loadingBar->fillAmount(), 0.1f);
  EXPECT_EQ(Scene(), 0) << "the load waits for the fades";
  // Play and bar belong to the menu, so they are not touched once this loop has brought the city
  // in.
  for (int i = 0; i < 120 && Scene() == 0; ++i) engine->Step();
  EXPECT_EQ(Scene(), 1);
  auto names = engine->GetSystem<platform::Analytics>().events().RecordedNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Nav_GameLoading"), 0);
}

// The menu is used with a free cursor, whatever the city did with it, and targets sixty frames a second.
TEST_F(Startup, TheMenuFreesTheCursorAndTargetsSixtyFrames) {
  auto& input = engine->GetSystem<platform::input::InputState>();
  // Puts the cursor into the state of play, hidden and locked, so the checks below can pass only
  // if the menu changes it.
  input.cursorVisible = false;
  input.cursorLockState = platform::input::CursorLockMode::Locked;
  engine->LoadScene(0);
  engine->Step();
  EXPECT_TRUE(input.cursorVisible);
  EXPECT_EQ(input.cursorLockState, platform::input::CursorLockMode::None);
  EXPECT_EQ(engine->GetSystem<platform::Device>().targetFrameRate(), 60);
}

TEST_F(Startup, ReloadingTheCityKeepsOneRootObjectAndNoStaleHandlers) {
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  LevelManager::Instance()->saveGameInternally();
  // The handler lists are static and outlive a scene. A handler left behind by a destroyed city
  // would raise these counts at the next reload.
  std::size_t pause = EventManager::TogglePause.size(), money = EventManager::PlayerMoneyChanged.size();
  platform::Ref<LevelManager> previous(LevelManager::Instance());
  // Three rounds, so a leftover that shows only from the second reload on is caught as well.
  for (int i = 0; i < 3; ++i) {
    LevelManager::Instance()->OnRestartBtnClick();
    engine->Step(2);
    EXPECT_EQ(previous, nullptr);
    // Follows the new manager, so the next round can check that this one is destroyed in its turn.
    previous = LevelManager::Instance();
    ASSERT_TRUE(previous);
    EXPECT_EQ(engine->FindAll<DontDestroyObjects>(true).size(), 1u);
    EXPECT_EQ(EventManager::TogglePause.size(), pause);
    EXPECT_EQ(EventManager::PlayerMoneyChanged.size(), money);
  }
  BackToMenu();
  // In the city the counts just had to stay level. Once it is left, no handler at all may remain.
  EXPECT_TRUE(EventManager::AllEmpty());
  EXPECT_EQ(GameManager::Instance().gameName, "Brimvalesto");
}

TEST_F(Startup, AQuestChosenBeforeTheReloadStartsPlayAndTheQuest) {
  StartToCity();
  LevelManager::Instance()->LoadGamePlay();
  LevelManager::Instance()->saveGameInternally();
  // The GameManager outlives the reload, so the choice is handed over through these three fields,
  // which must be set before the restart.
  GameManager::Instance().isQuestReadyToStart = true;
  GameManager::Instance().questIndex = 2;
  GameManager::Instance().CityIndex = 2;
  LevelManager::Instance()->OnRestartBtnClick();
  engine->Step(2);
  // The main menu is passed over: the waiting quest begins play at once, without a press of the
  // button.
  EXPECT_FALSE(ReferanceManager::Instance()->mainMenuPanel->activeSelf());
  EXPECT_EQ(engine->FindFirst<QuestsManager>()->_currentQuest, 2);
  EXPECT_EQ(GameManager::Instance().CityIndex, 2);
  // Play began at the first run, before the minimap had made its icons: the locked district's still goes hidden to
  // its place once made.
  platform::Object* locked = ReferanceManager::Instance()->mapLockedDistrict->GetComponent<platform::MapItem>()->icon();
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->activeSelf());
  EXPECT_EQ(locked->transform().GetSiblingIndex(), 3);
}

}  // namespace
