// The online services of the city: remote tuning, comeback notifications, the cross-promotion panel, the country
// lookup, the review flow and the offline overlay.
#include "platform/animator.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "services/AndroidReviewManager.h"
#include "services/CheckConnection.h"
#include "services/HouseAdServerData.h"
#include "services/Locating.h"
#include "services/NotificationSchedule.h"
#include "services/NotificationsManager.h"
#include "services/RemoteConfigManager.h"
#include "services/ShowHouseAdAnimation.h"
#include "shell/LevelManager.h"

namespace scenes {

namespace {

using build::At;
using build::Button;
using build::Label;

// Adds the city's network-facing helpers to the managers object, the overlay and a canvas of its
// own. BuildCityOnline is the entry point: it puts three managers on the shared object, then runs
// the panel, notification and offline builders. The cross-promotion card is wired in both
// directions, as its buttons call the feed, while the feed and the animation component receive the
// objects they act on. CardAnimation builds one constant controller on its first call and hands
// that same instance to later callers.
std::shared_ptr<const platform::AnimatorController> CardAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<platform::AnimatorController>();
    c->parameters = {{"ShowPanel", platform::AnimatorParamType::Trigger},
                     {"HidePanel", platform::AnimatorParamType::Trigger}};
    c->states = {{"Hidden", 0.5f, false, {}}, {"Shown", 0.5f, false, {}}};
    c->transitions = {{"", "Shown", {platform::AnimatorCondition::Trigger("ShowPanel")}, std::nullopt},
                      {"", "Hidden", {platform::AnimatorCondition::Trigger("HidePanel")}, std::nullopt}};
    return c;
  }();
  return controller;
}

// The panel holds the card (child 0): the promoted application's picture, its open button and the close button.
void BuildCrossPromotionPanel(CityContext& c) {
  platform::Engine& e = c.e;
  // The feed has to be on the managers object already. Without it the function leaves before
  // creating anything, so neither a panel nor an animation component is left half wired.
  HouseAdServerData* feed = c.managers.GetComponent<HouseAdServerData>();
  if (!feed) return;
  auto& animation = c.managers.AddComponent<ShowHouseAdAnimation>();
  platform::Object& panel = build::Panel(e, "CrossPromotionPanel", c.overlay, false);
  platform::Object& card = build::Group(e, "Card", panel);
  card.AddComponent<platform::Animator>().SetController(CardAnimation());
  At(Label(e, "Title", card, "<b>Try our other game</b>"), 0, 400, 1600, 80);
  // The picture keeps a 16:9 shape: 900 * 9 / 16 is 506.25, taken as 506.
  platform::Object& picture = At(build::Picture(e, "AdImage", card, ""), 0, 60, 900, 506);
  // Both button callbacks copy the feed pointer, so they still work after this function returns,
  // but the feed must live as long as the buttons do.
  At(Button(e, "OpenButton", card, "Get It", [feed] { feed->ClickADBtn(); }, "HouseAdServerData.ClickADBtn"), -250,
     -400, 400, 90);
  At(Button(e, "CloseButton", card, "Close", [feed] { feed->HideHouseAd(); }, "HouseAdServerData.HideHouseAd"), 250,
     -400, 400, 90);
  // The two components get different levels of the tree: the feed holds the whole panel, the
  // animation only the card, which is the object with the Animator.
  feed->panel = &panel;
  feed->AdImage = &picture;
  animation.adPanel = &card;
}

void BuildNotifications(CityContext& c) {
  platform::Object& host = c.e.CreateObject("Notifications");
  host.AddComponent<NotificationSchedule>();
  auto& notes = host.AddComponent<NotificationsManager>();
  notes.genralNotifications = {"Your clients miss you. Come back and deal!", "The streets are quiet without you.",
                               "New orders are waiting on the dark web."};
}

// Drawn over everything else, and taking every touch, while the device is offline.
void BuildOfflineOverlay(CityContext& c) {
  platform::Engine& e = c.e;
  // Sort order 100 puts this canvas above the HUD at 0 and the dialogs at 10.
  platform::Object& canvas = build::Canvas(e, "ConnectionCanvas", 100);
  platform::Object& overlay = build::Panel(e, "NoInternetPanel", canvas, false);
  Label(e, "Title", overlay, "<b>No internet connection</b>");
  Label(e, "Message", overlay, "The game goes on when you are back online.");
  build::Column(overlay, 100, 120);
  // The checker sits on the canvas, not on the panel it controls, so hiding the panel does not
  // switch off the component that must show it again.
  canvas.AddComponent<CheckConnection>().noInternet = &overlay;
}

}  // namespace

void BuildCityOnline(CityContext& c) {
  c.managers.AddComponent<RemoteConfigManager>();
  c.managers.AddComponent<Locating>();
  c.managers.AddComponent<AndroidReviewManager>();
  BuildCrossPromotionPanel(c);
  BuildNotifications(c);
  BuildOfflineOverlay(c);
}

}  // namespace scenes
