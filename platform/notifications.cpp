/*
 * Keeps notification channels and scheduled notifications in memory and mirrors them to a JSON
 * file. The constructor loads that file, and each change to either list writes it whole again.
 * Nothing moves a notification from scheduled to displayed: the two are told apart by comparing
 * its fire time with the clock whenever asked. Taps and the data of the launching notification
 * live only in memory, and taps wait in a queue until the next advance raises them.
 */
#include "platform/notifications.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/json.h"
#include "platform/log.h"

namespace platform {
namespace {

// Exactly six fields must be read. The extra character catches trailing text:
// "2024-05-01T10:00:00Z" fills seven fields and is refused.
std::optional<LocalDateTime> ParseStamp(const std::string& s) {
  LocalDateTime t;
  char tail = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                  &tail) != 6)
    return std::nullopt;
  // The month is checked first, so DaysInMonth is asked only about months 1 to 12.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour < 0 ||
      t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
    return std::nullopt;
  return t;
}

// The reference points into the parsed document, so it is good only while that document lives. A
// wrong type throws, which makes Load give up the whole file.
const std::string& Str(const ParsedJson& j, const char* key) {
  const ParsedJson& v = j.at(key);
  if (!v.is_string()) throw JsonError(std::string(key) + ": expected string");
  return v.get_ref<const std::string&>();
}

int Int(const ParsedJson& j, const char* key) {
  int v = 0;
  json_detail::Read(j.at(key), v, key);
  return v;
}

const ParsedJson& Array(const ParsedJson& j, const char* key) {
  const ParsedJson& v = j.at(key);
  if (!v.is_array()) throw JsonError(std::string(key) + ": expected array");
  return v;
}

}  // namespace

Notifications::Notifications(Engine& engine) : engine_(engine) { Load(); }

void Notifications::Load() {
  if (!engine_.HasFiles()) return;
  std::optional<std::string> text = engine_.files().ReadAll(kFileName);
  if (!text) return;
  // Everything is read into locals and moved to the members only at the end, so damage in the last
  // entry cannot leave half a schedule.
  std::vector<NotificationChannel> channels;
  std::vector<Notification> list;
  long long nextId = 1;
  try {
    std::optional<ParsedJson> doc = ParseJson(*text);
    if (!doc || !doc->is_object()) throw JsonError("not a JSON object");
    for (const ParsedJson& c : Array(*doc, "channels"))
      channels.push_back({Str(c, "id"), Str(c, "name"), Str(c, "description")});
    for (const ParsedJson& j : Array(*doc, "notifications")) {
      Notification n;
      n.id = Int(j, "id");
      if (n.id <= 0) throw JsonError("id: expected a positive integer");
      n.channelId = Str(j, "channel");
      n.title = Str(j, "title");
      n.text = Str(j, "text");
      std::optional<LocalDateTime> when = ParseStamp(Str(j, "fireTime"));
      if (!when) throw JsonError("fireTime: expected yyyy-mm-ddThh:mm:ss");
      n.fireTime = *when;
      n.smallIcon = Str(j, "smallIcon");
      n.largeIcon = Str(j, "largeIcon");
      n.badge = Int(j, "badge");
      n.intentData = Str(j, "intentData");
      // Keeps the counter past every id in the file: ids 3 and 7 give 8. The sum is a long long
      // because an id may be the largest int.
      nextId = std::max(nextId, n.id + 1LL);
      list.push_back(std::move(n));
    }
  } catch (const std::exception&) {
    log::Warning(std::string("notifications: ") + kFileName + " is damaged; starting with no notifications");
    return;
  }
  channels_ = std::move(channels);
  list_ = std::move(list);
  nextId_ = nextId;
}

void Notifications::Save() {
  if (!engine_.HasFiles()) return;
  Json doc = Json::object();
  Json channels = Json::array();
  for (const auto& c : channels_) channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
  Json list = Json::array();
  for (const auto& n : list_) {
    Json j = Json::object();
    j["id"] = n.id;
    j["channel"] = n.channelId;
    j["title"] = n.title;
    j["text"] = n.text;
    j["fireTime"] = FormatStamp(n.fireTime);
    j["smallIcon"] = n.smallIcon;
    j["largeIcon"] = n.largeIcon;
    j["badge"] = n.badge;
    j["intentData"] = n.intentData;
    list.push_back(std::move(j));
  }
  doc["channels"] = std::move(channels);
  doc["notifications"] = std::move(list);
  // Text that is not valid UTF-8 is written with replacement characters instead of making dump
  // throw. A failed write only warns; the lists in memory stay as they are.
  if (!engine_.files().WriteAllAtomic(kFileName, doc.dump(2, ' ', false, Json::error_handler_t::replace)))
    log::Warning(std::string("notifications: ") + kFileName + " could not be written");
}

void Notifications::RegisterChannel(NotificationChannel channel) {
  auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    if (*it == channel) return;  // the game registers before every notification: nothing to write then
    *it = std::move(channel);
  } else {
    channels_.push_back(std::move(channel));
  }
  Save();
}

// The channel is checked before an id is drawn, so a dropped notification uses none up. Any id the
// caller filled in is overwritten.
int Notifications::Schedule(Notification n) {
  bool known = std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == n.channelId; });
  if (!known) {
    log::Warning("notifications: channel \"" + n.channelId + "\" is not registered; the notification is dropped");
    return 0;
  }
  n.id = NewId();
  list_.push_back(std::move(n));
  Save();
  // The argument has been moved from, so the id is read back from the list.
  return list_.back().id;
}

int Notifications::NewId() {
  if (nextId_ <= std::numeric_limits<int>::max()) return static_cast<int>(nextId_++);
  // Every id up to the largest int has been given: the smallest one no kept notification holds.
  std::vector<int> used;
  for (const auto& n : list_) used.push_back(n.id);
  std::sort(used.begin(), used.end());
  // Walks the sorted ids and steps past each one in use: with 1, 2 and 4 taken, the candidate
  // reaches 3, then 4 is larger and 3 is returned.
  int id = 1;
  for (int u : used) {
    if (u > id) break;
    if (u == id) ++id;
  }
  return id;
}

std::vector<Notification> Notifications::Displayed() const {
  // The time is read once, so the whole list is judged against the same moment. A fire time equal
  // to it counts as displayed, here and in the cancel methods.
  LocalDateTime now = engine_.clock().Now();
  std::vector<Notification> out;
  for (const auto& n : list_)
    if (n.fireTime <= now) out.push_back(n);
  return out;
}

std::vector<Notification> Notifications::Pending() const {
  LocalDateTime now = engine_.clock().Now();
  std::vector<Notification> out;
  for (const auto& n : list_)
    if (n.fireTime > now) out.push_back(n);
  return out;
}

void Notifications::CancelAllDisplayed() {
  LocalDateTime now = engine_.clock().Now();
  // Nothing is written when no entry was removed.
  if (std::erase_if(list_, [&](const Notification& n) { return n.fireTime <= now; }) > 0) Save();
}

void Notifications::CancelAllScheduled() {
  LocalDateTime now = engine_.clock().Now();
  if (std::erase_if(list_, [&](const Notification& n) { return n.fireTime > now; }) > 0) Save();
}

void Notifications::CancelAll() {
  if (list_.empty()) return;
  list_.clear();
  Save();
}

void Notifications::SetOpenedFromNotification(std::string data) { openedData_ = std::move(data); }

std::optional<std::string> Notifications::TakeOpenedData() {
  std::optional<std::string> out = std::move(openedData_);
  // Moving from an optional leaves it engaged, so without this reset a second call would return a
  // value again.
  openedData_.reset();
  return out;
}

void Notifications::Tap(const std::string& intentData) { taps_.push_back(intentData); }

void Notifications::Advance() {
  if (taps_.empty()) return;
  std::vector<std::string> taps;
  // The queue is emptied before any callback runs, so a tap made by a callback waits for the next
  // Advance instead of growing the list being walked.
  taps.swap(taps_);
  for (const auto& data : taps) engine_.Guard("notification opened callback", [&] { onOpened.Raise(data); });
}

}  // namespace platform
