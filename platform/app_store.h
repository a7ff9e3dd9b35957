#pragma once
// The app store as the game sees it: opening an address or an application's store page, and asking whether an
// application is installed. Nothing is ever opened here: each request is recorded and logged.
//
// Settings: "installed_apps", the installed application ids as one text separated by commas
// ("com.example.one,com.example.two"); blanks around each id are ignored.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace platform {

struct OpenedPage {
  enum class Kind { Address, StorePage };
  Kind kind;
  std::string target;  // the address, or the application id
  bool operator==(const OpenedPage&) const = default;
};

class AppStore : public EngineSystem {
 public:
  explicit AppStore(Engine& engine);

  void OpenUrl(std::string url);
  void OpenStorePage(std::string applicationId);
  // Every page asked for, in order.
  const std::vector<OpenedPage>& opened() const { return opened_; }

  bool IsInstalled(std::string_view applicationId) const;
  // For tests and the front end: replaces the list read from the settings.
  void SetInstalled(std::vector<std::string> applicationIds) { installed_ = std::move(applicationIds); }

 private:
  std::vector<OpenedPage> opened_;
  std::vector<std::string> installed_;
};

}  // namespace platform
