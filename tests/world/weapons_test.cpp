// Weapons: which slots the bought store rows own, the switch and what its end tells the game, the weapon panel's
// row marking and the action button.
#include "world/WeaponManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapstore/ShopManager.h"
#include "platform/fps_body.h"
#include "platform/input.h"
#include "shell/city_fixture.h"
#include "world/OnClick.h"

namespace {

// Runs the store rows, the weapon manager and the first-person body together in the loaded city.
// Buy marks store rows as bought and has the manager pass them on to the body's slots and the
// panel; the tests then switch weapons, let Settle run the switch out and read the level flags,
// the row marks and the action button. The numbering shifts by one: store row i belongs to slot i
// + 1 and panel row i + 1, as panel row 0 stands for empty hands.
class WeaponsTest : public testing_support::CityTest {
 protected:
  void SetUp() override {
    EnterCity();
    shop = ShopManager::Instance();
    weapons = WeaponManager::Instance();
    body = Refs().FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
    // Store rows as the catalogue lays them out: row i holds the weapon of slot i + 1; the panel gets their rows.
    shop->weaponItems.clear();
    platform::Object& rows = Refs().weaponPnel->transform().GetChild(0).object();
    for (int i = 0; i < 7; ++i) {
      shop->weaponItems.push_back({.name = "Weapon " + std::to_string(i), .itemPrice = 100, .weaponIndex = i + 1});
      // The panel already has the scene's own row as child 0, so the object named "Row0" becomes
      // child 1, in line with slot 1.
      platform::Object& row = engine->CreateObject("Row" + std::to_string(i), &rows.transform());
      row.AddComponent<platform::Image>().raycastTarget = false;  // not laid out: it must not cover the scene's row
      row.AddComponent<OnClick>();
    }
  }
  // Takes store row indices, not slots: Buy({1}) owns slot 2. Earlier purchases are cleared first,
  // so the list is the whole of what is owned.
  void Buy(std::vector<int> items) {
    for (auto& item : shop->weaponItems) item.isBaughted = false;
    for (int i : items) shop->weaponItems[static_cast<std::size_t>(i)].isBaughted = true;
    weapons->ConfigureBaughtedWeapons();
  }
  platform::Object& Row(int i) { return Refs().weaponPnel->transform().GetChild(0).GetChild(i).object(); }
  // One character for each panel row from 0 to 7; "..x....." means slot 2 is marked and "x......."
  // means empty hands.
  std::string Marks() {
    std::string s;
    for (int i = 0; i < 8; ++i) s += Row(i).GetComponent<platform::Image>()->sprite.name == "weapon_row_selected" ? "x" : ".";
    return s;
  }
  std::string ActionName() {
    return Refs().actionButton->GetComponent<platform::input::VirtualButton>()->inputName();
  }
  // Has to outlast a whole switch, since the flags, marks and button are checked for their state
  // after its end.
  void Settle() { engine->StepSeconds(1.2); }

  ShopManager* shop = nullptr;
  WeaponManager* weapons = nullptr;
  platform::FirstPersonBody* body = nullptr;
};

TEST_F(WeaponsTest, BoughtRowsOwnTheirSlotsAndShowTheirRowsAndTheWeaponButton) {
  struct Case {
    const char* what;
    std::vector<int> bought;
    bool button;
  };
  // Row 0 alone owns slot 1 and yet does not bring up the weapon button; row 1 or row 6 does.
  const std::vector<Case> cases = {
      {"nothing", {}, false},
      {"only the first row", {0}, false},
      {"the pistol", {1}, true},
      {"only row 6", {6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Buy(c.bought);
    EXPECT_EQ(Refs().weaponButtonl->activeSelf(), c.button);
    for (int i = 0; i < 7; ++i) {
      bool owned = std::find(c.bought.begin(), c.bought.end(), i) != c.bought.end();
      EXPECT_EQ(body->weapons.owned(i + 1), owned) << "row " << i;
      // Ammunition is filled for every slot of the seven rows, bought or not.
      EXPECT_EQ(body->weapons.ammo(i + 1), WeaponManager::kAmmunition);
      EXPECT_EQ(Row(i + 1).activeSelf(), owned) << "row " << i;
    }
  }
}

TEST_F(WeaponsTest, ARowNamingASlotTheBodyLacksIsSkipped) {
  shop->weaponItems[2].weaponIndex = 40;
  Buy({1, 2});
  EXPECT_TRUE(body->weapons.owned(2));
  // Only the missing slot is passed over: store row 2 still shows its panel row 3.
  EXPECT_TRUE(Row(3).activeSelf());
}

TEST_F(WeaponsTest, TheEndOfASwitchArmsTheActionButtonAndMarksTheRowInHand) {
  Buy({1});
  weapons->SelectWeapon(2);
  EXPECT_FALSE(Lm().isPlayerHoldWeapon);  // only the end of the switch tells the game
  Settle();
  EXPECT_TRUE(Lm().isPlayerHoldWeapon);
  EXPECT_EQ(Lm().selectedWeaponIndex, 2);
  EXPECT_EQ(Marks(), "..x.....");
  EXPECT_EQ(ActionName(), "Fire");
  EXPECT_TRUE(Refs().playerHealth->activeSelf());

  // Putting the weapon away is a switch too, so its effects are read only after it has settled.
  weapons->HideWeapon();
  Settle();
  EXPECT_FALSE(Lm().isPlayerHoldWeapon);
  EXPECT_EQ(Marks(), "x.......");
  EXPECT_EQ(ActionName(), "Use");
  EXPECT_FALSE(Refs().playerHealth->activeSelf());
}

TEST_F(WeaponsTest, SelectingTheSlotInHandStartsNoSwitch) {
  Buy({1});
  weapons->SelectWeapon(2);
  engine->StepSeconds(2);
  // A false mark planted on row 5. Any re-marking of the rows would wipe it, so its survival shows
  // that no switch ended.
  Row(5).GetComponent<platform::Image>()->sprite = platform::Sprite::Named("weapon_row_selected");
  weapons->SelectWeapon(2);
  EXPECT_FALSE(body->weapons.switching());
  Settle();
  EXPECT_EQ(Marks(), "..x..x..");  // no WeaponChanged re-marked the rows
}

TEST_F(WeaponsTest, AWeaponWithNoStoreRowIsHeldButMarksOnlyEmptyHands) {
  // Set on the body directly, because the seven store rows name only slots 1 to 7.
  body->weapons.SetOwned(9, true);
  weapons->SelectWeapon(9);
  Settle();
  EXPECT_TRUE(Lm().isPlayerHoldWeapon);
  EXPECT_EQ(Marks(), "x.......");
  // Slot 9 counts as a held weapon, yet without a store row the button does not change to "Fire".
  EXPECT_EQ(ActionName(), "Use");
}

TEST_F(WeaponsTest, AClickedRowIsMarkedAtOnceThenFollowsTheWeaponInHand) {
  Buy({1, 3});
  weapons->SelectWeapon(2);
  Settle();
  // Panel row 4 belongs to store row 3 and slot 4, while slot 2 was selected before the click.
  Row(4).GetComponent<OnClick>()->OnPointerClick();
  EXPECT_EQ(Marks(), "....x...");
  Settle();
  EXPECT_EQ(Marks(), "..x.....");
}

TEST_F(WeaponsTest, TheWeaponButtonOpensThePanelAndARowClosesIt) {
  Buy({1});
  Lm().OpenWeaponSelectionPanel();
  EXPECT_TRUE(Refs().weaponPnel->activeSelf());
  // Goes through a UI tap instead of calling OnClick, so anything lying over row 0 makes it fail,
  // with the cause in reason.
  platform::ui::TapResult tap = platform::ui::Tap(Row(0));
  ASSERT_TRUE(tap) << tap.reason;
  EXPECT_FALSE(Refs().weaponPnel->activeSelf());
}

}  // namespace
