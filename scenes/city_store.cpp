// The full-screen map's panel with its top bar and message dialog, the store over it with its gear tab, the HUD's
// map and store buttons, the main menu's store entry, and the store's rows from data/store.json.
#include <stdexcept>
#include <string>

#include "mapstore/StoreTables.h"
#include "platform/settings.h"
#include "platform/minimap.h"
#include "platform/render.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/SlideEffect_3_ItemView.h"

namespace scenes {

namespace {

using build::At;
using build::Label;
using build::Place;
using platform::Object;

Object& Button(CityContext& c, const std::string& name, Object& parent, const std::string& label,
               std::function<void()> click, const std::string& bind) {
  return build::Button(c.e, name, parent, label, std::move(click), bind);
}

// A button whose label is its own text, so that children placed by position come first.
Object& BareButton(CityContext& c, const std::string& name, Object& parent, const std::string& label) {
  Object& o = c.e.CreateObject(name, &parent.transform());
  o.AddComponent<platform::RectTransform>().sizeDelta = {400, 80};
  o.AddComponent<platform::Image>();
  o.AddComponent<platform::Button>();
  o.AddComponent<platform::Text>(label);
  return o;
}

// The player's camera rig carries the player's map item; its first child is the view camera.
void BuildPlayerRig(CityContext& c) {
  ReferanceManager& r = c.refs;
  if (!r.PlayerCamera && r.FirstPersonPlayer) {
    Object& rig = c.e.CreateObject("PlayerCamera", &r.FirstPersonPlayer->transform());
    rig.transform().localPosition = {0, 1.6f, 0};
    Object& view = c.e.CreateObject("ViewCamera", &rig.transform());
    view.tag = "MainCamera";
    view.AddComponent<platform::Camera>().farClip = 80;
    r.PlayerCamera = &rig;
  }
  if (r.PlayerCamera && !r.PlayerCamera->GetComponent<platform::MapItem>()) {
    auto& item = r.PlayerCamera->AddComponent<platform::MapItem>();
    item.iconSprite = r.mapIndex_player;
  }
  // The corner map's fixed player icon; its first child is the arrow the full map gives the player's icon.
  Object& icon = At(build::Picture(c.e, "PlayerIconOnMap", *r.miniMapPrent, "map_player"), 0, 0, 40, 40);
  build::Picture(c.e, "Arrow", icon, "map_player_arrow");
  r.playerIconOnMap = &icon;
  if (!r.miniMapPrent->GetComponent<platform::ScrollView>()) r.miniMapPrent->AddComponent<platform::ScrollView>().SetEnabled(false);
  r.mapInfo.fullMapdefultHeight = 300;
  r.mapInfo.contentZoomSize = 1.5f;
  r.mapInfo.cameraPosition = {-100, 60, 0};
  r.missionRightBarVisiblePos = 600;
  r.missionRightBarHidePos = 1400;
}

// Top bar: 0 the group (0 the navigation element, the map's back button; 1 the RP target with its counter third),
// 1 the title, 2 the map button group.
void BuildTopBar(CityContext& c, Object& panel) {
  LevelManager& lm = c.lm;
  Object& bar = build::Group(c.e, "TopBar", panel);
  Object& group = build::Group(c.e, "TopGroup", bar);
  At(Button(c, "BackButton", group, "Back", [&lm] { lm.OnBackButtonClickOnMapInformationPanel(); },
            "LevelManager.OnBackButtonClickOnMapInformationPanel"),
     -800, 470, 200, 80);
  Object& rp = At(c.e.CreateObject("RpTarget", &group.transform()), 600, 470, 300, 60);
  build::Picture(c.e, "RpIcon", rp, "rp_icon");
  build::Picture(c.e, "RpFrame", rp, "rp_frame");
  Label(c.e, "RpCounter", rp, "");
  At(Label(c.e, "Title", bar, "MAP"), 0, 470, 800, 80);
  Object& buttons = build::Group(c.e, "MapButtons", bar);
  At(Button(c, "StoreButton", buttons, "Store", [&lm] { lm.StoreButtonClickOnMap(0); }, "LevelManager.StoreButtonClickOnMap"),
     800, 470, 200, 80);
}

// The message dialog: 0 the panel (0 message, 1 the row: centre, left with its first element and price group,
// right; 2 close).
void BuildDialog(CityContext& c, Object& panel) {
  Object& dialog = build::Panel(c.e, "MapDialog", panel, false);
  Object& box = build::Group(c.e, "DialogPanel", dialog);
  At(Label(c.e, "Message", box, ""), 0, 150, 1600, 200);
  Object& row = build::Group(c.e, "ButtonRow", box);
  At(BareButton(c, "CenterButton", row, "Okay"), 0, -150, 400, 80);
  Object& left = At(BareButton(c, "LeftButton", row, "No"), -400, -150, 400, 80);
  At(build::Picture(c.e, "VideoMark", left, "video_mark"), -160, 0, 60, 60);
  Object& price = At(c.e.CreateObject("PriceGroup", &left.transform()), 0, -80, 300, 60);
  price.AddComponent<platform::Button>();
  build::Picture(c.e, "CashIcon", price, "cash_icon");
  build::Picture(c.e, "GemsIcon", price, "gems_icon");
  Label(c.e, "Amount", price, "");
  At(BareButton(c, "RightButton", row, "Yes"), 400, -150, 400, 80);
  At(BareButton(c, "DialogClose", box, "Close"), 700, 350, 200, 80);
}

// A carousel of three slots, each a picture with its lock mark.
Object& BuildCarousel(CityContext& c, Object& page, const std::string& name) {
  Object& carousel = build::Group(c.e, name, page, false);
  for (int s = 0; s < 3; ++s) {
    Object& slot = At(build::Picture(c.e, "Slot" + std::to_string(s), carousel, ""), 0, 0, 260, 260);
    build::Picture(c.e, "Lock", slot, "lock_mark").SetActive(false);
  }
  auto& slide = carousel.AddComponent<SlideEffect_3_ItemView>();
  slide.SlieObjectsParent = &carousel;
  slide.centerPos = {{0, 60, 0}, {}, {1, 1, 1}};
  slide.rightPos = {{400, 60, 0}, {}, {0.7f, 0.7f, 0.7f}};
  slide.leftPos = {{-400, 60, 0}, {}, {0.7f, 0.7f, 0.7f}};
  return carousel;
}

// Gear page: 0 sub-tabs, 1 Tech carousel, 2 bag carousel, 3 the drawer's picture, 4 name, 5 picture button,
// 6 price button (its label the price).
void BuildGearPage(CityContext& c, Object& pages) {
  LevelManager& lm = c.lm;
  Object& page = build::Group(c.e, "GearPage", pages, false);
  Object& tabs = build::Group(c.e, "SubTabs", page);
  const char* names[] = {"Tech", "Bags", "Drawer"};
  for (int i = 0; i < 3; ++i)
    At(Button(c, std::string(names[i]) + "Tab", tabs, names[i], [&lm, i] { lm.FillGareItemsOnMapStoreUICall(i); },
              "LevelManager.FillGareItemsOnMapStoreUICall"),
       -300 + 300 * static_cast<float>(i), 300, 260, 70);
  BuildCarousel(c, page, "TechCarousel");
  BuildCarousel(c, page, "BagCarousel");
  At(build::Picture(c.e, "DrawerPicture", page, ""), 0, 60, 260, 260).SetActive(false);
  At(Label(c.e, "Name", page, ""), 0, -130, 800, 70);
  At(Button(c, "PictureButton", page, "Details", {}, {}), 0, -220, 300, 70);
  At(Button(c, "PriceButton", page, "", {}, {}), 0, -310, 300, 70);
}

// A page of one carousel over a whole list: 0 the carousel, 1 the name, 2 the picture button, 3 the price button
// (its label the price).
void BuildCarouselPage(CityContext& c, Object& pages, const std::string& name) {
  Object& page = build::Group(c.e, name, pages, false);
  BuildCarousel(c, page, name + "Carousel").SetActive(true);
  At(Label(c.e, "Name", page, ""), 0, -130, 800, 70);
  At(Button(c, "PictureButton", page, "Details", {}, {}), 0, -220, 300, 70);
  At(Button(c, "PriceButton", page, "", {}, {}), 0, -310, 300, 70);
}

// The gems-to-cash packs (the cash the exchange's analytics name them by) and the cash page's grid, one entry a
// pack: 0 the picture, 1 the cash, 2 the button with the gems.
void BuildCashPage(CityContext& c, Object& pages) {
  ReferanceManager& r = c.refs;
  struct Pack {
    int gems, cash;
  };
  if (r.gemsToCreadits.empty())
    for (Pack p : {Pack{10, 2500}, Pack{20, 5500}, Pack{40, 11500}, Pack{75, 22500}, Pack{110, 35000}, Pack{150, 50000}})
      r.gemsToCreadits.push_back({p.gems, p.cash, platform::Sprite::Named("cash_pack_" + std::to_string(p.cash))});
  Object& page = build::Group(c.e, "CashPage", pages, false);
  Object& grid = build::Group(c.e, "Grid", page);
  for (int i = 0; i < static_cast<int>(r.gemsToCreadits.size()); ++i) {
    // Clear of the carousel arrows at either side.
    float x = -400 + 400 * static_cast<float>(i % 3), y = 180 - 330 * static_cast<float>(i / 3);
    Object& entry = At(c.e.CreateObject("Pack" + std::to_string(i), &grid.transform()), x, y, 380, 300);
    At(build::Picture(c.e, "Picture", entry, ""), 0, 60, 200, 160);
    At(Label(c.e, "Cash", entry, ""), 0, -50, 360, 60);
    At(Button(c, "Exchange" + std::to_string(i), entry, "", {}, {}), 0, -120, 260, 70);
  }
}

// The property bar: 0 the header (name, location), 1 its frame, 2 the description, 3 the details (0 the stats: 0 the
// money lines revenue, expenses, the rule above the profit, profit; 1 the rows security, production and operations,
// each a value, a name and a bar; 1 the title; 2 the gate), 4 the buttons (0 the main one: its label, its price group
// with the price second; 1 a spacer; 2 the video holder with its button), 5 the requirements (their rows first).
void BuildPropertyBar(CityContext& c, Object& panel) {
  platform::Engine& e = c.e;
  Object& bar = At(build::Picture(e, "PropertyBar", panel, "property_bar"), 1500, 0, 760, 1000);
  if (auto* image = bar.GetComponent<platform::Image>()) image->raycastTarget = true;
  Object& header = At(e.CreateObject("Header", &bar.transform()), 0, 400, 700, 120);
  At(Label(e, "Name", header, ""), 0, 20, 680, 60);
  At(Label(e, "Location", header, ""), 0, -30, 680, 40);
  At(build::Picture(e, "Frame", bar, ""), 0, 330, 700, 10);
  At(Label(e, "Description", bar, ""), 0, 240, 700, 140);
  Object& details = At(e.CreateObject("Details", &bar.transform()), 0, -20, 700, 360);
  Object& stats = build::Group(e, "Stats", details);
  Object& money = At(e.CreateObject("Money", &stats.transform()), 0, 40, 700, 200);
  At(Label(e, "Revenue", money, ""), 0, 70, 680, 50);
  At(Label(e, "Expenses", money, ""), 0, 20, 680, 50);
  At(build::Picture(e, "Rule", money, ""), 0, -10, 680, 4);
  At(Label(e, "Profit", money, ""), 0, -40, 680, 50);
  Object& rows = At(e.CreateObject("Rows", &stats.transform()), 0, -110, 700, 160);
  const char* names[] = {"Security", "Production", "Operations"};
  for (int k = 0; k < 3; ++k) {
    Object& row = At(e.CreateObject(std::string(names[k]) + "Row", &rows.transform()), 0, 50 - 50 * static_cast<float>(k), 700, 50);
    At(Label(e, "Value", row, ""), -260, 0, 140, 50);
    At(Label(e, "Name", row, names[k]), -80, 0, 200, 50);
    At(build::Picture(e, "Bar", row, "property_row_bar"), 180, 0, 300, 24);
  }
  At(Label(e, "Title", details, "EARNINGS"), 0, 160, 700, 50);
  At(Label(e, "Gate", details, ""), 0, 0, 700, 120);
  details.SetActive(false);
  Object& buttons = At(e.CreateObject("Buttons", &bar.transform()), 0, -300, 700, 120);
  Object& main = At(Button(c, "MainButton", buttons, "", {}, {}), -170, 0, 320, 90);
  Object& price = At(e.CreateObject("PriceGroup", &main.transform()), 0, -60, 300, 50);
  build::Picture(e, "CashIcon", price, "cash_icon");
  Label(e, "Price", price, "");
  price.SetActive(false);
  e.CreateObject("Spacer", &buttons.transform());
  Object& holder = At(e.CreateObject("VideoHolder", &buttons.transform()), 170, 0, 320, 90);
  Button(c, "VideoButton", holder, "", {}, {});
  holder.SetActive(false);
  Object& requirements = At(e.CreateObject("Requirements", &bar.transform()), 0, -80, 700, 200);
  Object& slots = At(e.CreateObject("Rows", &requirements.transform()), 0, 0, 700, 160);
  for (int k = 0; k < 4; ++k) {
    Object& slot = At(build::Picture(e, "Requirement" + std::to_string(k), slots, ""), -240 + 160 * static_cast<float>(k), 0, 140, 140);
    At(build::Picture(e, "Icon", slot, ""), 0, 10, 80, 80);
    At(build::Picture(e, "AmountIcon", slot, ""), -30, 10, 50, 50);
    At(Label(e, "Amount", slot, ""), 30, 10, 80, 50);
    slot.SetActive(false);
  }
  requirements.SetActive(false);
  bar.SetActive(false);
}

// The item info panel: 0 the picture (its price tag first), 1 the right-hand bar (title, subtitle, description,
// capacity block, bike stats, video button, buy group), 2 back.
void BuildInfoPanel(CityContext& c, Object& pages) {
  LevelManager& lm = c.lm;
  Object& info = build::Panel(c.e, "ItemInfoPanel", pages, false);
  Object& picture = At(build::Picture(c.e, "Picture", info, ""), -400, 0, 400, 400);
  At(Label(c.e, "PriceTag", picture, ""), 0, -230, 300, 60);
  Object& bar = At(c.e.CreateObject("RightBar", &info.transform()), 400, 0, 800, 900);
  At(Label(c.e, "Title", bar, ""), 0, 350, 800, 80);
  At(Label(c.e, "Subtitle", bar, ""), 0, 280, 800, 60);
  At(Label(c.e, "Description", bar, ""), 0, 180, 800, 120);
  Object& capacity = At(c.e.CreateObject("CapacityBlock", &bar.transform()), 0, 20, 800, 160);
  At(Label(c.e, "Title", capacity, "CAPACITY"), 0, 50, 800, 60);
  Object& row = At(c.e.CreateObject("Row0", &capacity.transform()), 0, -20, 800, 60);
  At(Label(c.e, "Value", row, ""), -300, 0, 160, 60);
  At(Label(c.e, "Label", row, "Capacity"), -120, 0, 200, 60);
  At(build::Picture(c.e, "Bar", row, "capacity_bar"), 200, 0, 360, 30);
  capacity.SetActive(false);
  Object& stats = At(c.e.CreateObject("BikeStats", &bar.transform()), 0, 20, 800, 200);
  const char* statNames[] = {"Speed", "Handling", "Brakes"};
  for (int k = 0; k < 3; ++k) {
    Object& stat = At(c.e.CreateObject(std::string(statNames[k]) + "Row", &stats.transform()), 0, 60 - 60 * static_cast<float>(k), 800, 60);
    At(Label(c.e, "Name", stat, statNames[k]), -250, 0, 250, 60);
    At(build::Picture(c.e, "Bar", stat, "stat_bar"), 150, 0, 400, 30);
  }
  stats.SetActive(false);
  At(Button(c, "VideoButton", bar, "Watch Video", {}, {}), 0, -150, 400, 80).SetActive(false);
  Object& group = At(c.e.CreateObject("BuyGroup", &bar.transform()), 0, -260, 400, 80);
  At(Button(c, "BuyButton", group, "BUY", {}, {}), 0, 0, 400, 80);
  // A property's earnings (its three rows, then the title) and the mission that gates it.
  Object& earnings = At(c.e.CreateObject("Earnings", &bar.transform()), 0, 20, 800, 240);
  Object& rows = build::Group(c.e, "Rows", earnings);
  for (int k = 0; k < 3; ++k) {
    Object& row = At(c.e.CreateObject("Row" + std::to_string(k), &rows.transform()), 0, 40 - 60 * static_cast<float>(k), 800, 60);
    At(Label(c.e, "Value", row, ""), -300, 0, 160, 60);
    At(Label(c.e, "Name", row, ""), -120, 0, 200, 60);
    At(build::Picture(c.e, "Bar", row, "earnings_bar"), 200, 0, 360, 30);
  }
  At(Label(c.e, "Title", earnings, "EARNINGS"), 0, 100, 800, 60);
  earnings.SetActive(false);
  Object& gate = At(c.e.CreateObject("Gate", &bar.transform()), 0, 20, 800, 160);
  At(Label(c.e, "Text", gate, ""), 0, 0, 800, 120);
  gate.SetActive(false);
  At(Button(c, "InfoBack", info, "Back", [&lm] { lm.OnBackButtonClickOnMapInformationPanel(); },
            "LevelManager.OnBackButtonClickOnMapInformationPanel"),
     -800, 470, 200, 80);
}

// The store: 0 its frame (0 tab row, 1 pages: tabs 0 to 5, a spare, the item info panel; 2 its controls; 3 the
// purchased window).
void BuildStore(CityContext& c, Object& panel) {
  LevelManager& lm = c.lm;
  ReferanceManager& r = c.refs;
  Object& store = build::Panel(c.e, "Store", panel, false);
  Object& frame = build::Group(c.e, "StoreFrame", store);
  Object& tabs = build::Group(c.e, "Tabs", frame);
  const char* names[] = {"Gear", "Weapons", "Property", "Bikes", "", "Cash"};
  for (int i = 0; i < 6; ++i) {
    Object& tab = At(Button(c, "Tab" + std::to_string(i), tabs, names[i], [&lm, i] { lm.FillStoreInformationOnMap(i); },
                            "LevelManager.FillStoreInformationOnMap"),
                     -750 + 300 * static_cast<float>(i), 400, 260, 70);
    if (i == 4) tab.SetActive(false);  // a tab without a page
    r.topBatInStoreOnButtons.push_back(platform::Sprite::Named("store_tab_on_" + std::to_string(i)));
    r.topBatInStoreOffButtons.push_back(platform::Sprite::Named("store_tab_off_" + std::to_string(i)));
  }
  Object& pages = build::Group(c.e, "Pages", frame);
  BuildGearPage(c, pages);
  for (const char* page : {"WeaponsPage", "PropertyPage", "BikesPage"}) BuildCarouselPage(c, pages, page);
  build::Group(c.e, "EmptyPage", pages, false);
  BuildCashPage(c, pages);
  build::Group(c.e, "SparePage", pages, false);
  BuildInfoPanel(c, pages);
  Object& controls = build::Group(c.e, "Controls", frame);
  At(Button(c, "StoreBack", controls, "Back", [&lm] { lm.OnBackButtonClickOnMapInformationPanel(); },
            "LevelManager.OnBackButtonClickOnMapInformationPanel"),
     -800, 470, 200, 80);
  At(Button(c, "Previous", controls, "<", [&lm] { lm.RightSwipeOnStore(); }, "LevelManager.RightSwipeOnStore"), -600,
     60, 120, 120);
  At(Button(c, "Next", controls, ">", [&lm] { lm.LeftSwipeOnStore(); }, "LevelManager.LeftSwipeOnStore"), 600, 60, 120,
     120);
  Object& window = build::Panel(c.e, "PurchasedWindow", frame, false);
  At(Label(c.e, "Title", window, "PURCHASED"), 0, 350, 800, 80);
  At(build::Picture(c.e, "Icon", window, ""), 0, 120, 300, 300);
  build::Group(c.e, "Glow", window);
  At(Label(c.e, "Message", window, ""), 0, -150, 1500, 160);
  Object& self = window;
  At(Button(c, "PurchasedOkay", window, "Okay",
            [&self, &lm] {
              self.SetActive(false);
              lm.ToggleMapButtonHandle(true);
            },
            "PurchasedWindow.Close"),
     0, -350, 300, 80);
  r.gareItemsOnButtonsInStore = {platform::Sprite::Named("gear_tech_on"), platform::Sprite::Named("gear_bags_on"),
                                 platform::Sprite::Named("gear_drawer_on")};
  r.gareItemsOffButtonsInStore = {platform::Sprite::Named("gear_tech_off"), platform::Sprite::Named("gear_bags_off"),
                                  platform::Sprite::Named("gear_drawer_off")};
  r.rewardedVideoSpriteOnStore = platform::Sprite::Named("store_video_button");
  r.storeInfoRightBarVisiblePos = 400;
  r.storeInfoRightBarHidePos = 1400;
  r.centerItemInfoPosInStoreInfoBar = {0, 0};
  r.stopItemInfoPosInStoreInfoBar = {-400, 0};
  lm.colorGradientMapRightBar.keys = {{0, {1, 0.2f, 0.2f, 1}}, {0.5f, {1, 0.9f, 0.2f, 1}}, {1, {0.2f, 1, 0.3f, 1}}};
}

// The drawer's two cameras, off until it drops in.
void BuildDrawerCameras(CityContext& c) {
  ReferanceManager& r = c.refs;
  if (!r.playerDrawer) return;
  Object& view = c.e.CreateObject("DrawerViewCamera");
  view.AddComponent<platform::Camera>();
  view.SetActive(false);
  Object& rig = c.e.CreateObject("DrawerVirtualCamera");
  rig.AddComponent<platform::CameraRig>().lookAt = r.playerDrawer;
  rig.SetActive(false);
  r.playerDrawerViewCamera = &view;
  r.playerDrawerVirtualCamera = &rig;
}

// The HUD's map and store buttons sit with the controls, which the full map hides, in the left column below the
// HUD's offers; the main menu's store entry is its second.
void BuildEntries(CityContext& c) {
  LevelManager& lm = c.lm;
  ReferanceManager& r = c.refs;
  Object& controls = r.PlayerContol ? *r.PlayerContol : c.hud;
  At(Button(c, "MapButton", controls, "Map", [&lm] { lm.onMapZoomButtonClick(); }, "LevelManager.onMapZoomButtonClick"),
     -860, -60, 160, 80);
  At(Button(c, "HudStoreButton", controls, "Store", [&lm] { lm.OpenStorePanel(); }, "LevelManager.OpenStorePanel"),
     -860, -180, 160, 80);
  platform::Transform* entry = r.mainMenuPanel ? r.mainMenuPanel->transform().Find("StoreButton") : nullptr;
  if (!entry) throw std::logic_error("city layout: the main menu needs its store entry");
  Object& store = entry->object();
  store.GetComponent<platform::Button>()->onClick.BindInScene([&lm] { lm.OpenStorePanel(); }, "LevelManager.OpenStorePanel");
  if (platform::Transform* label = store.transform().ChildOrNull(0))
    if (auto* text = label->object().GetComponent<platform::Text>()) text->SetText("Store");
  store.SetActive(true);
}

void CheckStoreLayout(CityContext& c) {
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city layout: " + what);
  };
  ReferanceManager& r = c.refs;
  LevelManager& lm = c.lm;
  platform::Transform& panel = r.missionInformationPanel->transform();
  require(panel.childCount() == 8, "the map panel holds its button layer, five bars and screens, top bar and dialog");
  require(panel.GetChild(lm.storeOnMapIndex).object().name == "Store", "the store is the map panel's fourth child");
  require(panel.GetChild(lm.topBarOnMapIndex).object().name == "TopBar", "the top bar is the map panel's seventh child");
  require(panel.GetChild(lm.confimationPanelOnMapIndex).object().name == "MapDialog", "the dialog is the map panel's last child");
  platform::Transform* pages = panel.GetChild(lm.storeOnMapIndex).Find("StoreFrame/Pages");
  require(pages && pages->childCount() == 8 && pages->GetChild(7).object().name == "ItemInfoPanel",
          "the store's eighth page is the item info panel");
  require(r.PlayerCamera && r.PlayerCamera->transform().childCount() > 0 &&
              r.PlayerCamera->transform().GetChild(0).object().GetComponent<platform::Camera>(),
          "the player's camera rig holds the view camera first");
}

}  // namespace

void BuildCityStore(CityContext& c) {
  ApplyStoreTables(ReadStoreTables(platform::SourceDataFolder()), *c.managers.GetComponent<ShopManager>());
  BuildPlayerRig(c);
  Object& panel = build::Panel(c.e, "MapPanel", c.hud, false);
  // The button layer: the places on the map that open their bars.
  Object& layer = build::Group(c.e, "MapLayer", panel);
  LevelManager& lm = c.lm;
  struct Marker {
    const char* label;
    const char* id;
  };
  float x = -600;
  for (Marker m : {Marker{"Apartment", "Apartment_0"}, Marker{"Bar", "Property_0"}, Marker{"Hideout", "Property_1"},
                   Marker{"Chem Lab", "Property_2"}}) {
    std::string id = m.id;
    At(Button(c, std::string(m.label) + "Marker", layer, m.label, [&lm, id] { lm.MapMissionButtonClick(id); },
              "LevelManager.MapMissionButtonClick(" + id + ")"),
       x, -450, 260, 70);
    x += 400;
  }
  At(c.e.CreateObject("MissionBar", &panel.transform()), 1400, 0, 700, 900).SetActive(false);
  BuildPropertyBar(c, panel);
  BuildStore(c, panel);
  for (const char* bar : {"GangsterBar", "GangsterSubMission"}) {
    Object& o = At(c.e.CreateObject(bar, &panel.transform()), 1400, 0, 700, 900);
    o.SetActive(false);
  }
  BuildTopBar(c, panel);
  BuildDialog(c, panel);
  c.refs.missionInformationPanel = &panel;
  c.refs.mapBlackOverlay = &build::Group(c.e, "MapBlackOverlay", layer, false);
  BuildDrawerCameras(c);
  BuildEntries(c);
  CheckStoreLayout(c);
}

}  // namespace scenes
