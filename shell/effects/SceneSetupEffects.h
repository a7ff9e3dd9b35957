#pragma once
// Destruction and set-up helpers of the 3D city: debris pushed apart, an explosion swap, meshes hidden until an
// event shows them, an object centred between nearby walls, a look chosen by the player's level, and a virtual
// camera's field of view per device class.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

class UIManager;

// Pushes each part along its own position with one axis scaled by a random 0..9.
class scattering : public platform::Component {
 public:
  std::string ForceAlong = "y";
  std::vector<platform::Ref<platform::Object>> parts;  // with rigid bodies

  void OnFirstRun() override;
};

// A destroyable target's explosion: the effect made at the point, the mesh given the burnt material, the listed
// objects destroyed.
class ShowExplosionEffect : public platform::Component {
 public:
  platform::Ref<platform::Object> explosion_particles;  // the template
  platform::Material explode_material;
  platform::Ref<platform::Object> explode_point;
  std::vector<platform::Ref<platform::Object>> DestroyableObjects;

  void ShowEffect();
};

// Hides every mesh of its subtree when it first runs; shows them on request, except while paused or in a
// cut-scene.
class MeshActivator : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SkinnedMeshRenderer>> skinnedMeshRenderers;
  std::vector<platform::Ref<platform::MeshRenderer>> _MeshRenderer;

  void OnFirstRun() override;
  void DeactivateMesh();
  void ActivateMesh();

 private:
  void SetAll(bool on);
};

// Placed at the player's body and moved between the walls around, then switched off.
class Centre : public platform::Component {
 public:
  static constexpr float kReach = 1000;
  // The move along one axis from the hit distances ahead and behind (0 for no hit).
  static float Correction(float ahead, float behind);

  void OnEnabled() override;
};

// Shows one of three looks by the player's level: above 6 the third, below 4 the first, else the second; the
// second object of the second and third looks wears the face material.
class CharacterHandler : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Object>> character_1_Meshes, character_2_Meshes, character_3_Meshes;
  std::vector<platform::Material> faceMaterials;  // at least two; the face is left alone otherwise

  void OnEnabled() override;
};

// The field of view of the virtual camera on its object, per device class.
class CMCamSetting : public platform::Component {
 public:
  std::vector<int> fieldOfView;
  platform::Ref<UIManager> _UIManager;

  void OnEnabled() override;
};
