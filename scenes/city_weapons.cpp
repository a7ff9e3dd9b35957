// The player's weapons: the body's weapon slots and the weapon HUD (panel, weapon button, action button, health bar).
#include <string>

#include "mapstore/ShopManager.h"
#include "platform/fps_body.h"
#include "platform/input.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "world/OnClick.h"
#include "world/WeaponManager.h"

namespace scenes {

namespace {
// The body's weapon keys select slots 0 to 9.
constexpr int kWeaponSlots = 10;

// A row chooses its slot, marks itself through its click handler and closes the panel.
platform::Object& WeaponRow(CityContext& c, platform::Object& rows, const std::string& name, const std::string& label,
                            int slot) {
  ReferanceManager& refs = c.refs;
  // Built without a handler at first, because the handler needs a reference to the row that this
  // call returns.
  platform::Object& row = build::Button(c.e, name, rows, label, {}, {});
  row.AddComponent<OnClick>();
  platform::Ref<platform::Object> self(&row);
  // Without a WeaponManager only the selection is skipped; the row is still marked and the panel
  // still closes.
  row.GetComponent<platform::Button>()->onClick.BindInScene(
      [self, slot, &refs] {
        if (WeaponManager* weapons = WeaponManager::Instance()) weapons->SelectWeapon(slot);
        if (self) self->GetComponent<OnClick>()->OnPointerClick();
        if (refs.weaponPnel) refs.weaponPnel->SetActive(false);
      },
      "WeaponManager.SelectWeapon");
  return row;
}
}  // namespace

// BuildCityWorld has to run first, since it makes the player and the body used here.
// BuildCityTutorial has to run later: it adds r.actionButton to buttonsToHideInUiTutorial only
// when it is set, and a missing entry would move the ones after it down by one index.
void BuildCityWeapons(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  c.managers.AddComponent<WeaponManager>();

  platform::Object& player = *r.FirstPersonPlayer;
  platform::Object& kit = e.CreateObject("FPSWeapons", &player.transform());
  // The objects and the body's slot count both come from kWeaponSlots, so WeaponSlot0 to
  // WeaponSlot9 stay in step with the slots the body knows.
  for (int slot = 0; slot < kWeaponSlots; ++slot) e.CreateObject("WeaponSlot" + std::to_string(slot), &kit.transform());
  r.fpsWeapons = &kit;
  player.GetComponent<platform::FirstPersonBody>()->weapons.SetSlotCount(kWeaponSlots);

  platform::Object& controls = r.PlayerContol ? *r.PlayerContol : c.hud;
  platform::Object& open = build::Button(e, "WeaponButton", controls, "Weapons", [&c] { c.lm.OpenWeaponSelectionPanel(); },
                                         "LevelManager.OpenWeaponSelectionPanel");
  build::Place(open, 760, -100, 160, 100);
  open.SetActive(false);
  r.weaponButtonl = &open;

  platform::Object& action = build::Picture(e, "ActionButton", controls, "action_use");
  build::Place(action, 760, -300, 160, 160);
  action.AddComponent<platform::input::VirtualButton>("Use");
  r.actionButton = &action;
  // The same picture the button was built with, so the stored icon agrees with what is shown at
  // the start.
  r.actionButtonIcon = "action_use";
  r.actionShootIcon = "action_shoot";

  platform::Object& health = build::Picture(e, "PlayerHealth", controls, "health_bar");
  build::Place(health, -600, 400, 300, 30);
  health.GetComponent<platform::Image>()->SetFillAmount(1);
  build::At(build::Label(e, "Text", health, "100%"), 0, 0, 300, 30);
  health.SetActive(false);
  r.playerHealth = &health;

  r.weaponSelection = {"weapon_row", "weapon_row_selected"};
  platform::Object& panel = build::Panel(e, "WeaponPanel", c.hud, false);
  platform::Object& rows = build::Group(e, "Rows", panel);
  WeaponRow(c, rows, "EmptyHands", "Empty Hands", 0);
  // A row's name carries its place in weaponItems, while its slot comes from weaponIndex; Weapon2
  // need not select slot 2. These rows start hidden, which leaves Empty Hands, slot 0, as the one
  // visible choice. Without a ShopManager it is the only row.
  if (ShopManager* shop = c.managers.GetComponent<ShopManager>())
    for (std::size_t i = 0; i < shop->weaponItems.size(); ++i)
      WeaponRow(c, rows, "Weapon" + std::to_string(i), shop->weaponItems[i].name, shop->weaponItems[i].weaponIndex)
          .SetActive(false);
  build::Column(rows, 300, 110);
  r.weaponPnel = &panel;
}

}  // namespace scenes
