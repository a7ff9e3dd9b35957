// The set-up step's check of what is installed, run against a stand-in package database.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"

namespace {

void WriteTool(const std::filesystem::path& file, const std::string& body) {
  std::ofstream(file) << "#!/usr/bin/env bash\n" << body;
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

TEST(SetUp, OnlyAFullyInstalledPackageCountsAsInstalled) {
  platform::TempDir bin;
  // The status of each package as dpkg keeps it; cmake was never installed.
  WriteTool(bin.path() / "dpkg-query", R"(case "${!#}" in
  cmake) echo "dpkg-query: no packages found matching cmake" >&2; exit 1 ;;
  libgtest-dev) printf 'deinstall ok config-files\n' ;;
  libssl-dev) printf 'install ok half-configured\n' ;;
  *) printf 'install ok installed\n' ;;
esac
)");
  // Nothing may be installed from a test.
  WriteTool(bin.path() / "apt-get", "exit 3\n");
  WriteTool(bin.path() / "sudo", "exit 3\n");
  std::string cmd = "PATH=" + bin.path().string() + ":$PATH bash " + std::string(CITY_SOURCE_DIR) +
                    "/tools/setup.sh --list-missing 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_EQ(out, "cmake\nlibssl-dev\nlibgtest-dev\n");
}

// The fuzz build needs clang and its runtimes (libFuzzer, the sanitizers) on a fresh machine too.
TEST(SetUp, AFreshMachineGetsTheFuzzCompiler) {
  platform::TempDir bin;
  WriteTool(bin.path() / "dpkg-query", "exit 1\n");
  std::string cmd = "PATH=" + bin.path().string() + ":$PATH bash " + std::string(CITY_SOURCE_DIR) +
                    "/tools/setup.sh --list-missing 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  EXPECT_NE(out.find("\nclang-14\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nlibclang-rt-14-dev\n"), std::string::npos) << out;
}

}  // namespace
