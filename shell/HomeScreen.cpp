/*
 * Runs the menu from its first frame to the loading of the city. OnEnabled starts listening for
 * notifications, OnFirstRun resets the state and schedules CheckForAutoLoad, and a notification
 * that arrives in between changes which way that check goes. Buttons record the player's choice in
 * GameManager, which outlives the scene, and then start a routine that ends in Load. The choice
 * has to be stored before loading, because the city reads it when it starts.
 */
#include "shell/HomeScreen.h"

#include <algorithm>
#include <charconv>

#include "platform/app_store.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/settings.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "services/NotificationReciveChecking.h"
#include "services/NotificationsManager.h"
#include "shell/EventManager.h"
#include "shell/FileManager.h"
#include "shell/GameManager.h"
#include "shell/MenuAnalytics.h"
#include "shell/SaveFileCodec.h"
#include "shell/SoundManager.h"
#include "shell/effects/FadeOutFadeInEffect.h"

namespace {
void PlayClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonClickSound();
}
}  // namespace

// Null when the list has fewer than three elements or the third is unset, so callers test the
// result.
platform::Object* HomeScreen::PlayButton() const {
  return objectToDisable.size() > 2 ? objectToDisable[2].get() : nullptr;
}

void HomeScreen::OnEnabled() {
  engine().GetSystem<platform::Device>().SetTargetFrameRate(60);
  // Cleared before the subscription, so that a notification delivered from then on leaves its own
  // true in place. GameManager starts with true.
  GameManager::Instance().GameOpenByNotification = false;
  EM_ADD(NotificationReciveChecking::callbacks, CheckNotification);
  if (platform::Object* play = PlayButton()) play->SetActive(false);
}

void HomeScreen::OnDisabled() { EM_REMOVE(NotificationReciveChecking::callbacks, CheckNotification); }

void HomeScreen::OnFirstRun() {
  GameManager::Instance().isCountinueButtonpressed = false;
  engine().time().SetTimeScale(1);
  // The city's first-person view may have hidden and held the cursor; the menu is used with it.
  auto& input = engine().GetSystem<platform::input::InputState>();
  input.cursorVisible = true;
  input.cursorLockState = platform::input::CursorLockMode::None;
  if (loadingBar) loadingBar->SetFillAmount(0);
  // The method is found by the name registered in PLATFORM_METHODS, so both strings must change
  // together. A notification arriving within this second is still taken into account.
  CallLater("CheckForAutoLoad", 1.0f);
}

void HomeScreen::CheckNotification(const std::string& data) {
  GameManager& gm = GameManager::Instance();
  gm.GameOpenByNotification = true;
  // For "CashNotification_500_x" the kind is "CashNotification" and the amount 500. Without a "_"
  // the whole text becomes the kind and the amount is not parsed.
  auto sep = data.find('_');
  std::string kind = data.substr(0, sep);
  // Anything malformed, or a gift of nothing, counts as a general notification, which grants nothing and leaves
  // the amount as it was. The amount is the piece after the first "_", up to the next one.
  int amount = 0;
  bool parsed = false;
  if (sep != std::string::npos) {
    std::string_view number(data);
    number.remove_prefix(sep + 1);
    number = number.substr(0, number.find('_'));
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), amount);
    // The number must fill its whole piece: "50a" stops at the "a" and is refused, and a value too
    // large for int fails through ec.
    parsed = ec == std::errc() && end == number.data() + number.size() && amount > 0;
  }
  // No more than a comeback set can carry, whatever the data says.
  if (parsed && kind == "CashNotification" && amount <= NotificationsManager::kMostCashCarried) {
    gm.FreeNotificationGivenAmount = amount;
    gm.notificatioType = ClickedNotificationType::Cash;
  } else if (parsed && kind == "GemsNotification" && amount <= NotificationsManager::kMostGemsCarried) {
    gm.FreeNotificationGivenAmount = amount;
    gm.notificatioType = ClickedNotificationType::Gems;
  } else {
    gm.notificatioType = ClickedNotificationType::General;
  }
}

void HomeScreen::CheckForAutoLoad() {
  // LoadFilesData runs only when the game was opened by a notification, because the flag is tested
  // first.
  FileManager* fm = fileManager.get();
  if (!fm) return;
  // Opened from a notification with no game to continue: the normal start.
  if (GameManager::Instance().GameOpenByNotification && fm->LoadFilesData())
    fm->AutoLoadGame();
  else
    fm->CheckForGameLoad();
}

// Only the first two elements are switched; the play button at index 2 keeps its state.
void HomeScreen::ObjectsHandle(bool _flag) {
  for (int i = 0; i < 2 && i < static_cast<int>(objectToDisable.size()); ++i)
    if (objectToDisable[i]) objectToDisable[i]->SetActive(_flag);
}

void HomeScreen::CheckForContinue() {
  isFileExits = engine().files().Exists(GameManager::Instance().gameName + std::string(save_codec::kExtension));
}

void HomeScreen::LoadButtonClick(const std::string& _name, int _index) {
  GameManager& gm = GameManager::Instance();
  gm.gameName = _name;
  gm.fileIndex = _index;
  gm.GameOpenForBackupSlot = false;
  // The name is checked before it becomes part of a file name here. If either test fails, the city
  // starts a new game under that name instead of continuing.
  if (save_codec::IsSafeGameName(_name) && engine().files().Exists(_name + std::string(save_codec::kExtension))) {
    gm.isCountinueButtonpressed = true;
    isFileExits = true;
  } else {
    gm.isCountinueButtonpressed = false;
  }
  StartRoutine(LoadNextLevel(1));
}

// The immediate way in: the menu is hidden without fading, then the bar follows the load.
platform::Routine HomeScreen::LoadNextLevel(int levelToLoad) {
  LogMenuEvent("Nav_GameLoading");
  for (auto& o : objectToDisable)
    if (o) o->SetActive(false);
  ShowLoadingBar();
  co_await Load(levelToLoad);
}

// The menu fades away and the bar fades in before the same load. A shown element without a fade of its own is
// hidden at once, so that nothing stays pressable while the city loads.
platform::Routine HomeScreen::LoadLevel(int levelToLoad) {
  // All fades start in the same frame, and only the last one found is waited for.
  FadeOutFadeInEffect* last = nullptr;
  for (auto& o : objectToDisable) {
    if (!o || !o->activeInHierarchy()) continue;
    if (auto* fade = o->GetComponent<FadeOutFadeInEffect>()) {
      fade->ColorDown();
      last = fade;
    } else {
      o->SetActive(false);
    }
  }
  // Transparent white, so that the bar's fade in starts from nothing.
  if (loadingBar) loadingBar->color = platform::Color(1, 1, 1, 0);
  // A Ref and not the raw pointer, because the fade may be destroyed while this routine is
  // suspended; the condition then turns false and the wait ends.
  platform::Ref<FadeOutFadeInEffect> lastFade(last);
  platform::While fading{[lastFade] { return lastFade && lastFade->isCorotineRunning; }};
  if (last) co_await std::move(fading);
  if (loadingBar) {
    loadingBar->SetFillAmount(0.1f);
    platform::Ref<FadeOutFadeInEffect> barFade(loadingBar->object().GetComponent<FadeOutFadeInEffect>());
    platform::While barFading{[barFade] { return barFade && barFade->isCorotineRunning; }};
    if (barFade) {
      barFade->ColorUp();
      co_await std::move(barFading);
    }
  }
  if (platform::Object* play = PlayButton()) play->SetActive(false);
  ShowLoadingBar();
  co_await Load(levelToLoad);
}

void HomeScreen::ShowLoadingBar() {
  if (!loadingBar) return;
  if (platform::Transform* c = loadingBar->transform().ChildOrNull(0)) c->object().SetActive(true);
  // Full opacity also brings back a bar that LoadLevel made transparent and that has no fade of
  // its own.
  loadingBar->color = platform::Color::White();
}

platform::Routine HomeScreen::Load(int levelToLoad) {
  auto op = engine().LoadSceneAsync(levelToLoad);
  // The new scene is held back until progress passes 0.3, while the loop goes on until the
  // operation is done. The bar does not drop below a tenth: a progress of 0.05 still shows as 0.1.
  op->allowSceneActivation = false;
  for (;;) {
    if (op->isDone()) {
      op->allowSceneActivation = true;
      co_return;
    }
    if (loadingBar) loadingBar->SetFillAmount(std::clamp(op->progress(), 0.1f, 1.0f));
    co_await platform::NextFrame{};
    if (op->progress() > 0.3f) op->allowSceneActivation = true;
  }
}

// Leaves isCountinueButtonpressed as it stands, which is false from OnFirstRun unless something
// has set it since.
void HomeScreen::OnPlayBtnClick() {
  StartRoutine(LoadNextLevel(1));
  PlayClick();
}

void HomeScreen::OnContinueButtonClick() {
  PlayClick();
  // Set before the load starts, since LevelManager::OnEnabled decides by it whether to read the
  // save.
  GameManager::Instance().isCountinueButtonpressed = true;
  StartRoutine(LoadNextLevel(1));
}

void HomeScreen::OnMoreGamesBtnClick() {
  PlayClick();
  if (moreGamesPanel) moreGamesPanel->SetActive(true);
}

void HomeScreen::OpenGameLink(const std::string& _link) { engine().GetSystem<platform::AppStore>().OpenUrl(_link); }

void HomeScreen::OnRateUsBtnClick() {
  PlayClick();
  // Looked up at each click; with no address set, only the click sound is heard.
  std::string address = engine().settings().GetString("rate_us_address");
  if (!address.empty()) engine().GetSystem<platform::AppStore>().OpenUrl(address);
}
