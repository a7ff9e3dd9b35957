// The laptop in the apartment and the dark-web screen it opens (the tablet shows the same screen in its frame), and
// the phone with its notice strip. Everything sits on the overlay canvas ahead of the dialogs, so the screen covers
// the HUD and the dialogs it raises are drawn over it.
#include <stdexcept>
#include <string>

#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "shell/effects/ActionReceiver.h"

namespace scenes {

namespace {

using build::At;
using build::Button;
using build::Label;
using build::Picture;
using build::Place;
using platform::Engine;
using platform::Object;

// A rectangle that draws nothing.
Object& Area(Engine& e, const std::string& name, Object& parent, float x, float y, float w, float h) {
  // The object becomes its parent's last child, so the order of calls fixes its index.
  // CheckDarkWebLayout and the code it stands guard for find parts by that index.
  return At(e.CreateObject(name, &parent.transform()), x, y, w, h);
}

// A button with an image and no label of its own: list rows, whose children are laid out by position.
Object& RowButton(Engine& e, const std::string& name, Object& parent) {
  // A build::Button brings its label along as child 0 (BuildChatPage relies on that for the text
  // bar). Here child 0 has to be the first part the template adds, so the components are put on by
  // hand.
  Object& o = e.CreateObject(name, &parent.transform());
  o.AddComponent<platform::RectTransform>();
  o.AddComponent<platform::Image>();
  o.AddComponent<platform::Button>();
  return o;
}

// One column, so the step from row to row is height plus gap. The contact list uses 52 and 6, a
// step of 58, and fifteen rows take 15 * 58 - 6 = 864 of its 900 units.
platform::GridLayout& Rows(Object& o, float width, float height, float gap) {
  auto& grid = o.AddComponent<platform::GridLayout>();
  grid.cellSize = {width, height};
  grid.spacing = {0, gap};
  grid.columns = 1;
  return grid;
}

// The laptop stands on the apartment's desk, 4 m in front of where a new game begins; "Laptop" is the spot in front
// of it, within reach of the use action.
void BuildLaptop(CityContext& c) {
  // A laptop already held in the references is reused and fitted out here; otherwise a new one is
  // created and stored there.
  Engine& e = c.e;
  ReferanceManager& r = c.refs;
  if (!r.playerLaptop) r.playerLaptop = &e.CreateObject("PlayerLaptop");
  Object& laptop = *r.playerLaptop;
  // The laptop is at z 4 and the spot in front of it at z 2.5, which leaves 1.5 m between them.
  // Move one and the other has to follow to stay within reach.
  laptop.transform().SetPosition({0, 0.8f, 4});
  laptop.tag = "Usable";
  laptop.AddComponent<platform::BoxCollider>().size = {0.8f, 0.5f, 0.6f};
  // The handler captures the manager by reference, so the LevelManager has to live as long as the
  // laptop can be used.
  LevelManager& lm = c.lm;
  laptop.AddComponent<ActionReceiver>().Event.BindInScene([&lm] { lm.OnLaptopClickFromPlayerHouse(); },
                                                         "LevelManager.OnLaptopClickFromPlayerHouse");
  e.CreateObject("Laptop", &c.places.transform()).transform().SetPosition({0, 0, 2.5f});
}

// Row templates live under an inactive root that no canvas draws.
struct Templates {
  // Plain pointers to scene objects, which this struct does not own. BuildTemplates fills them and
  // the page builders pass them on to the references.
  Object* contact = nullptr;
  Object* order = nullptr;
  Object* chat = nullptr;
};

// Builds one specimen of each row kind. The children's creation order is a contract, spelled out
// by index above each row and tested in CheckDarkWebLayout, so a new part belongs at the end.
Templates BuildTemplates(Engine& e) {
  Templates t;
  Object& root = e.CreateObject("DarkWebTemplates");
  // Switching off the root hides all three templates together, while their own active flags are
  // left alone.
  root.SetActive(false);

  // Contact row: 0 name, 1 avatar, 2 status icon.
  Object& contact = RowButton(e, "ContactRow", root);
  At(Label(e, "ContactName", contact, ""), 40, 0, 380, 48);
  At(Label(e, "Avatar", contact, ""), -230, 0, 60, 48);
  Place(Picture(e, "Status", contact, ""), 240, 0, 40, 40);
  t.contact = &contact;

  // Order row: 0 icon, 1 grams, 2 price, 3 plus, 4 minus, 5 drug name.
  Object& order = RowButton(e, "OrderRow", root);
  // Not drawn: what a reader of the screen calls the row (name, grams and price).
  order.AddComponent<platform::Text>().SetAlpha(0);
  Place(Picture(e, "Icon", order, ""), -560, 0, 60, 60);
  At(Label(e, "Grams", order, "0g"), 60, 0, 160, 60);
  At(Label(e, "Price", order, "0c"), 230, 0, 160, 60);
  // Plus is created before Minus although it stands to the right of it (520 against 400). The
  // index counts here, not the place: 3 is plus and 4 is minus.
  At(Button(e, "Plus", order, "+"), 520, 0, 90, 60).AddComponent<platform::PointerTrigger>();
  At(Button(e, "Minus", order, "-"), 400, 0, 90, 60).AddComponent<platform::PointerTrigger>();
  At(Label(e, "DrugName", order, ""), -300, 0, 420, 60);
  t.order = &order;

  // Chat row: 0 name, 1 client's bubble, 2 player's bubble (each with its label first), 3 "You", 4 add-to-cart,
  // 5 cart label.
  Object& chat = e.CreateObject("ChatRow", &root.transform());
  // Unlike the other two templates, the chat row has no image or button of its own; what can be
  // clicked in it is the cart button.
  chat.AddComponent<platform::RectTransform>();
  At(Label(e, "ChatName", chat, ""), -450, 70, 300, 40);
  Object& theirs = At(Picture(e, "ClientBubble", chat, "bubble_client"), -250, 10, 650, 70);
  // The text goes inside the bubble as its child 0, so it moves and hides together with the
  // bubble's picture.
  At(Label(e, "BubbleText", theirs, ""), 0, 0, 630, 70);
  Object& mine = At(Picture(e, "PlayerBubble", chat, "bubble_player"), 250, -60, 650, 70);
  At(Label(e, "BubbleText", mine, ""), 0, 0, 630, 70);
  At(Label(e, "You", chat, "You"), 560, -10, 100, 40);
  // The cart button and the cart label share the place -400, -60, so showing both would draw one
  // on top of the other.
  At(Button(e, "CartButton", chat, "Add to Cart"), -400, -60, 300, 60);
  At(Label(e, "CartLabel", chat, ""), -400, -60, 360, 60);
  t.chat = &chat;
  return t;
}

// Sets up the scrolling column with its two headers and publishes the column and the row template,
// which is all that code adding contacts needs.
void BuildContactList(CityContext& c, Object& home, const Templates& t) {
  Engine& e = c.e;
  Object& scroll = Area(e, "Contacts", home, -620, -30, 560, 900);
  auto& view = scroll.AddComponent<platform::ScrollView>();
  Object& content = e.CreateObject("ContactsContent", &scroll.transform());
  auto& rt = content.AddComponent<platform::RectTransform>();
  // Anchors and pivot hold the content to the top edge at full width, so added height goes
  // downward. The zero in sizeDelta means as wide as the parent.
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 900};
  view.content = &rt;
  Rows(content, 560, 52, 6);
  // The suppliers header has to be child 0. The clients header is found by its tag instead, so
  // rows may be put between the two without breaking the search.
  Label(e, "SuppliersHeader", content, "<b>SUPPLIERS</b>");
  Label(e, "ClientsHeader", content, "<b>CLIENTS</b>").tag = "ClientNameUI";
  // Lays out the headers right away: the second one starts 58 units below the first.
  content.GetComponent<platform::GridLayout>()->Rebuild();
  c.refs.darkWebClientsContent = &content;
  c.refs.darkWebContactRowTemplate = t.contact;
}

// Child indexes on this page are 0 picture, 1 name, 2 description, 3 rows, 4 column captions, 5
// buy, 6 total, 7 message, 8 accepted. Inserting a part in the middle shifts those after it and
// makes CheckDarkWebLayout throw.
void BuildOrderPage(CityContext& c, Object& pages, const Templates& t) {
  Engine& e = c.e;
  LevelManager& lm = c.lm;
  ReferanceManager& r = c.refs;
  Object& page = build::Group(e, "OrderPage", pages, false);
  Place(Picture(e, "SupplierPicture", page, ""), -560, 330, 100, 100);
  At(Label(e, "SupplierName", page, ""), -100, 350, 800, 60);
  At(Label(e, "SupplierDescription", page, ""), -100, 290, 900, 50);
  // Four rows fit the 380 units of height: 4 * 80 + 3 * 10 = 350. A fifth would need 440.
  Object& rows = Area(e, "OrderItems", page, 0, 10, 1200, 380);
  Rows(rows, 1200, 80, 10);
  // The captions are drawn above the rows but created after them, since the rows must be child 3.
  At(Label(e, "Columns", page, "Drug                 Grams      Price"), 0, 240, 1200, 40);
  At(Button(e, "BuyButton", page, "Buy", [&lm] { lm.OnBuyBtnClickFromSupllierOderPanel(); },
            "LevelManager.OnBuyBtnClickFromSupllierOderPanel"),
     400, -280, 300, 80);
  // The box is switched off, not the label inside it, while the references get the label. Setting
  // the label's text is therefore not enough to show a total: its parent has to be switched on
  // too.
  Object& total = Area(e, "Total", page, -300, -280, 500, 80);
  Object& totalLabel = At(Label(e, "TotalLabel", total, ""), 0, 0, 500, 80);
  total.SetActive(false);
  At(Label(e, "OrderMessage", page, ""), 0, -360, 1200, 50).SetActive(false);
  // Centred where the buy button is, so it can take the button's place once the button is hidden.
  At(Label(e, "OrderAccepted", page, ""), 400, -280, 500, 80).SetActive(false);
  r.darkWebOrderPanel = &page;
  r.darkWebOrderItemParentPanel = &rows;
  r.darkWebSupplierTotalPriceInOrderPanel = &totalLabel;
  r.darkWebOrderRowTemplate = t.order;
}

// The reply buttons sit at the page's bottom edge: at height 8 they are up, at -100 below the screen.
void BuildChatPage(CityContext& c, Object& pages, const Templates& t) {
  // Child indexes on this page are 0 text bar, 1 scroll area, 2 send button, 3 header, 4 replies,
  // 5 status line. The text bar therefore comes first, though it is drawn near the bottom.
  Engine& e = c.e;
  LevelManager& lm = c.lm;
  ReferanceManager& r = c.refs;
  Object& page = build::Group(e, "ChatPage", pages, false);
  Object& bar = At(Button(e, "TextBar", page, "Tap to choose option...",
                          [&lm] { lm.OnTapHereTextEditBarClickFromDarkWebChatPanel(); },
                          "LevelManager.OnTapHereTextEditBarClickFromDarkWebChatPanel"),
                   -150, -330, 800, 70);
  Object& scroll = Area(e, "ChatScroll", page, 0, 0, 1200, 560);
  auto& view = scroll.AddComponent<platform::ScrollView>();
  // Anchored at the bottom, so the newest rows stay in sight and older ones rise out of view.
  Object& content = e.CreateObject("Messages", &scroll.transform());
  auto& rt = content.AddComponent<platform::RectTransform>();
  // The mirror image of the contact list: with anchors and pivot on the bottom edge, added height
  // goes upward.
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {0, 0};
  view.content = &rt;
  view.normalizedPosition = {0, 0};
  // Rows step by 190 + 10 = 200, so the 560 high window shows two whole rows and 160 units of a
  // third.
  Rows(content, 1200, 190, 10);
  At(Button(e, "SendButton", page, "Send", [&lm] { lm.OnSendButtonClickFromDarkWebChatPanel(); },
            "LevelManager.OnSendButtonClickFromDarkWebChatPanel"),
     420, -330, 250, 70);
  Object& header = Area(e, "ChatHeader", page, 0, 330, 1200, 60);
  At(Label(e, "ChatTitle", header, "Chat"), -300, 0, 500, 60);
  // Has to stay child 1 of the header, behind the title; it starts hidden.
  At(Label(e, "GoldMark", header, "<sprite=\"ProIcon\" index=0> GOLD CLIENT"), 300, 0, 500, 60).SetActive(false);
  Object& replies = e.CreateObject("ReplyButtons", &page.transform());
  auto& repliesRect = replies.AddComponent<platform::RectTransform>();
  // Anchor and pivot are both on the bottom edge, so y is the height of the group's lower edge
  // above the page's. The group is 90 high: at -100 its top is at -10, just out of sight, and at 8
  // it fills 8 to 98.
  repliesRect.anchorMin = repliesRect.anchorMax = {0.5f, 0};
  repliesRect.pivot = {0.5f, 0};
  repliesRect.sizeDelta = {1200, 90};
  repliesRect.anchoredPosition = {0, -100};
  Object& gotIt = At(Button(e, "GotItButton", replies, "Got it!"), -250, 0, 400, 80);
  Object& nope = At(Button(e, "NopeButton", replies, "Nope"), 250, 0, 400, 80);
  // Lies across the band at -330 that the text bar and the send button also occupy, so it starts
  // hidden and is meant to be shown in their stead.
  At(Label(e, "StatusLine", page, ""), 0, -330, 1200, 70).SetActive(false);
  r.darkWebChatPanel = &page;
  r.darkWebChatPerent = &content;
  r.darkWebChatRowTemplate = t.chat;
  r.darkWebGotItButtonInChatPanel = &gotIt;
  r.darkWebNopeButtonInChatPanel = &nope;
  r.darkWebActionButtonsParentInChatPanel = &replies;
  // The bar's label is its child 0. If there is none the reference becomes null, and
  // CheckDarkWebLayout then stops the build.
  r.darkWebTapTextEditBarTextInChatPanel = bar.transform().ChildOrNull(0) ? &bar.transform().GetChild(0).object() : nullptr;
}

// One slot per drug type: an icon with its grams below.
void BuildStockSummary(CityContext& c, Object& pages) {
  // The chain summary, frame, slots is walked by index from the pages area, so each level must
  // remain the first child of the one above.
  Engine& e = c.e;
  Object& summary = Area(e, "StockSummary", pages, 0, 425, 1240, 90);
  Object& frame = build::Group(e, "SummaryFrame", summary);
  Object& slots = build::Group(e, "SummarySlots", frame);
  for (int i = 0; i < kDrugTypeCount; ++i) {
    Object& slot = Picture(e, "Slot" + std::to_string(i), slots, "");
    // Slots step by 140 from -560: slot 0 is at -560, slot 4 at 0, slot 8 at 560. With labels 120
    // wide, slot 8 ends at 620, the edge of the 1240 wide strip, so nine is the most that fits.
    Place(slot, -560 + 140 * static_cast<float>(i), 10, 70, 70);
    At(Label(e, "SlotGrams", slot, ""), 0, -45, 120, 30);
    slot.SetActive(false);
  }
}

// Builds from the outside in: templates first because the pages need them, then frame, holder,
// screen and pages, and last the references and texts through which the managers reach it all.
void BuildDarkWebScreen(CityContext& c) {
  Engine& e = c.e;
  LevelManager& lm = c.lm;
  ReferanceManager& r = c.refs;
  Templates t = BuildTemplates(e);

  // The frame stays in place at normal scale for the laptop; the tablet slides it up from below the screen.
  Object& frame = build::Group(e, "DarkWebScreen", c.overlay);
  // The art must be the frame's child 0 and the holder child 1. The art is off to begin with,
  // which is the laptop's view.
  Object& art = Picture(e, "TabletArt", frame, "tablet_frame");
  Place(art, 0, 0, 1920, 1080);
  art.SetActive(false);
  Object& holder = build::Group(e, "ScreenHolder", frame);
  auto& screenImage = holder.AddComponent<platform::Image>();
  screenImage.sprite = platform::Sprite::Named("tablet_screen");
  // Disables the image component, not the object, so the panels inside the holder can still be
  // drawn.
  screenImage.SetEnabled(false);
  // Child 0 of the holder, so it is drawn behind the rest: the dark-web panel is child 1, the
  // status bar 2 and the call page 3.
  Object& backdrop = build::Panel(e, "Backdrop", holder, false);
  backdrop.GetComponent<platform::Image>()->color = platform::Color(0, 0, 0, 0.9f);
  Object& screen = build::Panel(e, "DarkWebPanel", holder, false);
  Object& status = build::Group(e, "TabletStatusBar", holder, false);
  At(Label(e, "TabletClock", status, "Tablet"), 0, 515, 400, 40);
  // Where the tablet shows a story-mission call.
  build::Group(e, "TabletCallPage", holder, false);

  At(Label(e, "DarkWebTitle", screen, "<b>DARK NET</b>"), -560, 440, 600, 60);
  // The wallet stays in sight while the HUD is hidden; reward rows fly to these places.
  Object& wallet = build::Group(e, "WalletBar", screen);
  // Added to the lists rather than assigned, so labels already in them are kept. Running this
  // twice would add a second set.
  r.playerMoney.emplace_back(&At(Label(e, "CashLabel", wallet, ""), -700, 500, 300, 60));
  r.playerGems.emplace_back(&At(Label(e, "GemsLabel", wallet, ""), -300, 500, 300, 60));
  r.playerRp.emplace_back(&At(Label(e, "RpLabel", wallet, ""), 100, 500, 300, 60));
  Object& signIn = build::Group(e, "SignInPage", screen);
  At(Label(e, "Welcome", signIn, "Anonymous access. Nothing is logged."), 0, 120, 1200, 60);
  Object& signInButton = At(Button(e, "SignInButton", signIn, "Sign In", [&lm] { lm.OnDarkWebSignInButtonClick(); },
                                   "LevelManager.OnDarkWebSignInButtonClick"),
                            0, -40, 420, 90);
  Object& pressed = At(Button(e, "SignInPressedButton", signIn, "Signing in..."), 0, -40, 420, 90);
  pressed.GetComponent<platform::Button>()->interactable = false;
  pressed.SetActive(false);
  Object& home = build::Group(e, "HomePage", screen, false);
  BuildContactList(c, home, t);
  // Spans -320 to 920, which leaves 20 units beside the contact list, whose right edge is at -340.
  Object& pages = Area(e, "Pages", home, 300, -70, 1240, 940);
  // These three calls fix the children of the pages area: 0 order page, 1 chat page, 2 stock
  // summary. The summary is looked up as child 2, so it has to come third.
  BuildOrderPage(c, pages, t);
  BuildChatPage(c, pages, t);
  BuildStockSummary(c, pages);
  // Last, so it is drawn over both pages.
  At(Button(e, "ExitButton", screen, "Exit", [&lm] { lm.ExitButtonClickFromDarkWebHomePanel(); },
            "LevelManager.ExitButtonClickFromDarkWebHomePanel"),
     820, 500, 200, 70);

  r.iPadPanel = &frame;
  r.darkWebPanel = &screen;
  r.darkWebSignInPanel = &signIn;
  r.darkWebSignInButton = &signInButton;
  r.darkWebSignInPressedButton = &pressed;
  r.darkWebHomePanel = &home;
  // The holder shrinks to fit the frame; the backdrop grows back to cover the whole screen behind it.
  r.darkwebScaleInIpadView = {0.92f, 0.92f, 1};
  r.darkwebScaleNormal = {1, 1, 1};
  r.blackOverlayIpadView = {1.09f, 1.09f, 1};
  r.blackOverlayNormalView = {1, 1, 1};
  r.ipadViewVerticaleShowPosition = 0;
  // The frame is 1080 high, so at -1100 its top edge is 20 units below the bottom of the screen.
  r.ipadViewVerticaleHidePosition = -1100;
  // The plain picture is at index 0 and the selected one at index 1, the reverse of the order in
  // the field's name.
  r.chatBoxSelectedAndUnSelected = {platform::Sprite::Named("chat_box"), platform::Sprite::Named("chat_box_selected")};
  r.chatBoxForGoldClient = platform::Sprite::Named("chat_box_gold");
  // Picked by position, so keep the order new, active, closed, none.
  r.darkWebOrderSprite = {platform::Sprite::Named("order_new"), platform::Sprite::Named("order_active"),
                          platform::Sprite::Named("order_closed"), platform::Sprite::Named("order_none")};
  r.nonTextButton = platform::Sprite::Named("video_button");
  r.getCreditsButton = platform::Sprite::Named("get_cash_button");
  r.upgradeBagButton = platform::Sprite::Named("upgrade_bag_button");
  r.showFreeTipsUntillLevel = 2;

  lm.textForReachMaxClient = "You can't take more orders now. Deliver the ones you accepted first.";
  lm.maxQuantityReachedText = "That's the most this supplier sells you at your level.";
  lm.textForInsufficientDrugs = "You don't have the drugs for this order. Order them from a supplier first.";
  lm.OrderPlacedCollectItFirstText = "Your order is on its way. Collect it first.";
  lm.textForZeroDrugSelectedInDarkWeb = "Choose how many grams you want first.";
  lm.textForInsufficientStorageInDarkWeb = "Your bag and pockets can't hold that much. Get a bigger bag.";
  lm.textForMakeStorageEmptyInDarkWeb = "Make room in your bag and pockets first (store some drugs at home).";
}

// The strip slides down from above the top edge; the phone rises from below the bottom right corner, peeking for a
// notice and standing fully up for the summary and calls.
void BuildPhone(CityContext& c) {
  Engine& e = c.e;
  ReferanceManager& r = c.refs;
  // The buttons below capture this component by reference, so it has to outlive the strip and the
  // phone.
  MobileManager& phone = c.managers.AddComponent<MobileManager>();
  phone.canShowMobile = false;
  phone.massageForNewOrders = "new orders";
  phone.massageForActiveOrders = "active orders";
  phone.massageForClosedOrders = "closed orders";
  phone.textListAfterName = {"is looking for you.", "wants to buy.", "sent you a message."};

  Object& strip = e.CreateObject("MobileNotify", &c.overlay.transform());
  auto& stripRect = strip.AddComponent<platform::RectTransform>();
  // With anchor and pivot on the top edge, y is the strip's offset from the top of the screen. At
  // 200 the 110 high strip ends 90 units above the edge; at -20 it hangs just below it.
  stripRect.anchorMin = stripRect.anchorMax = {0.5f, 1};
  stripRect.pivot = {0.5f, 1};
  stripRect.sizeDelta = {1100, 110};
  stripRect.anchoredPosition = {0, 200};
  strip.AddComponent<platform::Image>();
  strip.AddComponent<platform::Button>().onClick.BindInScene([&phone] { phone.OnMobileClick(); },
                                                             "MobileManager.OnMobileClick");
  Object& bar = build::Group(e, "NoticeBar", strip);
  auto& barImage = bar.AddComponent<platform::Image>();
  // The bar's picture covers the strip, so it is kept from catching clicks meant for the strip's
  // own button.
  barImage.raycastTarget = false;
  Object& holder = build::Group(e, "NoticeTextHolder", bar);
  At(Label(e, "NoticeText", holder, ""), -80, 0, 820, 90);
  At(Label(e, "GoldMarker", bar, "<sprite=\"ProIcon\" index=0>"), -500, 0, 80, 80).SetActive(false);
  At(Button(e, "NoticeOkayButton", strip, "Okay", [&phone] { phone.OnOkayNotifierButtonClick(); },
            "MobileManager.OnOkayNotifierButtonClick"),
     430, 0, 180, 80);

  Object& mobile = e.CreateObject("Mobile", &c.overlay.transform());
  auto& mobileRect = mobile.AddComponent<platform::RectTransform>();
  // Anchored by its bottom right corner, so y is the height of the phone's lower edge. It is 900
  // high: at -1000 nothing shows, at -600 the top 300 units peek out, and at 40 it stands clear of
  // the edge.
  mobileRect.anchorMin = mobileRect.anchorMax = {1, 0};
  mobileRect.pivot = {1, 0};
  mobileRect.sizeDelta = {560, 900};
  mobileRect.anchoredPosition = {-40, -1000};
  mobile.AddComponent<platform::Image>().color = platform::Color(0.1f, 0.1f, 0.12f, 1);
  Object& notice = build::Group(e, "NoticePage", mobile);
  At(Label(e, "PhoneTitle", notice, "<b>Messages</b>"), 0, 400, 500, 50);
  Object& textHolder = Area(e, "TextHolder", notice, 0, 250, 500, 200);
  At(Label(e, "PhoneText", textHolder, ""), 0, 0, 500, 200);
  Place(Picture(e, "SwipeUpArrow", notice, "swipe_up"), 0, 380, 60, 60);
  Object& summary = Area(e, "OrderSummary", notice, 0, -80, 500, 300);
  // The rows stand at y 100, 0 and -100, each 80 high, and start hidden. They are told apart by
  // index.
  for (int i = 0; i < 3; ++i) {
    Object& row = Area(e, "Row" + std::to_string(i), summary, 0, 100 - 100 * static_cast<float>(i), 500, 80);
    At(Label(e, "SummaryText", row, ""), 0, 0, 500, 80);
    row.SetActive(false);
  }
  // Has to be the phone's child 1, after the notice page.
  Object& call = build::Group(e, "CallPage", mobile, false);
  At(Label(e, "Caller", call, "Incoming call..."), 0, 200, 500, 80);
  At(Button(e, "AcceptButton", call, "Accept", [&phone] { phone.AcceptMissionCall(); },
            "MobileManager.AcceptMissionCall"),
     -130, -300, 220, 90);
  At(Button(e, "RejectButton", call, "Reject", [&phone] { phone.rejectMissionCall(); },
            "MobileManager.rejectMissionCall"),
     130, -300, 220, 90);

  r.mobile = &mobile;
  r.mobileNotify = &strip;
  // The hide positions repeat the y values given to the phone (-1000) and the strip (200) when
  // they were created. Change both together, or the first slide will not start from where the
  // object stands.
  r.mobileHidePosition = {0, -1000, 0};
  r.mobileDefultPosition = {0, -600, 0};
  r.mobileFullViewPosition = {0, 40, 0};
  r.mobileNotifyHidePosition = {0, 200, 0};
  r.mobileNotifyDefultPosition = {0, -20, 0};
  r.mobileNotificationBar = {platform::Sprite::Named("notify_bar"), platform::Sprite::Named("notify_bar_gold")};
  // Comes after the list is filled, since it takes the plain bar from index 0.
  barImage.sprite = r.mobileNotificationBar[0];
}

// The dark-web code and the phone address these parts by position and tag.
void CheckDarkWebLayout(CityContext& c) {
  // Throws at build time, so a part that was moved or left out is reported with the expected
  // layout rather than turning up later as a wrong or null child.
  auto require = [](bool ok, const std::string& what) {
    if (!ok) throw std::logic_error("city layout (dark web): " + what);
  };
  // Gives null for a null parent as well as for a missing index. Lookups can therefore be nested
  // freely, and a gap at any depth ends as a failed check.
  auto child = [](Object* o, int i) -> Object* {
    platform::Transform* t = o ? o->transform().ChildOrNull(i) : nullptr;
    return t ? &t->object() : nullptr;
  };
  auto text = [](Object* o) { return o && o->GetComponent<platform::Text>(); };
  auto button = [](Object* o) { return o && o->GetComponent<platform::Button>(); };
  auto image = [](Object* o) { return o && o->GetComponent<platform::Image>(); };
  ReferanceManager& r = c.refs;
  Object* holder = child(r.iPadPanel.get(), 1);
  require(child(r.iPadPanel.get(), 0) && image(holder) && child(holder, 3), "tablet frame: 0 art, 1 holder of four");
  // Compares identity, not just presence: the panel in the references must be the very object
  // found at that index.
  require(child(holder, 1) == r.darkWebPanel.get(), "the screen is the holder's child 1");
  Object* list = r.darkWebClientsContent.get();
  bool header = false;
  // Starts at 1 because child 0 is the suppliers header. A null list skips the loop and fails in
  // the check below.
  for (int i = 1; list && i < list->transform().childCount(); ++i) header = header || child(list, i)->CompareTag("ClientNameUI");
  require(list && child(list, 0) && header, "contact list: a first child and a clients header");
  Object* contact = r.darkWebContactRowTemplate.get();
  require(button(contact) && image(contact) && text(child(contact, 0)) && text(child(contact, 1)) &&
              image(child(contact, 2)),
          "contact row: 0 name, 1 avatar, 2 status");
  // Index 4, the column captions, is left out of the check because nothing here looks it up.
  Object* order = r.darkWebOrderPanel.get();
  require(image(child(order, 0)) && text(child(order, 1)) && text(child(order, 2)) &&
              child(order, 3) == r.darkWebOrderItemParentPanel.get() && button(child(order, 5)) && child(order, 6) &&
              text(child(order, 7)) && text(child(order, 8)),
          "order page: 0 picture, 1 name, 2 description, 3 rows, 5 buy, 6 total, 7 message, 8 accepted");
  Object* row = r.darkWebOrderRowTemplate.get();
  require(button(row) && image(child(row, 0)) && text(child(row, 1)) && text(child(row, 2)) &&
              button(child(row, 3)) && button(child(row, 4)) && text(child(row, 5)),
          "order row: 0 icon, 1 grams, 2 price, 3 plus, 4 minus, 5 name");
  // The pages area has no reference of its own, so it is reached as the order page's parent; a
  // missing order page ends in null here and fails the next check.
  platform::Transform* pages = order ? order->transform().parent() : nullptr;
  Object* slots = child(child(child(pages ? &pages->object() : nullptr, 2), 0), 0);
  // Slot 0 stands for the rest, since one loop makes them all alike.
  require(slots && slots->transform().childCount() >= kDrugTypeCount && text(child(child(slots, 0), 0)),
          "stock summary: a slot per drug with its grams label");
  Object* chat = r.darkWebChatPanel.get();
  require(button(child(chat, 0)) && button(child(chat, 2)) && child(child(chat, 3), 1) &&
              child(chat, 4) == r.darkWebActionButtonsParentInChatPanel.get() && text(child(chat, 5)),
          "chat page: 0 and 2 text bar, 3 header with gold mark, 4 replies, 5 status");
  Object* talk = r.darkWebChatRowTemplate.get();
  require(text(child(talk, 0)) && text(child(child(talk, 1), 0)) && text(child(child(talk, 2), 0)) &&
              text(child(talk, 3)) && button(child(talk, 4)) && text(child(talk, 5)),
          "chat row: 0 name, 1 and 2 bubbles, 3 You, 4 cart button, 5 cart label");
  require(text(r.darkWebTapTextEditBarTextInChatPanel.get()), "the text bar's label");
  Object* strip = r.mobileNotify.get();
  require(text(child(child(child(strip, 0), 0), 0)) && child(child(strip, 0), 1) && button(child(strip, 1)),
          "strip: 0 bar (0 text holder, 1 gold marker), 1 okay");
  Object* notice = child(r.mobile.get(), 0);
  Object* rows = child(notice, 3);
  // Finding a label in row 2 also shows that rows 0 and 1 exist.
  require(text(child(child(notice, 1), 0)) && child(notice, 2) && rows && text(child(child(rows, 2), 0)) &&
              child(r.mobile.get(), 1),
          "phone: 0 notice page (1 text, 2 arrow, 3 three rows), 1 call page");
  require(r.mobileNotificationBar.size() == 2 && r.darkWebOrderSprite.size() == 4 &&
              r.chatBoxSelectedAndUnSelected.size() == 2,
          "pictures: two bars, four status icons, two chat boxes");
}

}  // namespace

// The overlay, the places object and the managers object must exist before this call. The check
// runs last because it reads references that the screen and phone builders fill in.
void BuildCityDarkWeb(CityContext& c) {
  BuildLaptop(c);
  BuildDarkWebScreen(c);
  BuildPhone(c);
  CheckDarkWebLayout(c);
}

}  // namespace scenes
