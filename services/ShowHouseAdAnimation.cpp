/*
 * Opens and closes the card by switching its objects and firing animator triggers. Closing takes
 * two steps: the hide trigger, then LoadNext, which switches the holder off and asks the
 * HouseAdServerData on this same object for another ad. DisableAd hides everything at once, with
 * no animation.
 */
#include "services/ShowHouseAdAnimation.h"

#include "platform/animator.h"
#include "services/HouseAdServerData.h"

namespace {
void Trigger(const platform::Ref<platform::Object>& card, const char* name) {
  if (!card) return;
  if (auto* animator = card->GetComponent<platform::Animator>()) animator->SetTrigger(name);
}
platform::Object* ParentOf(const platform::Ref<platform::Object>& card) {
  platform::Transform* parent = card ? card->transform().parent() : nullptr;
  return parent ? &parent->object() : nullptr;
}
}  // namespace

void ShowHouseAdAnimation::OnOpenBtnClick() {
  // The holder goes on first, as a card under an inactive parent would stay unseen.
  if (platform::Object* holder = ParentOf(adPanel)) holder->SetActive(true);
  if (adPanel) adPanel->SetActive(true);
  Trigger(adPanel, "ShowPanel");
}

void ShowHouseAdAnimation::OnCloseBtnClick() {
  Trigger(adPanel, "HidePanel");
  CallLater("LoadNext", 1.0f);
}

void ShowHouseAdAnimation::LoadNext() {
  if (platform::Object* holder = ParentOf(adPanel)) holder->SetActive(false);
  if (auto* feed = object().GetComponent<HouseAdServerData>()) feed->LoadHouseAd();
}

void ShowHouseAdAnimation::DisableAd() {
  if (adPanel) adPanel->SetActive(false);
  if (platform::Object* holder = ParentOf(adPanel)) holder->SetActive(false);
}
