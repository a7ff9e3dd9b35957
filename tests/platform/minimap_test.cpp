// Minimap: icons made a frame after their item, removal now or at the end of the frame, and the map's geometry.
#include "platform/minimap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

using platform::Component;
using platform::MapItem;
using platform::Minimap;
using platform::MinimapMode;
using platform::Object;
using platform::Ref;
using platform::Vector2;

namespace {

// Runs game code at a chosen point of the frame.
class Hook : public Component {
 public:
  // Either hook may stay empty: calling an empty std::function throws, so both overrides test
  // theirs first.
  std::function<void()> onFrame, afterFrame;
  void OnFrame() override {
    if (onFrame) onFrame();
  }
  void OnAfterFrame() override {
    if (afterFrame) afterFrame();
  }
};

// The members are initialised in the order written and before the constructor body runs, so map is
// already bound when its geometry is set.
class Minimaps : public testing_support::EngineTest {
 protected:
  Minimaps() {
    map.worldMin = {0, 0};
    map.worldMax = {200, 100};
    map.mapSize = {400, 200};  // 2 map units per metre
  }
  Object& mapObj = engine.CreateObject("minimap");
  Minimap& map = mapObj.AddComponent<Minimap>();
  Hook& hook = engine.CreateObject("game").AddComponent<Hook>();
  Object& shop = engine.CreateObject("shop");
};

TEST_F(Minimaps, TheIconComesTheFrameAfterTheItemIsEnabled) {
  shop.transform().SetPosition({150, 0, 75});
  MapItem* item = nullptr;
  bool seenInFrame = true;
  hook.onFrame = [&] {
    // Step(2) ends with frame 2, so the item is added in the last frame and the checks after the
    // call see the state at that frame's end.
    if (engine.time().frameCount() == 2) {
      item = &shop.AddComponent<MapItem>();
      seenInFrame = item->icon() != nullptr;
    }
  };
  engine.Step(2);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(seenInFrame);
  EXPECT_EQ(item->icon(), nullptr);  // still missing at the end of the frame it was enabled in
  engine.Step();
  Object* icon = item->icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->transform().parent(), &mapObj.transform());
  EXPECT_TRUE(icon->activeSelf());
  // The world centre is (100, 50) and the shop lies at x 150, z 75: an offset of (50, 25) metres,
  // times 2 map units, gives (100, 50).
  EXPECT_EQ(icon->transform().localPosition, (platform::Vector3{100, 50, 0}));

  item->ShowIcon(false);
  EXPECT_FALSE(icon->activeSelf());
  item->ShowIcon(true);
  shop.SetActive(false);
  EXPECT_FALSE(icon->activeSelf());  // a disabled item hides its icon and keeps it
  shop.SetActive(true);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_EQ(item->icon(), icon);
}

TEST_F(Minimaps, RemovalNowOrAtTheEndOfTheFrameTakesTheIconToo) {
  auto& item = shop.AddComponent<MapItem>();
  engine.Step();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<Object> icon(item.icon());
  ASSERT_TRUE(icon);

  bool presentAfterFrame = false;
  hook.onFrame = [&] {
    if (engine.time().frameCount() == 2) item.RemoveAtEndOfFrame();
  };
  hook.afterFrame = [&] {
    // Sampled in frame 2 after the removal was requested, to tell a deferred removal from an
    // immediate one: both item and icon must still be there.
    if (engine.time().frameCount() == 2) presentAfterFrame = shop.GetComponent<MapItem>() && icon;
  };
  engine.Step();
  EXPECT_TRUE(presentAfterFrame);
  EXPECT_EQ(shop.GetComponent<MapItem>(), nullptr);
  EXPECT_FALSE(icon);

  auto& now = shop.AddComponent<MapItem>();
  engine.Step();
  Ref<Object> icon2(now.icon());
  ASSERT_TRUE(icon2);
  // No step follows, so the item and its icon must both be gone by the time the call returns.
  now.Remove();
  EXPECT_EQ(shop.GetComponent<MapItem>(), nullptr);
  EXPECT_FALSE(icon2);

  Object& car = engine.CreateObject("car");
  car.AddComponent<MapItem>();
  engine.Step();
  Ref<Object> icon3(car.GetComponent<MapItem>()->icon());
  platform::Destroy(car);
  EXPECT_FALSE(icon3);
}

TEST_F(Minimaps, FollowModeCentresTheTargetAndDragMovesOnlyTheWholeWorldMap) {
  Object& player = engine.CreateObject("player");
  player.transform().SetPosition({50, 0, 25});  // map (-100, -50) from the centre
  map.target = &player;
  map.minZoom = 1;
  map.maxZoom = 3;
  map.SetZoom(5);
  EXPECT_FLOAT_EQ(map.zoom(), 3);
  map.SetZoom(2);

  engine.Step();
  // The target is at (-100, -50) on the map, so the content shifts the opposite way, scaled by
  // zoom 2: (100 * 2, 50 * 2) = (200, 100).
  EXPECT_EQ(map.contentPosition, (Vector2{200, 100}));
  map.DragBy({10, 10});
  engine.Step();
  EXPECT_EQ(map.contentPosition, (Vector2{200, 100}));

  map.mode = MinimapMode::World;
  // Clears what follow mode left, so that the drag alone accounts for (10, -5).
  map.contentPosition = {};
  map.DragBy({10, -5});
  engine.Step();
  EXPECT_EQ(map.contentPosition, (Vector2{10, -5}));
}

}  // namespace
