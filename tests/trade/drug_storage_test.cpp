// The drug places: what may move where, what a move does to the lines and their origins, the pick-up booking, the
// return of a delivery box, and the free-space queries.
#include <functional>
#include <string>

#include "city_trade_fixture.h"
#include "platform/json.h"
#include "platform/random.h"
#include "shell/SaveAndLoadDataManager.h"

namespace {

using trade_testing::Grams;
using trade_testing::TradeCity;
using D = DrugType;
using S = StorageType;

// Checks the rules of the drug places by calling the manager directly, without panels or drags:
// whether a move is allowed, what it does to the lines and their remembered batches, and how the
// fill counters follow. Most tests fill places, move grams with the target named before the
// source, then compare the grams per place. The delivery tests first need a served client, since
// the box accepts drugs against that client's order and while its panel is open. Two tests check
// that no gram is lost, over random moves and over a filled and returned delivery box.
class DrugStorage : public TradeCity {};

struct MoveRule {
  const char* what;
  // Target first, then source, in the same order as the arguments of CanMoveDrugToGivenPlace and
  // MoveDrugItem.
  S target, source;
  D drug;
  // A std::function and not a plain pointer, because several setups are lambdas that carry
  // captured amounts.
  std::function<void(DrugStorage&)> setup;
  bool allowed;
};

TEST_F(DrugStorage, WhatMayMoveWhere) {
  // Builds a setup for two pocket fills. The returned lambda copies p1 and p2, as it runs long
  // after this call has returned; 0 stands for an empty pocket.
  auto pockets = [](int p1, int p2) {
    return [=](DrugStorage& t) {
      t.Put(S::Pocket_1,
            p1 ? std::vector<SellableDrug>{DrugStorage::Line(D::Heroin, p1)} : std::vector<SellableDrug>{});
      t.Put(S::Pocket_2,
            p2 ? std::vector<SellableDrug>{DrugStorage::Line(D::Heroin, p2)} : std::vector<SellableDrug>{});
    };
  };
  // Builds a setup with one served client who ordered 10 g of Molly and inBox grams already
  // delivered: 4 leaves 6 g lacking, 10 leaves none.
  auto order = [](int inBox) {
    return [=](DrugStorage& t) {
      int c = t.AddActiveClient("Rico", {DrugStorage::Line(D::Molly, 10)});
      t.ServeClient(c);
      if (inBox) t.Put(S::Delivery_Box, {DrugStorage::Line(D::Molly, inBox)});
    };
  };
  // Pockets hold 4 g and need 2 g of room: 3 g leaves 1 g and is refused, 2 g leaves 2 g and is
  // allowed. The bag follows the same rule, so 29 of 30 g is refused.
  const MoveRule rules[] = {
      {"pocket with 3 g needs room for 2 g", S::Pocket_1, S::Bag, D::Heroin, pockets(3, 0), false},
      {"pocket with 2 g takes more", S::Pocket_1, S::Bag, D::Heroin, pockets(2, 0), true},
      {"second pocket likewise", S::Pocket_2, S::Pocket_1, D::Heroin, pockets(0, 3), false},
      {"a pocket never to itself", S::Pocket_1, S::Pocket_1, D::Heroin, pockets(0, 0), false},
      {"bag with room", S::Bag, S::Pocket_1, D::Heroin, [](DrugStorage&) {}, true},
      {"no bag owned, though it has capacity", S::Bag, S::Pocket_1, D::Heroin,
       [](DrugStorage& t) { t.lm->isPlayerHaveBag = false; }, false},
      {"bag with 29 of 30 g", S::Bag, S::Storage, D::Heroin,
       [](DrugStorage& t) { t.Put(S::Bag, {DrugStorage::Line(D::Heroin, 29)}); }, false},
      {"storage from anywhere, even full", S::Storage, S::Bag, D::Heroin,
       [](DrugStorage& t) { t.Put(S::Storage, {DrugStorage::Line(D::Heroin, 500)}); }, true},
      {"storage never to itself", S::Storage, S::Storage, D::Heroin, [](DrugStorage&) {}, false},
      {"delivery box while the client still lacks the drug", S::Delivery_Box, S::Bag, D::Molly, order(4), true},
      {"delivery box refuses a drug not ordered", S::Delivery_Box, S::Bag, D::Heroin, order(0), false},
      {"delivery box refuses once the ordered grams are in", S::Delivery_Box, S::Bag, D::Molly, order(10), false},
      {"delivery box refuses while its panel is closed", S::Delivery_Box, S::Bag, D::Molly,
       [order](DrugStorage& t) {
         order(0)(t);
         // Comes after the order has been set up, because serving the client leaves the panel
         // open.
         t.lm->isClientDeliverPanelOpen = false;
       },
       false},
      {"never into the pick-up box", S::Supplier_Box, S::Bag, D::Heroin, [](DrugStorage&) {}, false},
      {"never into the chem lab", S::Chemlab, S::Bag, D::Heroin, [](DrugStorage&) {}, false},
  };
  for (const MoveRule& r : rules) {
    SCOPED_TRACE(r.what);
    dm->drugsInBag.clear();
    dm->drugsInPocket_1.clear();
    dm->drugsInPocket_2.clear();
    dm->drugsInStorage.clear();
    dm->drugIndeliveryBox.clear();
    // The lines were cleared directly, past the manager's own moves, so the cached fills have to
    // be recomputed before a rule reads them.
    dm->UpdateCapacity();
    cm->AllClients.clear();
    // Defaults are put back before the setup runs, since some setups change these very flags.
    lm->isPlayerHaveBag = true;
    lm->isClientDeliverPanelOpen = false;
    r.setup(*this);
    EXPECT_EQ(dm->CanMoveDrugToGivenPlace(r.target, r.source, r.drug), r.allowed);
  }
}

TEST_F(DrugStorage, MovesRecordWhereEachBatchCameFromAndDropEmptyLines) {
  Put(S::Storage, {Line(D::Heroin, 8), Line(D::Molly, 3)});
  Put(S::Bag, {Line(D::Molly, 1)});
  // 2 of the 8 g leave, so the storage keeps 6 g while the bag gains a Heroin line ahead of its
  // Molly.
  dm->MoveDrugItem(S::Bag, S::Storage, D::Heroin, 2);
  ASSERT_EQ(dm->drugsInBag.size(), 2u);
  EXPECT_EQ(dm->drugsInBag[0].drugType, D::Heroin) << "a new line goes to the front";
  ASSERT_EQ(dm->drugsInBag[0].lastStorageInfo.size(), 1u);
  EXPECT_EQ(dm->drugsInBag[0].lastStorageInfo[0].lastStorage, S::Storage);
  EXPECT_EQ(dm->drugsInBag[0].lastStorageInfo[0].quanitity, 2);
  EXPECT_EQ(dm->drugsInStorage[0].quantity, 6) << "a partial move keeps the source line";

  Put(S::Pocket_1, {Line(D::Heroin, 3)});
  // The bag already has a Heroin line, so the 3 g join it: 2 + 3 = 5 g in one line. Their origin
  // is added as a second batch after the first, not merged with it.
  dm->MoveDrugItem(S::Bag, S::Pocket_1, D::Heroin, 3);
  EXPECT_EQ(dm->drugsInBag[0].quantity, 5);
  ASSERT_EQ(dm->drugsInBag[0].lastStorageInfo.size(), 2u);
  EXPECT_EQ(dm->drugsInBag[0].lastStorageInfo[1].lastStorage, S::Pocket_1);
  EXPECT_EQ(dm->drugsInBag[0].lastStorageInfo[1].quanitity, 3);
  EXPECT_TRUE(dm->drugsInPocket_1.empty()) << "a full move removes the source line";
  // The cached fills count all drugs of a place: 5 + 1 in the bag, nothing in the pocket, 6 + 3 in
  // the storage.
  EXPECT_EQ(dm->currentBagCapecity, 6);
  EXPECT_EQ(dm->currentPocketCapecity_1, 0);
  EXPECT_EQ(dm->currentStorageCapecity, 9);
}

struct LeaveCase {
  const char* what;
  std::vector<lastStorageInfo> origins;  // of a 5 g 'Heroin' line in pocket 1
  int moved;                             // to the storage
  // The batches expected to remain, oldest first, as in origins.
  std::vector<lastStorageInfo> left;
};

// What a line remembers of its batches never adds up to more than it holds: a delivery box sends back only what it
// has, and a saved place reads back as it was written.
TEST_F(DrugStorage, GramsThatLeaveALineTakeTheLatestBatchesWithThem) {
  // With batches of 2 g and 3 g, moving 4 g uses up the later 3 g and takes 1 g from the earlier
  // one, leaving 1 g. In the fourth case 3 g stay in the line and 1 g is remembered, so the batch
  // need not shrink.
  const LeaveCase cases[] = {
      {"one batch shrinks", {{S::Supplier_Box, 5}}, 2, {{S::Supplier_Box, 3}}},
      {"the latest batch goes first", {{S::Storage, 2}, {S::Bag, 3}}, 3, {{S::Storage, 2}}},
      {"then the one before", {{S::Storage, 2}, {S::Bag, 3}}, 4, {{S::Storage, 1}}},
      {"fewer remembered grams than held stay", {{S::Storage, 1}}, 2, {{S::Storage, 1}}},
      {"a line without batches", {}, 2, {}},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the storage, so the grams moved there by the previous case do not add up.
    Put(S::Storage, {});
    Put(S::Pocket_1, {SellableDrug{D::Heroin, c.origins, 5}});
    dm->MoveDrugItem(S::Storage, S::Pocket_1, D::Heroin, c.moved);
    // At most 4 of the 5 g are moved, so the line survives in every case and its batches can be
    // read.
    ASSERT_EQ(dm->drugsInPocket_1.size(), 1u);
    EXPECT_EQ(dm->drugsInPocket_1[0].quantity, 5 - c.moved);
    const std::vector<lastStorageInfo>& left = dm->drugsInPocket_1[0].lastStorageInfo;
    ASSERT_EQ(left.size(), c.left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(left[i].lastStorage, c.left[i].lastStorage);
      EXPECT_EQ(left[i].quanitity, c.left[i].quanitity);
    }
  }

  // A delivery that takes part of a pocket's pick-up leaves a pocket that saves and loads without a correction.
  int rico = AddActiveClient("Rico", {Line(D::Molly, 2)});
  ServeClient(rico);
  // One batch of 4 g from the supplier. Delivering 2 g has to cut the batch to 2 g as well, or the
  // saved line would remember more than it holds.
  Put(S::Pocket_1, {SellableDrug{D::Molly, {{S::Supplier_Box, 4}}, 4}});
  dm->MoveDrugItem(S::Delivery_Box, S::Pocket_1, D::Molly, 2);
  ASSERT_EQ(dm->drugIndeliveryBox.size(), 1u);
  SaveableData saved;
  SaveAndLoadDataManager& saver = *SaveAndLoadDataManager::Instance();
  saver.FillDataForSave(saved);
  std::set<std::string> present;
  // Takes the saved data through its JSON text and back, so the check covers what is written and
  // read, not just the structure in memory.
  saver.FillDataForGameLoad(SaveAndLoadDataManager::ParseRecord(platform::WriteJson(platform::ToJson(saved)), &present),
                            present);
  EXPECT_FALSE(log_.Contains("out of range")) << "pocket 1 loads as it was saved";
  EXPECT_EQ(In(S::Pocket_1), (Grams{{D::Molly, 2}}));
}

TEST_F(DrugStorage, MovesOfGramsTheSourceDoesNotHoldChangeNothingOrAreCut) {
  Put(S::Storage, {Line(D::Heroin, 4)});
  Put(S::Bag, {});
  // There is no Cocaine in the storage: the move is logged and neither place gains or loses a
  // line.
  dm->MoveDrugItem(S::Bag, S::Storage, D::Cocaine, 2);
  EXPECT_TRUE(dm->drugsInBag.empty());
  EXPECT_EQ(In(S::Storage), (Grams{{D::Heroin, 4}}));
  EXPECT_TRUE(log_.Contains("the source holds none"));

  dm->MoveDrugItem(S::Bag, S::Storage, D::Heroin, 10);
  EXPECT_EQ(In(S::Bag), (Grams{{D::Heroin, 4}})) << "cut to what the source held: no grams made";
  EXPECT_TRUE(dm->drugsInStorage.empty());
  // The remembered batch is cut along with the quantity, to 4 g and not the 10 g asked for.
  EXPECT_EQ(dm->drugsInBag[0].lastStorageInfo[0].quanitity, 4);

  // Neither a move of zero grams nor a move of a place onto itself changes the bag.
  dm->MoveDrugItem(S::Storage, S::Bag, D::Heroin, 0);
  dm->MoveDrugItem(S::Bag, S::Bag, D::Heroin, 1);
  EXPECT_EQ(In(S::Bag), (Grams{{D::Heroin, 4}}));
}

TEST_F(DrugStorage, TakingFromThePickUpBoxBooksTheCostAndShrinksThePendingLine) {
  pm->totalPlayerMoney = 1000;
  Order(0, {{D::Marijuana, 5}, {D::Heroin, 4}});
  // The player's place is set before the agent is sent, and the step lets a frame pass before the
  // pick-up.
  PlacePlayer({0, 0, 0});
  sm->SendSupplierAgentToGiveDrugs(0);
  engine->Step();
  SupplierModel& agent = Agent(0);
  agent.PickUpItem();
  ASSERT_TRUE(lm->isSupplierDeliverPanelOpen);
  ASSERT_EQ(lm->currentSupplierModle.get(), &agent);
  EXPECT_EQ(In(S::Supplier_Box), (Grams{{D::Marijuana, 5}, {D::Heroin, 4}}));
  EXPECT_FALSE(dm->isPlayerReceiveItsFirstOrderFromSupplier);

  // A reference, so the checks below see the supplier's pending lines change with each take.
  auto& requested = sm->suppliers[0].requestedDrugs;
  // Heroin is the second line in both the box and the pending order. Taking 2 of 4 g books 40 and
  // leaves 2 g pending.
  dm->MoveDrugItem(S::Pocket_1, S::Supplier_Box, D::Heroin, 2);
  EXPECT_EQ(lm->tempMoney, 2 * 20);
  ASSERT_EQ(requested.size(), 2u);
  EXPECT_EQ(requested[1].quantity, 2) << "the line at the same index as the box line";
  // False while the box was merely open; the first grams taken out set it.
  EXPECT_TRUE(dm->isPlayerReceiveItsFirstOrderFromSupplier);

  // Taking all 5 g adds 50 to the 40 booked and removes the line from both lists, so Heroin moves
  // up to index 0 in both and the indexes still match.
  dm->MoveDrugItem(S::Bag, S::Supplier_Box, D::Marijuana, 5);
  EXPECT_EQ(lm->tempMoney, 40 + 5 * 10);
  ASSERT_EQ(requested.size(), 1u) << "taking the whole line removes it";
  EXPECT_EQ(requested[0].drugType, D::Heroin);

  dm->MoveDrugItem(S::Pocket_2, S::Supplier_Box, D::Heroin, 2);
  EXPECT_TRUE(requested.empty());
  EXPECT_TRUE(dm->drugInSupplierBox.empty());
  EXPECT_EQ(lm->tempMoney, 90 + 40);
}

struct ReturnCase {
  const char* what;
  // The order of the batches matters: each is sent back on its own, so one line can end up in
  // several places.
  std::vector<lastStorageInfo> origins;  // of one 'Molly' line in the box
  std::vector<SellableDrug> pocket1, pocket2, bag;
  Grams wantPocket1, wantPocket2, wantBag;  // Molly only
  // Has a default so that only the case without a bag needs to name it.
  bool noBag = false;
};

TEST_F(DrugStorage, AClosedDeliveryBoxSendsEachBatchBackAndLosesNoGrams) {
  // A batch goes back whole or looks elsewhere. 3 g for a pocket holding 2 g would make 5 of 4, so
  // the other pocket and then the bag are tried. When nothing has room, keeping the grams wins
  // over the limit: the pocket ends at 5 g, or the bag at 28 + 6 = 34 of 30.
  const ReturnCase cases[] = {
      {"pocket 1 free again", {{S::Pocket_1, 4}}, {}, {}, {}, {{D::Molly, 4}}, {}, {}},
      {"pocket 1 refilled: pocket 2", {{S::Pocket_1, 4}}, {Line(D::Heroin, 2)}, {}, {}, {}, {{D::Molly, 4}}, {}},
      {"both pockets full: the bag",
       {{S::Pocket_2, 3}},
       {Line(D::Heroin, 3)},
       {Line(D::Heroin, 2)},
       {},
       {},
       {},
       {{D::Molly, 3}}},
      {"pockets and bag full: back into its own pocket",
       {{S::Pocket_2, 3}},
       {Line(D::Heroin, 3)},
       {Line(D::Heroin, 2)},
       {Line(D::Heroin, 28)},
       {},
       {{D::Molly, 3}},
       {}},
      {"pockets full and no bag: its own pocket", {{S::Pocket_1, 3}}, {Line(D::Heroin, 2)}, {Line(D::Heroin, 2)},
       {}, {{D::Molly, 3}}, {}, {}, true},
      {"bag origin with room", {{S::Bag, 6}}, {}, {}, {}, {}, {}, {{D::Molly, 6}}},
      {"bag full: pocket 2 before pocket 1", {{S::Bag, 3}}, {}, {}, {Line(D::Heroin, 30)}, {}, {{D::Molly, 3}}, {}},
      {"bag and pockets too full: the bag anyway",
       {{S::Bag, 6}},
       {},
       {},
       {Line(D::Heroin, 28)},
       {},
       {},
       {{D::Molly, 6}}},
      {"several batches in order",
       {{S::Pocket_1, 2}, {S::Bag, 5}, {S::Pocket_1, 2}},
       {},
       {},
       {},
       {{D::Molly, 4}},
       {},
       {{D::Molly, 5}}},
      {"joins a line of the same drug", {{S::Pocket_2, 2}}, {}, {Line(D::Molly, 2)}, {}, {}, {{D::Molly, 4}}, {}},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.what);
    lm->isPlayerHaveBag = !c.noBag;
    Put(S::Pocket_1, c.pocket1);
    Put(S::Pocket_2, c.pocket2);
    Put(S::Bag, c.bag);
    int q = 0;
    // The line's quantity is the sum of its batches, so every gram in the box has a place to
    // return to.
    for (auto& o : c.origins) q += o.quanitity;
    // Written straight into the box and not moved there, so the batches are exactly those of the
    // case, whatever the places hold now.
    dm->drugIndeliveryBox = {SellableDrug{D::Molly, c.origins, q}};
    // Counts the box's grams too, because after the return they must all be found in the pockets
    // and the bag.
    int before = Total(S::Pocket_1) + Total(S::Pocket_2) + Total(S::Bag) + q;
    dm->CheckForReturnDrugsBackToPlayer();
    EXPECT_TRUE(dm->drugIndeliveryBox.empty());
    // Keeps Molly and leaves out the Heroin used as filler. The count check avoids g[] inserting a
    // zero entry, which would differ from the empty Grams expected.
    auto molly = [&](S place) {
      Grams g = In(place);
      return g.count(D::Molly) ? Grams{{D::Molly, g[D::Molly]}} : Grams{};
    };
    EXPECT_EQ(molly(S::Pocket_1), c.wantPocket1);
    EXPECT_EQ(molly(S::Pocket_2), c.wantPocket2);
    EXPECT_EQ(molly(S::Bag), c.wantBag);
    EXPECT_EQ(Total(S::Pocket_1) + Total(S::Pocket_2) + Total(S::Bag), before);
    int cached = dm->currentPocketCapecity_1 + dm->currentPocketCapecity_2 + dm->currentBagCapecity;
    EXPECT_EQ(cached, before) << "the cached fills follow at once";
  }
}

TEST_F(DrugStorage, FreeCarriedSpaceCountsTheBagOnlyWhenOwned) {
  Put(S::Pocket_1, {Line(D::Heroin, 1)});
  Put(S::Pocket_2, {Line(D::Molly, 4)});
  Put(S::Bag, {Line(D::Molly, 10)});
  lm->isPlayerHaveBag = false;
  // The pockets have 4 - 1 = 3 g and 4 - 4 = 0 g free, out of 8 g in all.
  EXPECT_EQ(dm->GetTotalReaminningStorageSpace(), 3);
  EXPECT_EQ(dm->GetTotalStorageSpace(), 8);
  EXPECT_EQ(dm->GetRemainingQuantityByIndex(S::Bag), 20) << "the place query ignores ownership";
  lm->isPlayerHaveBag = true;
  // Owning the bag adds its 30 - 10 = 20 g to the free space and 30 g to the total.
  EXPECT_EQ(dm->GetTotalReaminningStorageSpace(), 23);
  EXPECT_EQ(dm->GetTotalStorageSpace(), 38);
  EXPECT_EQ(dm->GetRemainingQuantityByIndex(S::Storage), 500);
  EXPECT_EQ(dm->GetRemainingQuantityByIndex(S::Supplier_Box), 0);
}

TEST_F(DrugStorage, TheDeliveryBoxTakesWhatTheOrderStillLacksAndThenOffersDelivery) {
  int c = AddActiveClient("Rico", {Line(D::Molly, 10), Line(D::Heroin, 2)});
  ServeClient(c);
  Put(S::Bag, {Line(D::Molly, 12), Line(D::Heroin, 2)});
  dm->MoveDrugItem(S::Delivery_Box, S::Bag, D::Molly, 4);
  EXPECT_EQ(dm->RemaingItemInPlacedOrder(D::Molly), 6);
  EXPECT_EQ(dm->GetRemainingQuantityByIndex(S::Delivery_Box, D::Molly), 6);
  // The maximum is the whole amount ordered and does not shrink with what is already in the box; a
  // drug not ordered has none.
  EXPECT_EQ(dm->GetMaxQuantityByIndex(S::Delivery_Box, D::Molly), 10);
  EXPECT_EQ(dm->GetMaxQuantityByIndex(S::Delivery_Box, D::Cocaine), 0);
  // Starts as true, so the false below shows that the call reports a drug absent from the order.
  bool found = true;
  EXPECT_EQ(dm->RemaingItemInPlacedOrder(found, c, D::Cocaine), 0);
  EXPECT_FALSE(found);
  dm->MoveDrugItem(S::Delivery_Box, S::Bag, D::Molly, 6);
  EXPECT_FALSE(dm->isItemsCompleteForDeliver(c)) << "the heroin line still lacks 2 g";
  dm->MoveDrugItem(S::Delivery_Box, S::Bag, D::Heroin, 2);
  EXPECT_TRUE(dm->isItemsCompleteForDeliver(c));
  lm->isClientDeliverPanelOpen = false;
  EXPECT_EQ(dm->GetRemainingQuantityByIndex(S::Delivery_Box, D::Molly), 0) << "only while its panel is open";
}

TEST_F(DrugStorage, RandomMovesWithinTheRulesKeepEveryGramAndEveryCapacity) {
  Put(S::Bag, {Line(D::Marijuana, 6), Line(D::Heroin, 4)});
  Put(S::Pocket_1, {Line(D::Marijuana, 3)});
  Put(S::Pocket_2, {Line(D::Molly, 4)});
  Put(S::Storage, {Line(D::Heroin, 12), Line(D::Molly, 8)});
  lm->isDrawerOpen = true;
  // Adds up each drug over the four places, so one drug turning into another would show as well as
  // lost grams.
  auto totals = [&] {
    Grams g;
    for (S p : {S::Storage, S::Bag, S::Pocket_1, S::Pocket_2})
      for (auto& [d, q] : In(p)) g[d] += q;
    return g;
  };
  const Grams start = totals();
  // Uses the engine's own generator, so the run of moves depends on the state it has when the test
  // starts.
  platform::Random& rnd = engine->random();
  const S places[] = {S::Storage, S::Bag, S::Pocket_1, S::Pocket_2};
  int moves = 0;
  for (int i = 0; i < 400; ++i) {
    // The upper bound of Range is exclusive: 0 to 4 picks one of the four places, and quantity + 1
    // below lets a whole line move. The same place may be drawn twice; the rule check then skips
    // it.
    S from = places[rnd.Range(0, 4)], to = places[rnd.Range(0, 4)];
    auto& src = dm->FindPlaceByStorageType(from);
    if (src.empty()) continue;
    // A copy and not a reference, because a full move removes the source line from this very list.
    const SellableDrug line = src[rnd.Range(0, static_cast<int>(src.size()))];
    if (!dm->CanMoveDrugToGivenPlace(to, from, line.drugType)) continue;
    // The rule says whether a move may happen, not how much fits, so the amount is cut to the room
    // here.
    int room = dm->GetRemainingQuantityByIndex(to, line.drugType);
    int q = std::min(room, rnd.Range(1, line.quantity + 1));
    if (q <= 0) continue;
    dm->MoveDrugItem(to, from, line.drugType, q);
    ++moves;
    // Checked after each move and fatal, so a failure names the first move that broke the totals.
    ASSERT_EQ(totals(), start) << "after move " << moves;
    ASSERT_LE(dm->currentBagCapecity, dm->maxBagCapecity);
    ASSERT_LE(dm->currentPocketCapecity_1, dm->maxPocketCapecity);
    ASSERT_LE(dm->currentPocketCapecity_2, dm->maxPocketCapecity);
    ASSERT_LE(dm->currentStorageCapecity, dm->maxStorageCapecity);
  }
  // Guards against a run in which nearly every draw was skipped and the checks above proved
  // little.
  EXPECT_GT(moves, 100);
}

TEST_F(DrugStorage, FillingAndClosingADeliveryBoxPutsEveryGramBackWhereItWas) {
  int c = AddActiveClient("Mia", {Line(D::Marijuana, 5), Line(D::Heroin, 3), Line(D::Molly, 4)});
  ServeClient(c);
  Put(S::Bag, {Line(D::Marijuana, 7), Line(D::Molly, 2)});
  Put(S::Pocket_1, {Line(D::Heroin, 3), Line(D::Molly, 1)});
  Put(S::Pocket_2, {Line(D::Molly, 2), Line(D::Marijuana, 1)});
  // Copies taken before anything moves, to compare with after the return.
  const Grams bag = In(S::Bag), p1 = In(S::Pocket_1), p2 = In(S::Pocket_2);
  // The moves meet the order exactly, 4 + 1 Marijuana, 3 Heroin and 2 + 1 + 1 Molly, and draw the
  // same drug from different places. The box lines therefore hold batches of mixed origin that
  // have to be told apart on the way back.
  dm->MoveDrugItem(S::Delivery_Box, S::Bag, D::Marijuana, 4);
  dm->MoveDrugItem(S::Delivery_Box, S::Pocket_2, D::Marijuana, 1);
  dm->MoveDrugItem(S::Delivery_Box, S::Pocket_1, D::Heroin, 3);
  dm->MoveDrugItem(S::Delivery_Box, S::Pocket_2, D::Molly, 2);
  dm->MoveDrugItem(S::Delivery_Box, S::Bag, D::Molly, 1);
  dm->MoveDrugItem(S::Delivery_Box, S::Pocket_1, D::Molly, 1);
  ASSERT_TRUE(dm->isItemsCompleteForDeliver(c));
  // Closed before the return, as when the player leaves the box without delivering.
  lm->isClientDeliverPanelOpen = false;
  dm->CheckForReturnDrugsBackToPlayer();
  // Both pockets were emptied, so every batch finds its old place free. Grams are compared by
  // drug, so the order of the lines within a place may differ.
  EXPECT_EQ(In(S::Bag), bag);
  EXPECT_EQ(In(S::Pocket_1), p1);
  EXPECT_EQ(In(S::Pocket_2), p2);
  EXPECT_TRUE(dm->drugIndeliveryBox.empty());
}

TEST_F(DrugStorage, AFailedBribeTakesWhatIsCarriedAndLeavesTheDrawer) {
  Put(S::Bag, {Line(D::Heroin, 2)});
  Put(S::Pocket_1, {Line(D::Marijuana, 3)});
  Put(S::Storage, {Line(D::Molly, 5)});
  // Carried means bag and pockets: 40 + 30 = 70 to buy and 80 + 60 = 140 to sell. The 5 g of Molly
  // in the storage count in neither sum.
  EXPECT_EQ(dm->getPlayerCarriedDrugBuyingPrice(), 2 * 20 + 3 * 10);
  EXPECT_EQ(dm->getPlayerCarriedDrugSellingPrice(), 2 * 40 + 3 * 20);
  dm->RemovedPlayerCarriedData();
  EXPECT_EQ(dm->getPlayerCarriedDrugBuyingPrice(), 0);
  // The cached fills have to drop together with the lines, or the emptied places would still count
  // as filled.
  EXPECT_EQ(dm->currentBagCapecity + dm->currentPocketCapecity_1, 0);
  EXPECT_EQ(In(S::Storage), (Grams{{D::Molly, 5}}));
}

}  // namespace
