// The dispatcher: which pair a crime goes to, the walk points and areas, the police switches, the search pause and
// the search queue.
#include <gtest/gtest.h>

#include <set>

#include "police_fixture.h"
#include "world/PoliceManager_Abstract.h"
#include "world/WonderNod.h"

using platform::Vector3;
using testing_support::PoliceCity;

namespace {

// The tests set up a situation by hand, call the dispatcher and compare its decision with fixed
// expectations. A crime enters through EventManager::CallCrimeHappen. The answer is read from
// `told`, which the fixture's handler on InformCrimeToPolice fills with the point and the pair,
// and from the pair's own record in policeGroup. Since `told` only grows, it is cleared before
// each crime that is counted. Level, district, deliveries and cut-scene flags sit on shared
// managers, so they must be set before the call that reads them.
class Dispatch : public PoliceCity {};

TEST_F(Dispatch, ACrimeGoesToTheNearestPairAndTheEarlierPairOnATie) {
  OnlyPairs({0, 1, 2});
  const Vector3 p = kBase;
  // PlacePair puts the second officer 1 m further along x, so the distances meant here (10, 20 and
  // 20 m) are those of officer 0 of each pair.
  PlacePair(0, p + Vector3{10, 0, 0});
  PlacePair(1, p + Vector3{-20, 0, 0});
  PlacePair(2, p + Vector3{0, 0, 20});
  told.clear();
  EventManager::CallCrimeHappen(p);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].second, 0);
  EXPECT_EQ(told[0].first, p);
  EXPECT_EQ(Police().policeGroup[0].currentCrimePosition, p);
  EXPECT_FALSE(Police().policeGroup[0].isCrimePointChecked);
  EXPECT_FALSE(Police().policeGroup[0].isCrimeAreaChecked);

  // q is 15 m from pairs 1 and 2 and 40 m from pair 0.
  PlacePair(0, kBase + Vector3{40, 0, 200});
  PlacePair(1, kBase + Vector3{-15, 0, 200});
  PlacePair(2, kBase + Vector3{0, 0, 215});
  const Vector3 q = kBase + Vector3{0, 0, 200};
  // Set on a pair that will lose, so a dispatcher that reset the flags of more than the chosen
  // pair would be caught below.
  Police().policeGroup[2].isCrimePointChecked = true;
  told.clear();
  EventManager::CallCrimeHappen(q);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].second, 1) << "the earlier of the tie";
  EXPECT_EQ(Police().lastCrimePoint, p);
  EXPECT_EQ(Police().currentCrimePoint, q);
  EXPECT_EQ(Police().policeGroup[0].currentCrimePosition, p) << "pair 0 keeps its crime";
  EXPECT_TRUE(Police().policeGroup[2].isCrimePointChecked) << "only the chosen pair's record changes";
}

// Hidden officers (before their level, or in the other district) would lose the crime.
TEST_F(Dispatch, ACrimeGoesToAPairOnDutyAndOnlyWithNoneToTheNearestOfAll) {
  OnlyPairs({2, 3});
  // A hidden officer has no active agent to warp, so Place moves its transform alone. Pair 0
  // therefore really is 2 m away and loses to pair 2 at 30 m only because it is off duty.
  PlacePair(0, kBase + Vector3{2, 0, 0});
  PlacePair(2, kBase + Vector3{30, 0, 0});
  PlacePair(3, kBase + Vector3{50, 0, 0});
  told.clear();
  EventManager::CallCrimeHappen(kBase);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].second, 2) << "the nearest pair on duty, not hidden pair 0";

  // Hiding the officers leaves them where they stood, so pair 0 is still 2 m from the crime and
  // now wins.
  OnlyPairs({});
  told.clear();
  EventManager::CallCrimeHappen(kBase);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].second, 0) << "with no pair on duty, the nearest of all";
}

TEST_F(Dispatch, TheNearestWalkPointIsAnEastAreaOrAWestNodeByDistrict) {
  GameManager& gm = GameManager::Instance();
  const auto& east = Police().policeManWalkPointsParent->transform();
  const auto& west = Police().police2ManWalkPointsParent->transform();
  struct Case {
    int city;
    Vector3 at;
    int expected;
  };
  // In city 1 the answer is the index of the area: node 1 inside area 3 gives 3. In city 2 it is
  // the node itself, so half a metre from node 5 gives 5. City 3 yields 0 for that same node.
  const std::vector<Case> cases = {{1, east.GetChild(3).GetChild(1).position(), 3},
                                   {1, east.GetChild(0).position(), 0},
                                   {2, west.GetChild(5).position() + Vector3{0, 0, 0.5f}, 5},
                                   {3, west.GetChild(5).position(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("city " + std::to_string(c.city));
    gm.CityIndex = c.city;
    EventManager::CallCrimeHappen(c.at);
    EXPECT_EQ(Police().nearestWonderPointFromCurrentCrimePoint, c.expected);
  }
  gm.CityIndex = 1;
}

// Pairs 0 and 1 join only from level 3 and the third delivery of the level, whatever the switch says.
TEST_F(Dispatch, ThePoliceSwitchKeepsTheFirstTwoPairsForLaterLevels) {
  struct Case {
    int level, deliveries;
    bool on, early;
  };
  // Two and three deliveries at level 4 lie on either side of the delivery threshold. Level 2 with
  // five deliveries fails on the level alone, and level 3 with three shows the first two pairs
  // although the switch is off.
  const std::vector<Case> cases = {{4, 2, true, false}, {4, 3, true, true},  {2, 5, true, false},
                                   {3, 3, false, true}, {5, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.deliveries) + " / " + std::to_string(c.on));
    Lm().SetLevelNumber(c.level);
    ClientManager::Instance()->currentCompleteOrders = c.deliveries;
    Police().TogglePolice(c.on);
    // activeSelf reads the object's own flag and ignores its parents, so a hidden district set
    // cannot mask an officer left switched on.
    EXPECT_EQ(Refs().EasternNPCs[2]->activeSelf(), c.on);
    for (int g = 0; g < static_cast<int>(Police().policeGroup.size()); ++g)
      for (int i = 0; i < 2; ++i) EXPECT_EQ(OfficerObject(g, i).activeSelf(), g < 2 ? c.early : c.on) << g;
  }
}

TEST_F(Dispatch, PairsWalkTheAreaOfTheLevel) {
  OnlyPairs({0, 1, 2, 3});
  const auto* east = &Police().policeManWalkPointsParent->transform();
  auto areaOf = [&](int g) { return Officer(g, 0).wonderPointParent->transform().GetSiblingIndex(); };
  Lm().SetLevelNumber(1);
  std::set<int> drawn;
  // Twenty rounds for two pairs make forty draws, enough for the set to hold more than one area if
  // the choice is random.
  for (int round = 0; round < 20; ++round) {
    Police().UpdatePolice();
    EXPECT_EQ(areaOf(0), 0);
    for (int g : {1, 2}) {
      EXPECT_GE(areaOf(g), 1);
      drawn.insert(areaOf(g));
    }
    // Compared by pointer because this pair walks on the western parent itself, not on one of its
    // children.
    EXPECT_EQ(Officer(3, 0).wonderPointParent.get(), Police().police2ManWalkPointsParent.get()) << "the west";
    EXPECT_TRUE(Officer(0, 0).currentWonderPointIndex == 1 || Officer(0, 0).currentWonderPointIndex == 2);
  }
  EXPECT_GT(drawn.size(), 1u) << "a random area from 1 on";
  // Pair 0 is in the area one below the level number: level 1 gave area 0, level 5 gives area 4.
  // Pair 1 is no longer drawn at random but expected in area 3.
  Lm().SetLevelNumber(5);
  Police().UpdatePolice();
  EXPECT_EQ(areaOf(0), 4);
  EXPECT_EQ(areaOf(1), 3);
  // A sibling index alone could match a child of another parent, so the identity of the area is
  // checked too.
  EXPECT_EQ(&Officer(0, 0).wonderPointParent->transform(), &east->GetChild(4));
}

// The pause counts game time, and a second start begins it again at its full length.
TEST_F(Dispatch, TheSearchPauseCountsGameTime) {
  PoliceManager& police = Police();
  police.timeToRestAfterChecking = 30;
  police.StartTimerToResumeStartChecking();
  engine->StepSeconds(10);
  // Had the first countdown gone on, it would end 20 s from here, and the check after 29.9 s would
  // find searching allowed.
  police.StartTimerToResumeStartChecking();
  engine->StepSeconds(29.9);
  EXPECT_FALSE(police.canSearchNow);
  engine->StepSeconds(0.2);
  EXPECT_TRUE(police.canSearchNow);

  police.StartTimerToResumeStartChecking();
  engine->StepSeconds(10);
  // Counted time is 10 s before the freeze and 19.9 s after it, 29.9 of the 30; the last 0.2 s
  // then ends the pause.
  engine->time().SetTimeScale(0);
  engine->StepSeconds(10);
  engine->time().SetTimeScale(1);
  engine->StepSeconds(19.9);
  EXPECT_FALSE(police.canSearchNow) << "the frozen 10 s do not count";
  engine->StepSeconds(0.2);
  EXPECT_TRUE(police.canSearchNow);

  CutSceneManager::Instance()->isCutSceneRunning = true;
  engine->Step();
  EXPECT_FALSE(police.canSearchNow) << "not during a cut-scene";
  // isCutSceneRunning stays true, so this shows that the informer's flag overrides it.
  CutSceneManager::Instance()->isInformerCutSceneRunning = true;
  engine->Step();
  EXPECT_TRUE(police.canSearchNow) << "but during the informer's";
  CutSceneManager::Instance()->isCutSceneRunning = false;
  CutSceneManager::Instance()->isInformerCutSceneRunning = false;
}

TEST_F(Dispatch, AReviveCalmsThePolice) {
  OnlyPairs({2, 3});
  // One suspicious officer per pair, the first in pair 2 and the second in pair 3, so calming only
  // the leaders would leave pair 3 alert.
  Officer(2, 0)._isPlayerSuspecious = true;
  Officer(3, 1)._isPlayerSuspecious = true;
  Police().MakePolicesNormal();
  EXPECT_FALSE(Police().canSearchNow);
  // No frame has run since the call, so the timer must still hold its full length.
  EXPECT_EQ(Police()._timer, Police().timeToRestAfterChecking);
  EXPECT_FALSE(Police().checkForPolice(2));
  EXPECT_FALSE(Police().checkForPolice(3));
}

TEST_F(Dispatch, TheSearchQueuePutsThePlayerFirstOrAlone) {
  using People = std::vector<platform::Ref<platform::Object>>;
  platform::Object* player = &Player();
  platform::Object& a = engine->CreateObject("A");
  platform::Object& b = engine->CreateObject("B");
  platform::Object& c = engine->CreateObject("C");
  Lm().SetLevelNumber(1);
  // The expected queues below hold at most two people, so they are valid only while this limit is
  // 2.
  const int most = Police().PoliceToSearch();
  ASSERT_EQ(most, 2) << "the shipped level-1 tuning";
  struct Case {
    std::string name;
    People seen;
    std::vector<platform::Object*> queued;
  };
  // The player swaps places with the first entry, then the list is cut to the limit: A, B, player
  // becomes player, B, A and is cut to player, B. Two people without the player are replaced by
  // the player alone, while a single person is kept.
  const std::vector<Case> cases = {
      {"player second of three", {&a, player, &c}, {player, &a}},
      {"player third of three", {&a, &b, player}, {player, &b}},
      {"two people, no player", {&a, &b}, {player}},
      {"one person", {&a}, {&a}},
      {"the player alone", {player}, {player}},
      {"nobody", {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The cases share one manager and are compared exactly, so each call must replace the previous
    // queue, not add to it.
    Police().UpdatePeopleForSearch(k.seen);
    std::vector<platform::Object*> got;
    for (auto& p : Police().peopleFroSearch) got.push_back(p.get());
    EXPECT_EQ(got, k.queued);
  }
  Lm().SetLevelNumber(6);
  Police().UpdatePeopleForSearch({&a, player, &b, &c});
  ASSERT_EQ(Police().peopleFroSearch.size(), 4u) << "level 6 searches four";
  EXPECT_EQ(Police().peopleFroSearch[1].get(), &a) << "the first entry takes the player's place";
}

TEST_F(Dispatch, TheShotAtFlagClearsOnceNoOfficerSeesThePlayer) {
  OnlyPairs({2});
  Police().isPlayerShootOnPolice = true;
  Officer(2, 0).View->IsPlayerInView = true;
  engine->Step();
  // Set again because the full step above lets the officer's view run its own scan, which may
  // overwrite the flag before OnFrame reads it.
  Officer(2, 0).View->IsPlayerInView = true;
  Police().OnFrame();
  EXPECT_TRUE(Police().isPlayerShootOnPolice);
  Officer(2, 0).View->IsPlayerInView = false;
  Police().OnFrame();
  EXPECT_FALSE(Police().isPlayerShootOnPolice);
}

}  // namespace

namespace {

// The second dispatcher picks a pair's next node on the district's walk points by the same rule.
TEST_F(Dispatch, TheSecondDispatcherPicksANeighbourOfThePairsNode) {
  PoliceManager_Abstract& second = *PoliceManager_Abstract::Instance();
  ASSERT_EQ(second.wonderPointParent.get(), Police().policeManWalkPointsParent.get()) << "the east";
  second.wonderPointParent = Police().police2ManWalkPointsParent;
  // With a single record only group 0 is valid, which makes group 3 below an index out of range.
  second.policeGroupInfo.resize(1);
  for (int step = 0; step < 10; ++step) {
    // Read before the call, which moves currentNodeIndex to the picked node. Each step thus starts
    // where the last one ended, and the ten picks form one connected walk.
    int from = second.policeGroupInfo[0].currentNodeIndex;
    platform::Object* next = second.GetVlidWonderPoint(0);
    ASSERT_NE(next, nullptr);
    const auto& neighbours = second.GetWonderPoint(from)->GetComponent<WonderNod>()->neighbours;
    EXPECT_NE(std::find(neighbours.begin(), neighbours.end(), next), neighbours.end());
    EXPECT_EQ(second.policeGroupInfo[0].currentNodeIndex, next->transform().GetSiblingIndex());
  }
  EXPECT_EQ(second.GetVlidWonderPoint(3), nullptr) << "no record";
  // An index beyond the last node gives null, not a wrapped or clamped node.
  EXPECT_EQ(second.GetWonderPoint(99), nullptr);
}

}  // namespace
