/*
 * Exercises the data folder on a real file system: atomic writes, group replacement with spares,
 * copies kept aside, listing, name checks and the choice of the default folder. Most tests provoke
 * one condition, such as a blocked rename, a size limit, a link or a pipe, then check three
 * things: the returned value, the bytes left on disk and the warnings logged. The fixture lists
 * hidden entries as well, so a leftover temporary fails a test. The tests for the default folder
 * and for TempDir stand apart and use no fixture.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Each test gets a fresh instance, and so an empty data folder of its own that goes away with the
// temporary one.
class FilesTest : public ::testing::Test {
 protected:
  // Every entry in the folder, hidden temporaries included.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(files.DataFolder())) out.push_back(e.path().filename());
    // The directory iterator promises no order, so the names are sorted before tests compare them
    // with a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Must be declared before files: members are built in this order and destroyed in reverse, so
  // the folder exists for as long as files uses it.
  TempDir temp;
  // The data folder sits one level below the temporary one, so a name that climbs out with ".."
  // would still land where a test can look for it.
  Files files{temp.path() / "data"};
};

TEST_F(FilesTest, CreatesTheFolderWithItsParents) {
  Files nested(temp.path() / "a" / "b" / "c");
  EXPECT_TRUE(fs::is_directory(temp.path() / "a" / "b" / "c"));
  EXPECT_TRUE(fs::is_directory(files.DataFolder()));
  EXPECT_EQ(files.PathOf("x.json"), temp.path() / "data" / "x.json");
}

TEST_F(FilesTest, WritesAndReadsBytesExactly) {
  // The length is given because the text holds a zero byte; without it the string would end after
  // "a".
  const std::string bytes("a\0b\xff\r\n\x80z", 8);
  ASSERT_TRUE(files.WriteAllAtomic("blob.bin", bytes));
  EXPECT_TRUE(files.Exists("blob.bin"));
  EXPECT_EQ(files.ReadAll("blob.bin"), bytes);

  ASSERT_TRUE(files.WriteAllAtomic("blob.bin", "shorter"));
  EXPECT_EQ(files.ReadAll("blob.bin"), "shorter");
  // An empty file reads as an empty string, which differs from the nullopt of a missing one.
  ASSERT_TRUE(files.WriteAllAtomic("blob.bin", ""));
  EXPECT_EQ(files.ReadAll("blob.bin"), "");
  EXPECT_EQ(Entries(), std::vector<std::string>{"blob.bin"});  // no temporary left behind
}

TEST_F(FilesTest, MissingFileReadsAsNoneWithoutWarning) {
  LogCapture log;
  EXPECT_FALSE(files.Exists("none.json"));
  EXPECT_EQ(files.ReadAll("none.json"), std::nullopt);
  EXPECT_FALSE(files.Delete("none.json"));
  // Asking for, reading or deleting a missing file is an ordinary result and must log nothing.
  // Moving a missing file does warn, as DeleteAndMove shows.
  EXPECT_TRUE(log.lines().empty());
}

// Rename cannot replace a non-empty folder, so the write fails after the temporary is complete.
TEST_F(FilesTest, FailedRenameLeavesTheTargetAndNoTemporary) {
  fs::create_directories(files.DataFolder() / "save.json" / "inside");
  LogCapture log;
  EXPECT_FALSE(files.WriteAllAtomic("save.json", "new"));
  EXPECT_EQ(log.Warnings().size(), 1u);
  EXPECT_TRUE(fs::is_directory(files.DataFolder() / "save.json" / "inside"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});
}

// A file size limit makes the write itself fail half way (even for root); the old file must stay whole.
TEST_F(FilesTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string old = "the old save";
  ASSERT_TRUE(files.WriteAllAtomic("save.json", old));

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignoring it lets the
  // write return an error instead, which is the path under test.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
  // limit, so the old value can be restored below.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written;
  {
    LogCapture log;
    // 64 KiB against a limit of 1024 bytes, so the write cannot complete.
    written = files.WriteAllAtomic("save.json", std::string(64 * 1024, 'x'));
    EXPECT_EQ(log.Warnings().size(), 1u);
  }
  // The limit and the signal handling belong to the whole process, so both are put back before the
  // remaining checks and later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(files.ReadAll("save.json"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, DeleteAndMove) {
  ASSERT_TRUE(files.WriteAllAtomic("a.json", "A"));
  ASSERT_TRUE(files.WriteAllAtomic("b.json", "B"));
  EXPECT_TRUE(files.Move("a.json", "b.json"));  // replaces b
  EXPECT_FALSE(files.Exists("a.json"));
  EXPECT_EQ(files.ReadAll("b.json"), "A");
  {
    LogCapture log;
    EXPECT_FALSE(files.Move("a.json", "c.json"));
    EXPECT_EQ(log.Warnings().size(), 1u);
  }
  EXPECT_TRUE(files.Delete("b.json"));
  EXPECT_FALSE(files.Exists("b.json"));
  EXPECT_TRUE(Entries().empty());
}

// A group is replaced whole; each file's previous bytes wait in its hidden spare, which the next write reuses.
TEST_F(FilesTest, ReplacesAGroupKeepingEachPreviousVersionInItsSpare) {
  ASSERT_TRUE(files.ReplaceAll({{"game.sav", "game 1"}, {"index.sav", "index 1"}}));
  ASSERT_TRUE(files.ReplaceAll({{"game.sav", "game two"}, {"index.sav", "index two"}}));
  EXPECT_EQ(files.ReadAll("game.sav"), "game two");
  EXPECT_EQ(files.ReadAll("index.sav"), "index two");
  EXPECT_EQ(files.ReadAll(".game.sav.spare"), "game 1");
  ASSERT_TRUE(files.ReplaceAll({{"game.sav", "g3"}}));
  // The spare held the six bytes "game 1" before this write. Reusing it without cutting it would
  // leave "g3me 1" here.
  EXPECT_EQ(files.ReadAll("game.sav"), "g3");
  EXPECT_EQ(files.ReadAll(".game.sav.spare"), "game two") << "written over, cut to its new length";
  EXPECT_EQ(files.List(".sav"), (std::vector<std::string>{"game.sav", "index.sav"}));
  EXPECT_TRUE(files.Delete("game.sav"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{".index.sav.spare", "index.sav"}))
      << "a deleted file's spare goes too";
}

// A spare that is no plain file of its own is replaced, never written through.
TEST_F(FilesTest, ASpareThatIsALinkIsNotWrittenThrough) {
  ASSERT_TRUE(files.WriteAllAtomic("other.txt", "keep me"));
  ASSERT_TRUE(files.WriteAllAtomic("game.sav", "old"));
  // Writing through this link would overwrite other.txt, which has nothing to do with the group
  // being replaced.
  fs::create_symlink(files.PathOf("other.txt"), files.PathOf(".game.sav.spare"));
  ASSERT_TRUE(files.ReplaceAll({{"game.sav", "new"}}));
  EXPECT_EQ(files.ReadAll("game.sav"), "new");
  EXPECT_EQ(files.ReadAll("other.txt"), "keep me");
  // Here the spare is a second name for the live file itself. It looks like a regular file, so a
  // check of the file type alone would not tell it apart.
  fs::create_hard_link(files.PathOf("other.txt"), files.PathOf(".other.txt.spare"));
  ASSERT_TRUE(files.ReplaceAll({{"other.txt", "replaced"}}));
  EXPECT_EQ(files.ReadAll("other.txt"), "replaced");
}

// Opening a pipe for reading waits for a writer; the data folder's files are read only when they are regular.
TEST_F(FilesTest, PipesAndFoldersAreNotReadAndDoNotBlock) {
  ASSERT_EQ(::mkfifo(files.PathOf("pipe.json").c_str(), 0600), 0);
  fs::create_directory(files.PathOf("folder.json"));
  for (const char* name : {"pipe.json", "folder.json"}) {
    LogCapture log;
    // Exists is true for any kind of entry, so it does not promise that ReadAll will return
    // something.
    EXPECT_TRUE(files.Exists(name));
    EXPECT_EQ(files.ReadAll(name), std::nullopt) << name;
    EXPECT_TRUE(log.Contains("not a regular file")) << name;
  }
  std::string problem;
  EXPECT_EQ(ReadRegularFile(files.PathOf("pipe.json"), &problem), std::nullopt);
  EXPECT_EQ(problem, "is not a regular file");
}

// Temporaries of a writer that was killed are removed at start; those a live writer holds, and the spares of files
// that exist, stay.
TEST_F(FilesTest, StaleTemporariesAreRemovedAtStart) {
  for (const char* name : {".save.Quellar.tmp-Ab12Cd", ".prefs.json.tmp-zzzzzz", ".gone.Quellar.spare",
                           ".kept.Quellar.spare", "kept.Quellar", ".held.Quellar.tmp-XyZ789", "notes.tmp-abcdef",
                           ".a.tmp-123"})
    std::ofstream(files.PathOf(name)) << "x";
  // The lock stands in for a live writer. An flock lock belongs to this one opening of the file,
  // so it conflicts with another opening even within the same process.
  int held = ::open(files.PathOf(".held.Quellar.tmp-XyZ789").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // The fixture's own Files was built while the folder was empty, so a second one is needed to run
  // the cleanup. The lock must be held until this constructor returns.
  Files again(files.DataFolder());
  ::close(held);
  // Two names stay because they only resemble temporaries: ".a.tmp-123" has three characters after
  // the dash instead of six, and "notes.tmp-abcdef" has no leading dot. The spare of
  // "gone.Quellar" goes because that file does not exist.
  EXPECT_EQ(Entries(), (std::vector<std::string>{".a.tmp-123", ".held.Quellar.tmp-XyZ789", ".kept.Quellar.spare",
                                                 "kept.Quellar", "notes.tmp-abcdef"}));
}

TEST_F(FilesTest, FilesKeptAsideAreNumberedAndCopiesKeepTheOriginal) {
  ASSERT_TRUE(files.WriteAllAtomic("save.json", "first"));
  EXPECT_EQ(files.KeepAside("save.json"), "save.json.damaged");
  EXPECT_FALSE(files.Exists("save.json"));
  ASSERT_TRUE(files.WriteAllAtomic("save.json", "second"));
  // CopyAside stores the bytes it is given, not those on disk: the copy holds "as read" while
  // save.json still holds "second". It shares one numbering with KeepAside, so the next file kept
  // aside gets 2.
  EXPECT_EQ(files.CopyAside("save.json", "as read"), "save.json.damaged.1");
  EXPECT_EQ(files.ReadAll("save.json"), "second");
  EXPECT_EQ(files.KeepAside("save.json"), "save.json.damaged.2");
  EXPECT_EQ(files.ReadAll("save.json.damaged"), "first");
  EXPECT_EQ(files.ReadAll("save.json.damaged.1"), "as read");
  EXPECT_EQ(files.ReadAll("save.json.damaged.2"), "second");
  LogCapture log;
  EXPECT_EQ(files.KeepAside("missing.json"), "");
}

TEST_F(FilesTest, ListsFilesOfOneExtensionSorted) {
  for (const char* name : {"slot2.sav", "slot10.sav", "slot1.sav", "notes.txt", "sav", "x.sav.bak"})
    ASSERT_TRUE(files.WriteAllAtomic(name, "."));
  fs::create_directory(files.DataFolder() / "folder.sav");
  // The order is by characters, not by number: "slot1.sav" precedes "slot10.sav" because '.' sorts
  // before '0', and "slot10.sav" precedes "slot2.sav". The folder is left out despite its
  // extension.
  const std::vector<std::string> expected{"slot1.sav", "slot10.sav", "slot2.sav"};
  EXPECT_EQ(files.List(".sav"), expected);
  EXPECT_EQ(files.List("sav"), expected);
  EXPECT_EQ(files.List(".txt"), std::vector<std::string>{"notes.txt"});
  EXPECT_TRUE(files.List(".json").empty());
}

TEST_F(FilesTest, RefusesNamesThatAreNotPlainFileNames) {
  ASSERT_TRUE(files.WriteAllAtomic("real.json", "keep"));
  const std::string bad[] = {"", ".", "..", "/etc/passwd", "../escape", "a/b", "a\\b", "sub/",
                             std::string("a\0b", 3), "line\nbreak", "bell\x07", "del\x7f"};
  for (const std::string& name : bad) {
    LogCapture log;
    EXPECT_EQ(files.PathOf(name), fs::path()) << name;
    EXPECT_FALSE(files.Exists(name)) << name;
    EXPECT_EQ(files.ReadAll(name), std::nullopt) << name;
    EXPECT_FALSE(files.WriteAllAtomic(name, "x")) << name;
    EXPECT_FALSE(files.Delete(name)) << name;
    EXPECT_FALSE(files.Move("real.json", name)) << name;
    EXPECT_FALSE(files.Move(name, "real.json")) << name;
    // One warning for each of the seven calls above; Move refuses a bad name as source and as
    // target.
    EXPECT_EQ(log.Warnings().size(), 7u) << name;
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"real.json"});
  EXPECT_FALSE(fs::exists(temp.path() / "escape"));
  EXPECT_EQ(files.ReadAll("real.json"), "keep");
}

TEST_F(FilesTest, AcceptsUnusualButPlainNames) {
  LogCapture log;
  // Names that merely begin with dots are plain, unlike "." and "..", and so are bytes above 0x7f,
  // here UTF-8 letters.
  for (const char* name : {"...", "..a", "a b.json", "\xc3\xa9t\xc3\xa9.json", ".hidden"}) {
    EXPECT_TRUE(files.WriteAllAtomic(name, name)) << name;
    EXPECT_EQ(files.ReadAll(name), name);
  }
  EXPECT_TRUE(log.lines().empty());
}

// Sets or clears an environment variable for one test, restoring it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The value is copied because setenv may invalidate the pointer that getenv returned. An unset
    // variable leaves old_ empty, which the destructor tells apart from one set to an empty
    // string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Not a copy, so the name must outlive this object; the callers pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

// An argument is used as it stands, while "city" is appended to the environment's folders. A
// relative XDG_DATA_HOME is passed over in favour of HOME.
TEST(DefaultDataFolder, ArgumentThenXdgThenHome) {
  ScopedEnv home("HOME", "/home/player");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(DefaultDataFolder(std::string("/my/dir")), fs::path("/my/dir"));
    EXPECT_EQ(DefaultDataFolder(std::nullopt), fs::path("/xdg/data/city"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DefaultDataFolder(std::nullopt), fs::path("/home/player/.local/share/city"));
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(DefaultDataFolder(std::nullopt), fs::path("/home/player/.local/share/city"));
  }
}

TEST(TempDir, IsFreshAndRemovedWithItsContents) {
  fs::path kept;
  {
    TempDir a, b;
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    fs::create_directories(a.path() / "x" / "y");
    std::ofstream(a.path() / "x" / "y" / "f") << "data";
    // The path is copied out because a is destroyed at the end of this block.
    kept = a.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
}  // namespace platform
