// Dragging drugs between the places of the inventory: where a drop lands and how a refused one answers, the moves of
// the box modes, and the quantity selector with its limits, warnings and press-and-hold.
#include <optional>

#include "trade_loop_fixture.h"

namespace {

using trade_testing::Grams;
using trade_testing::TradeLoop;
using D = DrugType;
using S = StorageType;

// Drives the inventory as a finger would: a test fills the places, opens a panel, drags a row or
// pocket onto a place, and reads back grams, dialog texts, sounds and the dragged picture. The
// helpers keep press, lift and click apart, so the selector tests can stop between them and let
// time pass. The refusal tests run from one table and share a single body, while the move and
// selector tests each trace their own sequence. Places are filled before the panel opens, and time
// passes only through the engine's steps and waits.
class DragDrop : public TradeLoop {
 public:
  // Supplier 0's agent waits with this order beside the player, and its pick-up box is open.
  void PickUpOpen(std::vector<std::pair<DrugType, int>> rows) {
    SupplierWaits(std::move(rows));
    Agent(0).PickUpItem();
    // A fatal assertion leaves this helper alone, not the test that called it, so a panel that
    // failed to open is reported here while the caller runs on.
    ASSERT_TRUE(lm->isSupplierDeliverPanelOpen);
  }

  Obj* Picture() { return refs->itemTodrag.get(); }
  // In the anchored coordinates of the picture's own transform, the same ones _origanOfItem is
  // compared in, not the screen coordinates the finger events use.
  platform::Vector2 PicturePosition() {
    return refs->itemTodrag->GetComponent<platform::RectTransform>()->anchoredPosition;
  }
  // The title strip lies outside every drop area.
  platform::Vector2 Nowhere() { return platform::ScreenRectOf(*refs->inventoryTitleInInventory).center(); }
  platform::Vector2 BagPicture() {
    return platform::ScreenRectOf(
               refs->dragedItemPlacePositions[static_cast<int>(S::Bag)].dragablePlaces.at(1)->object())
        .center();
  }
  // A finger goes down on the object and lifts there without moving.
  void TapInPlace(Obj* from) {
    // Down and up carry the same point, so the item sees no travel at all; the step then lets one
    // frame act on the lift.
    auto* drag = from->GetComponent<DragableItem>();
    platform::Vector2 at = platform::ScreenRectOf(*from).center();
    drag->OnPointerDown({at, {}});
    drag->OnPointerUp({at, {}});
    engine->Step();
  }

  // A finger held on a selector button, and its lift there (the trigger's up, then the button's click).
  void Press(Obj* button) { button->GetComponent<platform::PointerTrigger>()->onDown.Invoke({}); }
  // The up event has to come first: it ends the repeat, and the click that follows adds its own
  // single step.
  void Release(Obj* button) {
    button->GetComponent<platform::PointerTrigger>()->onUp.Invoke({});
    button->GetComponent<platform::Button>()->onClick.Invoke();
  }
  // Folds visibility and text into one value: a hidden warning reads as "" even if its label still
  // holds the last text.
  std::string WarningShown() { return Shown(Warning()) ? TextOf(Warning()) : ""; }
  std::string SelectorIcon() { return SpriteOf(Child(Child(SelectorRowParent(), 1), 0)); }

  // A snapshot of all six places as grams by drug. The defaulted comparison checks every member,
  // so one gram gone astray anywhere makes two snapshots differ.
  struct Places {
    Grams storage, bag, pocket1, pocket2, delivery, pickUp;
    bool operator==(const Places&) const = default;
  };
  // The values are matched to the members of Places by position, so a place added to one list must
  // go to the same position in the other.
  Places Everything() {
    return {In(S::Storage), In(S::Bag), In(S::Pocket_1), In(S::Pocket_2), In(S::Delivery_Box), In(S::Supplier_Box)};
  }
};

// ---- refused drops

struct RefusalCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores.
  const char* name;
  bool tutorial;
  // Fills the places and opens the inventory.
  void (*arrange)(DragDrop&);
  // Called after arrange, once the rows it looks up have been filled; a null result stops the
  // test.
  DragDrop::Obj* (*dragged)(DragDrop&);
  // The place dropped on; none: outside every area.
  std::optional<StorageType> target;
  // When false the target is not read, and the picture is expected to stay hidden instead of
  // sliding back.
  bool moves;  // the finger moves (false: a tap in place)
  // The dialog's text, or nothing; which of its buttons show (0 left, 1 centre, 2 right).
  std::string (*dialog)(LevelManager&);
  // Entry i is the expected state of button i. An empty list checks no button, which suits the
  // cases without a dialog.
  std::vector<bool> buttons;
  bool errorSound;
};

std::string NoDialog(LevelManager&) { return ""; }
// The expected texts are read from the manager when the test runs, so rewording them there needs
// no change here.
std::string NoRoom(LevelManager& lm) { return lm.textForInsufficientStorage; }
std::string NotOrdered(LevelManager& lm) { return lm.textGivenItemIsNotCorrect; }
std::string Complete(LevelManager& lm) { return lm.textRequirdItemQuantityComplete; }
std::string TutorialNoRoom(LevelManager&) { return "Drag this drug to other empty pocket."; }

// Storage always gets 5 g of Cocaine, and bagGrams sets the room left in the 30 g bag: 30 leaves
// none, 29 leaves 1 g, 10 leaves 20 g. With 0 the bag is not touched. Both are filled before the
// drawer opens.
void DrawerWithStorageCocaine(DragDrop& t, int bagGrams) {
  t.Put(S::Storage, {DragDrop::Line(D::Cocaine, 5)});
  if (bagGrams > 0) t.Put(S::Bag, {DragDrop::Line(D::Marijuana, bagGrams)});
  t.lm->OnDrugDrawerClickFromPlayerHouse(0);
}
DragDrop::Obj* StorageRow(DragDrop& t) { return t.RowOf(t.refs->storageItemsParentInInventory, 0); }
DragDrop::Obj* BagRow(DragDrop& t) { return t.RowOf(t.refs->bagItemsParentInInventory, 0); }
// A pocket is dragged by its own parent object, unlike storage and bag, whose single rows are
// dragged.
DragDrop::Obj* Pocket1(DragDrop& t) { return t.refs->pocket_1_ItemsParentInInventory.get(); }

const RefusalCase kRefusals[] = {
    {"OwnArea", false, [](DragDrop& t) { DrawerWithStorageCocaine(t, 10); }, BagRow, S::Bag, true, NoDialog, {},
     false},
    {"OutsideEveryArea", false, [](DragDrop& t) { DrawerWithStorageCocaine(t, 10); }, StorageRow, std::nullopt, true,
     NoDialog, {}, false},
    {"TapInPlace", false, [](DragDrop& t) { DrawerWithStorageCocaine(t, 0); }, StorageRow, S::Storage, false,
     NoDialog, {}, false},
    {"NoRoomLeft", false, [](DragDrop& t) { DrawerWithStorageCocaine(t, 30); }, StorageRow, S::Bag, true, NoRoom,
     {true, false, true}, true},
    {"NoRoomLeftInTheTutorial", true, [](DragDrop& t) { DrawerWithStorageCocaine(t, 30); }, StorageRow, S::Bag, true,
     TutorialNoRoom, {false, true, false}, true},
    // Bag and pockets take drops of at least two grams; one gram of room is refused without a word, by design.
    {"OneGramOfRoom", false, [](DragDrop& t) { DrawerWithStorageCocaine(t, 29); }, StorageRow, S::Bag, true, NoDialog,
     {}, false},
    {"DeliveryOfADrugNotOrdered", false,
     [](DragDrop& t) {
       t.Put(S::Pocket_1, {DragDrop::Line(D::Molly, 2)});
       t.ClientServed({DragDrop::Line(D::Heroin, 4)});
     },
     Pocket1, S::Delivery_Box, true, NotOrdered, {false, true, false}, true},
    {"DeliveryOfADrugNotOrderedInTheTutorial", true,
     [](DragDrop& t) {
       // The same arrangement as the case before, with the tutorial running: the error sound still
       // plays but the dialog stays away.
       t.Put(S::Pocket_1, {DragDrop::Line(D::Molly, 2)});
       t.ClientServed({DragDrop::Line(D::Heroin, 4)});
     },
     Pocket1, S::Delivery_Box, true, NoDialog, {}, true},
    {"DeliveryOfADrugAlreadyComplete", false,
     [](DragDrop& t) {
       // The bag starts with 6 g so that 2 g remain after 4 g go into the box. Those 2 g are the
       // row that is dragged, and the order of 4 g is already met.
       t.Put(S::Bag, {DragDrop::Line(D::Heroin, 6)});
       t.ClientServed({DragDrop::Line(D::Heroin, 4)});
       // Moves through the manager instead of a drag, so the only drop in this case is the refused
       // one. It has to follow ClientServed, which sets up the order being filled.
       t.dm->MoveDrugItem(S::Delivery_Box, S::Bag, D::Heroin, 4);
     },
     BagRow, S::Delivery_Box, true, Complete, {false, true, false}, true},
    {"OntoThePickUpBox", false,
     [](DragDrop& t) {
       // The pick-up box takes nothing back, whatever it holds, so the drop gets the same answer
       // as a full place.
       t.Put(S::Bag, {DragDrop::Line(D::Heroin, 5)});
       t.PickUpOpen({{D::Marijuana, 4}});
     },
     BagRow, S::Supplier_Box, true, NoRoom, {true, false, true}, true},
};

// Adds the table's parameter to the fixture in a class of its own, so that DragDrop itself stays
// usable with plain TEST_F.
class DragRefusal : public DragDrop, public testing::WithParamInterface<RefusalCase> {};

TEST_P(DragRefusal, AnswersAsItShouldSlidesThePictureBackAndMovesNothing) {
  const RefusalCase& k = GetParam();
  k.arrange(*this);
  // Set after arrange, so the places are filled and the panels opened before this line switches
  // the tutorial flag for the drop.
  TutorialManager::Instance()->isFullTutorialIsRunning = k.tutorial;
  // Drops the sounds recorded while arranging; the counts below then belong to the drop alone.
  platform::AudioRecorder::Clear();
  Obj* from = k.dragged(*this);
  ASSERT_NE(from, nullptr);
  Places before = Everything();

  // The tap has to be tested for first: its row also names a target, and checking the target first
  // would turn it into a drag.
  if (!k.moves)
    TapInPlace(from);
  else if (k.target)
    DragTo(from, *k.target);
  else
    DragTo(from, Nowhere());

  EXPECT_EQ(DialogMessage(), k.dialog(*lm));
  for (std::size_t i = 0; i < k.buttons.size(); ++i) EXPECT_EQ(DialogButtonShown(static_cast<int>(i)), k.buttons[i]);
  EXPECT_EQ(Plays("errorSound"), k.errorSound ? 1 : 0);
  EXPECT_FALSE(Shown(refs->QuantitySelectionPanel));
  EXPECT_TRUE(Everything() == before) << "nothing moved";
  EXPECT_EQ(Plays("addDrugSound"), 0);

  auto* drag = from->GetComponent<DragableItem>();
  EXPECT_EQ(Shown(Picture()), k.moves) << "a moved picture is still sliding back; a tap shows none";
  // Long enough for the slide to end. Until then a moved picture is still shown and its position
  // is still changing.
  Wait(0.35);
  EXPECT_FALSE(Shown(Picture()));
  if (k.moves) {
    EXPECT_NEAR(PicturePosition().x, drag->_origanOfItem.x, 0.5f);
    EXPECT_NEAR(PicturePosition().y, drag->_origanOfItem.y, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DragRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(DragDrop, TheFirstShownDropAreaUnderTheFingerDecidesThePlace) {
  Put(S::Storage, {Line(D::Cocaine, 5)});
  lm->OnDrugDrawerClickFromPlayerHouse(0);
  auto* drag = StorageRow(*this)->GetComponent<DragableItem>();
  // Puts the finger down at p, asks which place lies there and hides the picture again, so each
  // probe starts clean. No lift is sent, so nothing is dropped.
  auto targetAt = [&](platform::Vector2 p) {
    drag->OnPointerDown({p, {}});
    // Starts at 0 so that the kMissingIndex expected outside every area can come only from the
    // call itself.
    int target = 0;
    bool found = drag->CheckForCorrectDrop(target);
    drag->HideObject();
    return std::make_pair(found, target);
  };
  EXPECT_EQ(targetAt(BagPicture()), std::make_pair(true, static_cast<int>(S::Bag)));
  EXPECT_EQ(targetAt(DropPoint(S::Pocket_2)), std::make_pair(true, static_cast<int>(S::Pocket_2)));
  EXPECT_EQ(targetAt(Nowhere()), std::make_pair(false, kMissingIndex));
  // The storage, delivery and pick-up boxes share one spot of the panel: only the shown one takes the drop.
  EXPECT_EQ(targetAt(DropPoint(S::Storage)), std::make_pair(true, static_cast<int>(S::Storage)));
  // The drawer is closed before the client's panel opens. The drag component fetched above is used
  // again afterwards, so the storage row must outlive the closing.
  Tap(BackButton());
  ClientServed({Line(D::Heroin, 4)});
  EXPECT_EQ(targetAt(DropPoint(S::Storage)), std::make_pair(true, static_cast<int>(S::Delivery_Box)));
}

// ---- moves

TEST_F(DragDrop, WhileABoxIsOpenADropMovesAsManyGramsAsFitAtOnce) {
  // Set before the order is placed; the 4 g that fit the pocket are then booked at 4 * 25 = 100.
  refs->drugItems[2].drugBuyingPrice = 25;
  PickUpOpen({{D::Heroin, 10}});
  DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Pocket_1);
  EXPECT_EQ(In(S::Pocket_1), (Grams{{D::Heroin, 4}})) << "an empty pocket has room for 4 g";
  EXPECT_EQ(In(S::Supplier_Box), (Grams{{D::Heroin, 6}}));
  EXPECT_EQ(lm->tempMoney, 4 * 25);
  EXPECT_FALSE(Shown(refs->QuantitySelectionPanel));
  // An accepted drop hides the picture at once, without the slide back of a refused one.
  EXPECT_FALSE(Shown(Picture()));
  // The remaining 6 g fit the bag's 30 g, so the line moves whole and the box ends up empty.
  DragTo(RowOf(refs->supplierDeliveryBoxItemParent, 0), S::Bag);
  EXPECT_EQ(In(S::Bag), (Grams{{D::Heroin, 6}})) << "the whole line where it fits";
  EXPECT_TRUE(dm->drugInSupplierBox.empty());
  EXPECT_EQ(Plays("addDrugSound"), 2);
}

struct SelectorOpening {
  const char* what;
  bool drawer;  // else the HUD's inventory button
  StorageType from, to;
};

TEST_F(DragDrop, AtTheDrawerAndFromTheInventoryButtonADropAsksHowManyGramsStartingAtOne) {
  const SelectorOpening cases[] = {
      {"drawer: storage to bag", true, S::Storage, S::Bag},
      {"inventory button: bag to pocket 2", false, S::Bag, S::Pocket_2},
  };
  for (const SelectorOpening& k : cases) {
    SCOPED_TRACE(k.what);
    // Three grams leave something behind: the okay at x1 moves 1 g and 2 g stay at the source.
    Put(k.from, {Line(D::Cocaine, 3)});
    if (k.drawer)
      lm->OnDrugDrawerClickFromPlayerHouse(0);
    else
      Tap(engine->FindObject("InventoryButton"));
    // Taken after the inventory opens and before the drag, so it shows that opening the selector
    // alone moves no grams.
    Places before = Everything();
    Obj* row = k.from == S::Storage ? StorageRow(*this) : BagRow(*this);
    DragTo(row, k.to);
    EXPECT_TRUE(Shown(refs->QuantitySelectionPanel));
    EXPECT_EQ(SelectorGrams(), "x1");
    EXPECT_EQ(lm->selectedItemAmountFromQuantityPanel(), 1);
    EXPECT_EQ(SelectorIcon(), "drug_cocaine");
    EXPECT_EQ(WarningShown(), "");
    EXPECT_FALSE(Shown(Picture()));
    EXPECT_TRUE(Everything() == before) << "nothing moves before the okay";
    Tap(SelectorOkay());
    EXPECT_FALSE(Shown(refs->QuantitySelectionPanel));
    EXPECT_EQ(In(k.to), (Grams{{D::Cocaine, 1}}));
    EXPECT_EQ(In(k.from), (Grams{{D::Cocaine, 2}}));
    EXPECT_TRUE(Shown(refs->inventoryPanel));
    // Closes the inventory and empties both places for the next case. Without it the gram moved
    // into the bag here would still be there when the bag becomes the source.
    Tap(BackButton());
    Put(k.from, {});
    Put(k.to, {});
  }
}

// ---- the selector's limits and warnings

TEST_F(DragDrop, TheSelectorStopsAtTheLineAndAtTheRoomWithAWarningAndNeverGoesBelowOne) {
  // The line is the tighter limit here: 3 g against 30 g of room. Two taps take x1 to x3 and the
  // third is refused with the warning about the items, not the one about the storage.
  Put(S::Storage, {Line(D::Cocaine, 3)});
  lm->OnDrugDrawerClickFromPlayerHouse(0);
  DragTo(StorageRow(*this), S::Bag);
  Tap(Plus());
  Tap(Plus());
  EXPECT_EQ(SelectorGrams(), "x3");
  EXPECT_EQ(WarningShown(), "");
  Tap(Plus());
  EXPECT_EQ(SelectorGrams(), "x3");
  EXPECT_EQ(WarningShown(), "Maximum items Selected!");
  Tap(Minus());
  EXPECT_EQ(SelectorGrams(), "x2");
  Tap(Minus());
  EXPECT_EQ(SelectorGrams(), "x1");
  EXPECT_EQ(WarningShown(), "minimum items reached!") << "already when stepping from 2 to 1";
  Tap(Minus());
  EXPECT_EQ(SelectorGrams(), "x1");
  Tap(SelectorOkay());
  Tap(BackButton());

  // 10 g from the bag onto an empty pocket, which has room for 4 g.
  Put(S::Storage, {});
  // Put replaces what a place held, so the 1 g of Cocaine just moved into the bag is gone and the
  // final check sees Heroin alone.
  Put(S::Bag, {Line(D::Heroin, 10)});
  lm->OnDrugDrawerClickFromPlayerHouse(0);
  DragTo(BagRow(*this), S::Pocket_1);
  // From x1, three taps reach x4, the pocket's room. The line still has 6 g more, so the next
  // refusal speaks of the storage.
  for (int i = 0; i < 3; ++i) Tap(Plus());
  EXPECT_EQ(SelectorGrams(), "x4");
  Tap(Plus());
  EXPECT_EQ(SelectorGrams(), "x4");
  EXPECT_EQ(WarningShown(), "Storage full!");
  Tap(SelectorOkay());
  EXPECT_EQ(In(S::Pocket_1), (Grams{{D::Heroin, 4}}));
  EXPECT_EQ(In(S::Bag), (Grams{{D::Heroin, 6}}));
}

TEST_F(DragDrop, AWarningHidesTwoSecondsAfterItShowsAndARepeatDoesNotPutThatOff) {
  // With a line of 1 g the selector is at its limit from the start, so every tap on plus brings
  // the warning.
  Put(S::Storage, {Line(D::Cocaine, 1)});
  lm->OnDrugDrawerClickFromPlayerHouse(0);
  DragTo(StorageRow(*this), S::Bag);
  Tap(Plus());
  EXPECT_EQ(WarningShown(), "Maximum items Selected!");
  Wait(1.5);
  Tap(Plus());
  EXPECT_EQ(WarningShown(), "Maximum items Selected!");
  // Now 2.1 s after the first warning but only 0.6 s after the repeat. A repeat that restarted the
  // time would keep the text up until 3.5 s.
  Wait(0.6);
  EXPECT_EQ(WarningShown(), "") << "hidden 2 s after the first warning";
  // Once hidden, a new refusal gets its full time again: still shown after 1.9 s, gone after 2.1
  // s.
  Tap(Plus());
  Wait(1.9);
  EXPECT_EQ(WarningShown(), "Maximum items Selected!");
  Wait(0.2);
  EXPECT_EQ(WarningShown(), "");
}

// ---- press and hold

TEST_F(DragDrop, HoldingAButtonStepsAfterASecondThenEveryTenthAndItsReleaseAddsTheClick) {
  // With 20 g in the line and an empty bag, neither limit cuts in at the counts up to x6 reached
  // below.
  Put(S::Storage, {Line(D::Cocaine, 20)});
  lm->OnDrugDrawerClickFromPlayerHouse(0);
  DragTo(StorageRow(*this), S::Bag);
  ASSERT_EQ(SelectorGrams(), "x1");
  Press(Plus());
  // The checks fall between the steps, at 0.95, 1.05, 1.15 and 1.25 s, so a frame's delay does not
  // change the result: x1, x2, x3, x4.
  Wait(0.95);
  EXPECT_EQ(SelectorGrams(), "x1");
  Wait(0.1);
  EXPECT_EQ(SelectorGrams(), "x2");
  Wait(0.1);
  EXPECT_EQ(SelectorGrams(), "x3");
  Wait(0.1);
  EXPECT_EQ(SelectorGrams(), "x4");
  Release(Plus());
  EXPECT_EQ(SelectorGrams(), "x5");
  // Longer than the first second's delay, so a repeat that survived the release would have stepped
  // by now.
  Wait(1.5);
  EXPECT_EQ(SelectorGrams(), "x5") << "nothing after the release";

  // A press shorter than a second gives the click's step alone.
  Press(Plus());
  Wait(0.5);
  Release(Plus());
  Wait(1.5);
  EXPECT_EQ(SelectorGrams(), "x6");

  // Held minus runs down to the floor and stays there.
  Press(Minus());
  // From x6 the steps at 1.0 to 1.4 s lead to x1, and the later ones change nothing. The warning
  // raised at the floor is less than 2 s old and still shown.
  Wait(1.65);
  EXPECT_EQ(SelectorGrams(), "x1");
  EXPECT_EQ(WarningShown(), "minimum items reached!");
  // A finger sliding off the button stops the repeat as a lift does, without a click.
  Minus()->GetComponent<platform::PointerTrigger>()->onExit.Invoke({});
  // One step up from the floor, then a wait: a minus still repeating would pull x2 back to x1.
  Tap(Plus());
  Wait(1.5);
  EXPECT_EQ(SelectorGrams(), "x2");
}

TEST_F(DragDrop, ASecondPressWithinTheFirstSecondRepeatsAtSingleSpeed) {
  Put(S::Storage, {Line(D::Cocaine, 20)});
  lm->OnDrugDrawerClickFromPlayerHouse(0);
  DragTo(StorageRow(*this), S::Bag);
  Tap(Plus());
  ASSERT_EQ(SelectorGrams(), "x2");
  Wait(0.5);
  // Half a second after the tap, so the tap's own one-second delay has not run out when the button
  // goes down again.
  Press(Plus());
  // The first press's repeat would wake at 1 s, find the button held, and step beside the second one.
  Wait(0.95);
  EXPECT_EQ(SelectorGrams(), "x2") << "only the second press repeats, 1 s after it";
  // From here each tenth must add exactly one. Two repeats running side by side would add two.
  Wait(0.1);
  EXPECT_EQ(SelectorGrams(), "x3");
  Wait(0.1);
  EXPECT_EQ(SelectorGrams(), "x4");
  Wait(0.1);
  EXPECT_EQ(SelectorGrams(), "x5");
  Release(Plus());
  EXPECT_EQ(SelectorGrams(), "x6");
}

// ---- acceptance

// Drawer, storage 20 g Cocaine, the 30 g bag holding 27 g.
TEST_F(DragDrop, DrawerToTheBagThroughTheSelector) {
  // The bag has 30 - 27 = 3 g of room, less than the 20 g in the line, so the room sets the limit.
  Put(S::Storage, {Line(D::Cocaine, 20)});
  Put(S::Bag, {Line(D::Marijuana, 27)});
  lm->OnDrugDrawerClickFromPlayerHouse(0);
  DragTo(StorageRow(*this), BagPicture());
  EXPECT_EQ(SelectorGrams(), "x1");
  // The first two taps reach x3 and the other three are refused, so the warning's 2 s began at the
  // third tap.
  for (int i = 0; i < 5; ++i) Tap(Plus());
  EXPECT_EQ(SelectorGrams(), "x3");
  EXPECT_EQ(WarningShown(), "Storage full!");
  Wait(2.0);
  EXPECT_EQ(WarningShown(), "");
  Tap(SelectorOkay());
  EXPECT_EQ(TextOf(Child(refs->bagScrollerInInventory, 3)), "30/30");
  EXPECT_EQ(In(S::Storage), (Grams{{D::Cocaine, 17}}));
  // The new Cocaine line stands ahead of the Marijuana that was there before, with a single batch
  // of 3 g from the storage.
  ASSERT_EQ(dm->drugsInBag.front().drugType, D::Cocaine);
  ASSERT_EQ(dm->drugsInBag.front().lastStorageInfo.size(), 1u);
  EXPECT_EQ(dm->drugsInBag.front().lastStorageInfo[0].lastStorage, S::Storage);
  EXPECT_EQ(dm->drugsInBag.front().lastStorageInfo[0].quanitity, 3);
  EXPECT_FALSE(Shown(refs->PlayerContol)) << "the open inventory keeps the controls";
  Tap(BackButton());
  EXPECT_TRUE(Shown(refs->PlayerContol));
}

// The delivery box open for 4 g Heroin; a pocket holding Heroin 3 g and Molly 1 g.
TEST_F(DragDrop, APocketWithTwoDrugsGivesTheDeliveryBoxItsFirstLine) {
  // The pocket is full at 3 + 1 = 4 g. It is dragged as one object, so the order of its lines
  // decides which drug goes.
  Put(S::Pocket_1, {Line(D::Heroin, 3), Line(D::Molly, 1)});
  ClientServed({Line(D::Heroin, 4)});
  Obj* pocket = refs->pocket_1_ItemsParentInInventory.get();
  DragTo(pocket, S::Delivery_Box);
  EXPECT_EQ(In(S::Delivery_Box), (Grams{{D::Heroin, 3}}));
  EXPECT_EQ(In(S::Pocket_1), (Grams{{D::Molly, 1}}));
  // With one line left, Molly takes over the first slot and the second slot is hidden.
  EXPECT_TRUE(Shown(Child(pocket, 0)));
  EXPECT_FALSE(Shown(Child(pocket, 2)));
  EXPECT_EQ(SpriteOf(Child(pocket, 0)), "drug_molly");
  EXPECT_EQ(TextOf(Child(Child(pocket, 0), 0)), "x1");
  // The 3 g delivered and the 1 g still lacking, 4 - 3, are separate rows; the second has the
  // "off" picture and its flag set.
  EXPECT_EQ(Rows(refs->deliveryBoxItemParent), (std::vector<Row>{{"drug_heroin", "Heroin", "x3", false},
                                                                  {"drug_heroin_off", "Heroin", "x1", true}}));
  // The order is still 1 g short, so the button offers to decline and not to deliver.
  EXPECT_EQ(ActionLabel(), "Decline");
}

}  // namespace
