/*
 * Furnishes the battlefield with a pick-up spawner, a fixed table of houses and a seeded scatter
 * of props. BuildFieldParts runs the three builders, and the house table feeds two of them:
 * BuildHouses creates the houses from it, and BuildProps reads it again to keep props away from
 * them. A house moved in the table therefore also changes which prop positions are accepted.
 * Shapes come from field_model, while the components added here receive template names and object
 * pointers to work with later.
 */
#include <random>
#include <vector>

#include "content/scenes/battle.h"
#include "content/scenes/battle_parts.h"
#include "content/templates/field.h"
#include "content/templates/field_looks.h"
#include "content/templates/field_models.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/run/BuildingManager.h"
#include "game/run/SingleBuildingManager.h"
#include "game/run/UpgradeObjectsManager.h"

namespace content::battle {
namespace {

using vk::GameObject;

// Pick-ups land at least this far inside the walls.
constexpr int kPickUpMargin = 3;

struct House {
    glm::vec3 position;
    float turn;   // degrees about the vertical axis
    // Selects the look, the object name and the fragments template together, so the three match.
    bool large;
};
const House kHouses[] = {
    {{-30.0f, 0.0f, 42.0f}, 0.0f, false},  {{27.0f, 0.0f, 52.0f}, 90.0f, true},
    {{-31.0f, 0.0f, -36.0f}, 90.0f, true}, {{30.0f, 0.0f, -46.0f}, 0.0f, false},
    {{-10.0f, 0.0f, 61.0f}, 0.0f, false},  {{12.0f, 0.0f, -62.0f}, 180.0f, false},
    {{34.0f, 0.0f, 8.0f}, 90.0f, false},   {{-35.0f, 0.0f, 4.0f}, 270.0f, true},
};

constexpr int kPropCount = 80;
constexpr float kPropClearCentre = 10.0f;   // the mecha's start stays open
constexpr float kPropClearHouse = 7.5f;
constexpr unsigned kPropSeed = 7331u;       // the props stand in the same places in every battle

// The half sizes are cut to whole numbers before the margin comes off: 90 by 140 gives -42 to 42
// in x and -67 to 67 in z.
void BuildPickUpSpawner() {
    auto& spawner = GameObject::Create("Pick-up Spawner").AddComponent<game::UpgradeObjectsManager>();
    spawner.PFHeart = FieldTemplates::PickUpHeart;
    spawner.PFUpgrade = FieldTemplates::PickUpLevel;
    spawner.PFShield = FieldTemplates::PickUpShield;
    const int hx = int(kFieldWidth * 0.5f) - kPickUpMargin;
    const int hz = int(kFieldLength * 0.5f) - kPickUpMargin;
    spawner.SpawnRangeX = {-hx, hx};
    spawner.SpawnRangeZ = {-hz, hz};
}

void BuildHouses() {
    GameObject& root = GameObject::Create("Buildings");
    for (const House& h : kHouses) {
        const field_model::HouseLook& look = h.large ? kHouseLarge : kHouseSmall;
        GameObject& house = GameObject::Create(h.large ? "House Large" : "House Small", &root.transform());
        house.transform().SetPosition(h.position);
        house.transform().SetEulerAngles({0.0f, h.turn, 0.0f});
        // The trigger the mecha walks into; the weapons' ray casts pass it by.
        house.SetLayer(vk::Physics::kIgnoreRaycastLayer);
        // The box is centred at half the house's height, so it stands on the ground instead of
        // being half sunk in it.
        auto& trigger = house.AddComponent<vk::BoxCollider>();
        trigger.SetCenter({0.0f, look.size.y * 0.5f, 0.0f});
        // Adding 0.5 to width and depth makes the trigger stick out 0.25 on each side of the
        // walls.
        trigger.SetSize(look.size + glm::vec3(0.5f, 0.0f, 0.5f));
        trigger.SetTrigger(true);
        // The visible house is a child of its own, so OriModel can refer to it apart from the
        // object that holds the trigger and the manager.
        GameObject& model = GameObject::Create("Model", &house.transform());
        field_model::BuildHouse(model, look);
        auto& building = house.AddComponent<game::SingleBuildingManager>();
        building.OriModel = &model;
        building.FragsParent = h.large ? FieldTemplates::HouseLargeFrags : FieldTemplates::HouseSmallFrags;
    }
}

// Draws random spots and rejects those too near the mecha's start or a house, until enough props
// stand.
void BuildProps() {
    GameObject& root = GameObject::Create("Props");
    // An attempt takes its five draws in a fixed order, before the position is tested. Adding,
    // removing or reordering draws shifts the sequence and so moves the props that follow.
    std::mt19937 gen(kPropSeed);
    std::uniform_real_distribution<float> x(-kFieldWidth * 0.5f + 2.0f, kFieldWidth * 0.5f - 2.0f);
    std::uniform_real_distribution<float> z(-kFieldLength * 0.5f + 2.0f, kFieldLength * 0.5f - 2.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Pine is listed twice, which makes it twice as likely as any other kind: two chances in six.
    const field_model::PropKind kinds[] = {field_model::PropKind::Tree, field_model::PropKind::Pine,
                                           field_model::PropKind::Pine, field_model::PropKind::Rock,
                                           field_model::PropKind::Crate, field_model::PropKind::Barrels};
    int made = 0;
    // The cap of 800 attempts ends the loop even if the clear ground runs out, in which case fewer
    // than 80 props are made.
    for (int attempt = 0; made < kPropCount && attempt < kPropCount * 10; ++attempt) {
        const glm::vec3 p{x(gen), 0.0f, z(gen)};
        const float turn = unit(gen) * 360.0f;
        const float scale = 0.8f + unit(gen) * 0.5f;
        // The factor stays just under 6 so the index cannot pass 5, even for a draw that rounds up
        // to 1. A draw of 0.5 gives 2.9995, hence index 2, the second Pine.
        const auto kind = kinds[size_t(unit(gen) * 5.999f)];
        bool clear = glm::length(glm::vec2(p.x, p.z)) > kPropClearCentre;
        for (const House& h : kHouses)
            if (glm::length(glm::vec2(p.x - h.position.x, p.z - h.position.z)) < kPropClearHouse) clear = false;
        if (!clear) continue;
        GameObject& prop = GameObject::Create("Prop", &root.transform());
        prop.transform().SetPosition(p);
        prop.transform().SetEulerAngles({0.0f, turn, 0.0f});
        field_model::BuildProp(prop, kind, scale);
        ++made;
    }
    root.AddComponent<game::BuildingManager>();
}

}  // namespace

void RegisterFieldTemplates(vk::Engine& engine) { RegisterFieldObjectTemplates(engine); }

void BuildFieldParts() {
    BuildPickUpSpawner();
    BuildHouses();
    BuildProps();
}

}  // namespace content::battle
