// The trade's hands-on screens in the city: the inventory with its boxes and the quantity selector, the
// order-complete screen, the reward panel and the new-drug panel; the client figures that the roster places; and the
// named places at which the front end meets suppliers and clients.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/minimap.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/ActionReceiver.h"
#include "shell/effects/BloodReactivator.h"
#include "shell/effects/TrrigerEvents.h"
#include "trade/ClientEvents.h"
#include "trade/ClientManager.h"
#include "trade/ClientModel.h"
#include "trade/ClientWaitTimer.h"
#include "trade/DragableItem.h"
#include "trade/SupplierManager.h"
#include "trade/SupplierModel.h"

namespace scenes {

namespace {

using build::At;
using build::Button;
using build::Label;
using build::Picture;
using build::Place;
using platform::Engine;
using platform::Object;
using platform::Sprite;

// A rectangle with a picture that takes no touches: an area, a box or a drop target.
Object& Area(Engine& e, const std::string& name, Object& parent, float x, float y, float w, float h,
             const std::string& sprite = "") {
  Object& o = Picture(e, name, parent, sprite);
  Place(o, x, y, w, h);
  return o;
}

// A list of rows, one under another from its top.
Object& Rows(Engine& e, const std::string& name, Object& parent, float x, float y, float w, float h) {
  // Cells are 20 narrower than the list and repeat every 72 units (64 plus a gap of 8). A list 660
  // high therefore holds nine whole rows, which take 640.
  Object& o = At(e.CreateObject(name, &parent.transform()), x, y, w, h);
  auto& grid = o.AddComponent<platform::GridLayout>();
  grid.cellSize = {w - 20, 64};
  grid.spacing = {0, 8};
  grid.columns = 1;
  return o;
}

// Until the shell's appearance effects exist: a panel whose content the game shrinks to 0 grows it back when shown.
class ScaleInOnShow : public platform::Component {
 public:
  // Grows the panel's first child from whatever scale it has at that moment; content already at
  // full size has nothing to grow from, so the shrinking must come before the showing. A panel
  // without children is left alone.
  void OnEnabled() override {
    if (platform::Transform* content = transform().ChildOrNull(0))
      platform::tween::Scale(*content, {1, 1, 1}, 0.2f).SetEase(platform::tween::Ease::OutBack);
  }
};

// The front end walks to named places: a client whose order is open is one, under the client's name, a step beside
// the figure.
class ClientPlace : public platform::Component {
 public:
  // Runs each frame to keep the place in step with the figure. Once the order is delivered or the
  // client is dead, the place is removed and the check comes before anything that could create it
  // again.
  void OnAfterFrame() override {
    ClientModel* model = object().GetComponent<ClientModel>();
    if (!model || model->isOrderdeliverd || model->_isDie) {
      Drop();
      return;
    }
    if (!place_) {
      // The place is made late, when it is first needed. If the parent object, the manager or a
      // valid client index is still lacking, the method returns and tries again on the next frame.
      Object* places = engine().FindObject("Places", true);
      ClientManager* cm = ClientManager::Instance();
      if (!places || !cm || model->clientIndex < 0 || model->clientIndex >= static_cast<int>(cm->AllClients.size()))
        return;
      place_ = &engine().CreateObject(cm->AllClients[model->clientIndex].name, &places->transform());
    }
    // Set again each frame because the client moves. The step of 1.8 along x keeps the place
    // outside the body's 0.4 radius and well inside the 4-unit proximity sphere.
    place_->transform().SetPosition(transform().position() + platform::Vector3{1.8f, 0, 0});
  }
  // A hidden client must not remain a destination. When the figure is enabled again with its order
  // still open, the next frame makes a new place.
  void OnDisabled() override { Drop(); }

 private:
  // May be called repeatedly, as happens each frame after a delivery: with no place it does
  // nothing. Clearing the reference is what lets a later frame create a fresh one.
  void Drop() {
    if (place_) platform::Destroy(*place_);
    place_ = nullptr;
  }
  platform::Ref<Object> place_;
};

// Three of the messages are overwritten without a test, while the dark web one is filled in only
// when empty, so a text set earlier survives.
void AuthorTexts(CityContext& c) {
  LevelManager& lm = c.lm;
  lm.textForInsufficientStorage = "There is no room there. Make space first, or get a bigger bag.";
  lm.textGivenItemIsNotCorrect = "The client didn't order this drug.";
  lm.textRequirdItemQuantityComplete = "The client already has all he ordered of this drug.";
  if (lm.textForMakeStorageEmptyInDarkWeb.empty())
    lm.textForMakeStorageEmptyInDarkWeb = "Make room in your bag and pockets first (store some drugs at home).";
}

// A drug row: 0 icon, 1 name, 2 grams, on an image that takes the finger.
Object& RowTemplate(Engine& e, Object& parent) {
  // The template for drug rows. It stays inactive, so a copy has to be activated before it shows.
  // Its height of 64 equals the cell height that Rows sets; change the two together.
  Object& row = e.CreateObject("MovableItem", &parent.transform());
  row.AddComponent<platform::RectTransform>().sizeDelta = {520, 64};
  row.AddComponent<platform::Image>().color = platform::Color(0.2f, 0.2f, 0.25f, 1);
  row.AddComponent<DragableItem>();
  Place(Picture(e, "Icon", row, ""), -210, 0, 56, 56);
  At(Label(e, "Name", row, ""), -20, 0, 300, 56);
  At(Label(e, "Grams", row, ""), 190, 0, 120, 56);
  row.SetActive(false);
  return row;
}

// A pocket: its picture takes the finger; 0 the one-drug view, 1 its caption, 2 the several-drugs view.
Object& Pocket(Engine& e, const std::string& name, const std::string& caption, Object& parent, float x, float y) {
  // The caption is created between the two views, which is what puts the several-drugs view at
  // index 2. Both views start hidden, so a new pocket shows its empty picture and caption.
  Object& pocket = At(e.CreateObject(name, &parent.transform()), x, y, 420, 260);
  pocket.AddComponent<platform::Image>().sprite = Sprite::Named("pocket_empty");
  // The drag component exists from the start but is switched off, so an empty pocket cannot be
  // dragged; it has to be enabled when the pocket gets something to drag.
  pocket.AddComponent<DragableItem>().SetEnabled(false);
  Object& one = Area(e, "OneDrug", pocket, 0, -10, 120, 120);
  At(Label(e, "Grams", one, ""), 0, -80, 160, 50);
  one.SetActive(false);
  At(Label(e, "Caption", pocket, caption), 0, 100, 400, 50);
  Object& several = Rows(e, "SeveralDrugs", pocket, 0, -20, 400, 180);
  // Four lines are made in advance, each with its grams label as first child. They are all placed
  // at 0, 0 because the grid of the parent arranges them.
  for (int i = 0; i < 4; ++i) {
    Object& line = Area(e, "Line" + std::to_string(i), several, 0, 0, 60, 60);
    At(Label(e, "Grams", line, ""), 120, 0, 160, 50);
  }
  several.SetActive(false);
  return pocket;
}

// Builds the whole inventory under one frame, then hands the parts to the shared references. The
// trailing numbers are the frame's child indices, which come from the order of creation, so keep
// that order when adding something.
void BuildInventory(CityContext& c) {
  Engine& e = c.e;
  ReferanceManager& r = c.refs;
  LevelManager& lm = c.lm;
  Object& panel = build::Panel(e, "InventoryPanel", c.hud, false);
  Object& frame = build::Group(e, "Frame", panel);

  Object& title = At(e.CreateObject("InventoryTitle", &frame.transform()), 0, 480, 800, 70);  // 0
  At(Label(e, "Title", title, "INVENTORY"), 0, 0, 800, 70);

  // Storage, delivery box and supplier box occupy the same rectangle at (-620, 40). Storage is the
  // one visible at first; whoever shows one of the boxes has to hide the others, or they overlap.
  Object& storage = Area(e, "StorageArea", frame, -620, 40, 580, 760, "storage_area");  // 1
  At(Label(e, "Caption", storage, "STORAGE"), 0, 340, 500, 50);
  Object& storageRows = Rows(e, "StorageItems", storage, 0, -30, 560, 660);

  Object& bag = Area(e, "BagArea", frame, 0, 40, 580, 760, "bag_area");  // 2
  // The fill text must stay the fourth child, after picture, caption and rows, because
  // CheckInventoryLayout looks for it at index 3 of this scroller.
  Object& scroller = At(e.CreateObject("BagScroller", &bag.transform()), 0, 0, 580, 760);
  Object& bagPicture = Area(e, "BagPicture", scroller, 0, 340, 120, 60, "bag_picture");
  At(Label(e, "Caption", scroller, "BAG"), -200, 340, 200, 50);
  Object& bagRows = Rows(e, "BagItems", scroller, 0, -40, 560, 620);
  At(Label(e, "Fill", scroller, "0/0"), 200, 340, 160, 50);

  // Covers the same rectangle as the bag area and starts hidden. The two are alternatives, so
  // switch them together.
  Object& noBag = Area(e, "NoBag", frame, 0, 40, 580, 760, "no_bag");  // 3
  At(Label(e, "Caption", noBag, "NO BAG"), 0, 0, 500, 60);
  noBag.SetActive(false);

  Object& pocket1 = Pocket(e, "Pocket_1", "POCKET 1", frame, 640, 230);  // 4
  Object& pocket2 = Pocket(e, "Pocket_2", "POCKET 2", frame, 640, -110);  // 5

  Object& delivery = Area(e, "DeliveryBox", frame, -620, 40, 580, 760, "delivery_box");  // 6
  At(Label(e, "Title", delivery, ""), 0, 340, 500, 50);
  Object& deliveryRows = Rows(e, "DeliveryItems", delivery, 0, -30, 560, 660);
  delivery.SetActive(false);

  Object& pickUp = Area(e, "SupplierBox", frame, -620, 40, 580, 760, "pick_up_box");  // 7
  At(Label(e, "Title", pickUp, ""), 0, 340, 500, 50);
  Object& pickUpRows = Rows(e, "SupplierItems", pickUp, 0, -30, 560, 660);
  pickUp.SetActive(false);

  At(Button(e, "ActionButton", frame, ""), -260, -470, 420, 80);  // 8
  At(Button(e, "BackButton", frame, "Back"), 260, -470, 420, 80);  // 9

  // Template and drag picture are added to the panel after the frame. The frame has to remain the
  // panel's child 0, since that is where the layout check starts.
  r.movableItemTemplate = &RowTemplate(e, panel);
  Object& drag = Picture(e, "DragPicture", panel, "");
  Place(drag, 0, 0, 100, 100);
  drag.SetActive(false);

  r.inventoryPanel = &panel;
  r.inventoryTitleInInventory = &title;
  r.storageScrollerInInventory = &storage;
  r.storageItemsParentInInventory = &storageRows;
  r.bagBaughtedInInventory = &bag;
  r.bagNonBaughtedInInventory = &noBag;
  r.bagScrollerInInventory = &scroller;
  r.bagItemsParentInInventory = &bagRows;
  r.pocket_1_ItemsParentInInventory = &pocket1;
  r.pocket_2_ItemsParentInInventory = &pocket2;
  r.deliveryBox = &delivery;
  r.deliveryBoxItemParent = &deliveryRows;
  r.supplierDeliveryBox = &pickUp;
  r.supplierDeliveryBoxItemParent = &pickUpRows;
  r.itemTodrag = &drag;
  r.inventoryParentCanvas = &c.hud;
  r.pocketsEmpltyAndFilledSprite = {Sprite::Named("pocket_empty"), Sprite::Named("pocket_filled")};
  // Headless, a button's picture name is what the player reads on it.
  r.doneButtonForSupplierPickupPanel = Sprite::Named("Done");
  r.declineButtonForClientDeliverPanel = Sprite::Named("Decline");
  r.deliverButtonForClientDeliverPanel = Sprite::Named("Deliver");

  // Turns an object into a reference to its Image, the form in which drop targets are stored. The
  // areas get their Image from Picture, and the pockets add one themselves.
  auto image = [](Object& o) { return platform::Ref<platform::Image>(o.GetComponent<platform::Image>()); };
  // Makes one empty record per storage type first, so that the enum values below can be used
  // directly as indices. A type that gets no target here keeps an empty record.
  r.dragedItemPlacePositions.assign(kStorageTypeCount, {});
  r.dragedItemPlacePositions[static_cast<int>(StorageType::Storage)].dragablePlaces = {image(storage)};
  // The bag has two targets, the large area and the small picture in its heading, so a drug
  // dropped on either counts for the bag.
  r.dragedItemPlacePositions[static_cast<int>(StorageType::Bag)].dragablePlaces = {image(bag), image(bagPicture)};
  r.dragedItemPlacePositions[static_cast<int>(StorageType::Pocket_1)].dragablePlaces = {image(pocket1)};
  r.dragedItemPlacePositions[static_cast<int>(StorageType::Pocket_2)].dragablePlaces = {image(pocket2)};
  r.dragedItemPlacePositions[static_cast<int>(StorageType::Delivery_Box)].dragablePlaces = {image(delivery)};
  r.dragedItemPlacePositions[static_cast<int>(StorageType::Supplier_Box)].dragablePlaces = {image(pickUp)};

  // The HUD's inventory button goes with the player controls.
  if (r.PlayerContol)
    At(Button(e, "InventoryButton", *r.PlayerContol, "Inventory", [&lm] { lm.InventoryBtnClick(); },
              "LevelManager.InventoryBtnClick"),
       -820, -460, 240, 80);
}

// Frame, Content and RowParent are nested groups, each the first child of the one before.
// CheckInventoryLayout goes down these three steps to reach the row, so a sibling placed ahead of
// any of them breaks the path.
void BuildQuantitySelector(CityContext& c) {
  Engine& e = c.e;
  Object& panel = build::Panel(e, "QuantitySelectionPanel", c.hud, false);
  Object& frame = build::Group(e, "Frame", panel);
  Object& content = build::Group(e, "Content", frame);
  Object& rowParent = build::Group(e, "RowParent", content);
  At(Label(e, "Heading", rowParent, "HOW MANY GRAMS?"), 0, 250, 900, 70);  // 0
  Object& row = build::Group(e, "SelectionRow", rowParent);                // 1
  Place(Picture(e, "Icon", row, ""), -450, 60, 100, 100);
  // Plus is created before the grams and minus after them, which gives the indices 1, 2 and 3,
  // although on screen plus stands on the right and minus on the left.
  At(Button(e, "Plus", row, "+"), 250, 60, 160, 100).AddComponent<platform::PointerTrigger>();
  At(Label(e, "Grams", row, "x1"), 0, 60, 240, 100);
  At(Button(e, "Minus", row, "-"), -250, 60, 160, 100).AddComponent<platform::PointerTrigger>();
  At(Button(e, "OkayButton", rowParent, "Okay"), 0, -150, 420, 90);  // 2
  At(Label(e, "Warning", rowParent, ""), 0, -60, 900, 60).SetActive(false);  // 3
  c.refs.QuantitySelectionPanel = &panel;
}

// Title and amounts are built at their starting heights, 700 above and 700 below the middle, and
// the positions stored at the end tell the animation where to take them. Change a start in both
// spots.
void BuildOrderComplete(CityContext& c) {
  Engine& e = c.e;
  ReferanceManager& r = c.refs;
  Object& panel = build::Panel(e, "LevelClearPanel", c.hud, false);
  Object& content = build::Group(e, "Content", panel);
  Object& title = Area(e, "Title", content, 0, 700, 700, 200, "respect_title");  // 0
  At(Label(e, "DeclinedMark", title, "CLIENT CANCELLED"), 0, -120, 700, 60).SetActive(false);
  Object& cash = At(Label(e, "CashText", content, ""), -255, -700, 500, 90);  // 1
  Area(e, "CashIcon", cash, -200, 0, 60, 60, "cash_icon").SetActive(false);
  // An empty group that holds index 2, so that the RP text stays at index 3, where the layout
  // check expects it.
  build::Group(e, "Spare", content);                                        // 2
  At(Label(e, "RpText", content, ""), 430, -700, 500, 90);                    // 3
  r.levelClearPanel = &panel;
  r.respectImage = Sprite::Named("respect_title");
  r.RewardImage = Sprite::Named("reward_title");
  r.textInitialPosition = {0, -700, 0};
  r.textFinalPosition = {0, 0, 0};
  r.rPTextInitialPosition = {0, -700, 0};
  r.rPTextFinalPosition = {0, 0, 0};
  // The title comes down from 700 to 250 and later leaves upwards to 800, beyond where it started.
  r.respectTextInitialPosition = {0, 700, 0};
  r.respectTextFinalPosition = {0, 250, 0};
  r.respectTextExitPosition = {0, 800, 0};
}

// Over the dialogs, so that a grant made while one is open (or the dark web) shows.
void BuildRewardPanel(CityContext& c) {
  Engine& e = c.e;
  ReferanceManager& r = c.refs;
  Object& panel = build::Panel(e, "RewardAnimationPanel", c.overlay, false);
  // The effect works on the panel's first child, so Content must be the first thing created under
  // this panel.
  panel.AddComponent<ScaleInOnShow>();
  Object& content = build::Group(e, "Content", panel);
  Area(e, "Title", content, 0, 0, 700, 200, "respect_title");  // 0
  Object& rows = At(e.CreateObject("Rows", &content.transform()), 0, -700, 700, 300);  // 1
  auto& grid = rows.AddComponent<platform::GridLayout>();
  grid.cellSize = {600, 90};
  grid.spacing = {0, 10};
  grid.columns = 1;
  // Cash, gems and RP become rows 0, 1 and 2. Three rows of 90 with two gaps of 10 need 290, which
  // fits the 300 given to the parent. The layout check insists on the third row.
  for (const char* name : {"Cash", "Gems", "Rp"}) At(Label(e, name, rows, "+0"), 0, 0, 600, 90);
  r.rewardAnimationPanel = &panel;
  r.missionImage = Sprite::Named("mission_title");
  r.QuestStartImage = Sprite::Named("quest_title");
  // The rows start at the height at which they were built, -700, and stop at -60, while the title
  // stops at 250, so the two do not cover each other.
  r.rewardAnimationTextStartPosition = {0, -700, 0};
  r.rewardAnimationTextStopPosition = {0, -60, 0};
  r.rewardAnimationRewardStopPosition = {0, 250, 0};
  r.rewardAnimationRewardExitPosition = {0, 800, 0};
  r.spinRewardAnimationTextStartPosition = {0, 100, 0};
  // The same point as the third entry of the normal locations below. If the RP counter moves in
  // the top bar, both values have to change.
  r.rpTopBarPos = {200, 480, 0};
  // Three points for each kind of screen, 400 apart in all four sets; what differs is the height
  // and where the set begins.
  r.locations.Normal = {{-600, 480}, {-200, 480}, {200, 480}};
  r.locations.darkWeb = {{-700, 500}, {-300, 500}, {100, 500}};
  r.locations.mapScreenTopBar = {{-500, 500}, {-100, 500}, {300, 500}};
  r.locations.spinMapScreenTopBar = {{-400, 450}, {0, 450}, {400, 450}};
}

void BuildNewDrugPanel(CityContext& c) {
  Engine& e = c.e;
  Object& panel = build::Panel(e, "NewDrugUnlockPanel", c.hud, false);
  Object& content = build::Group(e, "Content", panel);
  At(Label(e, "Heading", content, "NEW DRUG UNLOCKED"), 0, 420, 1200, 80);  // 0
  Place(Picture(e, "Icon", content, ""), 0, 250, 180, 180);                  // 1
  At(Label(e, "Name", content, ""), 0, 100, 1200, 80);                        // 2
  At(Label(e, "Description", content, ""), 0, 10, 1400, 80);                  // 3
  // One pass makes a whole box, so both have the price at child 0 and the caption at child 1.
  // Their order in the list gives buying index 4 and selling index 5.
  for (const char* box : {"BuyingBox", "SellingBox"}) {                       // 4, 5
    // The name is turned into a string first, because comparing two character pointers would
    // compare addresses and not the text.
    bool buying = std::string(box) == "BuyingBox";
    Object& o = At(e.CreateObject(box, &content.transform()), buying ? -300 : 300, -130, 500, 160);
    At(Label(e, "Price", o, ""), 0, -30, 400, 70);
    At(Label(e, "Caption", o, buying ? "Buying price" : "Selling price"), 0, 40, 400, 60);
  }
  At(Button(e, "NextButton", content, "Next"), 0, -380, 420, 90);  // 6
  c.refs.newDrugunlockPanel = &panel;
}

// Clients stand, greet, react ("Accept_k" / "Decline_k", then "Walking"), and fall when shot.
std::shared_ptr<const platform::AnimatorController> ClientAnimation() {
  using platform::AnimatorCondition;
  auto c = std::make_shared<platform::AnimatorController>();
  std::vector<std::string> idles = {"Idle1", "Idle2", "Idle3"};
  std::vector<std::string> reactions = {"Accept_1", "Accept_2", "Decline_1", "Decline_2"};
  std::vector<std::string> deaths = {"Death_1", "Death_2"};
  for (auto* group : {&idles, &reactions, &deaths})
    for (const std::string& name : *group) {
      // A single name serves as trigger, state and transition at once: setting "Accept_1" enters
      // the state "Accept_1". The transition names no source state, so no separate one is needed
      // from each idle.
      c->parameters.push_back({name, platform::AnimatorParamType::Trigger, 0});
      // Comparing addresses tells which of the three lists is being walked. Idles loop, while
      // reactions and deaths play once.
      bool idle = group == &idles;
      c->states.push_back({name, 1.0f, idle, {}});
      c->transitions.push_back({"", name, {AnimatorCondition::Trigger(name)}, {}});
    }
  c->states.push_back({"Walking", 1.0f, true, {}});
  // Reactions go on to Walking without a condition, at the end of their clip. Deaths get no such
  // transition, so a fallen client does not walk off when the fall is over.
  for (const std::string& name : reactions) c->transitions.push_back({name, "Walking", {}, 1.0f});
  c->defaultState = "Idle1";
  return c;
}

// Each name in these two lists is registered as a clip and handed to every figure, so a sound
// added here needs no second entry elsewhere.
const std::vector<std::string> kAcceptClips = {"client_greet", "client_accept_1", "client_accept_2"};
const std::vector<std::string> kDeclineClips = {"client_sigh", "client_decline_1", "client_decline_2"};

// The roster loads a client's figure by this resource name; a name without one is dropped from the roster.
void RegisterClientFigures(CityContext& c) {
  // Comes before the test for the manager, so the sounds are registered even when there is no
  // roster to make figures for.
  for (const auto* clips : {&kAcceptClips, &kDeclineClips})
    for (const std::string& clip : *clips) platform::AudioClips::Register(clip, 1.0f);
  ClientManager* cm = c.managers.GetComponent<ClientManager>();
  if (!cm) return;
  auto animation = ClientAnimation();
  // Read once here and copied into each builder below. Without a player the layer falls back to 0.
  int playerLayer = c.refs.FirstPersonPlayer ? c.refs.FirstPersonPlayer->layer : 0;
  for (const ClientPersonalInfo& who : cm->UnActiveClients) {
    // Cuts the folder off the resource name to get the object's name. sizeof also counts the
    // closing null character, so 13 minus 1 leaves the 12 characters of the prefix. FigureResource
    // must go on starting with this same text.
    std::string objectName = ClientManager::FigureResource(who.name, who.gender).substr(sizeof("DrugClients/") - 1);
    c.e.RegisterResource(
        ClientManager::FigureResource(who.name, who.gender),
        [objectName, animation, playerLayer](Engine& engine, platform::Transform* parent) -> Object& {
          Object& figure = engine.CreateObject(objectName, parent);
          ClientModel& model = figure.AddComponent<ClientModel>();
          model.orderAcceptSounds = kAcceptClips;
          model.orderDeclineSounds = kDeclineClips;
          model.health = 100;
          ClientWaitTimer& timer = figure.AddComponent<ClientWaitTimer>();
          figure.AddComponent<platform::NavAgent>().speed = 2;
          // The map item is there from the beginning, but its icon stays off until something shows
          // it.
          figure.AddComponent<platform::MapItem>().ShowIcon(false);
          figure.AddComponent<platform::AudioSource>().spatialBlend = 1;
          auto& body = figure.AddComponent<platform::CapsuleCollider>();
          // With the centre at half of the 1.8 height, the capsule reaches from 0 to 1.8, so the
          // figure's origin is at its feet.
          body.center = {0, 0.9f, 0};
          body.height = 1.8f;
          body.radius = 0.4f;
          figure.AddComponent<ClientPlace>();
          Object& look = engine.CreateObject("Model", &figure.transform());
          look.AddComponent<platform::Animator>(animation);
          look.AddComponent<platform::Renderer>();
          Object& zone = engine.CreateObject("Proximity", &figure.transform());
          zone.AddComponent<platform::SphereCollider>().radius = 4;
          zone.GetComponent<platform::SphereCollider>()->isTrigger = true;
          ClientEvents& events = zone.AddComponent<ClientEvents>();
          // The tag and the player's layer are both handed to the zone as its filter. The layer is
          // the number read above, so a player moved to another layer later would no longer match
          // it.
          events._tagCheck = "Player";
          events._layerCheck = playerLayer;
          // The handlers hold references and test them before use, so a relay that fires when the
          // timer or the model is gone does nothing.
          platform::Ref<ClientWaitTimer> t = &timer;
          platform::Ref<ClientModel> m = &model;
          events.TriggerEnterClient.BindInScene(
              [t, m] {
                if (t) t->ActivateMesh();
                if (m) m->TogglePlayerInrange(true);
              },
              "ClientWaitTimer.ActivateMesh, ClientModel.TogglePlayerInrange(true)");
          // Leaving takes back the in-range state but not ActivateMesh, which entering also calls.
          events.TriggerExitClient.BindInScene(
              [m] {
                if (m) m->TogglePlayerInrange(false);
              },
              "ClientModel.TogglePlayerInrange(false)");
          return figure;
        });
  }
}

// Supplier agents are met at their meeting points: a collider for the use action, and a named place beside each.
void BuildSupplierPlaces(CityContext& c) {
  // Suppliers and meeting points are matched by index. A supplier without a figure still gets a
  // named place, and one without a meeting point still gets collider and zone; the two halves do
  // not depend on each other.
  SupplierManager* sm = c.managers.GetComponent<SupplierManager>();
  if (!sm) return;
  for (std::size_t s = 0; s < sm->suppliers.size(); ++s) {
    Object* agent = sm->suppliers[s].supplierModel.get();
    // A figure that brings its own capsule keeps it, and the test for Proximity below works the
    // same way, so neither is added twice.
    if (agent && !agent->GetComponent<platform::CapsuleCollider>()) {
      auto& body = agent->AddComponent<platform::CapsuleCollider>();
      body.center = {0, 0.9f, 0};
      body.height = 1.8f;
      body.radius = 0.4f;
    }
    if (agent && !agent->transform().Find("Proximity")) {
      Object& zone = c.e.CreateObject("Proximity", &agent->transform());
      auto& sphere = zone.AddComponent<platform::SphereCollider>();
      sphere.radius = 4;
      sphere.isTrigger = true;
      auto& relay = zone.AddComponent<TrrigerEvents>();
      // May be empty when the figure has no SupplierModel. The relays are bound all the same, and
      // their test makes them do nothing in that case.
      platform::Ref<SupplierModel> model = agent->GetComponent<SupplierModel>();
      relay.TriggerEnterEvent.BindInScene(
          [model] {
            if (model) model->TogglePlayerInrange(true);
          },
          "SupplierModel.TogglePlayerInrange(true)");
      relay.TriggerExitEvent.BindInScene(
          [model] {
            if (model) model->TogglePlayerInrange(false);
          },
          "SupplierModel.TogglePlayerInrange(false)");
    }
    // Needs both an entry at this index and an object in it. The place stands 1.8 along x from the
    // meeting point, the same step that ClientPlace uses.
    if (s < c.refs.supplierPoints.size() && c.refs.supplierPoints[s])
      c.e.CreateObject(sm->suppliers[s].name, &c.places.transform())
          .transform()
          .SetPosition(c.refs.supplierPoints[s]->transform().position() + platform::Vector3{1.8f, 0, 0});
  }
}

// The storage drawer in the apartment opens the inventory at the drawer (it shows once bought).
void BuildDrawer(CityContext& c) {
  Object* drawer = c.refs.playerDrawer.get();
  if (!drawer) return;
  // The unit-high box centred at 0.5 stands on the floor and reaches from z 2.7 to 3.3. The named
  // place made below is at z 1.6, a little over one unit in front of it; move the two together.
  drawer->transform().SetPosition({-3, 0.5f, 3});
  drawer->AddComponent<platform::BoxCollider>().size = {1, 1, 0.6f};
  LevelManager& lm = c.lm;
  // The handler takes a plain int, hence the cast. The scene name writes that argument out as 0,
  // so it has to follow if the enum value changes.
  drawer->AddComponent<ActionReceiver>().Event.BindInScene(
      [&lm] { lm.OnDrugDrawerClickFromPlayerHouse(static_cast<int>(InventoryType::Drawer)); },
      "LevelManager.OnDrugDrawerClickFromPlayerHouse(0)");
  c.e.CreateObject("Drawer", &c.places.transform()).transform().SetPosition({-3, 0, 1.6f});
}

void BuildWorldBits(CityContext& c) {
  Engine& e = c.e;
  ReferanceManager& r = c.refs;
  Object& blood = e.CreateObject("BloodParticle");
  auto& effect = blood.AddComponent<platform::ParticleEffect>();
  effect.duration = 1;
  blood.AddComponent<BloodReactivator>();
  // Switched off after its parts are in place. The references hold this single effect, so code
  // that wants blood moves and activates the same object.
  blood.SetActive(false);
  r.bloodParticle = &blood;
  r.clientsIconOnMap = {5, 6};

  Object& gates = e.CreateObject("CityGates");
  // The closed set is visible and the open one hidden, so the city starts locked. Unlocking means
  // swapping the two lists; activating one without hiding the other would show both.
  Object& locked = e.CreateObject("GatesClosed", &gates.transform());
  Object& open = e.CreateObject("GatesOpen", &gates.transform());
  e.CreateObject("East", &open.transform());
  e.CreateObject("West", &open.transform());
  open.SetActive(false);
  r.doorLockedThings = {&locked};
  r.doorUnlockedThings = {&open};
}

// Game code addresses these by position; the figures and areas must hold what the placement and reactions need.
void CheckInventoryLayout(CityContext& c) {
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city layout (inventory): " + what);
  };
  // Gives null for a missing parent as well as for a missing child, so calls can be nested and a
  // gap anywhere on the way ends as null.
  auto child = [](Object* o, int i) -> Object* {
    platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
    return t ? &t->object() : nullptr;
  };
  ReferanceManager& r = c.refs;
  Object* frame = child(r.inventoryPanel.get(), 0);
  Object* action = child(frame, 8);
  require(action && action->GetComponent<platform::Button>() && action->GetComponent<platform::Image>() &&
              child(action, 0) && child(action, 0)->GetComponent<platform::Text>(),
          "inventory frame child 8: the action button with its label");
  require(child(frame, 9) && child(frame, 9)->GetComponent<platform::Button>(), "inventory frame child 9: back");
  require(child(r.inventoryTitleInInventory.get(), 0) &&
              child(r.inventoryTitleInInventory.get(), 0)->GetComponent<platform::Text>(),
          "inventory title text first");
  require(child(r.bagScrollerInInventory.get(), 3) &&
              child(r.bagScrollerInInventory.get(), 3)->GetComponent<platform::Text>(),
          "bag fill text at child 3");
  // Goes two levels down in the one-drug view and three in the several-drugs view, so it proves
  // that the first line has its grams label. The other three lines are not looked at.
  for (Object* pocket : {r.pocket_1_ItemsParentInInventory.get(), r.pocket_2_ItemsParentInInventory.get()})
    require(pocket && pocket->GetComponent<DragableItem>() && child(child(pocket, 0), 0) &&
                child(child(child(pocket, 2), 0), 0),
            "pockets: a drag, the one-drug view at 0 and the several-drugs view at 2");
  Object* row = r.movableItemTemplate.get();
  require(row && row->GetComponent<DragableItem>() && row->GetComponent<platform::Image>() &&
              child(row, 0)->GetComponent<platform::Image>() && child(row, 1)->GetComponent<platform::Text>() &&
              child(row, 2)->GetComponent<platform::Text>(),
          "drug row: 0 icon, 1 name, 2 grams, and a drag");
  require(r.dragedItemPlacePositions.size() == static_cast<std::size_t>(kStorageTypeCount), "a drop record per place");
  // The three zeros are Frame, Content and RowParent; the selection row is then child 1 of the
  // last.
  Object* rowParent = child(child(child(r.QuantitySelectionPanel.get(), 0), 0), 0);
  Object* selection = child(rowParent, 1);
  require(child(selection, 1) && child(selection, 1)->GetComponent<platform::Button>() && child(selection, 2) &&
              child(selection, 3) && child(selection, 3)->GetComponent<platform::Button>() && child(rowParent, 2) &&
              child(rowParent, 3),
          "selector: row (0 icon, 1 plus, 2 grams, 3 minus), 2 okay, 3 warning");
  Object* clear = child(r.levelClearPanel.get(), 0);
  require(child(child(clear, 0), 0) && child(child(clear, 1), 0) && child(clear, 2) &&
              child(clear, 3) && child(clear, 3)->GetComponent<platform::Text>(),
          "order-complete screen: 0 title with mark, 1 cash with icon, 2, 3 RP");
  Object* reward = child(r.rewardAnimationPanel.get(), 0);
  require(child(reward, 0) && child(child(reward, 1), 2), "reward panel: 0 title, 1 three rows");
  Object* drug = child(r.newDrugunlockPanel.get(), 0);
  require(child(child(drug, 4), 0) && child(child(drug, 5), 0) && child(drug, 6) &&
              child(drug, 6)->GetComponent<platform::Button>(),
          "new-drug panel: 4 and 5 price boxes, 6 next");
  // The placement needs more standing points from each level's area down than orders can be active there.
  for (std::size_t level = 1; level <= r.activeNonActiveClientsLimits.size(); ++level) {
    std::size_t points = 0;
    // Adds up the points of areas 0 to level - 1, limited to the areas that exist, so later levels
    // also count the earlier areas. If the first two areas have 4 and 3 points, level 2 has 7.
    for (std::size_t a = 0; a < std::min(level, r.clientGenrationArias.size()); ++a)
      points += r.clientGenrationArias[a].ariaPoints.size();
    // Strictly more is asked: with 7 points at most 6 orders may be active, which leaves one point
    // free for placing a client. Limits are stored from index 0 while levels count from 1.
    require(static_cast<int>(points) > r.activeNonActiveClientsLimits[level - 1].maxActiveClients,
            "level " + std::to_string(level) + " has fewer standing points than active orders");
  }
}

}  // namespace

// The check must come last, since it reads the panels that the builders above put into the
// references, and it throws when something is out of place. A new builder whose layout matters
// belongs before it.
void BuildCityInventory(CityContext& c) {
  AuthorTexts(c);
  BuildInventory(c);
  BuildQuantitySelector(c);
  BuildOrderComplete(c);
  BuildNewDrugPanel(c);
  BuildRewardPanel(c);
  RegisterClientFigures(c);
  BuildSupplierPlaces(c);
  BuildDrawer(c);
  BuildWorldBits(c);
  CheckInventoryLayout(c);
}

}  // namespace scenes
