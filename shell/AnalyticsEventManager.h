#pragma once
// The analytics facade: a fixed event index becomes a name, built with the level, a number (`variable`) or a text
// (`_string`) where the name has a slot, and is sent to the analytics service and the custom-event sink. A failing
// send is logged and play goes on.
#include <filesystem>
#include <map>
#include <string>

#include "shell/Singleton.h"

class AnalyticsEventManager : public Singleton<AnalyticsEventManager> {
 public:
  int variable = 0;
  std::string _string;
  // Index to name pattern; "{level}", "{variable}" and "{_string}" are the slots.
  std::map<int, std::string> events;

  // The table of data/analytics_events.json. Throws std::runtime_error naming the file and row of a bad entry.
  static std::map<int, std::string> LoadTable(const std::filesystem::path& file);

  void SendEvent(int _eventIndex);
  void SendEvent(int _eventIndex, int value);
  void SendEvent(int _eventIndex, const std::string& value);
  // The name the index gives now, before trimming; empty for an index without an entry.
  std::string EventName(int _eventIndex) const;
  void SendError(const std::string& _Error) { LogEvent(_Error); }
  static std::string MergeString(const std::string& s1, int num, const std::string& s2) {
    return s1 + std::to_string(num) + s2;
  }

  // Parameterised events, to the analytics service only; the wallet is read when they are sent.
  void userBoughtCash(int value, const std::string& location);
  void userSpendingGems(int value, const std::string& reason);
  void userSpendingCash(int value, const std::string& reason);
  void questStatus(const std::string& status);

 private:
  void LogEvent(const std::string& _eventName);
};
