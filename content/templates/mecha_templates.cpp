#include "content/templates/mecha_templates.h"

#include "content/templates/mecha_models.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Constants.h"
#include "game/core/StatRecords.h"
#include "game/mecha/Foot.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWCannonManager.h"
#include "game/mecha/PWRocketManager.h"
#include "game/mecha/PlayerMechaWalkControllerBase.h"

namespace content {
namespace {

using game::MechaNames;
using vk::GameObject;

// Stat records under content/data/.
constexpr const char* kMechaRecord = "mecha/Mecha";
constexpr const char* kCannonRecord = "mecha/Cannon";
constexpr const char* kRocketPodRecord = "mecha/RocketPod";

// The cannon on its own root: turret, one pitching gun with a recoiling barrel, one muzzle.
game::PWCannonManager& BuildCannon(GameObject& root) {
    mecha_model::CannonParts parts = mecha_model::BuildCannon(root);
    auto& cannon = root.AddComponent<game::PWCannonManager>();
    cannon.WeaponType = game::PlayerWeaponType::Cannon;
    cannon.IsFollowingParentPos = true;
    cannon.PFBullet = MechaNames::CannonShellTemplate;
    if (auto record = game::WeaponDataBase::Load(kCannonRecord)) cannon.WeaponData = *record;
    cannon.WeaponSupport = parts.turret->transform();
    cannon.Guns = {parts.gun->transform()};
    cannon.GunBarrel = {parts.barrel->transform()};
    cannon.FirePoint = {parts.muzzle->transform()};
    cannon.FireVFX = {parts.flash};
    return cannon;
}

// The rocket pod on the mecha's back, switched off until the rocket card mounts it: it does not
// turn; its rockets rest on the rack and leave from the two launch rails in turn.
void BuildRocketPod(GameObject& pod, const mecha_model::RocketPodParts& parts) {
    auto& weapon = pod.AddComponent<game::PWRocketManager>();
    weapon.WeaponType = game::PlayerWeaponType::Rocket;
    weapon.PFBullet = game::MechaNames::RocketTemplate;
    if (auto record = game::WeaponDataBase::Load(kRocketPodRecord)) weapon.WeaponData = *record;
    for (GameObject* p : parts.storagePoints) weapon.RocketStoragePoints.emplace_back(p->transform());
    for (GameObject* p : parts.showPoints) weapon.RocketShowPoints.emplace_back(p->transform());
    for (GameObject* p : parts.firePoints) weapon.FirePoint.emplace_back(p->transform());
    for (vk::ParticleSystem* f : parts.flashes) weapon.FireVFX.emplace_back(f);
}

// The root is the mecha's parent transform; the body under it walks, carries the controller and
// the aim point "HitTransform"; the cannon stands on the body's main mount.
void BuildMecha(GameObject& root) {
    GameObject& body = GameObject::Create(MechaNames::Body, &root.transform());
    body.SetTag(game::ModelTag::Player);
    GameObject::Create(MechaNames::HitTransform, &body.transform()).transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
    mecha_model::MechaParts parts = mecha_model::BuildMecha(body);

    // One box for the hull and one on each foot, all parts of one heavy body that walks by
    // velocity; the feet's contacts reach their own Foot components.
    auto& box = body.AddComponent<vk::BoxCollider>();
    box.SetCenter({0.0f, 2.35f, 0.0f});
    box.SetSize({2.0f, 1.6f, 1.8f});
    for (GameObject* foot : {parts.leftFoot, parts.rightFoot}) {
        foot->AddComponent<vk::BoxCollider>().SetSize({0.7f, 0.3f, 1.0f});
        foot->AddComponent<game::Foot>();
    }
    auto& rb = body.AddComponent<vk::Rigidbody>();
    rb.SetMass(400.0f);
    rb.SetUseGravity(false);
    rb.SetConstraints(vk::RigidbodyConstraints::FreezePositionY | vk::RigidbodyConstraints::FreezeRotation);

    GameObject& cannonRoot = GameObject::Create("Cannon", &parts.mainMount->transform());
    game::PWCannonManager& cannon = BuildCannon(cannonRoot);
    cannon.ThisWeaponParent = parts.mainMount->transform();

    auto& mecha = body.AddComponent<game::PlayerMechaRobotWalkController>();
    if (auto record = game::MechaDataBase::Load(kMechaRecord)) mecha.MechaData = *record;
    mecha.MainWeapon = cannonRoot.transform();
    mecha.MainWeaponParent = parts.mainMount->transform();
    for (GameObject* point : parts.weaponPoints) mecha.WeaponPoints.emplace_back(point->transform());
    mecha.PFGrenade = game::MechaNames::GrenadeLauncherTemplate;
    mecha.PFMachineGun = game::MechaNames::MachineGunTemplate;
    mecha.PFRifle = game::MechaNames::RifleTemplate;
    BuildRocketPod(*parts.rocketPod, parts.pod);
    mecha.GORocket = parts.rocketPod;
    mecha.RbMecha = &rb;
    mecha.CollMecha = &box;
    mecha.BodyAnimator = parts.animator;
}

void BuildCannonShell(GameObject& root) {
    root.SetTag(game::ModelTag::BulletPlayer);
    mecha_model::BuildShell(root);
}

}  // namespace

void RegisterMechaTemplates(vk::Engine& engine) {
    engine.RegisterTemplate(MechaNames::MechaTemplate, BuildMecha);
    engine.RegisterTemplate(MechaNames::CannonShellTemplate, BuildCannonShell);
}

}  // namespace content
