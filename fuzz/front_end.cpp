// The front end's input: the first line as command-line arguments, then every line as a command of a script, run
// against the menu of a fresh data folder. Each input is at most a few lines, and a wait, frames or goto that would
// run long is left out: a long wait is slow, not unsafe, and would hold the fuzzer up.
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/front_end.h"
#include "fuzz/support.h"
#include "platform/format.h"
#include "platform/log.h"

namespace {
constexpr int kMaxLines = 6;

bool RunsLong(const std::string& line) {
  std::istringstream words(line);
  std::string cmd;
  words >> cmd;
  cmd = platform::ToLower(cmd);
  if (cmd == "goto") return true;
  if (cmd != "wait" && cmd != "frames") return false;
  std::string rest;
  std::getline(words, rest);
  // strtod takes more forms than the front end (hex, inf, nan), so nothing the front end reads as long gets in.
  double v = std::strtod(rest.c_str(), nullptr);
  return !(v >= -1 && v <= (cmd == "wait" ? 2 : 120));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ProcessState::Reset();
  fuzz::ClearFolder();
  auto engine = fuzz::MakeEngine(true);
  fuzz::StartMenu(*engine);
  std::ostringstream out;
  app::FrontEnd frontEnd(*engine, out);
  std::istringstream in{std::string(fuzz::Bytes(data, size))};
  std::string line;
  if (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> args = {"city"};
    for (std::string w; words >> w;) args.push_back(w);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    app::Options options;
    std::string error;
    (void)app::ParseOptions(static_cast<int>(args.size()), argv.data(), options, &error);
    in.clear();
    in.seekg(0);
  }
  for (int n = 0; n < kMaxLines && std::getline(in, line); ++n)
    if (!RunsLong(line)) frontEnd.Run(line);
  return 0;
}
