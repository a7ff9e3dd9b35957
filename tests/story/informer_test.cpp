// The informer: his route to the police station and the failure when its last point becomes his heading, the speed
// he gains while he sees the player, the catch and his death.
#include "cutscene_fixture.h"
#include "platform/nav.h"
#include "platform/random.h"
#include "shell/effects/ActionReceiver.h"
#include "story/Infarmer.h"
#include "story/QuestsManager.h"
#include "world/GenralFieldOfView.h"

namespace {

using platform::Vector3;
using story_testing::CutScenes;

class Informer : public CutScenes {
 protected:
  void SetUp() override {
    CutScenes::SetUp();
    // Out of the way of his routes.
    Refs().FirstPersonPlayer->transform().SetPosition({-60, 0, -60});
  }
  platform::Object& Him() { return *Refs().infarmar; }
  Infarmer& Script() { return *Him().GetComponent<Infarmer>(); }
  // One route for all three choices: points `step` metres apart along x.
  void Route(int points, float step = 3) {
    std::vector<Infarmer::ObjRef> route;
    for (int i = 0; i < points; ++i) {
      platform::Object& p = engine->CreateObject("Point" + std::to_string(i));
      p.transform().SetPosition({20 + step * static_cast<float>(i), 0, 20});
      route.emplace_back(&p);
    }
    Script()._path_1 = Script()._path_2 = Script()._path_3 = route;
  }
  // Frames while he is out, up to `seconds`; the seconds he was out.
  double RunWhileOut(double seconds) {
    const double start = engine->time().time();
    for (int i = 0; i < static_cast<int>(seconds * 60) && Him().activeSelf(); ++i) engine->Step();
    return engine->time().time() - start;
  }
  void ExpectEscaped() {
    EXPECT_FALSE(Him().activeSelf());
    EXPECT_TRUE(Script()._isPathComplete);
    EXPECT_EQ(Lm().informerMissedAtLevel, Lm().levelNumber());
    EXPECT_TRUE(Refs().policeBribePanel->activeInHierarchy()) << "the Mission Failed dialog";
  }
};

// Each start draws a number from 0 to 299, and its remainder by 3 picks the route.
TEST_F(Informer, EachStartPicksARouteByTheDrawnNumber) {
  Route(5, 100);
  auto& him = Script();
  him._path_2.pop_back();
  him._path_3.pop_back();
  him._path_3.pop_back();
  const std::vector<Infarmer::ObjRef>* routes[] = {&him._path_1, &him._path_2, &him._path_3};
  int picked[3] = {};
  for (int start = 0; start < 12; ++start) {
    platform::Random peek = engine->random();
    const int r = peek.Range(0, 300);
    Him().SetActive(false);
    Him().SetActive(true);
    ASSERT_EQ(him._currentPath.size(), routes[r % 3]->size()) << "draw " << r;
    EXPECT_EQ(Him().transform().position(), (*routes[r % 3])[0]->transform().position());
    ++picked[r % 3];
  }
  for (int route : picked) EXPECT_GT(route, 0);
}

TEST_F(Informer, ARouteOfOnePointFailsAtOnce) {
  Route(1);
  Lm().informerMissedAtLevel = 0;
  Him().SetActive(true);
  ExpectEscaped();
}

// He has got away as he reaches the next-to-last point: the last one is only his heading.
TEST_F(Informer, HeEscapesAtTheNextToLastPoint) {
  Route(4);
  Him().SetActive(true);
  RunWhileOut(60);
  ExpectEscaped();
  EXPECT_NEAR(Vector3::Distance(Him().transform().position(), Script()._path_1[2]->transform().position()), 0,
              Script()._agent->stoppingDistance + 0.1f);
}

// Watched without a weapon he speeds up to 2 in 24 s and to a full run in 40 s, and never slows again; the player
// drawing a weapon in his sight makes him run at once.
TEST_F(Informer, HeRunsFasterWhileHeSeesThePlayer) {
  Route(3, 500);
  Him().SetActive(true);
  EXPECT_FLOAT_EQ(Script().informarSpeed, Infarmer::kWalkSpeed);
  auto watch = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Script()._fov->IsPlayerInView = true;
      engine->Step();
    }
  };
  watch(12);
  EXPECT_NEAR(Script().informarSpeed, 0.8f + 12.0f / 20, 0.02f);
  EXPECT_NEAR(Script()._agent->speed, Script().informarSpeed, 0.02f);
  watch(12.5);
  EXPECT_FLOAT_EQ(Script().informarSpeed, Infarmer::kRunSpeed);
  EXPECT_LT(Script().walkingSpeedAnimator, 1);
  watch(16);
  EXPECT_GE(Script().walkingSpeedAnimator, 1);
  engine->Step(60 * 5);
  EXPECT_FLOAT_EQ(Script().informarSpeed, Infarmer::kRunSpeed);

  Him().SetActive(false);
  Him().SetActive(true);
  EXPECT_FLOAT_EQ(Script().informarSpeed, Infarmer::kWalkSpeed);
  Lm().isPlayerHoldWeapon = true;
  watch(0.05);
  EXPECT_FLOAT_EQ(Script().informarSpeed, Infarmer::kRunSpeed);
  EXPECT_FLOAT_EQ(Script().walkingSpeedAnimator, 1);
}

// Touched by the player on foot he is caught in the capture scene; on a bike, during a quest or after his death
// the touch does nothing.
TEST_F(Informer, TheCatchOnFoot) {
  Route(3, 100);
  struct Case {
    const char* name;
    std::function<void(bool)> set;
  };
  const Case refused[] = {
      {"a quest runs", [](bool on) { QuestsManager::Instance()->isQuestStarted = on; }},
      {"he was killed", [](bool on) { MissionManager::Instance()->isInformarKilled = on; }},
      {"the player rides", [&](bool on) { Script()._isPlayerOnBike = on; }},
  };
  Him().SetActive(true);
  auto& body = *Refs().FirstPersonPlayer->GetComponent<platform::CapsuleCollider>();
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    c.set(true);
    // Riding, the body is put away and the bike is what is active.
    if (std::string(c.name) == "the player rides") {
      ASSERT_FALSE(Refs().playerBikes.empty());
      Refs().playerBikes[0].driveableBike->SetActive(true);
      Refs().FirstPersonPlayer->SetActive(false);
    }
    Script().OnTriggerEnter(body);
    EXPECT_TRUE(Him().activeSelf());
    EXPECT_FALSE(Cs().isInformerCutSceneRunning);
    c.set(false);
    Refs().FirstPersonPlayer->SetActive(true);
    if (!Refs().playerBikes.empty()) Refs().playerBikes[0].driveableBike->SetActive(false);
  }
  Script().OnTriggerEnter(body);
  EXPECT_FALSE(Script()._isPlayerOnBike);
  EXPECT_FALSE(Him().activeSelf());
  EXPECT_TRUE(Cs().isInformerCutSceneRunning);
}

// Caught on his third route, the capture is played 2 m along x from where it stands.
TEST_F(Informer, OnTheThirdRouteTheCaptureIsShifted) {
  Route(3, 100);
  std::vector<Infarmer::ObjRef> third = Script()._path_3;
  third.emplace_back(&engine->CreateObject("Extra"));
  Script()._path_3 = third;
  auto& body = *Refs().FirstPersonPlayer->GetComponent<platform::CapsuleCollider>();
  for (bool onThird : {false, true}) {
    SCOPED_TRACE(onThird);
    do {
      Him().SetActive(false);
      Him().SetActive(true);
    } while ((Script()._currentPath.size() == third.size()) != onThird);
    platform::Transform& scene = Cs().informerCutScene->transform();
    scene.localPosition = {};
    Script().OnTriggerEnter(body);
    EXPECT_FLOAT_EQ(scene.localPosition->x, onThird ? 2 : 0);
    for (int i = 0; i < 60 * 10 && Cs().isInformerCutSceneRunning; ++i) engine->Step();
  }
}

// Killed, he drops the documents, whose use takes them; his body goes 30 s later, and later hits do nothing.
TEST_F(Informer, KilledHeDropsTheDocuments) {
  Route(3, 100);
  Him().SetActive(true);
  engine->Step();
  Script().Take_Damage({}, 60);
  EXPECT_FALSE(Script()._isDie);
  Script().Take_Damage({}, 40);
  ASSERT_TRUE(Script()._isDie);
  EXPECT_TRUE(Missions().isInformarKilled);
  ASSERT_TRUE(Script().actualDocuments);
  platform::Object& documents = *Script().actualDocuments;
  EXPECT_NEAR(documents.transform().position().y, Him().transform().position().y + 0.5f, 1e-4);
  EXPECT_EQ(documents.transform().parent(), Him().transform().parent());
  auto* relay = documents.transform().GetChild(0).object().GetComponent<ActionReceiver>();
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(relay->Event.ListenerCount(), 1u);
  Script().Take_Damage({}, 40);
  EXPECT_EQ(Script().actualDocuments.get(), &documents) << "one drop";
  engine->Step(60 * 29);
  EXPECT_TRUE(Him().activeSelf());
  engine->Step(60 * 2);
  EXPECT_FALSE(Him().activeSelf());
}

}  // namespace
