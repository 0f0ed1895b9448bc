#pragma once
// Starting statistics of the mecha, a weapon, an enemy tank kind and an allied unit kind. Each is
// authored as a JSON file under content/data/ and loaded by name ("mecha/Mecha" is
// content/data/mecha/Mecha.json). The component that uses a record copies it into its own tuning
// fields; upgrades change those fields, never the record.
//
// A record file holds exactly the fields below, by these names; enums are written by their names
// ("ChooseNearestOneInRadius") and 2D vectors as [x, y]. A missing file, a missing or unknown
// field or a value of the wrong type is a logged error and Load gives none. A number outside the
// sane span of its stat (no negative health, at most 100 shots a volley, accuracy 0 to 1) is
// logged with the file and the key and brought inside it; the record still loads.
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "game/core/Enums.h"

namespace game {

struct MechaDataBase {
    int MechaInitialHitPoint = 0;
    float MechaInitialWalkSpeed = 0.0f;
    float MechaInitialRotateSpeed = 0.0f;

    static std::optional<MechaDataBase> Load(std::string_view name);
};

struct WeaponDataBase {
    float InitialAttackRadius = 0.0f;
    float InitialFireInterval = 0.0f;
    int InitialNumberPerFire = 0;
    float InitialIntervalPerFire = 0.0f;
    int InitialSimultaneousFireNum = 0;
    float InitialBulletSpeed = 0.0f;
    float InitialBulletFlightTime = 0.0f;
    int InitialDamage = 0;
    float InitialDamageRadius = 0.0f;
    int InitialPenetration = 0;
    float InitialAccuracy = 0.0f;
    bool IsStrafing = false;
    float InitialWeaponSupportRotateSpeed = 0.0f;
    // Lowest and highest elevation of the barrel.
    glm::vec2 InitialWeaponGunAngleMinMax{0.0f};
    game::ChooseTargetType ChooseTargetType = game::ChooseTargetType::ChooseNearestOneInRadius;
    game::BulletFlightPathType BulletFlightPathType = game::BulletFlightPathType::Lock;
    game::BulletDamageRadiusType BulletDamageRadiusType = game::BulletDamageRadiusType::SingleDamage;
    game::BulletDamageFrequency BulletDamageFrequency = game::BulletDamageFrequency::Disposable;

    static std::optional<WeaponDataBase> Load(std::string_view name);
};

struct EnemyDataBase {
    int HitPoint = 0;
    float AttackInterval = 0.0f;
    int AttackNumPerFire = 0;
    float IntervalPerFire = 0.0f;
    int Damage = 0;
    float DamageRadius = 0.0f;
    float Accuracy = 0.0f;
    float AttackRadius = 0.0f;
    float AttackPos = 0.0f;
    bool IsFireWhileMove = false;
    float MoveSpeed = 0.0f;
    float WeaponSupportRotateSpeed = 0.0f;
    float BulletSpeed = 0.0f;
    float BulletFlightTime = 0.0f;
    int ExpCarry = 0;

    static std::optional<EnemyDataBase> Load(std::string_view name);
};

struct SupportingForceDataBase {
    int MaxHealth = 0;
    float MoveSpeed = 0.0f;
    float AttackInterval = 0.0f;
    int BulletNumPerAttack = 0;
    float IntervalPerBullet = 0.0f;
    float AttackRadius = 0.0f;
    float BulletSpeed = 0.0f;
    int Damage = 0;
    float DamageRadius = 0.0f;
    float Accuracy = 0.0f;

    static std::optional<SupportingForceDataBase> Load(std::string_view name);
};

}  // namespace game
