/*
 * Sets up or alters parts of a scene in single passes, on the first run, on enable or on an
 * explicit call; nothing here updates every frame. The components share no state with one another.
 * Placement, level, pause state and device class are read from manager singletons, and an absent
 * manager leads to a default or to leaving things as they are. References in the object lists are
 * tested one by one, so an empty entry is passed over.
 */
#include "shell/effects/SceneSetupEffects.h"

#include "platform/physics.h"
#include "platform/random.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "shell/UIManager.h"
#include "story/CutSceneManager.h"

void scattering::OnFirstRun() {
  // The factor is drawn once, so all parts share it. With 4 drawn and the axis y, a part at (2, 3,
  // 1) gets the force (2, 12, 1); a draw of 0 removes that axis.
  const float k = static_cast<float>(engine().random().Range(0, 10));
  for (auto& part : parts) {
    if (!part) continue;
    platform::Vector3 force = part->transform().position();
    if (ForceAlong == "x" || ForceAlong == "X")
      force.x *= k;
    else if (ForceAlong == "y" || ForceAlong == "Y")
      force.y *= k;
    else if (ForceAlong == "z" || ForceAlong == "Z")
      force.z *= k;
    if (auto* body = part->GetComponent<platform::Rigidbody>()) body->AddForce(force);
  }
}

void ShowExplosionEffect::ShowEffect() {
  if (explosion_particles) {
    platform::Object& made = engine().Instantiate(*explosion_particles);
    if (explode_point) {
      made.transform().SetPosition(explode_point->transform().position());
      made.transform().SetRotation(explode_point->transform().rotation());
    }
  }
  if (auto* mesh = object().GetComponent<platform::MeshRenderer>()) mesh->material() = explode_material;
  for (auto& o : DestroyableObjects)
    if (o) platform::Destroy(*o);
}

void MeshActivator::OnFirstRun() {
  // Entries already in the lists are dropped, so SetAll switches just the renderers this search
  // finds.
  skinnedMeshRenderers.clear();
  _MeshRenderer.clear();
  for (auto* r : object().GetComponentsInChildren<platform::SkinnedMeshRenderer>(true)) skinnedMeshRenderers.emplace_back(r);
  for (auto* r : object().GetComponentsInChildren<platform::MeshRenderer>(true)) _MeshRenderer.emplace_back(r);
  DeactivateMesh();
}

void MeshActivator::SetAll(bool on) {
  for (auto& r : skinnedMeshRenderers)
    if (r) r->SetEnabled(on);
  for (auto& r : _MeshRenderer)
    if (r) r->SetEnabled(on);
}

void MeshActivator::DeactivateMesh() { SetAll(false); }

void MeshActivator::ActivateMesh() {
  LevelManager* lm = LevelManager::Instance();
  // A refused request is not remembered: the meshes stay as they were until ActivateMesh is called
  // again.
  if ((lm && lm->isGamePaused) || CutSceneManager::IsCutSceneRunning()) return;
  SetAll(true);
}

// Within 4 on both sides the result is half the difference: 3 ahead and 1 behind gives 1.
// Otherwise the move is a fixed 2: 10 ahead and 2 behind gives -2, 2 ahead and 9 behind gives 2.
// The ahead side is tested first, so -2 also results when both are beyond 4.
float Centre::Correction(float ahead, float behind) {
  if (ahead <= 4 && behind <= 4) return (ahead - behind) / 2;
  if (ahead >= 4) return -2;
  return 2;
}

void Centre::OnEnabled() {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && refs->FirstPersonPlayer) transform().SetPosition(refs->FirstPersonPlayer->transform().position());
  auto& physics = engine().GetSystem<platform::PhysicsWorld>();
  // Taken after the jump to the player, so the rays start at the player's position when there is
  // one.
  const platform::Vector3 from = transform().position();
  // A ray that hits nothing counts as distance 0.
  auto distance = [&](platform::Vector3 direction) {
    auto hit = physics.Raycast(from, direction, kReach);
    return hit ? hit->distance : 0.0f;
  };
  const platform::Transform& t = transform();
  const float f = distance(t.forward()), b = distance(-t.forward());
  const float r = distance(t.right()), l = distance(-t.right());
  platform::Vector3 p = from;
  // Height changes only when something lies below within reach; otherwise the starting height is
  // kept.
  if (physics.Raycast(from, -t.up(), kReach)) p.y = -0.2f;
  p.z += Correction(f, b);
  p.x += Correction(r, l);
  transform().SetPosition(p);
  object().SetActive(false);
}

void CharacterHandler::OnEnabled() {
  auto show = [](std::vector<platform::Ref<platform::Object>>& look, bool on) {
    for (auto& o : look)
      if (o) o->SetActive(on);
  };
  // The face goes on the look's second object, when the look has one and the face is authored.
  auto face = [this](std::vector<platform::Ref<platform::Object>>& look, std::size_t material) {
    if (faceMaterials.size() < 2 || look.size() < 2 || !look[1]) return;
    if (auto* skin = look[1]->GetComponentInChildren<platform::SkinnedMeshRenderer>(true))
      skin->material() = faceMaterials[material];
  };
  // All three looks are hidden before one is shown, so a look from an earlier enable cannot stay
  // visible beside the new one.
  show(character_1_Meshes, false);
  show(character_2_Meshes, false);
  show(character_3_Meshes, false);
  LevelManager* lm = LevelManager::Instance();
  // Without a level manager the level counts as 1, which selects the first look. Levels 4 to 6
  // take the second look and 7 is the first to take the third.
  const int level = lm ? lm->levelNumber() : 1;
  if (level > 6) {
    show(character_3_Meshes, true);
    face(character_3_Meshes, 1);
  } else if (level < 4) {
    show(character_1_Meshes, true);
  } else {
    show(character_2_Meshes, true);
    face(character_2_Meshes, 0);
  }
}

void CMCamSetting::OnEnabled() {
  UIManager* layouts = UIManager::Instance();
  _UIManager = layouts;
  if (!layouts) return;
  const auto device = static_cast<std::size_t>(layouts->currentDeviceName);
  // The device class is the index into the list; a class with no entry leaves the camera's own
  // field of view alone.
  if (device >= fieldOfView.size()) return;
  if (auto* rig = object().GetComponent<platform::CameraRig>()) rig->fieldOfView = static_cast<float>(fieldOfView[device]);
}
