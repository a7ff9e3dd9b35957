// The device layouts: the class follows the screen's shape, and the chosen layout's root and references are the
// ones the registry holds.
#include <gtest/gtest.h>

#include <string>

#include "platform/device.h"
#include "platform/minimap.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/ReferanceManager.h"
#include "shell/UIManager.h"
#include "shell/city_fixture.h"
#include "shell/effects/SceneSetupEffects.h"
#include "support/engine_fixture.h"

namespace {

using platform::Object;

// Checks how a screen size becomes a device class and how that class selects one of the prepared
// layouts. The ratio table yields the index of the nearest entry, the index yields a class, and
// the class is then used as the index into the layouts, whose references are copied into the
// registry. The two indices differ: table entry 1 means IphoneX, whose layout is number 2. The
// tests go from the bare calculation, through a small scene with three layouts, to the full city
// on three screens.
struct Screen {
  int width, height;
  DeviceName expected;
};

class DeviceClass : public testing_support::EngineTest {
 protected:
  UIManager& layouts = engine.CreateObject("Layouts").AddComponent<UIManager>();
};

TEST_F(DeviceClass, TheNearestAuthoredRatioPicksTheClass) {
  layouts.basicRatio = {{4, 3}, {39, 18}};  // 1.333 and 2.167
  // The distance to each ratio decides. For 1920x1080, 1.778 is 0.389 from 2.167 and 0.445 from
  // 1.333, so the tall phone wins; for 1600x1000, 1.6 is 0.267 from 1.333 and 0.567 from 2.167. A
  // height of 0 gives no ratio and falls back to IPhone.
  for (Screen s : {Screen{2048, 1536, DeviceName::IPad}, Screen{2436, 1125, DeviceName::IphoneX},
                   Screen{1920, 1080, DeviceName::IphoneX},   // 1.778 lies nearer 2.167 than 1.333
                   Screen{1600, 1000, DeviceName::IPad},      // 1.6 lies nearer 1.333
                   Screen{1792, 828, DeviceName::IphoneX}, Screen{1792, 1344, DeviceName::IPad},
                   Screen{1920, 0, DeviceName::IPhone}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    EXPECT_EQ(layouts.ChooseDevice(s.width, s.height), s.expected);
  }
}

TEST_F(DeviceClass, ATieTakesTheLowerEntryAndOtherEntriesGiveTheOrdinaryPhone) {
  layouts.basicRatio = {{4, 3}, {39, 18}, {16, 9}, {2, 1}};
  // The distances are 0.167 to 4:3 and 0.278 to 16:9, so this one is no tie.
  EXPECT_EQ(layouts.GetRatioIndex(1.5f), 0) << "1.5 lies nearest 4:3";
  layouts.basicRatio = {{1, 1}, {3, 1}};
  // 2 lies exactly 1 from both entries, and the first one found is kept.
  EXPECT_EQ(layouts.GetRatioIndex(2), 0) << "an exact tie";
  layouts.basicRatio = {{4, 3}, {39, 18}, {16, 9}};
  EXPECT_EQ(layouts.ChooseDevice(1920, 1080), DeviceName::IPhone);
  // 1792x1008 is 16:9 and matches entry 2, which would give IPhone; the width changes that to
  // IphoneX. It does not override the tablet, as 1792x1344 in the test above shows.
  EXPECT_EQ(layouts.ChooseDevice(1792, 1008), DeviceName::IphoneX) << "a 1792-pixel-wide screen is a tall phone";
}

TEST_F(DeviceClass, AnEmptyTableOrEntriesWithoutAHeightGiveNoIndex) {
  EXPECT_EQ(layouts.GetRatioIndex(1.5f), UIManager::kNoRatio);
  EXPECT_EQ(layouts.ChooseDevice(2048, 1536), DeviceName::IPhone);
  // With no ratio to go by, the width of 1792 still decides.
  EXPECT_EQ(layouts.ChooseDevice(1792, 828), DeviceName::IphoneX);
  layouts.basicRatio = {{4, 0}, {16, 9}};
  EXPECT_EQ(layouts.GetRatioIndex(1.3333f), 1) << "the entry without a height is skipped";
  // The class follows an entry's position, not its shape: 16:9 is at index 1 here, so even a 4:3
  // screen becomes IphoneX. Reordering the table changes the classes.
  EXPECT_EQ(layouts.ChooseDevice(2048, 1536), DeviceName::IphoneX);
}

TEST_F(DeviceClass, TheCommonDivisorIsTheLastRemainder) {
  // The remainders run 840, 240, 120, 0, and the last one above zero is the divisor. When one
  // argument is zero the other is returned.
  EXPECT_EQ(UIManager::GetComanDiviser(1920, 1080), 120);
  EXPECT_EQ(UIManager::GetComanDiviser(0, 7), 7);
  EXPECT_EQ(UIManager::GetComanDiviser(7, 0), 7);
}

// Three layouts, each with its own root, money label and map geometry, on a tall phone's screen.
class DeviceLayouts : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The screen size must be set before the scene loads, because the layout is chosen during
    // loading.
    engine.GetSystem<platform::Device>().SetScreen(2436, 1125, 400);
    engine.RegisterScene(0, [this](platform::Engine&) { Build(); });
    engine.LoadScene(0);
  }
  // The components are added first and filled in afterwards, so the layout choice has to come
  // after this function returns. Numbers vary with i, which lets a copied value reveal the layout
  // it came from.
  void Build() {
    Object& managers = engine.CreateObject("Managers");
    refs = &managers.AddComponent<ReferanceManager>();
    layouts = &managers.AddComponent<UIManager>();
    layouts->basicRatio = {{4, 3}, {39, 18}, {16, 9}};
    for (int i = 0; i < 3; ++i) {
      Object& root = engine.CreateObject("Layout" + std::to_string(i));
      Object& money = engine.CreateObject("Money", &root.transform());
      money.AddComponent<platform::Text>();
      Object& map = engine.CreateObject("MiniMap", &root.transform());
      map.AddComponent<platform::Minimap>();
      Object& content = engine.CreateObject("Content", &map.transform());
      content.AddComponent<platform::RectTransform>();
      UISpecifications& layout = layouts->uISpecifications[i];
      layout.name = "layout " + std::to_string(i);
      layout.UIParent = &root;
      layout.playerMoney = {&money};
      layout.miniMapPrent = &map;
      layout.mapContent = &content;
      layout.mobileHidePosition = {0, -100.0f * static_cast<float>(i), 0};
      layout.mapInfo.fullMapSize = {1000.0f + static_cast<float>(i), 500};
      layout.mapInfo.fullMapContentSize = {2000.0f + static_cast<float>(i), 1000};
      layout.mapInfo.contentUnZoomedCoordinates = {5.0f * static_cast<float>(i), 7, 0};
      layout.offSetForMappZoom = {10.0f * static_cast<float>(i), -4.0f * static_cast<float>(i)};
      layout.westernDistrictOnMapLocked = &root;
      money_[i] = &money;
      roots_[i] = &root;
    }
  }
  ReferanceManager* refs = nullptr;
  UIManager* layouts = nullptr;
  Object* money_[3] = {};
  Object* roots_[3] = {};
};

TEST_F(DeviceLayouts, TheChosenLayoutIsShownAndCopiedIntoTheRegistry) {
  // 2436x1125 is 2.165, nearest to 39:18 at index 1, which means IphoneX and layout 2.
  EXPECT_EQ(layouts->currentDeviceName, DeviceName::IphoneX);
  EXPECT_EQ(refs->deviceIndex, 2);
  EXPECT_FALSE(roots_[0]->activeSelf());
  EXPECT_FALSE(roots_[1]->activeSelf());
  EXPECT_TRUE(roots_[2]->activeSelf());
  ASSERT_EQ(refs->playerMoney.size(), 1u);
  EXPECT_EQ(refs->playerMoney[0].get(), money_[2]);
  EXPECT_EQ(refs->UIParent.get(), roots_[2]);
  // -100 times layout number 2; the map sizes below end in 2 for the same reason.
  EXPECT_FLOAT_EQ(refs->mobileHidePosition.y, -200);
  EXPECT_FLOAT_EQ(refs->mapInfo.fullMapSize.x, 1002);
  // The sizes must reach the map component and its content rectangle too, not just the registry's
  // copy.
  auto* map = roots_[2]->transform().Find("MiniMap")->object().GetComponent<platform::Minimap>();
  EXPECT_FLOAT_EQ(map->fullMapSize.x, 1002);
  auto* content = roots_[2]->transform().Find("MiniMap/Content")->object().GetComponent<platform::RectTransform>();
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 10);
  EXPECT_FLOAT_EQ(content->sizeDelta.x, 2002);
  EXPECT_EQ(layouts->uISpecifications[2].name, "layout 2") << "the label stays the layout's own";
}

// The city on three screens: the layout that shows follows the screen, and a wallet change reaches the HUD.
class CityLayouts : public testing_support::CityTest, public testing::WithParamInterface<Screen> {};

TEST_P(CityLayouts, TheCityPicksTheLayoutOfTheScreenAndItsHudWorks) {
  const Screen s = GetParam();
  engine->GetSystem<platform::Device>().SetScreen(s.width, s.height, 400);
  EnterCity();
  UIManager& layouts = *UIManager::Instance();
  // The city brings its own ratio table: 1920x1080 is an IPhone here, unlike with the two-entry
  // table in the first test.
  EXPECT_EQ(layouts.currentDeviceName, s.expected);
  EXPECT_EQ(Refs().deviceIndex, static_cast<int>(s.expected));
  EXPECT_TRUE(Refs().UIParent->activeInHierarchy());
  EXPECT_FLOAT_EQ(Refs().mapInfo.fullMapSize.x,
                  layouts.uISpecifications[static_cast<int>(s.expected)].mapInfo.fullMapSize.x);
  EXPECT_FLOAT_EQ(Lm().offSetForMappZoom.x, layouts.uISpecifications[static_cast<int>(s.expected)].offSetForMappZoom.x);
  EXPECT_FLOAT_EQ(Lm().offSetForMappZoom.y, layouts.uISpecifications[static_cast<int>(s.expected)].offSetForMappZoom.y);
  // The virtual camera of the city takes its field of view for the class.
  Object& rig = engine->CreateObject("Rig");
  // The rig stays inactive until its three fields of view are set, so the setting is applied on
  // activation with the values in place. For IphoneX, index 2, that gives 50 + 20 = 70.
  rig.SetActive(false);
  rig.AddComponent<platform::CameraRig>();
  rig.AddComponent<CMCamSetting>().fieldOfView = {50, 60, 70};
  rig.SetActive(true);
  EXPECT_FLOAT_EQ(rig.GetComponent<platform::CameraRig>()->fieldOfView, 50 + 10 * static_cast<int>(s.expected));
  Lm().AddRemoveMoney(250, false, false);
  SettleCounters();
  EXPECT_EQ(CashLabel(), "250");
}

INSTANTIATE_TEST_SUITE_P(Screens, CityLayouts,
                         testing::Values(Screen{2048, 1536, DeviceName::IPad}, Screen{1920, 1080, DeviceName::IPhone},
                                         Screen{2436, 1125, DeviceName::IphoneX}),
                         [](const testing::TestParamInfo<Screen>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are joined with an x, as in 2048x1536.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
