// The rewards of the city: the ad manager, the lucky wheel screen, the new-reward pop-up, the HUD's tablet offer, the
// main menu's video buttons and the inventory's flying drug icon.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/animator.h"
#include "platform/render.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "services/AdManager.h"
#include "services/RewardManager.h"
#include "services/SpinnerManager.h"
#include "services/newRewardPanel.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"

namespace scenes {

namespace {

using build::At;
using build::Button;
using build::Label;
using build::Place;
using platform::Object;

// The wheel screen, by position: 0 the reward panel's holder (its child 0 the panel: 0 amount, 1 cash, 2 gems, 3 RP
// icon), 1 the wheel with its eight sectors (child 1 of each the label; sector 3 also 3 and 5), 2 the pointer, 3 the
// video spin, 4 the gems spin, 5 the free spin, 6 back.
void BuildWheel(CityContext& c) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  SpinnerManager* wheel = c.managers.GetComponent<SpinnerManager>();
  Object& screen = build::Panel(e, "LuckyWheelPanel", c.hud, false);
  Object& holder = build::Group(e, "RewardHolder", screen);
  Object& reward = At(e.CreateObject("RewardPanel", &holder.transform()), 0, 380, 600, 100);
  At(Label(e, "Amount", reward, ""), 60, 0, 300, 80);
  for (const char* icon : {"cash_icon", "gems_icon", "rp_icon"}) Place(build::Picture(e, icon, reward, icon), -120, 0, 60, 60);
  auto controller = std::make_shared<platform::AnimatorController>();
  controller->states.push_back({"Hidden", 1, true, {}});
  for (const char* trigger : {"ShowPanel", "HidePanel"}) {
    controller->parameters.push_back({trigger, platform::AnimatorParamType::Trigger, 0});
    controller->states.push_back({trigger, 0.5f, false, {}});
    controller->transitions.push_back({"", trigger, {platform::AnimatorCondition::Trigger(trigger)}, {}});
  }
  reward.AddComponent<platform::Animator>(controller);
  reward.SetActive(false);

  Object& circle = At(e.CreateObject("Circle", &screen.transform()), 0, 40, 600, 600);
  for (int i = 0; i < 8; ++i) {
    Object& sector = e.CreateObject("Sector" + std::to_string(i), &circle.transform());
    Place(build::Picture(e, "Icon", sector, "wheel_sector"), 0, 0, 60, 60);
    At(Label(e, "Value", sector, ""), 0, -40, 200, 50);
    if (i == 3)
      for (const char* extra : {"Gems", "Rp"}) {
        Place(build::Picture(e, std::string(extra) + "Icon", sector, "wheel_sector"), 0, 0, 60, 60);
        At(Label(e, std::string(extra) + "Value", sector, ""), 0, -40, 200, 50);
      }
  }
  At(build::Picture(e, "Pointer", screen, "wheel_pointer"), 0, 380, 60, 60);
  Object& video = At(Button(e, "VideoSpin", screen, "Spin for a Video",
                            [wheel] { if (wheel) wheel->TurnWheelWithRewardedAd(); },
                            "SpinnerManager.TurnWheelWithRewardedAd"),
                     -600, -400, 420, 90);
  At(Button(e, "GemsSpin", screen, "Spin for 2 Gems", [wheel] { if (wheel) wheel->TurnWheelByPayingGems(); },
            "SpinnerManager.TurnWheelByPayingGems"),
     0, -400, 420, 90);
  At(Button(e, "FreeSpin", screen, "Free Spin", [wheel] { if (wheel) wheel->TurnWheelWithButton(); },
            "SpinnerManager.TurnWheelWithButton"),
     600, -400, 420, 90);
  At(Button(e, "Back", screen, "Back", [&lm] { lm.OnBackButtonClickOnMapInformationPanel(); },
            "LevelManager.OnBackButtonClickOnMapInformationPanel"),
     -800, 460, 240, 80);
  c.refs.luckyWheelPanel = &screen;
  c.refs.rvBtnEnable.emplace_back(&video);
}

// The main menu: the wheel's entry at child 3 with its free-spin marks as its children 0 and 1, and the video
// buttons with what stands in their place while no video can be shown.
void BuildMenuEntries(CityContext& c) {
  platform::Engine& e = c.e;
  LevelManager& lm = c.lm;
  Object& menu = *c.refs.mainMenuPanel;
  Object& entry = menu.transform().GetChild(3).object();
  if (auto* button = entry.GetComponent<platform::Button>())
    button->onClick.BindInScene([&lm] { lm.showSpinButton(1); }, "LevelManager.showSpinButton(1)");
  if (auto* text = entry.GetComponentInChildren<platform::Text>(true)) text->SetText("Lucky Wheel");
  entry.SetActive(true);
  const char* marks[] = {"FreeSpinMark", "FreeSpinGlow"};
  for (int i = 0; i < 2; ++i) {
    Object& mark = At(build::Picture(e, marks[i], entry, "free_spin_mark"), 230, 0, 50, 50);
    mark.transform().SetSiblingIndex(i);
    mark.SetActive(false);
  }

  RewardManager* rewards = c.managers.GetComponent<RewardManager>();
  Object& offers = At(e.CreateObject("VideoOffers", &menu.transform()), -600, -430, 400, 200);
  Object& cash = At(Button(e, "CashVideo", offers, "Cash for a Video", [rewards] { if (rewards) rewards->PlayCashVideo(); },
                           "RewardManager.PlayCashVideo"),
                    0, 50, 400, 80);
  Object& gems = At(Button(e, "GemsVideo", offers, "Gems for a Video", [rewards] { if (rewards) rewards->PlayGemsVideo(); },
                           "RewardManager.PlayGemsVideo"),
                    0, -50, 400, 80);
  Object& none = At(Label(e, "NoVideo", offers, "No video right now"), 0, 0, 400, 80);
  for (Object* o : {&cash, &gems}) {
    o->SetActive(false);
    c.refs.rvBtnEnable.emplace_back(o);
  }
  c.refs.rvBtnDisable.emplace_back(&none);
}

// The HUD spot of the tablet offer: child 1 the offer, its child 0 the button (child 0 keeps the bag offer's place).
void BuildHudOffer(CityContext& c) {
  platform::Engine& e = c.e;
  Object& spot = At(e.CreateObject("HudRVParent", &c.refs.UIParent->transform()), -800, 150, 300, 120);
  build::Group(e, "BagOffer", spot, false);
  Object& offer = build::Group(e, "TabletOffer", spot, false);
  At(Button(e, "TabletVideo", offer, "Free Tablet for a Video"), 0, 0, 300, 100);
  c.refs.HudRVParent = &spot;
}

// The gift pop-up: the background, then the gift page (0 decoration, 1 burst, 2 gift image with its amount at 2/0/0,
// 3 caption, 4/0 the claim button).
void BuildNewRewardPanel(CityContext& c) {
  platform::Engine& e = c.e;
  Object& root = build::Group(e, "NewRewardPanel", c.overlay, false);
  auto& panel = root.AddComponent<newRewardPanel>();
  Object& bg = build::Panel(e, "Bg", root, false);
  Object& page = build::Group(e, "RewardPage", root, false);
  Place(build::Picture(e, "Decoration", page, "gift_rays"), 0, 0, 600, 600);
  Object& burst = e.CreateObject("Burst", &page.transform());
  burst.AddComponent<platform::ParticleEffect>();
  Object& gift = At(build::Picture(e, "Gift", page, "gift_cash"), 0, 60, 200, 200);
  Object& amountHolder = e.CreateObject("AmountHolder", &gift.transform());
  At(Label(e, "Amount", amountHolder, ""), 0, -160, 400, 70);
  At(Label(e, "Caption", page, "YOUR REWARD"), 0, 300, 1000, 80);
  Object& claimHolder = e.CreateObject("ClaimHolder", &page.transform());
  Object& claim = At(Button(e, "Claim", claimHolder, "Claim"), 0, -350, 400, 90);
  claim.transform().localScale = {0, 0, 0};
  Object& sparkle = e.CreateObject("Sparkle", &root.transform());
  auto& loop = sparkle.AddComponent<platform::ParticleEffect>();
  loop.loop = true;
  panel.particleSystems.emplace_back(&loop);
  panel.Bg = &bg;
  panel.rewardPanel = &page;
  ReferanceManager& r = c.refs;
  r.newRewardPanel = &root;
  r.newRewardPanelData.newRewardPanel = &panel;
  r.newRewardPanelData.yourRewardtextYInitialPositionInNewRewardPanel = 500;
  r.newRewardPanelData.yourRewardtextYShowPositionPositionInNewRewardPanel = 300;
  r.cashSpriteForNewReward = platform::Sprite::Named("gift_cash");
  r.gemsSpriteForNewReward = platform::Sprite::Named("gift_gems");
  if (!r.missionCash) r.missionCash = &amountHolder.transform().GetChild(0).object();
}

// The flying drug icon of the video grants, as the inventory frame's child 10, and where it flies to.
void BuildFlyingDrugIcon(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  platform::Transform* frameT = r.inventoryPanel ? r.inventoryPanel->transform().ChildOrNull(0) : nullptr;
  if (!frameT || frameT->childCount() != 10)
    throw std::logic_error("city layout (rewards): the flying drug icon goes at inventory frame child 10");
  Object& holder = build::Group(e, "FlyingDrugIcon", frameT->object(), false);
  Object& icon = At(build::Picture(e, "Icon", holder, ""), 0, 0, 100, 100);
  At(Label(e, "Grams", icon, ""), 0, -70, 200, 50);
  icon.SetActive(false);
  r.drugMoveToBagPosition = {0, 40};
  r.drugMoveToPocket1Position = {640, 230};
  r.drugMoveToPocket2Position = {640, -110};
}

}  // namespace

void BuildCityServices(CityContext& c) {
  c.e.CreateObject("AdManager").AddComponent<AdManager>();
  BuildWheel(c);
  BuildMenuEntries(c);
  BuildHudOffer(c);
  BuildNewRewardPanel(c);
  BuildFlyingDrugIcon(c);
}

}  // namespace scenes
