#pragma once
// Applies the tuning values published on the remote configuration service to the fields of the managers that use
// them, once each time the city starts. The owners read their own fields and never know where a value came from.
#include <optional>
#include <string>
#include <string_view>

#include "platform/remote_config.h"
#include "platform/routine.h"
#include "shell/Singleton.h"

class LevelManagerServices;

class RemoteConfigManager : public Singleton<RemoteConfigManager> {
 public:
  // The published keys, in the order they are applied, and the owners' values before any fetch.
  static constexpr const char* kFreeSpinStartKey = "Unlock_FreeSpin_Starting_At_Delivery_No";
  static constexpr const char* kFreeSpinGapKey = "Unlock_FreeSpin_Interval_In_Delivery_No";
  static constexpr const char* kRestrictAreaKey = "Restrict_Area_In_Level2_Till_Delivery_No";
  static constexpr const char* kFreeTabletKey = "FreeTablet_On_Tutorial_Reward";
  static constexpr int kDefaultFreeSpinStartAfter = 4;
  static constexpr int kDefaultFreeSpinGap = 16;
  static constexpr int kDefaultRestrictAreaTillDelivery = 3;
  static constexpr bool kDefaultFreeTabletOnTutorialReward = false;

  // What the owners hold now (the published value once applied), or the default in a scene without the owner.
  static int FreeSpinStartAfter();
  static int FreeSpinGap();
  static int RestrictAreaTillDelivery();
  static bool FreeTabletOnTutorialReward();

  // Readings of a published text. Whole numbers: decimal digits with an optional "-", in int range; none
  // otherwise. Flags: trimmed and in any case, "1", "true", "t", "yes", "y" and "on" are true, all else false.
  static std::optional<int> ParseWholeNumber(std::string_view text);
  static bool ParseFlag(std::string_view text);

  platform::RemoteDependencyStatus dependencyStatus = platform::RemoteDependencyStatus::UnavailableOther;
  // The text of the last key that was applied.
  std::string fetchedString;

  void OnFirstRun() override;

  // Checks once a second of game time until the device has a network, then starts the fetch.
  platform::Routine CheckInternet();
  void InitializeRemoteConfig();
  void FetchDataAsync();
  void FetchComplete(const platform::RemoteFetchResult& fetchTask);
  void loadFetchData();

 private:
  void DependenciesChecked(platform::RemoteDependencyStatus status);
  // Reads one integer key into its field: empty text leaves it, a value that is not a whole number or is below 0
  // is refused with a warning and leaves it too.
  void ApplyCount(const char* key, int LevelManagerServices::*field);
};
