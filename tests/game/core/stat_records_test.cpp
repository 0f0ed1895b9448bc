// Loading the stat records from their JSON files.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/core/Log.h"
#include "game/core/StatRecords.h"

namespace game {
namespace {

// Adds nothing to the content fixture, which provides Write for putting files where the loaders
// look. The name only groups these tests.
class StatRecordTest : public test::ContentFixture {};

// Covers the forms a field can take: whole and fractional numbers, a boolean, a pair written as a
// two-element array, and enums written by name.
TEST_F(StatRecordTest, WeaponRecordReadsEveryKindOfField) {
    Write("data/weapons/Cannon.json", R"({
        "InitialAttackRadius": 25.5, "InitialFireInterval": 2, "InitialNumberPerFire": 3,
        "InitialIntervalPerFire": 0.1, "InitialSimultaneousFireNum": 1, "InitialBulletSpeed": 40,
        "InitialBulletFlightTime": 1.5, "InitialDamage": 30, "InitialDamageRadius": 4,
        "InitialPenetration": 2, "InitialAccuracy": 0.9, "IsStrafing": true,
        "InitialWeaponSupportRotateSpeed": 120, "InitialWeaponGunAngleMinMax": [-10, 45],
        "ChooseTargetType": "ChooseRandomInRadius", "BulletFlightPathType": "ApproachAngle",
        "BulletDamageRadiusType": "RangeDamage", "BulletDamageFrequency": "Continuous"
    })");
    // The path is given relative to data/ and without .json, so this reads the file written above
    // as data/weapons/Cannon.json.
    const auto w = WeaponDataBase::Load("weapons/Cannon");
    // Has to be an ASSERT: a failed load gives an empty result, and the lines below dereference
    // it.
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->InitialAttackRadius, 25.5f);
    EXPECT_EQ(w->InitialNumberPerFire, 3);
    EXPECT_EQ(w->InitialDamage, 30);
    EXPECT_TRUE(w->IsStrafing);
    EXPECT_EQ(w->InitialWeaponGunAngleMinMax, glm::vec2(-10, 45));
    EXPECT_EQ(w->ChooseTargetType, ChooseTargetType::ChooseRandomInRadius);
    EXPECT_EQ(w->BulletFlightPathType, BulletFlightPathType::ApproachAngle);
    EXPECT_EQ(w->BulletDamageRadiusType, BulletDamageRadiusType::RangeDamage);
    EXPECT_EQ(w->BulletDamageFrequency, BulletDamageFrequency::Continuous);
}

// The other three record types go through the same kind of load, each with its own set of fields.
// Every file here is complete, because a missing field would reject the whole record.
TEST_F(StatRecordTest, OtherRecordsLoad) {
    Write("data/mecha/Mecha.json",
          R"({"MechaInitialHitPoint": 500, "MechaInitialWalkSpeed": 4.5, "MechaInitialRotateSpeed": 90})");
    Write("data/enemies/Tank.json", R"({"HitPoint": 80, "AttackInterval": 3, "AttackNumPerFire": 1,
        "IntervalPerFire": 0, "Damage": 12, "DamageRadius": 2, "Accuracy": 0.5, "AttackRadius": 20,
        "AttackPos": 15, "IsFireWhileMove": false, "MoveSpeed": 2, "WeaponSupportRotateSpeed": 60,
        "BulletSpeed": 30, "BulletFlightTime": 1, "ExpCarry": 7})");
    Write("data/allies/HumanRifle.json", R"({"MaxHealth": 40, "MoveSpeed": 3, "AttackInterval": 1,
        "BulletNumPerAttack": 2, "IntervalPerBullet": 0.2, "AttackRadius": 18, "BulletSpeed": 50,
        "Damage": 5, "DamageRadius": 0, "Accuracy": 0.8})");
    const auto m = MechaDataBase::Load("mecha/Mecha");
    const auto e = EnemyDataBase::Load("enemies/Tank");
    const auto s = SupportingForceDataBase::Load("allies/HumanRifle");
    // Stops the test if any of the three is empty, since all of them are dereferenced below.
    ASSERT_TRUE(m && e && s);
    EXPECT_EQ(m->MechaInitialHitPoint, 500);
    EXPECT_FLOAT_EQ(m->MechaInitialWalkSpeed, 4.5f);
    EXPECT_EQ(e->ExpCarry, 7);
    EXPECT_FLOAT_EQ(e->AttackPos, 15.0f);
    EXPECT_EQ(s->BulletNumPerAttack, 2);
    EXPECT_FLOAT_EQ(s->Accuracy, 0.8f);
}

// A number of the right type but outside its span is replaced by the nearer end and the record is
// kept. This is the milder of two treatments: faults in type or structure, tested further down,
// give no record at all.
TEST_F(StatRecordTest, ValuesOutsideTheirSaneSpanAreLoggedByFileAndKeyAndBroughtInside) {
    // Four values are out of span: HitPoint, AttackNumPerFire, Accuracy and BulletFlightTime.
    // 2000000000 still fits in a 32-bit integer, so it is a matter of span and not of type.
    Write("data/enemies/Wild.json", R"({"HitPoint": -5, "AttackInterval": 3, "AttackNumPerFire": 2000000000,
        "IntervalPerFire": 0, "Damage": 12, "DamageRadius": 2, "Accuracy": 1.5, "AttackRadius": 20,
        "AttackPos": 15, "IsFireWhileMove": false, "MoveSpeed": 2, "WeaponSupportRotateSpeed": 60,
        "BulletSpeed": 30, "BulletFlightTime": -1, "ExpCarry": 7})");
    Write("data/weapons/Wild.json", R"({
        "InitialAttackRadius": 25, "InitialFireInterval": 2, "InitialNumberPerFire": 3,
        "InitialIntervalPerFire": 0.1, "InitialSimultaneousFireNum": 1, "InitialBulletSpeed": 40,
        "InitialBulletFlightTime": 1.5, "InitialDamage": 30, "InitialDamageRadius": 4,
        "InitialPenetration": 0, "InitialAccuracy": 0.9, "IsStrafing": false,
        "InitialWeaponSupportRotateSpeed": 120, "InitialWeaponGunAngleMinMax": [-10, 200],
        "ChooseTargetType": "ChooseRandomInRadius", "BulletFlightPathType": "ApproachAngle",
        "BulletDamageRadiusType": "RangeDamage", "BulletDamageFrequency": "Continuous"
    })");
    // One capture covers both loads, so the count at the end is the total for the two files.
    vk::LogCapture log;
    const auto e = EnemyDataBase::Load("enemies/Wild");
    const auto w = WeaponDataBase::Load("weapons/Wild");
    ASSERT_TRUE(e && w) << "a value out of span is mended, the record still loads";
    // The limit comes from the span of this key: 2000000000 is brought down to 100, just as
    // Accuracy 1.5 becomes 1 and the negative values become 0.
    EXPECT_EQ(e->AttackNumPerFire, 100);
    EXPECT_EQ(e->HitPoint, 0);
    EXPECT_FLOAT_EQ(e->Accuracy, 1.0f);
    EXPECT_FLOAT_EQ(e->BulletFlightTime, 0.0f);
    EXPECT_EQ(e->Damage, 12) << "values in span are kept";
    // Each end of the pair is held separately: -10 is inside and stays, while 200 becomes 90.
    EXPECT_EQ(w->InitialWeaponGunAngleMinMax, glm::vec2(-10.0f, 90.0f));
    // The message carries all that is needed to correct the file: its path without the extension,
    // the key, the value found, the span and the value used in its place.
    EXPECT_TRUE(log.Contains(
        "Stat record data/enemies/Wild: AttackNumPerFire 2000000000 is outside 0 to 100; 100 is used"));
    EXPECT_TRUE(log.Contains("Stat record data/enemies/Wild: HitPoint -5 is outside"));
    EXPECT_TRUE(log.Contains("Stat record data/enemies/Wild: Accuracy 1.5 is outside 0 to 1; 1 is used"));
    EXPECT_TRUE(log.Contains("Stat record data/weapons/Wild: InitialWeaponGunAngleMinMax [-10, 200] is outside"));
    // Four from the enemy file and one from the weapon file. The pair counts once, and a higher
    // number would mean that a value inside its span was reported.
    EXPECT_EQ(log.Count("is outside"), 5);
}

// Each of these faults rejects the whole record instead of filling in a default, and the log says
// what was wrong.
TEST_F(StatRecordTest, BadRecordsAreLoggedAndGiveNone) {
    struct Case {
        const char* json;
        const char* logged;
    };
    // Missing and unknown fields are both errors, so a misspelled key cannot pass unnoticed. An
    // integer field does not round 1.5, and it does not wrap 3000000000, which is above the 32-bit
    // maximum of 2147483647. The last two cases fail before any field is looked at: one is an
    // array and the other ends too early.
    const Case cases[] = {
        {R"({"MechaInitialHitPoint": 1, "MechaInitialWalkSpeed": 1})", "missing field MechaInitialRotateSpeed"},
        {R"({"MechaInitialHitPoint": 1, "MechaInitialWalkSpeed": 1, "MechaInitialRotateSpeed": 1, "Extra": 2})",
         "unknown field Extra"},
        {R"({"MechaInitialHitPoint": 1.5, "MechaInitialWalkSpeed": 1, "MechaInitialRotateSpeed": 1})",
         "MechaInitialHitPoint is not a 32-bit integer"},
        {R"({"MechaInitialHitPoint": 3000000000, "MechaInitialWalkSpeed": 1, "MechaInitialRotateSpeed": 1})",
         "MechaInitialHitPoint is not a 32-bit integer"},
        {R"({"MechaInitialHitPoint": 1, "MechaInitialWalkSpeed": "fast", "MechaInitialRotateSpeed": 1})",
         "MechaInitialWalkSpeed is not a number"},
        {R"([1, 2, 3])", "is not a JSON object"},
        {R"({"MechaInitialHitPoint": 1,)", "is not valid JSON"},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for every case, so each load must read it anew from disk.
        Write("data/mecha/Bad.json", c.json);
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // check.
        vk::LogCapture log;
        EXPECT_FALSE(MechaDataBase::Load("mecha/Bad")) << c.json;
        EXPECT_TRUE(log.Contains(c.logged)) << c.json;
    }

    // A file that does not exist is treated in the same way: no record, and its path in the log.
    vk::LogCapture log;
    EXPECT_FALSE(MechaDataBase::Load("mecha/Missing"));
    EXPECT_TRUE(log.Contains("data/mecha/Missing"));
}

// An enum is accepted only as one of its known names, so neither the number 1 nor the unknown word
// "Sometimes" will do. The rest of the file is in order, which leaves these two fields as the
// cause.
TEST_F(StatRecordTest, UnknownEnumNameIsRejected) {
    Write("data/weapons/Odd.json", R"({
        "InitialAttackRadius": 1, "InitialFireInterval": 1, "InitialNumberPerFire": 1,
        "InitialIntervalPerFire": 1, "InitialSimultaneousFireNum": 1, "InitialBulletSpeed": 1,
        "InitialBulletFlightTime": 1, "InitialDamage": 1, "InitialDamageRadius": 1,
        "InitialPenetration": 1, "InitialAccuracy": 1, "IsStrafing": false,
        "InitialWeaponSupportRotateSpeed": 1, "InitialWeaponGunAngleMinMax": [0, 1],
        "ChooseTargetType": 1, "BulletFlightPathType": "Lock",
        "BulletDamageRadiusType": "SingleDamage", "BulletDamageFrequency": "Sometimes"
    })");
    vk::LogCapture log;
    EXPECT_FALSE(WeaponDataBase::Load("weapons/Odd"));
    // Both faults are found in a single load, so reading goes on after the first bad field and an
    // author sees all of them together. The message lists the names that would be accepted.
    EXPECT_TRUE(log.Contains("ChooseTargetType must be one of ChooseNearestOneInRadius, ChooseRandomInRadius"));
    EXPECT_TRUE(log.Contains("BulletDamageFrequency must be one of"));
}

}  // namespace
}  // namespace game
