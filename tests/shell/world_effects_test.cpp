// The city's highlights and decoration: the glow's extra material and pulse, the footprint trail, the texture
// flip-book, the drift, the centring between walls, the looks by level, the meshes shown on request and the blood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "shell/effects/AnimateGlow.h"
#include "shell/effects/BloodReactivator.h"
#include "shell/effects/SceneSetupEffects.h"
#include "shell/effects/WorldEffects.h"
#include "shell/city_fixture.h"
#include "story/TutorialManager.h"
#include "support/engine_fixture.h"

namespace {

using platform::Object;

// Checks the visual helpers of the city by building small object trees, running the engine for a
// set time and reading back materials, active flags and transforms. Most tests need a bare engine;
// the one on looks and hidden meshes enters the city, because it depends on the player's level and
// the pause flag. Some components act when they are enabled, so their objects stay inactive until
// children, fields and components are in place. Switching such an object on is then the action
// under test.
class WorldEffects : public testing_support::EngineTest {};

TEST_F(WorldEffects, TheGlowAddsOneMaterialWhileOnAndPulsesItsAlpha) {
  // The glow takes its material from the tutorial manager, so the manager must exist with its
  // texture set before SetOn is called.
  auto& tutorial = engine.CreateObject("Tutorial").AddComponent<TutorialManager>();
  tutorial.glowMaterial.mainTexture = "outline";
  Object& laptop = engine.CreateObject("Laptop");
  auto& renderer = laptop.AddComponent<platform::MeshRenderer>();
  AnimateGlow::SetOn(laptop, true);
  ASSERT_EQ(renderer.materials.size(), 2u);
  EXPECT_EQ(renderer.materials[1].mainTexture, "outline");
  // After 0.5 s a step each 0.05 s: num 1, 2, ... 10, 9, ... 0, 1, ..., the alpha a tenth of it times 0.5.
  std::vector<float> alphas, emissions;
  engine.StepSeconds(0.45);
  for (int i = 0; i < 30; ++i) {
    engine.StepSeconds(0.05);
    alphas.push_back(renderer.materials[1].GetColor("_Color").a);
    emissions.push_back(renderer.materials[1].GetColor("_EmissionColor").a);
  }
  auto top = std::max_element(alphas.begin(), alphas.end());
  EXPECT_NEAR(*top, 0.5f, 1e-4f) << "speed x persent x 10 x 0.1";
  // Emission alpha follows the same count without the factor 0.5, so where num is 10 it is 10 x
  // 0.1 = 1 and the colour alpha is 0.5.
  EXPECT_NEAR(emissions[top - alphas.begin()], 1, 1e-4f);
  for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_NEAR(std::abs(alphas[i] - alphas[i - 1]), 0.05f, 1e-4f) << i;
  // The first sample is skipped because the pulse starts low; a value near 0 after it proves that
  // the alpha came down again.
  EXPECT_NEAR(*std::min_element(alphas.begin() + 1, alphas.end()), 0, 1e-4f) << "down to num 0 within the second";

  // Switching off takes away the added material and leaves the renderer's own in place.
  AnimateGlow::SetOn(laptop, false);
  EXPECT_EQ(renderer.materials.size(), 1u);
  AnimateGlow::SetOn(laptop, true);
  EXPECT_EQ(renderer.materials.size(), 2u) << "a fresh copy, never a third";
  AnimateGlow::SetOn(laptop, false);
  EXPECT_EQ(renderer.materials.size(), 1u);
}

TEST_F(WorldEffects, TheTrailDrawsEveryStepInTurnAndStartsAgain) {
  Object& trail = engine.CreateObject("Trail");
  // Inactive while the steps are built, so that the trail finds all its footprints when it is
  // switched on.
  trail.SetActive(false);
  std::vector<Object*> feet;
  for (int i = 0; i < 5; ++i) {
    Object& step = engine.CreateObject("Step", &trail.transform());
    // Two footprints go under each step, so footprint f of step i is feet[2 * i + f], and feet[8]
    // is the first one of the fifth step.
    for (int f = 0; f < 2; ++f) feet.push_back(&engine.CreateObject("Foot", &step.transform()));
  }
  trail.AddComponent<AnimateWay>().isReverse = true;
  trail.SetActive(true);
  auto shown = [&] {
    int n = 0;
    for (Object* f : feet) n += f->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 0);
  engine.Step(2);
  EXPECT_TRUE(feet[8]->activeSelf()) << "backwards: the last step's first footprint first";
  EXPECT_FALSE(feet[0]->activeSelf());
  engine.StepSeconds(1.5);
  EXPECT_EQ(shown(), 10) << "5 steps of 0.32 s";
  // A full pass takes 5 x 0.32 = 1.6 s, so the extra 0.2 s runs past its end into the next pass.
  engine.StepSeconds(0.2);
  EXPECT_LT(shown(), 10) << "cleared and drawn anew";
}

TEST_F(WorldEffects, ATextureFlipBookTurnsItsPagesAndAnEmptyOneDoesNothing) {
  Object& sign = engine.CreateObject("Sign");
  auto& renderer = sign.AddComponent<platform::MeshRenderer>();
  auto& book = sign.AddComponent<AnimateTexture>();
  book.texture = {"a", "b"};
  book.time = 1;
  engine.Step();
  EXPECT_EQ(renderer.material().mainTexture, "a");
  // A page lasts 1 s; the extra 0.05 s puts the reading safely past the turn. After the second
  // page the book wraps to the first.
  engine.StepSeconds(1.05);
  EXPECT_EQ(renderer.material().mainTexture, "b");
  engine.StepSeconds(1);
  EXPECT_EQ(renderer.material().mainTexture, "a");

  Object& blank = engine.CreateObject("Blank");
  auto& blankRenderer = blank.AddComponent<platform::MeshRenderer>();
  // With no pages there is nothing to index, and the renderer's texture must stay as it was.
  blank.AddComponent<AnimateTexture>();
  engine.StepSeconds(1);
  EXPECT_EQ(blankRenderer.material().mainTexture, "");
}

// Kept as authored: with noZMove the drawn end lies at z 0, so an object at z 3 drifts toward 0 and back.
TEST_F(WorldEffects, TheDriftGoesOutAndBackAndWithoutZMoveAimsAtZeroZ) {
  Object& panel = engine.CreateObject("Panel");
  panel.transform().SetPosition({1, 1, 3});
  auto& drift = panel.AddComponent<wiggle>();
  engine.Step();
  EXPECT_EQ(drift.endPos.z, 0);
  // The end point is drawn within posRange of the start, so x can only be bounded, while z is
  // exactly 0.
  EXPECT_LE(std::abs(drift.endPos.x - 1), drift.posRange);
  engine.StepSeconds(0.5);
  EXPECT_LT(panel.transform().position().z, 1) << "half way: at the drawn end";
  engine.StepSeconds(0.49);
  EXPECT_GT(panel.transform().position().z, 2.8f) << "and back near the start";
}

TEST_F(WorldEffects, TheCentreMovesBetweenTheWallsItFinds) {
  struct Case {
    float ahead, behind;  // 0: no wall
    float moved;
  };
  // The move is along z, negative meaning backwards. Walls 1 ahead and 3 behind stand at 1 and -3,
  // and their middle is -1. With no wall on either side nothing moves.
  for (Case c : {Case{1, 3, -1}, Case{0, 3, -1.5f}, Case{5, 3, -2}, Case{3, 5, 2}, Case{0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.ahead) + " ahead, " + std::to_string(c.behind) + " behind");
    EXPECT_FLOAT_EQ(Centre::Correction(c.ahead, c.behind), c.moved);
  }
  // A box is centred on its position, so half its depth has to be taken off to find the face:
  // centre 1.5 and depth 1 put the near face at 1.
  auto wall = [&](platform::Vector3 at, platform::Vector3 size) {
    Object& w = engine.CreateObject("Wall");
    w.transform().SetPosition(at);
    w.AddComponent<platform::BoxCollider>().size = size;
  };
  wall({0, 0, 1.5f}, {10, 10, 1});   // its face 1 m ahead
  wall({0, 0, -3.5f}, {10, 10, 1});  // 3 m behind
  wall({0, -10.5f, 0}, {40, 1, 40});  // the floor
  Object& marker = engine.CreateObject("Marker");
  // Centre does its work once, on being enabled, and then switches its object off, so it must be
  // added while the marker is inactive. No engine step is needed before the checks.
  marker.SetActive(false);
  marker.AddComponent<Centre>();
  marker.SetActive(true);
  EXPECT_FLOAT_EQ(marker.transform().position().z, -1);
  EXPECT_FLOAT_EQ(marker.transform().position().y, -0.2f) << "a floor below";
  EXPECT_FALSE(marker.activeSelf());
}

TEST_F(WorldEffects, BloodRestartsEveryShownParticleOfItsTree) {
  Object& blood = engine.CreateObject("Blood");
  std::vector<platform::ParticleEffect*> particles;
  for (int i = 0; i < 2; ++i) {
    auto& p = engine.CreateObject("Drops", &blood.transform()).AddComponent<platform::ParticleEffect>();
    p.duration = 2;
    particles.push_back(&p);
  }
  auto& reactivator = blood.AddComponent<BloodReactivator>();
  engine.StepSeconds(1);
  for (int hit = 0; hit < 2; ++hit) {
    reactivator.PlayBlood();
    for (auto* p : particles) {
      EXPECT_TRUE(p->isPlaying());
      EXPECT_LT(p->time(), 0.1f);
    }
    // Half of the 2 s duration passes between the hits, so at the second hit an effect that merely
    // played on would show a time near 1 instead of one below 0.1.
    engine.StepSeconds(1);
  }
}

// The city: the look by the player's level, and meshes that stay hidden while the game is paused.
class CityDecoration : public testing_support::CityTest {};

TEST_F(CityDecoration, TheLookFollowsTheLevelAndMeshesWaitForPlay) {
  EnterCity();
  Object& figure = engine->CreateObject("Figure");
  figure.SetActive(false);
  auto& looks = figure.AddComponent<CharacterHandler>();
  std::vector<Object*> parts;
  for (auto* look : {&looks.character_1_Meshes, &looks.character_2_Meshes, &looks.character_3_Meshes})
    for (int i = 0; i < 2; ++i) {
      Object& part = engine->CreateObject("Part", &figure.transform());
      part.AddComponent<platform::SkinnedMeshRenderer>();
      // Parts are created look by look, two to a look, so part i belongs to look i / 2.
      look->emplace_back(&part);
      parts.push_back(&part);
    }
  looks.faceMaterials.resize(2);
  looks.faceMaterials[0].mainTexture = "face_young";
  looks.faceMaterials[1].mainTexture = "face_old";
  struct Case {
    int level, look;
    const char* face;
  };
  // Three levels share a look: 1 to 3 the first, 4 to 6 the second, and 7 starts the third. The
  // first look has no face material, so look n takes entry n - 1.
  for (Case c : {Case{1, 0, ""}, Case{3, 0, ""}, Case{4, 1, "face_young"}, Case{6, 1, "face_young"},
                 Case{7, 2, "face_old"}}) {
    SCOPED_TRACE(c.level);
    Lm().SetLevelNumber(c.level);
    // The look is chosen on enabling, so a new level shows only after the figure goes off and on
    // again.
    figure.SetActive(false);
    figure.SetActive(true);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(parts[i]->activeSelf(), i / 2 == c.look) << "part " << i;
    if (c.look > 0) {
      // The face goes on the second mesh of the look, part 3 for look 1 and part 5 for look 2.
      EXPECT_EQ(parts[c.look * 2 + 1]->GetComponent<platform::SkinnedMeshRenderer>()->material().mainTexture, c.face);
    }
  }
  // Level 7 needs face entry 1, which no longer exists, so the index has to be checked before use.
  looks.faceMaterials.resize(1);  // too few faces: the look shows, its face is left alone
  Lm().SetLevelNumber(7);
  figure.SetActive(false);
  figure.SetActive(true);
  EXPECT_TRUE(parts[4]->activeSelf());

  Object& props = engine->CreateObject("Props");
  auto& mesh = engine->CreateObject("Crate", &props.transform()).AddComponent<platform::MeshRenderer>();
  auto& activator = props.AddComponent<MeshActivator>();
  // The first frame hides the mesh; it then waits for ActivateMesh, which does nothing while the
  // game is paused.
  engine->Step();
  EXPECT_FALSE(mesh.enabled());
  Lm().isGamePaused = true;
  activator.ActivateMesh();
  EXPECT_FALSE(mesh.enabled()) << "not while paused";
  Lm().isGamePaused = false;
  activator.ActivateMesh();
  EXPECT_TRUE(mesh.enabled());
}

TEST_F(WorldEffects, AnExplosionSwapsTheMeshAndTakesTheListedObjects) {
  Object& templ = engine.CreateObject("Blast");
  templ.SetActive(false);
  Object& point = engine.CreateObject("Point");
  point.transform().SetPosition({4, 1, 2});
  Object& target = engine.CreateObject("Barrel");
  target.AddComponent<platform::MeshRenderer>();
  Object& debris = engine.CreateObject("Lid");
  auto& boom = target.AddComponent<ShowExplosionEffect>();
  boom.explosion_particles = &templ;
  boom.explode_point = &point;
  boom.explode_material.mainTexture = "burnt";
  boom.DestroyableObjects = {&debris};
  boom.ShowEffect();
  platform::Object* made = engine.FindObject("Blast(Clone)", true);
  ASSERT_NE(made, nullptr);
  // The copy appears at explode_point, whose x is 4, and not at the barrel. All of this happens
  // inside ShowEffect, with no frame between the call and the checks.
  EXPECT_EQ(made->transform().position().x, 4);
  EXPECT_EQ(target.GetComponent<platform::MeshRenderer>()->material().mainTexture, "burnt");
  EXPECT_EQ(engine.FindObject("Lid", true), nullptr);
}

TEST_F(WorldEffects, SpinnersTurnByTheirSpeedEverySecond) {
  Object& sign = engine.CreateObject("Sign");
  // Left at its defaults, which turn the sign 70 degrees a second about y. Rotation instead
  // multiplies its axis by its speed, here 30 degrees a second about z.
  sign.AddComponent<Rotator>();
  Object& fan = engine.CreateObject("Fan");
  auto& spin = fan.AddComponent<Rotation>();
  spin.diraction = {0, 0, 1};
  spin.speed = 30;
  engine.StepSeconds(1);
  EXPECT_NEAR(sign.transform().eulerAngles().y, 70, 1.5f);
  EXPECT_NEAR(fan.transform().eulerAngles().z, 30, 1);
}

}  // namespace
