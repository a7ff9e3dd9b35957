#pragma once
// The cross-promotion feed and its panel: the feed is fetched once per city, the next application in a rotation
// that survives restarts is chosen (installed ones passed over) and its picture is kept ready for the panel.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "shell/Singleton.h"

// One entry of the feed.
struct AdDateFromServer {
  std::string id, name, image_url, value, desc;
};

// A downloaded picture: its pixels and the sprite that shows the whole of it.
struct AdPicture {
  std::shared_ptr<const platform::DecodedImage> texture;
  platform::Sprite sprite;
};

// The entry that is loaded and ready.
struct Ad {
  std::string id, name;
  AdPicture image;
  std::string value, desc;
};

class HouseAdServerData : public Singleton<HouseAdServerData> {
 public:
  static constexpr const char* kFeedPath = "/Corvantis/corvantisCrossPromotion_Android.json";
  static constexpr const char* kCounterPref = "houseAdCounter";
  static constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
  static constexpr std::uint64_t kMaxPicturePixels = 2048ull * 2048ull;

  std::vector<AdDateFromServer> adData;
  Ad ad;
  std::string url;
  int currentAd = 0;
  bool isLoaded = false;
  bool isLoadingAd = false;
  platform::Ref<platform::Object> AdImage;
  platform::Ref<platform::Object> panel;  // its first child is the animated card
  // Views per application; an application over it is still shown.
  int maxAdCounter = 10;

  void OnFirstRun() override;

  // Chooses the entry to show and starts its picture's download.
  void LoadHouseAd();
  // Shows the ready panel and answers true; with none ready it starts a load unless one is under way.
  bool ShowHouseAd();
  // The promotion's tap: its store page, then the panel hidden and the next entry loaded.
  void ClickADBtn();
  void DisableAd(bool val);
  void HideHouseAd();
  bool CheckAppInstall(const std::string& bundleId) const;
  // The first active entry in feed order, or -1.
  int CheckAnyAvailableAds() const;

  // Store ids in the dotted form only: letters, digits and "_" in segments joined by "."; at least one ".".
  static bool IsApplicationId(std::string_view id);
  // The entries of a feed, in order. An element that is not an object of five texts, whose id is not an
  // application id or whose picture is not at an https address is skipped, and named in `skipped`.
  static std::vector<AdDateFromServer> ReadFeed(std::string_view body, std::vector<std::string>* skipped);

 private:
  platform::Routine DownloadPicture(AdDateFromServer entry);
  void EndLoadWithoutPicture(const std::string& why);
  int NextActiveAfter(int index) const;
  void StoreCounter();
};
