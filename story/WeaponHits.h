#pragma once
// What a weapon's hit does to the gangster jobs' figures and targets: a guard or boss falls, a camera or barrel
// takes the weapon's damage. False when the object is neither.
#include "platform/object.h"

bool GangsterWeaponHit(platform::Object& hit, float damage);
