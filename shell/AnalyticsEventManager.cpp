/*
 * Turns event numbers into names and sends them, with or without parameters. LoadTable checks the
 * whole table up front, so EventName can expand the slots of a loaded pattern without testing it
 * again. The SendEvent overloads that take a value store it in a member, then go through the plain
 * SendEvent to LogEvent. The user and quest events bypass the table: they build a parameter list
 * on top of WalletParams and send it under a fixed name.
 */
#include "shell/AnalyticsEventManager.h"

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/analytics.h"
#include "platform/format.h"
#include "platform/json.h"
#include "platform/log.h"
#include "shell/LevelManager.h"
#include "shell/ProgressManager.h"

namespace {

// The default index 0 lies outside the accepted range, so LoadTable refuses a row left at it.
struct EventRow {
  int index = 0;
  std::string name;
};
struct EventTable {
  std::vector<EventRow> events;
};

constexpr int kFirstIndex = 1;
constexpr int kLastIndex = 183;
// A slot added here also needs a branch in EventName, whose last else takes any other slot for
// _string.
const std::set<std::string> kSlots = {"level", "variable", "_string"};

int LevelNow() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->levelNumber() : 1;
}

// "value", "Level", "RP", "Gems", "Cash" of the wallet as it is now.
std::vector<platform::AnalyticsParam> WalletParams(int value) {
  // Without a ProgressManager the balances go out as 0, and without a LevelManager the level is 1,
  // so the event is still sent. questStatus relies on "value" being the first entry.
  ProgressManager* pm = ProgressManager::Instance();
  return {{"value", value},
          {"Level", LevelNow()},
          {"RP", pm ? pm->totalPlayerRP : 0},
          {"Gems", pm ? pm->totalPlayerGems : 0},
          {"Cash", pm ? pm->totalPlayerMoney : 0}};
}

void SendParameterised(const std::string& name, std::vector<platform::AnalyticsParam> params) {
  // An exception from the service ends here as a warning, so a failed send can't interrupt the
  // purchase or quest step that reported it.
  try {
    platform::engine().GetSystem<platform::Analytics>().events().LogEvent(name, std::move(params));
  } catch (const std::exception& e) {
    platform::log::Warning(std::string("LogEvent ") + e.what());
  }
}

}  // namespace

template <>
struct platform::JsonFields<EventRow> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("index", &EventRow::index), platform::Field("name", &EventRow::name));
};
template <>
struct platform::JsonFields<EventTable> {
  static constexpr auto fields = std::make_tuple(platform::Field("events", &EventTable::events));
};

std::map<int, std::string> AnalyticsEventManager::LoadTable(const std::filesystem::path& file) {
  std::string where = file.filename().string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(where + ": cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto json = platform::ParseJson(text, &error);
  if (!json) throw std::runtime_error(where + ": " + error);
  EventTable table;
  try {
    platform::FromJson(*json, table);
  } catch (const platform::JsonError& e) {
    throw std::runtime_error(where + ": " + e.what());
  }
  std::map<int, std::string> out;
  for (std::size_t row = 0; row < table.events.size(); ++row) {
    const EventRow& r = table.events[row];
    // Always throws, so the checks below need no return after it. The row in the message counts
    // from 0.
    auto fail = [&](const std::string& what) {
      throw std::runtime_error(where + " row " + std::to_string(row) + " (index " + std::to_string(r.index) +
                               "): " + what);
    };
    if (r.index < kFirstIndex || r.index > kLastIndex) fail("index outside 1..183");
    if (platform::Trim(r.name).empty()) fail("empty name");
    if (out.count(r.index)) fail("index given twice");
    // Each '{' must be closed, and the text up to the next '}' must be a known slot. In
    // "a{level}b" open is 1 and close is 7, so the five characters from 2 give "level"; "{{level}"
    // is refused, because its first slot reads "{level".
    for (std::size_t open = r.name.find('{'); open != std::string::npos; open = r.name.find('{', open + 1)) {
      std::size_t close = r.name.find('}', open);
      if (close == std::string::npos || !kSlots.count(r.name.substr(open + 1, close - open - 1)))
        fail("unknown slot in \"" + r.name + "\"");
    }
    out[r.index] = r.name;
  }
  return out;
}

// Copies the pattern and replaces its slots: at level 7, "Done_{level}" becomes "Done_7". Inserted
// text is not scanned again, so braces inside _string come out as they are. Patterns need closed
// slots, which LoadTable enforces.
std::string AnalyticsEventManager::EventName(int _eventIndex) const {
  auto it = events.find(_eventIndex);
  if (it == events.end()) return "";
  const std::string& pattern = it->second;
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] == '{') {
      std::size_t close = pattern.find('}', i);
      std::string slot = pattern.substr(i + 1, close - i - 1);
      if (slot == "level")
        out += std::to_string(LevelNow());
      else if (slot == "variable")
        out += std::to_string(variable);
      else
        out += _string;
      i = close + 1;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

void AnalyticsEventManager::SendEvent(int _eventIndex) {
  std::string name = EventName(_eventIndex);
  // Tested after the slots are filled, so this catches an unknown index as well as a pattern that
  // expands to blanks.
  if (platform::Trim(name).empty()) {
    platform::log::Warning("analytics event " + std::to_string(_eventIndex) + " has no name: not sent");
    return;
  }
  LogEvent(name);
}

void AnalyticsEventManager::SendEvent(int _eventIndex, int value) {
  // The value stays in the member after the send, so a later SendEvent without a value fills
  // {variable} with this same number.
  variable = value;
  SendEvent(_eventIndex);
}

void AnalyticsEventManager::SendEvent(int _eventIndex, const std::string& value) {
  _string = value;
  SendEvent(_eventIndex);
}

void AnalyticsEventManager::LogEvent(const std::string& _eventName) {
  std::string name = platform::Trim(_eventName);
  platform::Analytics& analytics = engine().GetSystem<platform::Analytics>();
  // Each sink has its own try block, so a failure in the first still lets the second receive the
  // event.
  try {
    analytics.events().LogEvent(name);
  } catch (const std::exception& e) {
    platform::log::Warning(std::string("LogEvent ") + e.what());
  }
  try {
    analytics.custom().LogEvent(name);
  } catch (const std::exception& e) {
    platform::log::Warning(std::string("LogEvent custom ") + e.what());
  }
}

void AnalyticsEventManager::userBoughtCash(int value, const std::string& location) {
  auto params = WalletParams(value);
  LevelManager* lm = LevelManager::Instance();
  // The reason is whatever LevelManager last recorded in lackOfCashLastCall, or an empty text
  // without a LevelManager.
  params.emplace_back("Reason", lm ? lm->lackOfCashLastCall : std::string());
  params.emplace_back("Bought_From", location);
  SendParameterised("User_Bought_Cash", std::move(params));
}

void AnalyticsEventManager::userSpendingGems(int value, const std::string& reason) {
  auto params = WalletParams(value);
  params.emplace_back("Reason", reason);
  SendParameterised("User_Spend_Gems", std::move(params));
}

void AnalyticsEventManager::userSpendingCash(int value, const std::string& reason) {
  auto params = WalletParams(value);
  params.emplace_back("Reason", reason);
  SendParameterised("User_Spend_Cash", std::move(params));
}

// Reuses the wallet list but swaps its first entry, giving Status, Level, RP, Gems, Cash in that
// order.
void AnalyticsEventManager::questStatus(const std::string& status) {
  auto params = WalletParams(0);
  params.erase(params.begin());  // no value: the status leads
  params.insert(params.begin(), platform::AnalyticsParam("Status", status));
  SendParameterised("User_Quest_Path", std::move(params));
}
