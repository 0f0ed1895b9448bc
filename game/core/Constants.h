/*
 * Groups compile-time strings and a few numbers into structs that serve only as name scopes and
 * hold no state. A string here has to match its counterpart in the content or on the event bus
 * letter for letter, so changing one means changing the other side too. The fields are plain
 * character pointers: comparing two of them with == compares addresses, so text has to be compared
 * through std::string or strcmp.
 */
#pragma once
// Fixed names shared by code and content: child objects and animator states, object tags, card
// icons, pre-run constants and the names of the named-event bus. Code always refers to a name
// through these fields, never by its literal.

namespace game {

// Child objects of templates and animator states.
struct ModelName {
    // The field name and the text can differ, as with Anime_MechaDead and "Fall_forward"; the text
    // is what a lookup uses.
    static constexpr const char* Anime_MechaWalk = "Walk";
    static constexpr const char* Anime_MechaIdle = "Idle";
    static constexpr const char* Anime_MechaDead = "Fall_forward";
    static constexpr const char* PBulletSelf = "BulletSelf";
    static constexpr const char* PBulletFX_Explosion = "Explosion";
    static constexpr const char* PBulletFX_UltraExplosion = "NukeVerticalExplosion";
    static constexpr const char* PBulletFX_Flame = "Flames";
    static constexpr const char* PBulletFX_Hit = "PF FX Bullet Minigun Hit";
    // These three repeat the texts of the PBullet fields above. They are separate fields, so one
    // family can be renamed without touching the other.
    static constexpr const char* EBulletSelf = "BulletSelf";
    static constexpr const char* EBulletFX_Explosion = "Explosion";
    static constexpr const char* EBulletFX_Flame = "Flames";
    static constexpr const char* BulletArea = "Area Bullets";
    static constexpr const char* UIUpgrade_Title = "Title";
    static constexpr const char* UIUpgrade_Description = "Description";
    static constexpr const char* UIStartMenu_UpgradeShine = "Upgrade";
    // "TEXT Param" is the beginning of "TEXT Param Hl", so a lookup by prefix could confuse the
    // two; they need a match on the whole name.
    static constexpr const char* UIStartMenu_UpgradeParam = "TEXT Param Hl";
    static constexpr const char* UIStartMenu_CurrentParam = "TEXT Param";
    static constexpr const char* UIStartMenu_IConUpgrade = "ICON Upgrade";
    static constexpr const char* UIStartMenu_UpgradeDescription = "TEXT Description";
    static constexpr const char* UIStartMenu_PRGFill = "PRG Fill";
    static constexpr const char* UIStartMenu_UpgradeTextGold = "TEXT Gold";
    static constexpr const char* UIStartMenu_CoinNum = "TEXT Coin";
    static constexpr const char* HAnime_Run = "Run";
    static constexpr const char* HAnime_Attack = "Fire";
    static constexpr const char* HAnime_Idle = "Idle";
    static constexpr const char* HAnime_Death = "Death";
    static constexpr const char* HAnime_FlyBack = "Fly Back";
};

// Object tags; compared exactly, letter case included.
struct ModelTag {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Player = "Player";
    static constexpr const char* SupportingForce = "SupportingForce";
    static constexpr const char* BulletPlayer = "BulletPlayer";
    static constexpr const char* BulletEnemy = "BulletEnemy";
    // Since tags are compared whole, an object tagged "EnemyTank" does not count as "Enemy"; code
    // meant for both has to test both.
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* EnemyTank = "EnemyTank";
    static constexpr const char* HouseFrag = "HouseFrag";
    static constexpr const char* Ground = "Ground";
};

// Icon names of the level-up cards, looked up in the icon table.
struct ModelUpgradeImageName {
    static constexpr const char* MachineGun = "MachineGun";
    static constexpr const char* Rifle = "Rifle";
    static constexpr const char* Rocket = "Rocket";
    static constexpr const char* Cannon = "Cannon";
    static constexpr const char* Grenade = "Grenade";
    static constexpr const char* AccuracyUp = "AccuracyUp";
    static constexpr const char* SimultaneousFireNumUp = "SimultaneousFireNumUp";
    static constexpr const char* MechaHealthRestore = "MechaHealthRestore";
    // The doubled word is only in the field name; the text looked up is "MechaSpeedUp".
    static constexpr const char* MechaMechaSpeedUp = "MechaSpeedUp";
    static constexpr const char* MechaResistUp = "MechaResistUp";
    static constexpr const char* ExpUp = "ExpUp";
    static constexpr const char* CPU01 = "CPU01";
    static constexpr const char* CPU02 = "CPU02";
    static constexpr const char* Gyro = "Gyro";
    static constexpr const char* UltimateUpgrade = "Ultimate";
    static constexpr const char* NormalUpgrade = "Normal";
};

struct ModelPreGame {
    // Ground distance within which buildings and their fragments are shown.
    static constexpr float PlayerViewDistance = 60.0f;
    // Read-only access to the private constant. Unlike PlayerViewDistance, this call is not
    // constexpr and cannot be used where a constant expression is required.
    static float PlayerOriSpeed() { return playerOriSpeed; }

private:
    static constexpr float playerOriSpeed = 1.0f;
};

// Names of the named-event bus.
struct Events {
    static constexpr const char* GAME_STATE_CHANGED = "game_state_changed";
    static constexpr const char* INPUT_POINTER_DOWN = "input_pointer_down";
    static constexpr const char* INPUT_POINTER_UP = "input_pointer_up";
    static constexpr const char* INPUT_POINTER_MOVE = "input_pointer_move";
    static constexpr const char* UI_OPTIONS_OPEN = "ui_options_open";
    static constexpr const char* UI_OPTIONS_CLOSE = "ui_options_close";
    static constexpr const char* UI_BUTTON_PAUSE = "ui_button_pause";
    // AppManager reads a bool under this name, and likewise for the haptic switch, so the sender
    // has to supply a bool as the event's value.
    static constexpr const char* UI_BUTTON_SWITCH_AUDIO = "ui_button_switch_audio";
    static constexpr const char* UI_BUTTON_SWITCH_HAPTIC = "ui_button_switch_haptic";
    // Carries a string that is compared with the level names of QualityData, such as "High".
    static constexpr const char* UI_BUTTON_SELECTOR_QUALITY = "ui_button_selector_quality";
};

}  // namespace game
