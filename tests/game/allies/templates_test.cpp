// The authored allied units: every kind builds with its behaviour, parts, record and shot, and
// hurts an enemy in front of it.
#include <functional>

#include "content/templates/allies.h"
#include "tests/game/allies/AllyWorld.h"

namespace ally_test {
namespace {

using content::AllyTemplates;
using game::ModelName;
using game::SupportingForceType;

// One authored kind and what it must turn out to be. isKind holds a class test as a function, so
// that kinds of different classes fit in one table; PrintTo makes a failing case print its name
// instead of raw bytes.
struct KindCase {
    const char* name;
    const char* unit;
    SupportingForceType type;
    std::function<bool(game::SupportingForceBase&)> isKind;
    std::vector<const char*> shotEffects;   // hidden children of its shot
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

// The cast also accepts classes derived from T, and TankMG and TankSniping share SFTank_Shoot, so
// the class alone does not identify a kind; thisSFType is checked beside it.
template <class T>
std::function<bool(game::SupportingForceBase&)> Is() {
    return [](game::SupportingForceBase& u) { return dynamic_cast<T*>(&u) != nullptr; };
}

// Effect children expected to be hidden in a fresh shot, grouped by ammunition: a tracer has a hit
// effect, a shell an explosion, a rocket an explosion and a flame trail.
const std::vector<const char*> kTracer = {ModelName::PBulletFX_Hit};
const std::vector<const char*> kShell = {ModelName::PBulletFX_Explosion};
const std::vector<const char*> kRocket = {ModelName::PBulletFX_Explosion, ModelName::PBulletFX_Flame};

const KindCase kKinds[] = {
    {"HumanRifle", AllyTemplates::HumanRifle, SupportingForceType::HumanRifle, Is<game::SFHuman_Rifle>(), kTracer},
    {"HumanRocket", AllyTemplates::HumanRocket, SupportingForceType::HumanRocket, Is<game::SFHuman_Rocket>(), kRocket},
    {"HumanSniping", AllyTemplates::HumanSniping, SupportingForceType::HumanSniping, Is<game::SFHuman_Sniping>(),
     kTracer},
    {"TankMG", AllyTemplates::TankMG, SupportingForceType::TankMG, Is<game::SFTank_Shoot>(), kTracer},
    {"TankSniping", AllyTemplates::TankSniping, SupportingForceType::TankSniping, Is<game::SFTank_Shoot>(), kTracer},
    {"TankGatlin", AllyTemplates::TankGatlin, SupportingForceType::TankGatlin, Is<game::SFTank_Gatlin>(), kTracer},
    {"TankRocket", AllyTemplates::TankRocket, SupportingForceType::TankRocket, Is<game::SFTank_Rocket>(), kRocket},
    {"TankTwinBarrel", AllyTemplates::TankTwinBarrel, SupportingForceType::TankTwinBarrel,
     Is<game::SFTank_MainTank>(), kShell},
};

class AuthoredUnit : public World, public ::testing::WithParamInterface<KindCase> {};

TEST_P(AuthoredUnit, BuildsWithItsPartsRecordAndShot) {
    const KindCase& c = GetParam();
    game::SupportingForceBase* u = TakeUnit(c.unit, {6.0f, 0.0f, 0.0f});
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(c.isKind(*u));
    EXPECT_EQ(u->thisSFType, c.type);
    Frames(1);

    EXPECT_TRUE(u->SFDataLoaded);
    EXPECT_GT(u->Health, 0) << "its record was read";
    EXPECT_GT(u->AttackRadius, 0.0f);
    EXPECT_GT(u->Damage, 0);
    ASSERT_TRUE(u->HitTransform());
    EXPECT_EQ(CountSFTransform(u->HitTransform()), 1);
    EXPECT_NE(u->gameObject().GetComponent<vk::Collider>(), nullptr) << "enemies find the unit on the collider they hit";
    EXPECT_TRUE(u->RbSelf);
    EXPECT_FALSE(u->Muzzle.empty());
    // Tanks and soldiers are built differently: a tank has no animator but a turret and two
    // bodies, living and wrecked, and starts with the living one shown.
    if (auto* tank = dynamic_cast<game::SFTankBase*>(u)) {
        EXPECT_FALSE(tank->Anime);
        EXPECT_TRUE(tank->WeaponSupport && tank->AliveGO && tank->DeadGO);
        // Flashes and muzzles are paired by index, so the two lists must be equally long.
        EXPECT_EQ(tank->FireFX.size(), tank->Muzzle.size());
        EXPECT_TRUE(tank->AliveGO->ActiveSelf());
        EXPECT_FALSE(tank->DeadGO->ActiveSelf());
    } else {
        ASSERT_TRUE(u->Anime);
        // A soldier's death picks one of four falls by number, so all four names must exist in
        // layer 0.
        for (const char* s : {"Run", "Idle", "Fire", "Death1", "Death2", "Death3", "Death4"})
            EXPECT_TRUE(u->Anime->HasState(0, s)) << s;
    }

    // The shot is made straight from its prefab rather than fired, so its children are seen as
    // authored, before a launch or a hit has switched them.
    vk::GameObject* shot = engine.Instantiate(u->PFBullet);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->transform().Find(ModelName::PBulletSelf), nullptr);
    EXPECT_TRUE(shot->transform().Find(ModelName::PBulletSelf)->gameObject().ActiveSelf());
    for (const char* fx : c.shotEffects) {
        vk::Transform* t = shot->transform().Find(fx);
        ASSERT_NE(t, nullptr) << fx;
        EXPECT_FALSE(t->gameObject().ActiveSelf()) << fx << " waits hidden";
    }
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 0);
}

TEST_P(AuthoredUnit, HurtsAnEnemyInFrontOfIt) {
    game::SupportingForceBase* u = TakeUnit(GetParam().unit, {6.0f, 0.0f, 0.0f});
    game::EnemyManagerBaseHuman* enemy = Enemy({6.0f, 0.0f, 8.0f});
    Frames(2);
    // Signal makes the unit choose from the enemy registry; the two frames before it let the new
    // enemy enter. The assertion below tells a failure to choose apart from a failure to hurt.
    Signal();
    ASSERT_EQ(u->target, enemy->state);
    Run(8.0f);
    // Kinds differ in damage, so the check asks for some loss of health, not an amount. The eight
    // seconds have to cover both the approach and an attack that lands.
    EXPECT_LT(enemy->state->Health(), tuning.enemyHitPoint);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AuthoredUnit, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AllyRecords, EveryKindHasAFullRecord) {
    for (const char* name : {"allies/HumanRifle", "allies/HumanRocket", "allies/HumanSniping", "allies/TankMG",
                             "allies/TankSniping", "allies/TankGatlin", "allies/TankRocket", "allies/TankTwinBarrel"}) {
        const std::optional<game::SupportingForceDataBase> r = game::SupportingForceDataBase::Load(name);
        ASSERT_TRUE(r) << name;
        EXPECT_GT(r->MaxHealth, 0) << name;
        EXPECT_GT(r->MoveSpeed, 0.0f) << name;
        EXPECT_GT(r->AttackInterval, 0.0f) << name;
        EXPECT_GE(r->BulletNumPerAttack, 1) << name;
        EXPECT_GT(r->AttackRadius, 0.0f) << name;
        EXPECT_GT(r->Damage, 0) << name;
        // Authored accuracy lies above 0 and at most at 1; the manager's ratio may still lift a
        // unit's own value past 1 at spawn, as 0.8 times 1.5 = 1.2 does.
        EXPECT_GT(r->Accuracy, 0.0f) << name;
        EXPECT_LE(r->Accuracy, 1.0f) << name;
    }
}

}  // namespace
}  // namespace ally_test
