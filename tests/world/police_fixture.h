#pragma once
// The city of a new game with its police at hand: officers placed and switched by hand, far from the trade's places,
// and the crimes told to the pairs recorded.
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/city_fixture.h"
#include "story/CutSceneManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "world/GenralFieldOfView.h"
#include "world/PoliceMan.h"
#include "world/PoliceManager.h"

namespace testing_support {

class PoliceCity : public CityTest {
 protected:
  // Away from the origin (a crime point at the origin reads as the point of the last let-go) and from every place.
  static constexpr platform::Vector3 kBase{600, 0, 600};

  void SetUp() override {
    EnterCity();
    ASSERT_EQ(Scene(), 1);
    engine->GetSystem<platform::Analytics>().events().SetRecording(true);
    Police().canShowConfigrationDialog = false;
    EventManager::InformCrimeToPolice.Add(this, "Spy", [this](platform::Vector3 p, int g) { told.emplace_back(p, g); });
  }
  void TearDown() override {
    EventManager::InformCrimeToPolice.Remove(this, "Spy");
    CityTest::TearDown();
  }

  PoliceManager& Police() { return *PoliceManager::Instance(); }
  platform::Object& OfficerObject(int g, int i) { return *Police().policeGroup.at(g).PoliceMan.at(i); }
  PoliceMan& Officer(int g, int i) { return *OfficerObject(g, i).GetComponent<PoliceMan>(); }
  platform::Object& Player() { return *Refs().FirstPersonPlayer; }

  // Every officer hidden, then the given pairs shown (their district sets too).
  void OnlyPairs(const std::vector<int>& pairs) {
    for (auto& set : Refs().EasternNPCs) set->SetActive(true);
    for (auto& set : Refs().WesternNPCs) set->SetActive(true);
    for (int g = 0; g < static_cast<int>(Police().policeGroup.size()); ++g)
      for (auto& o : Police().policeGroup[g].PoliceMan) o->SetActive(false);
    for (int g : pairs)
      for (auto& o : Police().policeGroup[g].PoliceMan) o->SetActive(true);
  }
  // Puts an officer somewhere facing a way (yaw in degrees); it walks on to where it was going.
  void Place(platform::Object& o, platform::Vector3 at, float yaw = 0) {
    auto* agent = o.GetComponent<platform::NavAgent>();
    if (agent && agent->isActiveAndEnabled()) agent->Warp(at);
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, yaw, 0});
    if (auto* officer = o.GetComponent<PoliceMan>(); officer && agent && agent->isActiveAndEnabled())
      agent->SetDestination(officer->_target);
  }
  void PlacePair(int g, platform::Vector3 at, float yaw = 0) {
    Place(OfficerObject(g, 0), at, yaw);
    Place(OfficerObject(g, 1), at + platform::Vector3{1, 0, 0}, yaw);
  }
  void PlacePlayer(platform::Vector3 at) { Player().transform().SetPosition(at); }
  // A wall of the obstacle layer.
  platform::Object& Wall(platform::Vector3 at, platform::Vector3 size) {
    platform::Object& w = engine->CreateObject("Wall");
    w.layer = 10;
    w.transform().SetPosition(at);
    w.AddComponent<platform::BoxCollider>().size = size;
    return w;
  }
  std::vector<std::string> Events() { return engine->GetSystem<platform::Analytics>().events().RecordedNames(); }

  std::vector<std::pair<platform::Vector3, int>> told;
};

}  // namespace testing_support
