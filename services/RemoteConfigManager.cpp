/*
 * Carries published values into LevelManager and TutorialManager through a chain: dependency
 * check, a wait for the network if there is none, fetch, activation, then one key after another. A
 * stage that fails does not start the next, so the managers' fields stay as they were. The static
 * getters read those fields and not the service, which lets them answer at any stage of the chain,
 * with a default standing in for an absent owner.
 */
#include "services/RemoteConfigManager.h"

#include <charconv>

#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/format.h"
#include "platform/log.h"
#include "shell/LevelManager.h"
#include "story/TutorialManager.h"

int RemoteConfigManager::FreeSpinStartAfter() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->freeSpinStartAfter : kDefaultFreeSpinStartAfter;
}

int RemoteConfigManager::FreeSpinGap() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->freeSpinGap : kDefaultFreeSpinGap;
}

int RemoteConfigManager::RestrictAreaTillDelivery() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->Restrict_Area_In_Level2_Till_Delivery_No : kDefaultRestrictAreaTillDelivery;
}

bool RemoteConfigManager::FreeTabletOnTutorialReward() {
  TutorialManager* tm = TutorialManager::Instance();
  return tm ? tm->FreeTablet_On_Tutorial_Reward : kDefaultFreeTabletOnTutorialReward;
}

std::optional<int> RemoteConfigManager::ParseWholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: from_chars reads 12 from "12a" but stops before the end,
  // so that is refused. So are "+5" and " 5", which it does not accept, and a number too large for
  // int, which sets the error code.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool RemoteConfigManager::ParseFlag(std::string_view text) {
  // Trimming and lowering come first, so " Yes " is compared as "yes".
  std::string t = platform::ToLower(platform::Trim(text));
  return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

void RemoteConfigManager::OnFirstRun() {
  auto& service = engine().GetSystem<platform::RemoteConfig>();
  // A build with no source set has nothing to fetch: the owners keep their own values.
  if (!service.configured()) {
    platform::log::Info("remote configuration: no source is set; the tuning values stay as they are");
    return;
  }
  service.CheckAndFixDependencies([this](platform::RemoteDependencyStatus s) { DependenciesChecked(s); }, this);
}

void RemoteConfigManager::DependenciesChecked(platform::RemoteDependencyStatus status) {
  // Stored before the test, so a failing status can be read afterwards too.
  dependencyStatus = status;
  if (status != platform::RemoteDependencyStatus::Available) {
    platform::log::Error("Could not resolve all remote configuration dependencies: status " +
                         std::to_string(static_cast<int>(status)));
    return;
  }
  // Both branches end in InitializeRemoteConfig; the routine only puts it off until a network is
  // there.
  if (engine().GetSystem<platform::Device>().internetReachable())
    InitializeRemoteConfig();
  else
    StartRoutine(CheckInternet());
}

platform::Routine RemoteConfigManager::CheckInternet() {
  auto& device = engine().GetSystem<platform::Device>();
  while (!device.internetReachable()) co_await platform::Seconds{1};
  InitializeRemoteConfig();
}

void RemoteConfigManager::InitializeRemoteConfig() {
  // On this path analytics collection is switched on only after the dependencies were found
  // available and the network reachable.
  engine().GetSystem<platform::Analytics>().events().SetCollectionEnabled(true);
  FetchDataAsync();
}

void RemoteConfigManager::FetchDataAsync() {
  engine().GetSystem<platform::RemoteConfig>().Fetch([this](const platform::RemoteFetchResult& r) { FetchComplete(r); },
                                                     this);
}

void RemoteConfigManager::FetchComplete(const platform::RemoteFetchResult& fetchTask) {
  auto& service = engine().GetSystem<platform::RemoteConfig>();
  // The outcome is taken from the service's own status, not from the argument. Only Success goes
  // on to the values; the other cases return with the fields untouched, and none of them starts
  // another fetch.
  switch (service.lastFetchStatus()) {
    case platform::RemoteFetchStatus::Pending:
      platform::log::Warning("Latest Fetch call still pending.");
      return;
    case platform::RemoteFetchStatus::Failure:
      switch (service.lastFetchFailureReason()) {
        case platform::RemoteFetchFailureReason::Throttled: {
          auto end = service.throttledEndTime();
          // The end time is optional; without one the message says "later".
          platform::log::Warning("Fetch throttled until " + (end ? platform::FormatStamp(*end) : std::string("later")));
          return;
        }
        case platform::RemoteFetchFailureReason::Error:
          platform::log::Warning("Fetch failed for unknown reason");
          return;
        case platform::RemoteFetchFailureReason::None:
          return;
      }
      return;
    case platform::RemoteFetchStatus::Success: {
      // Activation comes before loadFetchData, so that the keys are read from the data just
      // fetched.
      service.Activate();
      auto when = service.lastFetchTime();
      platform::log::Info("Remote data loaded and ready (last fetch time " +
                          (when ? platform::FormatStamp(*when) : std::string()) + ").");
      loadFetchData();
      return;
    }
    case platform::RemoteFetchStatus::None:
      return;
  }
}

// One reading serves three fields, with the member pointer saying which one to write. For the gap
// key, "7" sets freeSpinGap to 7, while "-1" and "7.5" leave it as it is.
void RemoteConfigManager::ApplyCount(const char* key, int LevelManagerServices::*field) {
  std::string text = engine().GetSystem<platform::RemoteConfig>().GetString(key);
  // Empty text counts as a key with no published value: neither the field nor fetchedString
  // changes.
  if (text.empty()) return;
  // Recorded before the checks, so it also holds a text that is then refused.
  fetchedString = text;
  LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  std::optional<int> value = ParseWholeNumber(text);
  // One bad value costs only its own key; a count below 0 would offer every order a free spin.
  if (!value || *value < 0) {
    platform::log::Warning(std::string("remote configuration: ") + key +
                           " is not a whole number of 0 or more; it keeps " + std::to_string(lm->*field));
    return;
  }
  lm->*field = *value;
}

void RemoteConfigManager::loadFetchData() {
  ApplyCount(kFreeSpinStartKey, &LevelManagerServices::freeSpinStartAfter);
  ApplyCount(kFreeSpinGapKey, &LevelManagerServices::freeSpinGap);
  ApplyCount(kRestrictAreaKey, &LevelManagerServices::Restrict_Area_In_Level2_Till_Delivery_No);
  // The flag has no refusal as the counts have: any text that ParseFlag does not know, such as
  // "off" or a misspelling, sets the field to false. Only empty text keeps the old value.
  std::string flag = engine().GetSystem<platform::RemoteConfig>().GetString(kFreeTabletKey);
  if (flag.empty()) return;
  fetchedString = flag;
  if (TutorialManager* tm = TutorialManager::Instance()) tm->FreeTablet_On_Tutorial_Reward = ParseFlag(flag);
}
