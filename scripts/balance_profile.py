#!/usr/bin/env python3
"""Writes the saved settings of a permanent-upgrade profile: the keys and values that buying the
first N steps of every track stores (the track levels and the bonuses added to the saved keys),
as the game's settings.json holds them. Coins are left out (a run starts with none).

The steps mirror the bonus tables in game/upgrades/PermanentUpgrade.cpp: keep them in step.
Usage: balance_profile.py none|one|three|six OUT-FILE
"""
import json
import sys

# Per track: (key, is_float, bonus) of each of the six steps, in buying order.
STEPS = {
    "FirePower": [("AddPlayerWeaponRotateSpeed", True, 0.5), ("AddPlayerAttackSpeed", True, 0.25),
                  ("AddPlayerWeaponDamage", False, 3), ("fAddPlayerWeaponAccu", True, 0.2),
                  ("AddPlayerAttackSpeed", True, 0.25), ("AddPlayerAttackSpeed", True, 0.25)],
    "Survive": [("AddPlayerHealth", False, 250), ("iMechaArmor", False, 1), ("AddPlayerMoveSpeed", True, 0.25),
                ("AddPlayerHealth", False, 350), ("AddPlayerHealth", False, 500), ("AddPlayerHealth", False, 750)],
    "Weapon": [("iAddWeaponAtStart", False, 1)] * 6,
    "Support": [("iSFDoubleNumGet", False, 2), ("iSFDoubleHealth", False, 2), ("iSFDoubleShootSpeed", False, 2),
                ("iSFDoubleDamage", False, 2), ("iSFDoubleHealth", False, 2), ("iSFDoubleNumGet", False, 2)],
}
PROFILES = {"none": 0, "one": 1, "three": 3, "six": 6}


def settings(steps):
    values = {}
    for track, rows in STEPS.items():
        values[track] = steps
        for key, is_float, bonus in rows[:steps]:
            values[key] = values.get(key, 0.0 if is_float else 0) + (float(bonus) if is_float else int(bonus))
    return values


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in PROFILES:
        sys.exit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[2], "w") as f:
        json.dump(settings(PROFILES[sys.argv[1]]), f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
