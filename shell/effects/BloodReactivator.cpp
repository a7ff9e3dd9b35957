/*
 * Restarts a blood effect by listing its shown objects and then toggling them, parents before
 * children.
 */
#include "shell/effects/BloodReactivator.h"

#include "shell/ReferanceManager.h"

#include <vector>

namespace {
void CollectActive(platform::Object& o, std::vector<platform::Object*>& out) {
  // An inactive object keeps its whole subtree out of the list, so parts that were off stay off.
  if (!o.activeSelf()) return;
  out.push_back(&o);
  for (int i = 0; i < o.transform().childCount(); ++i) CollectActive(o.transform().GetChild(i).object(), out);
}
}  // namespace

void BloodReactivator::PlayBlood() {
  std::vector<platform::Object*> shown;
  CollectActive(object(), shown);
  for (platform::Object* o : shown) {
    o->SetActive(false);
    o->SetActive(true);
  }
}

void SplashBloodAt(platform::Vector3 point) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* blood = refs ? refs->bloodParticle.get() : nullptr;
  if (!blood) return;
  blood->SetActive(false);
  blood->transform().SetPosition(point);
  blood->SetActive(true);
  // Comes after the activation, because PlayBlood does nothing on an inactive root.
  if (auto* reactivator = blood->GetComponent<BloodReactivator>()) reactivator->PlayBlood();
}
