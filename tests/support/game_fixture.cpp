/*
 * Builds the engine a game test runs on and gives the test shortcuts into the running game. Clock,
 * data folder and preference store belong to the fixture and are lent to each engine, so dropping
 * one engine and making the next acts like closing and reopening the app: saved data stays, memory
 * is lost. The old engine goes before the process-wide state is reset, and that reset comes before
 * a new engine is made. The encrypted-file helpers use the key that the engine gets as its
 * save_key.
 */
#include "support/game_fixture.h"

#include "mapstore/ShopManager.h"
#include "platform/ads.h"
#include "platform/cipher.h"
#include "scenes/scenes.h"
#include "services/AdManager.h"
#include "shell/SaveFileCodec.h"

namespace testing_support {

namespace {
// Preferences that outlive one engine, as the stored preferences of a device do.
class SharedPrefs : public platform::Prefs {
 public:
  // The engine takes sole ownership of its Prefs, so it owns this wrapper, and the store behind it
  // outlives the engine.
  explicit SharedPrefs(std::shared_ptr<platform::Prefs> p) : p_(std::move(p)) {}
  int GetInt(const std::string& k, int d) const override { return p_->GetInt(k, d); }
  float GetFloat(const std::string& k, float d) const override { return p_->GetFloat(k, d); }
  std::string GetString(const std::string& k, const std::string& d) const override { return p_->GetString(k, d); }
  void SetInt(const std::string& k, int v) override { p_->SetInt(k, v); }
  void SetFloat(const std::string& k, float v) override { p_->SetFloat(k, v); }
  void SetString(const std::string& k, const std::string& v) override { p_->SetString(k, v); }
  bool HasKey(const std::string& k) const override { return p_->HasKey(k); }
  void DeleteKey(const std::string& k) override { p_->DeleteKey(k); }
  void DeleteAll() override { p_->DeleteAll(); }
  bool Save() override { return p_->Save(); }

 private:
  std::shared_ptr<platform::Prefs> p_;
};
}  // namespace

GameTest::GameTest() : prefsStore_(std::make_shared<platform::MemoryPrefs>()) {
  platform::ProcessState::Reset();
  engine = Make();
}

GameTest::~GameTest() {
  engine.reset();
  platform::ProcessState::Reset();
}

std::unique_ptr<platform::Engine> GameTest::Make() {
  platform::EngineConfig cfg;
  cfg.clock = &clock_;
  cfg.dataFolder = dir_.path();
  cfg.prefs = std::make_unique<SharedPrefs>(prefsStore_);
  auto settings = std::make_shared<platform::Settings>();
  settings->Set("save_key", kTestSaveKey);
  cfg.settings = settings;
  auto e = std::make_unique<platform::Engine>(std::move(cfg));
  scenes::RegisterScenes(*e);
  return e;
}

// Pointers taken from the old engine, managers included, are dead after this and must be looked up
// again.
void GameTest::Relaunch() {
  engine.reset();
  platform::ProcessState::Reset();
  engine = Make();
}

// The engine goes first, so that what its teardown logs is checked too.
void GameTest::TearDown() {
  engine.reset();
  errors_.Check();
}

void GameTest::StartToCity(double seconds) {
  engine->LoadScene(scenes::kMenu);
  // At 60 frames a second the default 3 s allows 180 steps. Running out of them is no failure
  // here, so callers check Scene() themselves.
  int frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames && engine->ActiveSceneIndex() != scenes::kCity; ++i) engine->Step();
  engine->Step();  // the city's first run
}

void GameTest::OwnTheBag(int gearRow) {
  ShopManager* shop = ShopManager::Instance();
  ASSERT_TRUE(shop && gearRow >= 0 && gearRow < static_cast<int>(shop->shopItems.size()));
  shop->shopItems[static_cast<std::size_t>(gearRow)].isBaughted = true;
  shop->MakeActionOnbaughtedItems();
}

std::string GameTest::DecryptFile(const std::string& name) {
  auto bytes = engine->files().ReadAll(name);
  // The first 16 bytes are the CBC start vector and at least one 16-byte block must follow, hence
  // 32. A missing, short or undecryptable file gives "".
  if (!bytes || bytes->size() < 32) return "";
  auto plain = platform::cipher::Aes128CbcDecrypt(kTestSaveKey, bytes->substr(0, 16), bytes->substr(16));
  return plain ? *plain : "";
}

void GameTest::WriteEncrypted(const std::string& name, const std::string& json) {
  engine->files().WriteAllAtomic(name, save_codec::Encode(json, kTestSaveKey));
}

void GameTest::NoRewardedVideos() {
  // Without fill no new ad arrives, but one loaded earlier would still be offered, so it is
  // dropped as well.
  engine->GetSystem<platform::Ads>().simulation().fill = false;
  if (AdManager* ads = AdManager::Instance()) ads->rewardedAd.reset();
}

}  // namespace testing_support
