/*
 * Checks the in-memory and the JSON file preference stores: values keep their kind, and a damaged
 * or unreadable file costs as little as possible. The file tests share one pattern: put something
 * at the fixture's path, open a store on it, change it, call Save, then open the same path again
 * and read through the second store, so that the compared values come from disk. Where warnings
 * are counted, a LogCapture is created just before the step under test, so it holds that step's
 * lines alone.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/files.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

TEST(MemoryPrefs, KindsAreKeptApart) {
  MemoryPrefs prefs;
  prefs.SetInt("i", 3);
  prefs.SetFloat("f", 2.5f);
  prefs.SetString("s", "text");

  // Reads under the wrong kind pass a default that differs from the stored value, so a silent
  // conversion, such as 3 read back as 3.0f, would show up as a failure.
  EXPECT_EQ(prefs.GetInt("i", -1), 3);
  EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("i", "def"), "def");
  EXPECT_EQ(prefs.GetFloat("f", -1.0f), 2.5f);
  EXPECT_EQ(prefs.GetInt("f", -1), -1);
  EXPECT_EQ(prefs.GetString("s", "def"), "text");
  EXPECT_EQ(prefs.GetInt("s", -1), -1);
  EXPECT_EQ(prefs.GetInt("missing", 9), 9);
  EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
  EXPECT_EQ(prefs.GetString("missing"), "");

  prefs.SetString("i", "now text");  // a set replaces whatever kind was there
  EXPECT_EQ(prefs.GetInt("i", -1), -1);
  EXPECT_EQ(prefs.GetString("i"), "now text");
}

class FilePrefsTest : public ::testing::Test {
 protected:
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a store opens it. Binary mode keeps the bytes exactly as given.
  void WriteRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Must stay declared before file, whose initializer calls temp.path(); members are initialized
  // in declaration order.
  TempDir temp;
  fs::path file = temp.path() / "prefs.json";
};

TEST_F(FilePrefsTest, ValuesSurviveAReopenWithTheirKinds) {
  // One third has no finite decimal form, so it compares equal after the reopen only if the file
  // holds enough digits to give back the same float.
  const float third = 1.0f / 3.0f;
  {
    auto prefs = OpenFilePrefs(file);
    prefs->SetInt("min", INT_MIN);
    prefs->SetInt("max", INT_MAX);
    prefs->SetFloat("third", third);
    // The smallest positive float; a writer with a fixed number of decimals would turn it into 0.
    prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    prefs->SetFloat("whole", 3.0f);
    // Covers what JSON has to escape (quotes, a newline, a backslash) and a two-byte UTF-8
    // character.
    prefs->SetString("name", "Sam \"the\" \xc3\xa9\n\\");
    prefs->SetString("empty", "");
    prefs->SetInt("gone", 1);
    prefs->DeleteKey("gone");
    ASSERT_TRUE(prefs->Save());
  }
  auto prefs = OpenFilePrefs(file);
  EXPECT_EQ(prefs->GetInt("min"), INT_MIN);
  EXPECT_EQ(prefs->GetInt("max"), INT_MAX);
  EXPECT_EQ(prefs->GetFloat("third"), third);
  EXPECT_EQ(prefs->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(prefs->GetFloat("whole", -1.0f), 3.0f);
  EXPECT_EQ(prefs->GetInt("whole", -1), -1);  // still a float after the trip through JSON
  EXPECT_EQ(prefs->GetString("name"), "Sam \"the\" \xc3\xa9\n\\");
  // GetString gives "" for a missing key as well, so only HasKey can tell that the empty value was
  // stored.
  EXPECT_TRUE(prefs->HasKey("empty"));
  EXPECT_FALSE(prefs->HasKey("gone"));
  EXPECT_EQ(prefs->GetFloat("max", -1.0f), -1.0f);
}

// The second batch is set after Save and the store is then destroyed, which shows that destruction
// does not write: coins stays 5, not 6.
TEST_F(FilePrefsTest, UnsavedChangesAreNotKept) {
  {
    auto prefs = OpenFilePrefs(file);
    prefs->SetInt("coins", 5);
    ASSERT_TRUE(prefs->Save());
    prefs->SetInt("coins", 6);
    prefs->SetInt("more", 1);
  }
  auto prefs = OpenFilePrefs(file);
  EXPECT_EQ(prefs->GetInt("coins"), 5);
  EXPECT_FALSE(prefs->HasKey("more"));
  prefs->DeleteAll();
  ASSERT_TRUE(prefs->Save());
  EXPECT_FALSE(OpenFilePrefs(file)->HasKey("coins"));
}

TEST_F(FilePrefsTest, MissingFileStartsEmptyQuietly) {
  LogCapture log;
  // The folder "new" does not exist yet, so the Save below has to create it as well as the file.
  auto prefs = OpenFilePrefs(temp.path() / "new" / "prefs.json");
  EXPECT_FALSE(prefs->HasKey("anything"));
  EXPECT_TRUE(log.lines().empty());
  prefs->SetInt("a", 1);
  EXPECT_TRUE(prefs->Save());
  EXPECT_EQ(OpenFilePrefs(temp.path() / "new" / "prefs.json")->GetInt("a"), 1);
}

// A damaged file is kept aside, every damaged copy under its own name, before the next save replaces it.
TEST_F(FilePrefsTest, DamagedFileIsKeptAsideAndStartsEmpty) {
  // The first text is cut off before its closing braces, the second is valid JSON but no object,
  // and the last holds bytes that cannot occur in UTF-8.
  const std::vector<std::string> texts = {"{\"a\": {\"int\": 1", "[1, 2]", "", "\xff\xfe"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    WriteRaw(texts[i]);
    LogCapture log;
    auto prefs = OpenFilePrefs(file);
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_EQ(log.Warnings().size(), 1u);
    EXPECT_TRUE(log.Errors().empty());
    // Pass 0 expects prefs.json.damaged, pass 1 prefs.json.damaged.1, and so on; the copies from
    // earlier passes are still in the folder and must not be overwritten.
    std::string aside = "prefs.json.damaged" + (i == 0 ? std::string() : "." + std::to_string(i));
    EXPECT_TRUE(log.Contains(aside));
    std::ifstream kept(temp.path() / aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), texts[i]);

    prefs->SetInt("b", 2);  // the next save writes a fresh file
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(OpenFilePrefs(file)->GetInt("b"), 2);
  }
}

TEST_F(FilePrefsTest, APipeInThePlaceOfTheFileIsMovedAsideWithoutBlocking) {
  // Opening a pipe for reading normally blocks until a writer appears, so a store that simply
  // opened this path would hang the test.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  LogCapture log;
  auto prefs = OpenFilePrefs(file);
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_TRUE(fs::is_fifo(temp.path() / "prefs.json.damaged"));
  EXPECT_FALSE(fs::exists(file));
  prefs->SetInt("a", 1);
  EXPECT_TRUE(prefs->Save());
}

TEST_F(FilePrefsTest, DamagedEntriesAreDroppedOneByOne) {
  // The dropped entries each break one rule: 3000000000 is above INT_MAX (2147483647), 1e300 is
  // beyond the float range, and "two" names two kinds at once. A whole number under "float" is
  // accepted, as "f" shows.
  WriteRaw(R"({"good": {"int": 5},
               "text": {"int": "5"},
               "huge": {"int": 3000000000},
               "fraction": {"int": 1.5},
               "kind": {"long": 1},
               "bare": 7,
               "two": {"int": 1, "float": 2},
               "big": {"float": 1e300},
               "f": {"float": 4},
               "s": {"string": "ok"}})");
  LogCapture log;
  auto prefs = OpenFilePrefs(file);
  EXPECT_EQ(prefs->GetInt("good"), 5);
  EXPECT_EQ(prefs->GetFloat("f"), 4.0f);
  EXPECT_EQ(prefs->GetString("s"), "ok");
  for (const char* key : {"text", "huge", "fraction", "kind", "bare", "two", "big"}) {
    EXPECT_FALSE(prefs->HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
  }
  // Seven dropped keys give seven warnings, and the copy adds the eighth.
  EXPECT_EQ(log.Warnings().size(), 8u) << "one per value, and one for the copy of the file";
  EXPECT_TRUE(fs::exists(temp.path() / "prefs.json.damaged")) << "the dropped values are kept in the copy";
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(FilePrefsTest, TextThatIsNotUtf8IsLeftOutOfTheSave) {
  auto prefs = OpenFilePrefs(file);
  prefs->SetString("bad", "\xff\xfe");
  prefs->SetString("good", "fine");
  // Created after both sets, so the single warning counted comes from Save, which still returns
  // true with an entry left out.
  LogCapture log;
  EXPECT_TRUE(prefs->Save());
  EXPECT_EQ(log.Warnings().size(), 1u);
  auto back = OpenFilePrefs(file);
  EXPECT_FALSE(back->HasKey("bad"));
  EXPECT_EQ(back->GetString("good"), "fine");
}

TEST_F(FilePrefsTest, SaveThatCannotWriteReportsFailure) {
  LogCapture log;
  auto prefs = OpenFilePrefs(file);
  // A folder that appears in the file's place after the start (one found at the start is moved aside).
  fs::create_directories(file / "blocker");
  prefs->SetInt("a", 1);
  // The folder now at the path is not empty, so it can be neither written as a file nor replaced
  // by renaming one over it.
  EXPECT_FALSE(prefs->Save());
  EXPECT_FALSE(log.Warnings().empty());
}

}  // namespace
}  // namespace platform
