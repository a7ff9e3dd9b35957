/*
 * Reads the installed applications from the settings once, at construction, and answers
 * IsInstalled from that list. Opening an address or store page is only logged and appended to
 * opened_, in call order.
 */
#include "platform/app_store.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/settings.h"

namespace platform {
namespace {

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}


}  // namespace

AppStore::AppStore(Engine& engine) {
  std::string list = engine.settings().GetString("installed_apps");
  size_t start = 0;
  // The comma search stands in the list's end for a missing last comma, and the next start then
  // passes the size and ends the loop. "a, ,b" yields "a" and "b".
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string id = Trim(std::string_view(list).substr(start, comma - start));
    if (!id.empty()) installed_.push_back(std::move(id));
    start = comma + 1;
  }
}

void AppStore::OpenUrl(std::string url) {
  // Logged first, since the next line moves the text away.
  log::Info("app store: open address " + log::Printable(url));
  opened_.push_back({OpenedPage::Kind::Address, std::move(url)});
}

void AppStore::OpenStorePage(std::string applicationId) {
  log::Info("app store: open the store page of " + log::Printable(applicationId));
  opened_.push_back({OpenedPage::Kind::StorePage, std::move(applicationId)});
}

bool AppStore::IsInstalled(std::string_view applicationId) const {
  return !applicationId.empty() && std::find(installed_.begin(), installed_.end(), applicationId) != installed_.end();
}

}  // namespace platform
