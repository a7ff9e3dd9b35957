/*
 * Fetches the promotion feed at the first run, keeps the valid entries and prepares one picture at
 * a time. LoadHouseAd picks the entry and starts DownloadPicture, which fills `ad` and sets
 * isLoaded; ShowHouseAd uses that up, moves the rotation on and clears the flag. isLoadingAd spans
 * the time from choosing an entry to the picture's arrival or failure, and keeps ShowHouseAd from
 * starting a second load. currentAd is an index into adData that is kept in the prefs, so it must
 * be checked against each new feed.
 */
#include "services/HouseAdServerData.h"

#include <cctype>

#include "platform/app_store.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "services/ShowHouseAdAnimation.h"
#include "services/WebRequests.h"
#include "shell/LevelManager.h"

namespace {

// The size test refuses the bare scheme, which is 8 characters long. Spaces and control characters
// are refused too; reading each byte as unsigned keeps those above 0x7f from counting as negative
// and failing the test.
bool IsSecureAddress(const std::string& address) {
  if (address.rfind("https://", 0) != 0 || address.size() == 8) return false;
  for (unsigned char ch : address)
    if (ch <= ' ' || ch == 0x7f) return false;
  return true;
}

bool Active(const AdDateFromServer& entry) { return entry.value == "1"; }

}  // namespace

bool HouseAdServerData::IsApplicationId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  bool dotted = false;
  // Counts the characters since the last dot, which is how empty segments are found: "a..b" fails
  // at its second dot, "a.b." after the loop, and "ab" because no dot was seen.
  std::size_t segment = 0;
  for (char ch : id) {
    if (ch == '.') {
      if (segment == 0) return false;
      dotted = true;
      segment = 0;
    } else if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
      ++segment;
    } else {
      return false;
    }
  }
  return dotted && segment > 0;
}

std::vector<AdDateFromServer> HouseAdServerData::ReadFeed(std::string_view body, std::vector<std::string>* skipped) {
  std::vector<AdDateFromServer> out;
  std::optional<platform::ParsedJson> doc = platform::ParseJson(body);
  if (!doc || !doc->is_array()) {
    if (skipped) skipped->push_back("the feed is not a JSON array");
    return out;
  }
  std::size_t index = 0;
  for (const platform::ParsedJson& element : *doc) {
    // The index also counts skipped elements, so a warning names the position in the feed itself,
    // starting at 0.
    std::string where = "feed entry " + std::to_string(index++);
    AdDateFromServer entry;
    bool whole = element.is_object();
    // The first missing or non-text field clears `whole` and turns the remaining reads into
    // no-ops, so `find` is not called on an element that is no object.
    auto text = [&](const char* key, std::string& into) {
      if (!whole) return;
      auto it = element.find(key);
      if (it == element.end() || !it->is_string()) {
        whole = false;
        return;
      }
      into = it->get<std::string>();
    };
    text("id", entry.id);
    text("name", entry.name);
    text("image_url", entry.image_url);
    text("value", entry.value);
    text("desc", entry.desc);
    std::string why;
    if (!whole)
      why = "is not an object of the five texts";
    else if (!IsApplicationId(entry.id))
      why = "has an id that is not an application id";
    else if (!IsSecureAddress(entry.image_url))
      why = "has a picture that is not at an https address";
    if (!why.empty()) {
      if (skipped) skipped->push_back(where + " " + why);
      continue;
    }
    out.push_back(std::move(entry));
  }
  return out;
}

void HouseAdServerData::OnFirstRun() {
  // The stored index may lie outside the feed that arrives later; LoadHouseAd checks it before
  // using it.
  currentAd = engine().prefs().GetInt(kCounterPref, 0);
  std::string server = engine().settings().GetString("cross_promotion_server");
  if (server.empty()) {
    platform::log::Info("cross-promotion: no feed server is set");
    return;
  }
  while (!server.empty() && server.back() == '/') server.pop_back();
  url = server + kFeedPath;
  if (!IsSecureAddress(url)) {
    platform::log::Warning("cross-promotion: the feed server must be an https address; no feed is fetched");
    return;
  }
  platform::Ref<HouseAdServerData> self(this);
  WebRequests::Get(
      url, [](const std::string& error) { platform::log::Warning("ERROR: " + error); },
      [self](const std::string& body) {
        if (!self) return;
        std::vector<std::string> skipped;
        self->adData = ReadFeed(body, &skipped);
        for (const std::string& why : skipped) platform::log::Warning("cross-promotion: " + why + "; skipped");
        self->LoadHouseAd();
      });
}

int HouseAdServerData::CheckAnyAvailableAds() const {
  for (std::size_t i = 0; i < adData.size(); ++i)
    if (Active(adData[i])) return static_cast<int>(i);
  return -1;
}

// Starts behind `index` and goes once round the list, trying `index` itself last: with 4 entries
// and index 2 the order is 3, 0, 1, 2. With no active entry the index comes back unchanged.
int HouseAdServerData::NextActiveAfter(int index) const {
  int n = static_cast<int>(adData.size());
  for (int k = 1; k <= n; ++k) {
    int i = (index + k) % n;
    if (Active(adData[static_cast<std::size_t>(i)])) return i;
  }
  return index;
}

bool HouseAdServerData::CheckAppInstall(const std::string& bundleId) const {
  return engine().GetSystem<platform::AppStore>().IsInstalled(bundleId);
}

void HouseAdServerData::StoreCounter() { engine().prefs().SetInt(kCounterPref, currentAd); }

void HouseAdServerData::LoadHouseAd() {
  int n = static_cast<int>(adData.size());
  bool valid = currentAd >= 0 && currentAd < n;
  if (!valid || !Active(adData[static_cast<std::size_t>(currentAd)])) {
    // Not the next active entry but the first one.
    currentAd = CheckAnyAvailableAds();
    if (currentAd < 0) {
      currentAd = 0;
      StoreCounter();
      return;
    }
    StoreCounter();
  }
  isLoadingAd = true;
  // The limit of n checks ends the search when every active application is installed;
  // NextActiveAfter would otherwise go round for ever.
  for (int checks = 0; checks < n; ++checks) {
    const AdDateFromServer& entry = adData[static_cast<std::size_t>(currentAd)];
    if (!CheckAppInstall(entry.id)) {
      StartRoutine(DownloadPicture(entry));
      return;
    }
    currentAd = NextActiveAfter(currentAd);
  }
  // An active entry was found above, so n is at least 1 and the remainder is defined. The step
  // wraps: from 2 of 3 entries it goes to 0.
  currentAd = (currentAd + 1) % n;
  StoreCounter();
  // Nothing to load this time; the next request tries again.
  isLoadingAd = false;
}

void HouseAdServerData::EndLoadWithoutPicture(const std::string& why) {
  platform::log::Warning("cross-promotion: " + why);
  // A load that brought no picture is over, so the next request may start another.
  isLoadingAd = false;
}

// The entry is taken by value because the routine outlives the call, and adData may be replaced
// while the download runs.
platform::Routine HouseAdServerData::DownloadPicture(AdDateFromServer entry) {
  platform::HttpOptions options;
  options.binary = true;
  options.maxBytes = kMaxPictureBytes;
  auto request = engine().GetSystem<platform::HttpClient>().Get(entry.image_url, options);
  co_await platform::Until{[&request] { return request->done(); }};
  const platform::HttpResult& r = request->result();
  if (!r.ok()) {
    EndLoadWithoutPicture("the picture of " + entry.id + " could not be fetched: " +
                          (r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error));
    co_return;
  }
  platform::ImageLimits limits;
  limits.maxBytes = kMaxPictureBytes;
  // A small file can decode into a very large picture, so the pixels are capped separately from
  // the bytes, at 2048 x 2048 = 4,194,304.
  limits.maxPixels = kMaxPicturePixels;
  platform::ImageResult decoded = platform::DecodeImage(r.body, limits);
  if (!decoded.ok()) {
    EndLoadWithoutPicture("the picture of " + entry.id + " could not be read: " + decoded.error);
    co_return;
  }
  auto texture = std::make_shared<const platform::DecodedImage>(std::move(*decoded.image));
  // The sprite takes its size from the texture, so it is made before the texture is moved into
  // `ad`.
  platform::Sprite sprite = platform::Sprite::Named(
      "houseAd:" + entry.id, {static_cast<float>(texture->width), static_cast<float>(texture->height)});
  ad = Ad{entry.id, entry.name, AdPicture{std::move(texture), sprite}, entry.value, entry.desc};
  isLoadingAd = false;
  isLoaded = true;
  if (AdImage)
    if (auto* image = AdImage->GetComponent<platform::Image>()) image->sprite = ad.image.sprite;
}

bool HouseAdServerData::ShowHouseAd() {
  if (isLoaded && !adData.empty()) {
    if (AdImage)
      if (auto* image = AdImage->GetComponent<platform::Image>()) image->sprite = ad.image.sprite;
    platform::Prefs& prefs = engine().prefs();
    // The views are counted in the prefs under the application's own id.
    prefs.SetInt(ad.id, prefs.GetInt(ad.id, 0) + 1);
    if (panel) {
      panel->SetActive(true);
      if (platform::Transform* card = panel->transform().ChildOrNull(0)) card->object().SetActive(true);
    }
    if (auto* animation = object().GetComponent<ShowHouseAdAnimation>()) animation->OnOpenBtnClick();
    // The rotation moves on when an entry is shown, not when it is loaded, so a picture that was
    // fetched but not seen gets its turn again after a restart.
    currentAd = (currentAd + 1) % static_cast<int>(adData.size());
    StoreCounter();
    isLoaded = false;
    return true;
  }
  if (!isLoadingAd) {
    if (LevelManager* lm = LevelManager::Instance()) lm->UnloadUnusedAssets();
    LoadHouseAd();
  }
  return false;
}

void HouseAdServerData::ClickADBtn() {
  engine().GetSystem<platform::AppStore>().OpenStorePage(ad.id);
  DisableAd(true);
}

void HouseAdServerData::DisableAd(bool val) {
  // With the panel already hidden nothing happens, so a repeated close does not start another
  // load.
  if (!panel || !panel->activeSelf()) return;
  if (platform::Transform* card = panel->transform().ChildOrNull(0)) card->object().SetActive(false);
  panel->SetActive(false);
  if (val) LoadHouseAd();
}

void HouseAdServerData::HideHouseAd() {
  if (auto* animation = object().GetComponent<ShowHouseAdAnimation>()) animation->OnCloseBtnClick();
}
