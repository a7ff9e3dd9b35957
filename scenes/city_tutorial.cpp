// The first-play tutorial's overlays: the laptop-stage pointers with their text box, the hands that forward a tap to
// the control they lie on, the pick-up, accept and delivery overlays, the darkening layer with its pointing marks for
// the store and mission guides, the tablet hint, the stair block and the volume in front of the laptop.
#include "platform/physics.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/TrrigerEvents.h"
#include "story/FreeTipsManager.h"
#include "story/TutorialManager.h"

namespace scenes {

namespace {

using build::At;
using build::Label;
using platform::Object;

// A text box whose label is its first child's first child. Over a screen that takes touches it takes them too, so
// that it reads on top of that screen.
Object& TextBox(platform::Engine& e, const std::string& name, Object& parent, float x, float y, bool takesTouches) {
  Object& box = At(build::Picture(e, name, parent, "tutorial_text_box"), x, y, 900, 110);
  if (auto* image = box.GetComponent<platform::Image>()) image->raycastTarget = takesTouches;
  Object& inner = build::Group(e, "Inner", box);
  Label(e, "Text", inner, "");
  box.SetActive(false);
  return box;
}

Object& Mark(platform::Engine& e, const std::string& name, Object& parent, const std::string& text) {
  Object& mark = build::Picture(e, name, parent, "tutorial_pointer");
  if (auto* image = mark.GetComponent<platform::Image>()) image->raycastTarget = false;
  build::Place(mark, 0, -420, 900, 70);
  if (!text.empty()) Label(e, "Text", mark, text);
  mark.SetActive(false);
  return mark;
}

// The first object of that name below root, root itself included; none when the layout has none.
Object* FindBelow(Object* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  for (platform::Transform* t : root->transform().children())
    if (Object* found = FindBelow(&t->object(), name)) return found;
  return nullptr;
}

// The store-bag stage follows the player's taps on the store's own controls; scene bindings outlast the refills
// that replace a button's run-time listeners.
void BindStoreBagHandlers(CityContext& c, platform::Ref<TutorialManager> tutorial) {
  ReferanceManager& r = c.refs;
  Object* map = r.missionInformationPanel.get();
  auto bind = [&](Object* control, void (TutorialManager::*handler)(), const char* name) {
    auto* button = control ? control->GetComponent<platform::Button>() : nullptr;
    if (!button) return;
    button->onClick.BindInScene(
        [tutorial, handler] {
          if (tutorial) (tutorial.get()->*handler)();
        },
        name);
  };
  bind(FindBelow(r.PlayerContol.get(), "HudStoreButton"), &TutorialManager::StoreButtonClicked,
       "TutorialManager.StoreButtonClicked");
  Object* store = FindBelow(map, "Store");
  bind(FindBelow(store, "PictureButton"), &TutorialManager::InfoButtonClicked, "TutorialManager.InfoButtonClicked");
  bind(FindBelow(store, "BuyButton"), &TutorialManager::OnBuyButtonClick, "TutorialManager.OnBuyButtonClick");
  for (const char* back : {"StoreBack", "InfoBack"})
    bind(FindBelow(store, back), &TutorialManager::onBackButtonClick, "TutorialManager.onBackButtonClick");
  if (Object* dialog = FindBelow(map, "MapDialog")) r.yesButtonFromConfimationPanel = FindBelow(dialog, "RightButton");
}

}  // namespace

void BuildCityTutorial(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  TutorialManager* tm = c.managers.GetComponent<TutorialManager>();
  r.uiTutorialTexts = {
      "Walk forward to the laptop on the desk.",
      "Look at the laptop.",
      "Use the laptop: it opens the dark web.",
      "Turn to the door and go to the supplier's meeting point: he waits with your order.",
      "Suppliers sell you stock. Tap the first one.",
      "Tap + until you order more than 3 grams.",
      "Now tap Buy to place the order.",
      "Close the laptop with Exit.",
      "Clients wait for their orders. Tap a client to read the request.",
      "Your pockets hold what the client asks for: tap Got it! to accept the order.",
  };
  r.handImagesForTutorial = {platform::Sprite::Named("hand_open"), platform::Sprite::Named("hand_drag")};

  // Above the dark web, the inventory and the dialogs.
  Object& canvas = build::Canvas(e, "TutorialCanvas", 20);

  // The laptop stage's pointers, one per step, and last their text box.
  Object& pointers = build::Group(e, "UiTutorialParent", canvas, false);
  const char* pointerNames[] = {"WalkForwardPointer", "LookPointer", "UsePointer"};
  for (const char* name : pointerNames) {
    Object& p = At(build::Picture(e, name, pointers, "tutorial_pointer"), 0, -200, 120, 120);
    if (auto* image = p.GetComponent<platform::Image>()) image->raycastTarget = false;
    p.SetActive(false);
  }
  TextBox(e, "PointerText", pointers, 0, 380, false);
  r.UiTutorialParent = &pointers;

  // The hands: each lies on the control it names and forwards the tap to it; child 10 is their text box.
  Object& hands = build::Group(e, "TutorialHands", canvas, false);
  struct HandRow {
    const char* name;
    const char* label;
    void (TutorialManager::*press)();
    const char* bind;
  };
  const HandRow rows[] = {
      {"HandOnIncrease", "Hand on +", &TutorialManager::IncareseButtonClicked, "TutorialManager.IncareseButtonClicked"},
      {"HandOnBuy", "Hand on Buy", &TutorialManager::BuyButtonClick_DW, "TutorialManager.BuyButtonClick_DW"},
      {"HandOnExit", "Hand on Exit", &TutorialManager::ExitButtonClick_DW, "TutorialManager.ExitButtonClick_DW"},
      {"HandOnDone", "Hand on Done", &TutorialManager::DoneButonClickFromInventory,
       "TutorialManager.DoneButonClickFromInventory"},
      {"HandOnFirstClient", "Hand on first client", &TutorialManager::client1ButtonClick,
       "TutorialManager.client1ButtonClick"},
      {"HandOnTextBar", "Hand on text bar", &TutorialManager::TapHereButtonClick, "TutorialManager.TapHereButtonClick"},
      {"HandOnGotIt", "Hand on Got it!", &TutorialManager::GotItButtonClick_DarkWeb,
       "TutorialManager.GotItButtonClick_DarkWeb"},
      {"HandOnSecondClient", "Hand on second client", &TutorialManager::Client2ButtonClick,
       "TutorialManager.Client2ButtonClick"},
      {"HandOnDeliver", "Hand on Deliver", &TutorialManager::OnDeliverButtonClick_ClientOrder,
       "TutorialManager.OnDeliverButtonClick_ClientOrder"},
      {"HandOnSupplier", "Hand on supplier", &TutorialManager::PlayerClickOnSupplier,
       "TutorialManager.PlayerClickOnSupplier"},
  };
  platform::Ref<TutorialManager> tutorial(tm);
  for (const HandRow& row : rows) {
    auto press = row.press;
    Object& hand = At(build::Button(
                          e, row.name, hands, row.label,
                          [tutorial, press] {
                            if (tutorial) (tutorial.get()->*press)();
                          },
                          row.bind),
                      0, 0, 200, 70);
    hand.SetActive(false);
  }
  // At the top, between the dark web's title and its exit.
  TextBox(e, "HandsText", hands, 0, 470, true);
  r.FirstHalfHideControlParent = &hands;

  // The pick-up stage: a mark in the world at the supplier and the demonstrating hand on the screen.
  Object& pickUpWorld = e.CreateObject("ReceiveOrderWorldOverlay", &r.Environment->transform());
  pickUpWorld.SetActive(false);
  r.reciveOrderParent_reciveOrderTutorial = &pickUpWorld;
  Object& pickUpScreen = build::Group(e, "ReceiveOrderTutorialOverlay", canvas, false);
  Object& demoHand = At(build::Picture(e, "DemonstratingHand", pickUpScreen, "hand_open"), 0, 0, 90, 90);
  if (auto* image = demoHand.GetComponent<platform::Image>()) image->raycastTarget = false;
  demoHand.SetActive(false);
  r.receciveOrderUiParent_reciveOrderTutorial = &pickUpScreen;
  r.acceptClientOrderParent = &build::Group(e, "AcceptOrderTutorialOverlay", canvas, false);
  Object& give = build::Group(e, "GiveOrderTutorialOverlay", canvas, false);
  Object& firstClient = Mark(e, "FirstClientMark", give, "Go to the client on the map and use him to deliver.");
  Object& secondClient = Mark(e, "SecondClientMark", give, "Now the second client: go to him and deliver.");
  (void)firstClient;
  (void)secondClient;
  r.giveOrderParent = &give;

  // The store and mission guides' layers, reordered among their siblings: map, screen, darkening, marks and a spare.
  Object& layers = build::Group(e, "TutorialLayers", canvas);
  r.tutorialMap = &build::Group(e, "TutorialMap", layers);
  r.tutorialUIPanel = &build::Group(e, "TutorialUIPanel", layers);
  Object& dark = build::Group(e, "TutorialControlesBlackoutPanel", layers, false);
  const char* darkTexts[] = {"Tap Store to open the store.", "Tap Info on the first bag.", "Tap Buy.",
                             "Tap the hand on Yes to pay for the bag.", "Tap Back, then close the map.",
                             "Open the map.", "Tap Start to begin the mission. It costs gems:"};
  for (int i = 0; i < 7; ++i) {
    // Each reads at the top of the map and store, over their titles, between their back and store buttons.
    Object& hole = At(build::Picture(e, "Hole" + std::to_string(i), dark, "tutorial_text_box"), 0, 470, 1000, 80);
    Label(e, "Text", hole, darkTexts[i]);
    if (i == 3) {
      // The confirm step's own hand, laid over the purchase dialog's Yes, which it presses.
      At(build::Button(
             e, "HandOnYes", hole, "Hand on Yes",
             [tutorial] {
               if (tutorial) tutorial->OnConfirmButtonClick();
             },
             "TutorialManager.OnConfirmButtonClick"),
         0, -500, 200, 70);
    }
    if (i == 6) {
      Object& price = build::Group(e, "Price", hole);
      build::Picture(e, "GemIcon", price, "gems");
      At(Label(e, "Amount", price, "0"), 300, 0, 200, 60);
    }
    hole.SetActive(false);
  }
  r.tutorialControlesBlackoutPanel = &dark;
  Object& clicks = build::Group(e, "TutorialClicksParent", layers, false);
  for (int i = 0; i < 10; ++i) Mark(e, "Click" + std::to_string(i), clicks, "");
  r.tutorialClicksParent = &clicks;
  build::Group(e, "TutorialSpareLayer", layers);
  // The way back home from the store-bag stage on: reaching the apartment counts for the free tips.
  Object& backHome = e.CreateObject("BackToAppartmentParent", &r.Environment->transform());
  backHome.transform().SetPosition({0, 1.5f, 1});
  auto& homeBox = backHome.AddComponent<platform::BoxCollider>();
  homeBox.size = {8, 3, 6};
  homeBox.isTrigger = true;
  platform::Ref<FreeTipsManager> tips(c.managers.GetComponent<FreeTipsManager>());
  backHome.AddComponent<TrrigerEvents>().TriggerEnterEvent.BindInScene(
      [tips] {
        if (tips) tips->GoneBackToHomeAfterTutorial();
      },
      "FreeTipsManager.GoneBackToHomeAfterTutorial");
  backHome.SetActive(false);
  r.BackToAppartmentParent = &backHome;
  Object& tabletHint = Mark(e, "AfterTabletBuyHint", canvas, "Open the dark web from your tablet with this button.");
  r.afterRVTabletBuyTut = &tabletHint;

  // The laptop glows through its first child and points with its second.
  if (r.playerLaptop) {
    e.CreateObject("LaptopScreen", &r.playerLaptop->transform());
    e.CreateObject("LaptopPointer", &r.playerLaptop->transform()).SetActive(false);
  }
  Object& stairs = e.CreateObject("StairsBlocked", &r.Environment->transform());
  stairs.SetActive(false);
  r.stairsBlocked = &stairs;

  // The first step is done once the player walks up to the laptop.
  Object& volume = e.CreateObject("LaptopTutorialVolume", &r.Environment->transform());
  volume.transform().SetPosition({0, 1, 2.5f});
  auto& box = volume.AddComponent<platform::BoxCollider>();
  box.size = {2.5f, 2, 1.5f};
  box.isTrigger = true;
  volume.AddComponent<TrrigerEvents>().TriggerEnterEvent.BindInScene(
      [tutorial] {
        if (tutorial) tutorial->ChangeUiTutorialStep();
      },
      "TutorialManager.ChangeUiTutorialStep");

  BindStoreBagHandlers(c, tutorial);

  // The dark web's controls the laptop stage locks and presses.
  if (r.darkWebPanel) {
    if (platform::Transform* exit = r.darkWebPanel->transform().Find("ExitButton")) r.exitDarkwebItemsButton = &exit->object();
  }
  if (r.darkWebOrderPanel)
    if (platform::Transform* buy = r.darkWebOrderPanel->transform().Find("BuyButton")) r.buyItemsButton = &buy->object();

  // The HUD's buttons the laptop stage hides; the jump button goes first. 2 shows, locked, through the laptop
  // stage; 5 comes back when the player leaves for the supplier; 6 is unlocked for the pick-up.
  auto control = [&](const char* name) -> platform::Ref<Object> {
    platform::Transform* t = r.PlayerContol ? r.PlayerContol->transform().Find(name) : nullptr;
    return t ? &t->object() : nullptr;
  };
  Object& taskParent = r.UIParent ? *r.UIParent : c.hud;
  platform::Transform* task = taskParent.transform().Find("TaskButton");
  for (platform::Ref<Object> b : {control("SprintButton"), r.actionButton, control("MenuButton"), r.instructionButton,
                                  control("InventoryButton"), platform::Ref<Object>(task ? &task->object() : nullptr)})
    if (b) r.buttonsToHideInUiTutorial.push_back(b);
}

}  // namespace scenes
