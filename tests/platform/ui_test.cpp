// Widgets and the finger: rectangles, listeners, value widgets, grids, and taps that reach a button only when a
// player's touch would.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// A 1920x1080 canvas and helpers that lay widgets out on it (positions from the screen centre).
class Ui : public testing_support::EngineTest {
 protected:
  // Member initialisers run in declaration order once the EngineTest base is built, so this canvas
  // exists before the body of each test starts and is the first canvas made, with sort order 0.
  Object& canvasObj = MakeCanvas("Canvas", 0);
  Object& MakeCanvas(const std::string& name, int sortOrder) {
    Object& o = engine.CreateObject(name);
    o.AddComponent<Canvas>().sortOrder = sortOrder;
    return o;
  }
  // The object hangs under the parent from creation, so siblings stand in the order of these
  // calls, which the drawing-order tests rely on. The position is the offset of the widget's pivot
  // from its anchor, both at the centre unless a test changes them.
  Object& Widget(const std::string& name, Object& parent, Vector2 pos = {}, Vector2 size = {100, 100}) {
    Object& o = engine.CreateObject(name, &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
  }
  // A full-screen image that takes touches.
  Object& Blocker(const std::string& name, Object& parent) {
    Object& o = Widget(name, parent);
    auto& rt = *o.GetComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta make the rectangle equal to the parent's,
    // so it fills the screen when the parent is a canvas itself.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    o.AddComponent<Image>();
    return o;
  }
  Object& MakeButton(const std::string& name, Object& parent, Vector2 pos = {}, const std::string& label = "") {
    Object& o = Widget(name, parent, pos, {200, 80});
    o.AddComponent<Image>();
    // The name is captured by copy because the listener runs long after the parameter has gone.
    // Each click appends to clicks, so that vector shows both which buttons fired and in what
    // order.
    o.AddComponent<Button>().onClick.AddListener([this, name] { clicks.push_back(name); });
    // The label becomes child 0 of the button, which later tests fetch with GetChild(0). An empty
    // label adds no child at all.
    if (!label.empty()) Widget("Label", o, {}, {200, 80}).AddComponent<Text>(label);
    return o;
  }
  std::vector<std::string> clicks;
};

// Rectangles are given as left, bottom, width, height in pixels from the lower left corner. The
// centred one has its middle at (960 + 10, 540 + 20) = (970, 560); taking off half of 100x50 gives
// (920, 535).
TEST_F(Ui, ScreenRectFollowsAnchorsPivotAndParentScale) {
  Object& centred = Widget("centred", canvasObj, {10, 20}, {100, 50});
  // Once the anchors span the parent, the size delta is added to the parent's size: 1920 - 100 =
  // 1820 and 1080 - 100 = 980, which leaves a margin of 50 on each side.
  Object& stretched = Widget("stretched", canvasObj, {}, {-100, -100});
  auto& s = *stretched.GetComponent<RectTransform>();
  s.anchorMin = {0, 0};
  s.anchorMax = {1, 1};
  Object& corner = Widget("corner", canvasObj, {20, -30}, {200, 100});
  auto& c = *corner.GetComponent<RectTransform>();
  // Anchor and pivot both sit at the top left, so the offset (20, -30) places the widget's own top
  // left corner at (20, 1050). Its bottom edge is 100 lower, at 950.
  c.anchorMin = c.anchorMax = c.pivot = {0, 1};
  Object& parent = Widget("parent", canvasObj, {}, {400, 400});
  parent.transform().localScale = {0.5f, 0.5f, 1};
  // The parent's scale of 0.5 halves both the offset and the size of the child: its centre is at
  // 960 + 50 = 1010 and it is 50 wide. It spans x 985 to 1035, so 1000 is inside and 1040 is
  // outside.
  Object& child = Widget("child", parent, {100, 0}, {100, 100});

  EXPECT_EQ(ScreenRectOf(centred), (Rect{920, 535, 100, 50}));
  EXPECT_EQ(ScreenRectOf(stretched), (Rect{50, 50, 1820, 980}));
  EXPECT_EQ(ScreenRectOf(corner), (Rect{20, 950, 200, 100}));
  EXPECT_EQ(ScreenRectOf(parent), (Rect{860, 440, 200, 200}));
  EXPECT_EQ(ScreenRectOf(child), (Rect{985, 515, 50, 50}));
  EXPECT_TRUE(child.GetComponent<RectTransform>()->Contains({1000, 530}));
  EXPECT_FALSE(child.GetComponent<RectTransform>()->Contains({1040, 530}));
}

TEST_F(Ui, SceneBindingsAreKeptApartFromRunTimeListeners) {
  Object& o = Widget("b", canvasObj);
  auto& button = o.AddComponent<Button>();
  std::vector<std::string> calls;
  button.onClick.AddListener([&] { calls.push_back("runtime1"); });
  // Bound second but called first: scene bindings run ahead of the run-time listeners, which keep
  // the order they were added in.
  button.onClick.BindInScene([&] { calls.push_back("scene"); }, "Shop.Open");
  auto token = button.onClick.AddListener([&] { calls.push_back("runtime2"); });

  button.onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "runtime1", "runtime2"}));

  calls.clear();
  button.onClick.RemoveListener(token);
  button.onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "runtime1"}));

  calls.clear();
  // This clears the run-time list alone. The scene binding still runs and can still be listed by
  // its name.
  button.onClick.RemoveAllListeners();
  button.onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
  EXPECT_EQ(button.onClick.SceneBindingNames(), (std::vector<std::string>{"Shop.Open"}));

  // A copy of a template keeps what was authored, not what code added to the original.
  button.onClick.AddListener([&] { calls.push_back("runtime3"); });
  // The copied binding holds a reference to the same calls vector, so an invoke on the copy is
  // recorded here too. Had runtime3 been copied along, it would show up after "scene".
  Object& copy = engine.Instantiate(o, &canvasObj.transform());
  calls.clear();
  copy.GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
}

// An invoke works through the listeners that were there when it began. The outer one therefore
// still reaches "second" after the first listener has removed it, while the nested one finds just
// "added". The last invoke no longer finds "first", so nothing more is added.
TEST_F(Ui, ListenersChangedDuringAnInvokeTakeEffectAtTheNextOne) {
  Object& o = Widget("b", canvasObj);
  UiEvent<>& clicked = o.AddComponent<Button>().onClick;
  std::vector<std::string> calls;
  bool nested = false;
  clicked.AddListener([&] {
    calls.push_back("first");
    // It removes itself with the rest and still runs to its end; the invoke inside sees the lists as they now are.
    clicked.RemoveAllListeners();
    clicked.AddListener([&] { calls.push_back("added"); });
    // The flag lets the listener start one nested invoke at most. If the removal did not take
    // effect at once, the nested invoke would come back here and recurse without end.
    if (!std::exchange(nested, true)) clicked.Invoke();
    calls.push_back("first done");
  });
  clicked.AddListener([&] { calls.push_back("second"); });

  clicked.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added", "first done", "second"}));
  calls.clear();
  clicked.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

TEST_F(Ui, ThrowingListenerIsLoggedAndTheOthersStillRun) {
  ExpectErrors();
  Object& o = MakeButton("Buy", canvasObj);
  // The throwing call is a scene binding, so it runs before the listener that MakeButton added.
  // "Buy" in clicks therefore proves that the invoke went on after the exception, and the tap
  // still counts as a click.
  o.GetComponent<Button>()->onClick.BindInScene([] { throw std::runtime_error("shop broke"); }, "Shop.Buy");
  auto result = ui::Tap(o);
  EXPECT_TRUE(result.clicked) << result.reason;
  EXPECT_EQ(clicks, (std::vector<std::string>{"Buy"}));
  EXPECT_TRUE(log_.ContainsError("shop broke"));
}

TEST_F(Ui, ImageFillIsClampedAndColourIsNot) {
  auto& image = Widget("img", canvasObj).AddComponent<Image>();
  // Pairs of input and expected result: values below 0 become 0, values above 1 become 1, and
  // those between are kept exactly, so plain equality is enough.
  const std::pair<float, float> fills[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}};
  for (auto [in, out] : fills) {
    image.SetFillAmount(in);
    EXPECT_EQ(image.fillAmount(), out) << in;
  }
  image.color = {2, -1, 0.5f, 1.5f};
  EXPECT_EQ(image.color, (Color{2, -1, 0.5f, 1.5f}));

  // The name of an atlas sprite is the atlas name and the index joined by an underscore. The size
  // given here is what SetNativeSize copies into the size delta.
  image.sprite = Sprite::FromAtlas("Map Atlas 2", 7, {64, 32});
  EXPECT_EQ(image.sprite.name, "Map Atlas 2_7");
  image.SetNativeSize();
  EXPECT_EQ(image.object().GetComponent<RectTransform>()->sizeDelta, (Vector2{64, 32}));
  image.sprite = Sprite::Named("cash");  // native size unknown: the size stays
  image.SetNativeSize();
  EXPECT_EQ(image.object().GetComponent<RectTransform>()->sizeDelta, (Vector2{64, 32}));
}

TEST_F(Ui, ValueWidgetsNotifyOnlyWhenAskedAndWhenTheValueChanges) {
  Object& o = Widget("settings", canvasObj);
  auto& slider = o.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  std::vector<float> seen;
  // The listener gets the value after clamping, so setting 42 reports 10. The silent change to 2
  // leaves no entry but is what value() returns.
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider.SetValue(3.5f);
  slider.SetValue(3.5f);  // unchanged: no notice
  slider.SetValue(42);    // clamped
  slider.SetValueWithoutNotify(2);
  EXPECT_EQ(seen, (std::vector<float>{3.5f, 10}));
  EXPECT_EQ(slider.value(), 2);
  // With whole numbers on, a set value is rounded to the nearest one, 6.6 to 7, not cut down to 6.
  slider.wholeNumbers = true;
  slider.SetValue(6.6f);
  EXPECT_EQ(slider.value(), 7);

  auto& toggle = o.AddComponent<Toggle>();
  std::vector<bool> flips;
  toggle.onValueChanged.AddListener([&](bool on) { flips.push_back(on); });
  toggle.SetIsOn(true);
  toggle.SetIsOn(true);
  // Switching off silently still changes the state, so the next SetIsOn(true) counts as a change
  // and gives the second entry. The repeated call before it gave none.
  toggle.SetIsOnWithoutNotify(false);
  toggle.SetIsOn(true);
  EXPECT_EQ(flips, (std::vector<bool>{true, true}));

  auto& field = o.AddComponent<InputField>();
  std::vector<std::string> edits;
  field.onValueChanged.AddListener([&](const std::string& t) { edits.push_back("changed " + t); });
  field.onEndEdit.AddListener([&](const std::string& t) { edits.push_back("end " + t); });
  field.SetText("Bob");
  field.SetTextWithoutNotify("Bobby");
  // The end of an edit reports the text as it stands, including what was set without notice: "end
  // Bobby" comes with no "changed Bobby" before it.
  field.EndEdit();
  EXPECT_EQ(edits, (std::vector<std::string>{"changed Bob", "end Bobby"}));
}

TEST_F(Ui, GridPlacesChildrenOnlyWhenRebuilt) {
  Object& gridObj = Widget("grid", canvasObj, {}, {400, 400});
  auto& grid = gridObj.AddComponent<GridLayout>();
  grid.cellSize = {100, 50};
  grid.spacing = {10, 5};
  grid.columns = 2;
  std::vector<Object*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(&Widget("cell" + std::to_string(i), gridObj, {1, 1}, {7, 7}));
  cells[1]->SetActive(false);  // inactive cells take no place
  // This returns a copy of the position at the time of the call, so each check reads the current
  // layout.
  auto pos = [&](int i) { return cells[i]->GetComponent<RectTransform>()->anchoredPosition; };

  EXPECT_EQ(pos(0), (Vector2{1, 1}));
  // Rebuild lays the active cells out from the grid's top left corner, row by row. Cell 0 has its
  // centre at (50, -25). Cell 2 takes the second column because cell 1 is skipped: 100 + 10 + 50 =
  // 160. Cell 3 starts the second row: -(50 + 5 + 25) = -80.
  grid.Rebuild();
  EXPECT_EQ(pos(0), (Vector2{50, -25}));
  EXPECT_EQ(pos(2), (Vector2{160, -25}));
  EXPECT_EQ(pos(3), (Vector2{50, -80}));
  EXPECT_EQ(pos(1), (Vector2{1, 1}));
  // The grid's top left corner is at (760, 740), so the centre of cell 3 is at (810, 660). Taking
  // off half of 100x50 gives (760, 635), which shows that the cell's size and anchors were set as
  // well as its position.
  EXPECT_EQ(ScreenRectOf(*cells[3]), (Rect{760, 635, 100, 50}));

  Object& late = Widget("late", gridObj, {1, 1});
  cells[0]->GetComponent<RectTransform>()->anchoredPosition = {0, 300};  // a tween moving a cell is left alone
  // Passing frames do not trigger a layout: both the new cell and the moved one stay where they
  // were put until the next Rebuild, which gives the new cell the fourth place.
  engine.Step(3);
  EXPECT_EQ(late.GetComponent<RectTransform>()->anchoredPosition, (Vector2{1, 1}));
  EXPECT_EQ(pos(0), (Vector2{0, 300}));
  grid.Rebuild();
  EXPECT_EQ(late.GetComponent<RectTransform>()->anchoredPosition, (Vector2{160, -80}));
}

TEST_F(Ui, GradientBlendsNeighbouringKeys) {
  // Times outside the keys hold the nearest key's colour. At 0.5, halfway from 0.25 to 0.75, every
  // channel is the mean of the two, alpha included. A gradient without keys is white.
  Gradient g{{{0.25f, Color{0, 0, 0, 1}}, {0.75f, Color{1, 0.5f, 0, 0}}}};
  EXPECT_EQ(g.Evaluate(0), (Color{0, 0, 0, 1}));
  EXPECT_EQ(g.Evaluate(0.5f), (Color{0.5f, 0.25f, 0, 0.5f}));
  EXPECT_EQ(g.Evaluate(1), (Color{1, 0.5f, 0, 0}));
  EXPECT_EQ(Gradient{}.Evaluate(0.5f), Color::White());
}

// ---- taps that must be refused, one scene each

class TapRefused;
// One row of the table below. The setup spoils a scene in which the tap would otherwise work, and
// the reason need only be a part of the message. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct Refusal {
  const char* name;
  std::function<Object&(TapRefused& t, Object& button)> setup;  // returns the object to tap
  const char* reason;
};

// The helpers are protected in Ui; the using declarations make them public so that the setup
// lambdas, which are not members, can call them.
class TapRefused : public Ui, public ::testing::WithParamInterface<Refusal> {
 public:
  using Ui::Blocker;
  using Ui::canvasObj;
  using Ui::MakeButton;
  using Ui::MakeCanvas;
  // The panel puts a parent between canvas and button, so a case can spoil an ancestor instead of
  // the button itself. It is also why the expected paths read 'Canvas/Panel/Play'.
  Object& panel = Widget("Panel", canvasObj, {}, {800, 600});
};

TEST_P(TapRefused, SaysWhyAndClicksNothing) {
  Object& button = MakeButton("Play", panel, {}, "Play");
  // The setup runs when the button is already in place, so whatever it adds comes later in the
  // drawing order. What it returns need not be the button: NoButton returns the label.
  Object& target = GetParam().setup(*this, button);
  auto result = ui::Tap(target);
  EXPECT_FALSE(result.clicked);
  EXPECT_NE(result.reason.find(GetParam().reason), std::string::npos) << result.reason;
  EXPECT_TRUE(clicks.empty());
}

// The object must have a parent, since the result is dereferenced unchecked.
Object& ParentOf(Object& o) { return o.transform().parent()->object(); }

// The lambdas spell out their return type because a deduced one would drop the reference. Covering
// follows drawing order: Popup comes after Panel on the same canvas, and Dim is on a canvas with
// order 5 against 0. Inner covers Play although it is its child, because it has a button of its
// own. For OffScreen the centre lands at x 960 + 2000 = 2960, past the right edge at 1920.
const Refusal kRefusals[] = {
    {"Inactive", [](TapRefused&, Object& b) -> Object& { b.SetActive(false); return b; },
     "'Canvas/Panel/Play' is inactive"},
    {"ParentInactive", [](TapRefused&, Object& b) -> Object& { ParentOf(b).SetActive(false); return b; },
     "is hidden: 'Canvas/Panel' is inactive"},
    {"Destroyed", [](TapRefused&, Object& b) -> Object& { Destroy(b); return b; }, "is destroyed"},
    {"NoButton", [](TapRefused&, Object& b) -> Object& { return b.transform().GetChild(0).object(); },
     "has no button"},
    {"ButtonDisabled",
     [](TapRefused&, Object& b) -> Object& { b.GetComponent<Button>()->SetEnabled(false); return b; },
     "has its button disabled"},
    {"NotInteractable",
     [](TapRefused&, Object& b) -> Object& { b.GetComponent<Button>()->interactable = false; return b; },
     "is not interactable"},
    {"GroupNotInteractable",
     [](TapRefused&, Object& b) -> Object& { ParentOf(b).AddComponent<CanvasGroup>().interactable = false; return b; },
     "the CanvasGroup of 'Canvas/Panel' is not"},
    {"GroupFadedOut",
     [](TapRefused&, Object& b) -> Object& { ParentOf(b).AddComponent<CanvasGroup>().alpha = 0; return b; },
     "the CanvasGroup of 'Canvas/Panel' has alpha 0"},
    {"GroupLetsTouchesThrough",
     [](TapRefused&, Object& b) -> Object& { b.AddComponent<CanvasGroup>().blocksRaycasts = false; return b; },
     "lets them through"},
    {"CoveredByLaterSibling",
     [](TapRefused& t, Object& b) -> Object& { t.Blocker("Popup", t.canvasObj); return b; },
     "is covered by 'Canvas/Popup'"},
    {"CoveredByHigherCanvas",
     [](TapRefused& t, Object& b) -> Object& { t.Blocker("Dim", t.MakeCanvas("Top", 5)); return b; },
     "is covered by 'Top/Dim'"},
    {"CoveredByOwnChildButton", [](TapRefused& t, Object& b) -> Object& { t.MakeButton("Inner", b); return b; },
     "is covered by 'Canvas/Panel/Play/Inner'"},
    {"OffScreen",
     [](TapRefused&, Object& b) -> Object& { b.GetComponent<RectTransform>()->anchoredPosition = {2000, 0}; return b; },
     "is off-screen"},
    {"ScaledToNothing", [](TapRefused&, Object& b) -> Object& { b.transform().localScale = {0, 0, 1}; return b; },
     "has no area on screen"},
    {"CanvasDisabled",
     [](TapRefused& t, Object& b) -> Object& { t.canvasObj.GetComponent<Canvas>()->SetEnabled(false); return b; },
     "the canvas of 'Canvas' is disabled"},
    {"NotUnderACanvas", [](TapRefused&, Object& b) -> Object& { b.transform().SetParent(nullptr); return b; },
     "is not under a canvas"},
    {"NoRaycastTarget",
     [](TapRefused&, Object& b) -> Object& { b.GetComponent<Image>()->raycastTarget = false; return b; },
     "has no raycast target"},
};

INSTANTIATE_TEST_SUITE_P(Ui, TapRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- taps that get through

TEST_F(Ui, TapReachesButtonWhenWhatLiesAboveLetsTouchesThrough) {
  Object& button = MakeButton("Play", canvasObj, {}, "Play");
  Object& glass = Blocker("Glass", canvasObj);  // drawn above, but its group takes no touches
  glass.AddComponent<CanvasGroup>().blocksRaycasts = false;
  Object& shade = Blocker("Shade", canvasObj);  // drawn above, not a raycast target
  shade.GetComponent<Image>()->raycastTarget = false;
  Object& low = MakeCanvas("Low", -1);  // a lower sort order is drawn below, whatever the hierarchy says
  // This image fills the screen and was made last, so it would take the tap if creation order
  // outweighed the sort order.
  Blocker("Backdrop", low);

  auto result = ui::Tap(button);
  EXPECT_TRUE(result.clicked) << result.reason;
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

  // A label that takes touches still hands the tap to its button.
  button.transform().GetChild(0).object().GetComponent<Text>()->raycastTarget = true;
  result = ui::Tap(button);
  EXPECT_TRUE(result.clicked) << result.reason;
  // The hit is the topmost object under the finger and the receiver is the one that gets the
  // click, found by going up from the label to its parent. The count of two is one click for each
  // tap.
  EXPECT_EQ(result.hit, &button.transform().GetChild(0).object());
  EXPECT_EQ(result.receiver, &button);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Ui, TapAtDeliversToTheTopTarget) {
  // The three widgets stand apart so that each tap has one candidate: the pad's centre is at 960 -
  // 400 = 560, the locked button's at 1360, and the sign's at (960, 840).
  Object& pad = Widget("Pad", canvasObj, {-400, 0}, {300, 300});
  pad.AddComponent<Image>();
  auto& trigger = pad.AddComponent<PointerTrigger>();
  std::vector<std::string> events;
  trigger.onDown.AddListener([&](const PointerData& d) { events.push_back("down " + std::to_string(int(d.position.x))); });
  trigger.onUp.AddListener([&](const PointerData&) { events.push_back("up"); });
  trigger.onClick.AddListener([&](const PointerData&) { events.push_back("click"); });
  Object& locked = MakeButton("Locked", canvasObj, {400, 0});
  locked.GetComponent<Button>()->interactable = false;
  Widget("Sign", canvasObj, {0, 300}).AddComponent<Image>();

  // One tap sends down, up and click in that order, and the down event carries the screen position
  // of the tap. A pointer trigger counts as clicked without any button.
  EXPECT_TRUE(ui::TapAt({560, 540}).clicked);
  EXPECT_EQ(events, (std::vector<std::string>{"down 560", "up", "click"}));

  auto r = ui::TapAt({1360, 540});
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("not interactable"), std::string::npos) << r.reason;

  // The sign's image takes the touch, but neither it nor its canvas has anything to receive it.
  // That is a different refusal from the last tap, at (5, 5), where no widget lies under the
  // point.
  r = ui::TapAt({960, 840});
  EXPECT_FALSE(r.clicked);
  EXPECT_NE(r.reason.find("has no button or pointer trigger"), std::string::npos) << r.reason;

  r = ui::TapAt({5, 5});
  EXPECT_FALSE(r.clicked);
  EXPECT_EQ(r.reason, "nothing takes touches at (5, 5)");
  EXPECT_TRUE(clicks.empty());
}

// ---- what the screen shows

TEST_F(Ui, ListingsShowVisibleWidgetsInDrawingOrder) {
  Object& popupCanvas = MakeCanvas("Popups", 10);  // built before the HUD, drawn above it
  Object& dialog = Widget("Dialog", popupCanvas, {}, {600, 400});
  Widget("Title", dialog, {0, 150}, {500, 60}).AddComponent<Text>("<b>Sell</b> <sprite=\"cash\" index=0>");
  MakeButton("Yes", dialog, {-100, -100}, "<color=#0F0>Yes</color>");
  MakeButton("NoLabel", dialog, {100, -100});

  Object& hud = Widget("Hud", canvasObj, {}, {1920, 1080});
  Widget("Cash", hud, {0, 400}).AddComponent<Text>("$ 120");
  MakeButton("Menu", hud, {-800, 400}, "Menu");
  // From here on come the cases a listing must leave out, each for its own reason: a disabled
  // component, text that is empty once its tags are gone, a colour with alpha 0, a place off the
  // screen (centre at x 3960), a faded group and an inactive object.
  Widget("Hidden", hud).AddComponent<Text>("gone").SetEnabled(false);
  Widget("Empty", hud).AddComponent<Text>("<b></b>");
  Widget("Clear", hud).AddComponent<Text>("see-through").color.a = 0;
  Widget("Away", hud, {3000, 0}).AddComponent<Text>("off-screen");
  Object& faded = Widget("Faded", hud);
  faded.AddComponent<CanvasGroup>().alpha = 0;
  MakeButton("Ghost", faded, {}, "Ghost");
  Object& locked = Widget("Locked", hud, {0, -400}, {400, 100});
  // A locked group stays visible, so its text is listed and its button too, but marked as not
  // interactable.
  locked.AddComponent<CanvasGroup>().interactable = false;
  MakeButton("Upgrade", locked, {}, "Upgrade");
  MakeButton("Closed", hud, {0, -200}, "Closed").SetActive(false);

  std::vector<std::string> texts;
  for (auto& t : ui::VisibleTexts()) texts.push_back(t.plain);
  // The HUD canvas with order 0 comes before the popups with order 10, and within a canvas the
  // order is that of the hierarchy. Plain text drops the style tags and turns a sprite tag into
  // its name in brackets.
  EXPECT_EQ(texts, (std::vector<std::string>{"$ 120", "Menu", "Upgrade", "Sell [cash]", "Yes"}));

  std::vector<std::string> buttons;
  for (auto& b : ui::VisibleButtons()) buttons.push_back(b.label + (b.interactable ? "" : " (locked)"));
  // A button without a label is listed under its object's name, here "NoLabel".
  EXPECT_EQ(buttons, (std::vector<std::string>{"Menu", "Upgrade (locked)", "Yes", "NoLabel"}));

  buttons.clear();
  // Passing an object limits the listing to what lies beneath it. If that object is inactive the
  // result is an empty list, as the last check shows.
  for (auto& b : ui::VisibleButtons(dialog)) buttons.push_back(b.label);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Yes", "NoLabel"}));
  EXPECT_EQ(ui::VisibleTexts(locked).size(), 1u);
  dialog.SetActive(false);
  EXPECT_TRUE(ui::VisibleButtons(dialog).empty());
}

}  // namespace
