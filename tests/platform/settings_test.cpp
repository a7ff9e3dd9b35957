/*
 * Checks how settings are put together from a defaults file and an optional overlay in the data
 * folder, and how they are then read by type. The defaults are required, so a missing or damaged
 * file throws; a bad overlay costs one warning and the defaults stand. The fixture writes fresh
 * defaults for each test, and a test that needs an overlay writes it before calling Load. A
 * LogCapture records what is logged during its lifetime, so where it is declared decides which
 * messages are counted. The save key must not show up in the captured log lines or in the load
 * error.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/files.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Exactly 16 printable characters, so SaveKey accepts it, and distinctive enough that a search of
// the log finds any leak.
const char kSecret[] = "TopSecretKey0123";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dataFolder);
    Write(defaults, std::string(R"({"save_key": ")") + kSecret + R"(", "server": "https://a.example", "volume": 0.5,
                 "retries": 3, "ads_test_mode": true, "big": 3000000000, "list": [1, 2]})");
  }
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before Load reads it.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  // No warning or error may carry a value of the settings.
  static void ExpectNoSecretIn(const LogCapture& log) {
    for (const LogLine& line : log.lines()) EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
  }

  // Must stay first: members are initialised in order of declaration and the paths below are built
  // from it.
  TempDir temp;
  fs::path defaults = temp.path() / "defaults.json";
  fs::path dataFolder = temp.path() / "data";
  fs::path overlay = dataFolder / "settings.json";
};

TEST_F(SettingsTest, TypedGettersReadTheDefaults) {
  // Opened before Load, so the empty log at the end also shows that an absent overlay and missing
  // keys are not worth a warning.
  LogCapture log;
  Settings s = Settings::Load(defaults, dataFolder);
  EXPECT_EQ(s.GetString("server"), "https://a.example");
  EXPECT_EQ(s.GetInt("retries"), 3);
  EXPECT_EQ(s.GetDouble("volume"), 0.5);
  EXPECT_EQ(s.GetDouble("retries"), 3.0);  // an integer is also a number
  EXPECT_TRUE(s.GetBool("ads_test_mode"));
  EXPECT_TRUE(s.Has("list"));
  EXPECT_FALSE(s.Has("missing"));
  EXPECT_EQ(s.GetString("missing", "def"), "def");
  EXPECT_EQ(s.GetInt("missing", 7), 7);
  EXPECT_TRUE(s.GetBool("missing", true));
  EXPECT_EQ(s.GetDouble("missing", 1.5), 1.5);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, WrongTypesGiveTheDefaultAndWarnWithoutTheValue) {
  Settings s = Settings::Load(defaults, dataFolder);
  // Opened after Load so that it counts the getters' warnings alone: seven mismatched reads, seven
  // warnings.
  LogCapture log;
  EXPECT_EQ(s.GetInt("save_key", -1), -1);
  EXPECT_EQ(s.GetInt("volume", -1), -1);
  // 3000000000 is above the int maximum of 2147483647; it must be refused, not wrapped to a
  // negative number.
  EXPECT_EQ(s.GetInt("big", -1), -1);  // beyond int
  EXPECT_FALSE(s.GetBool("save_key", false));
  EXPECT_EQ(s.GetDouble("save_key", 2.0), 2.0);
  EXPECT_EQ(s.GetString("retries", "def"), "def");
  EXPECT_EQ(s.GetString("list", "def"), "def");
  EXPECT_EQ(log.Warnings().size(), 7u);
  EXPECT_TRUE(log.Contains("\"save_key\""));
  ExpectNoSecretIn(log);
}

// The merge goes key by key: volume and save_key are absent from the overlay and keep their
// defaults.
TEST_F(SettingsTest, OverlayReplacesAndAddsKeys) {
  Write(overlay, R"({"server": "http://localhost:9000", "extra": false, "retries": "many"})");
  Settings s = Settings::Load(defaults, dataFolder);
  EXPECT_EQ(s.GetString("server"), "http://localhost:9000");
  EXPECT_FALSE(s.GetBool("extra", true));
  EXPECT_EQ(s.GetString("retries"), "many");  // the overlay may change a key's type
  EXPECT_EQ(s.GetDouble("volume"), 0.5);
  EXPECT_EQ(s.SaveKey(), kSecret);
}

TEST_F(SettingsTest, DamagedOverlayIsIgnoredWithAWarningThatShowsNoValue) {
  // Three kinds of damage: stray text after a value, valid JSON that is not an object, and a file
  // cut off inside a string. In the last, "server" is complete before the break, yet it must not
  // be applied: an overlay counts whole or not at all.
  for (std::string text : {std::string(R"({"save_key": ")") + kSecret + R"(" oops})", std::string("[1, 2]"),
                           std::string(R"({"server": "x", "save_key": ")") + kSecret}) {
    Write(overlay, text);
    LogCapture log;
    Settings s = Settings::Load(defaults, dataFolder);
    EXPECT_EQ(s.GetString("server"), "https://a.example") << text;
    EXPECT_EQ(log.Warnings().size(), 1u) << text;
    ExpectNoSecretIn(log);
  }
}

// None of these may stop or stall the start: a pipe never ends, the others overflowed the stack or took minutes.
TEST_F(SettingsTest, OverlayThatCannotBeASettingsFileIsIgnored) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* problem;
  };
  // Each row makes one kind of bad overlay and names the text its warning must hold. The huge one
  // is a tiny object stretched to one byte over the limit, so its size alone rules it out.
  const Case cases[] = {
      // A deep value before another key: the copies made as the object grew overflowed the stack.
      {"deep",
       [&] { Write(overlay, R"({"server":)" + std::string(150000, '[') + std::string(150000, ']') + R"(,"x":1})"); },
       "nested deeper than 512 levels"},
      {"pipe", [&] { ASSERT_EQ(mkfifo(overlay.c_str(), 0600), 0); }, "is not a regular file"},
      {"folder", [&] { fs::create_directory(overlay); }, "is not a regular file"},
      {"huge", [&] { Write(overlay, "{}"); fs::resize_file(overlay, kMaxJsonBytes + 1); }, "is larger than"},
  };
  for (const Case& c : cases) {
    // The last case may have left a pipe or a folder at this path, which a plain write could not
    // replace. Removing nothing, as on the first pass, is no error.
    fs::remove_all(overlay);
    c.make();
    LogCapture log;
    Settings s = Settings::Load(defaults, dataFolder);
    EXPECT_EQ(s.GetString("server"), "https://a.example") << c.what;
    ASSERT_EQ(log.Warnings().size(), 1u) << c.what;
    EXPECT_NE(log.Warnings()[0].find(c.problem), std::string::npos) << log.Warnings()[0];
  }
}

TEST_F(SettingsTest, ManyKeysAreFoundAndTheLastOfAKeyGivenTwiceCounts) {
  std::string text = "{";
  // Each entry ends in a comma, which is valid only because the two "retries" entries are appended
  // after the loop.
  for (int i = 0; i < 2000; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  Write(overlay, text + "\"retries\": 4, \"retries\": 5}");
  Settings s = Settings::Load(defaults, dataFolder);
  EXPECT_EQ(s.GetInt("k1999"), 1999);
  EXPECT_EQ(s.GetInt("retries"), 5);
  EXPECT_EQ(s.GetString("server"), "https://a.example");
}

TEST_F(SettingsTest, MissingOrDamagedDefaultsThrowWithoutTheValue) {
  EXPECT_THROW(Settings::Load(temp.path() / "none.json", dataFolder), std::runtime_error);
  // Only the closing brace is missing, so the key is the last thing read before the error and the
  // likeliest to be quoted in a parser's message.
  Write(defaults, std::string(R"({"save_key": ")") + kSecret + "\"");
  try {
    Settings::Load(defaults, dataFolder);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).find(kSecret), std::string::npos) << e.what();
  }
}

TEST(Settings, SaveKeyMustBeSixteenPrintableAsciiCharacters) {
  Settings s;
  s.Set("save_key", "0123456789abcdef");
  EXPECT_EQ(s.SaveKey(), "0123456789abcdef");
  // Space and tilde are the two ends of the printable ASCII range, and both are allowed.
  s.Set("save_key", " ~!@#$%^&*()_+{}");
  EXPECT_EQ(s.SaveKey(), " ~!@#$%^&*()_+{}");

  // Wrong lengths, wrong types (a 16-digit number is not turned into text), a control character, a
  // two-byte letter and an embedded NUL. The last needs the explicit length of 16, or the string
  // would end at the NUL.
  const Json bad[] = {"0123456789abcde", "0123456789abcdefg", "", 1234567890123456LL, nullptr,
                      "0123456789abcd\n", "abcdefghijklmn\xc3\xa9",  // 16 bytes, 15 characters
                      std::string("0123456789abcd\0e", 16)};
  for (const Json& value : bad) {
    s.Set("save_key", value);
    try {
      (void)s.SaveKey();
      ADD_FAILURE() << "accepted " << value.dump();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "save_key must be 16 ASCII characters");
    }
  }
  EXPECT_THROW(Settings().SaveKey(), std::runtime_error);
}

TEST(Settings, RepositoryDefaultsAreComplete) {
  // An empty data folder means no overlay, so only the repository's own file is judged.
  TempDir emptyData;
  Settings s = Settings::Load(SourceDataFolder() / "settings.json", emptyData.path());
  EXPECT_NO_THROW((void)s.SaveKey());
  for (const char* key : {"ads_test_mode", "cross_promotion_server", "country_lookup_server", "remote_config_source"})
    EXPECT_TRUE(s.Has(key)) << key;
  EXPECT_TRUE(s.GetBool("ads_test_mode", false));
}

TEST(Settings, SourceDataFolderFollowsTheEnvironment) {
  // Copied into a string because setenv may invalidate the pointer that getenv returned. The
  // checks are EXPECT, not ASSERT, so a failure still reaches the restore at the end.
  std::optional<std::string> old;
  if (const char* v = std::getenv("CITY_DATA")) old = v;
  setenv("CITY_DATA", "/somewhere/data", 1);
  EXPECT_EQ(SourceDataFolder(), fs::path("/somewhere/data"));
  unsetenv("CITY_DATA");
  EXPECT_EQ(SourceDataFolder().filename(), "data");
  if (old) setenv("CITY_DATA", old->c_str(), 1);
}

}  // namespace
}  // namespace platform
