/*
 * Connects the static Physics calls and the engine's step to the physics world. A static call
 * looks up the current engine's PhysicsSystem, which passes the work to the World it owns; without
 * a system, each call falls back to a neutral result. Layer indices are checked here before they
 * reach the world's tables, with an error logged for the setters and a quiet default for the
 * getters.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Log.h"
#include "engine/physics/World.h"

namespace vk {

namespace physics {
// Returns null without an engine or without a system, so callers must check. The static flag is
// shared by the whole process: the error is logged once, however many engines come and go.
World* CurrentWorld() {
    Engine* engine = Engine::CurrentOrNull();
    PhysicsSystem* system = engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
    if (!system) {
        static bool logged = false;
        if (!logged) log::Error("Physics is not installed: colliders, bodies and queries are ignored");
        logged = true;
        return nullptr;
    }
    return &system->World();
}
}  // namespace physics

namespace {
// what is the name of the calling function, put at the front of the error so the log shows which
// call passed the bad index.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < Physics::kLayerCount) return true;
    log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0-31");
    return false;
}
}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics::World>()) {}
// Defined here rather than in the header because unique_ptr needs the complete World type to
// delete it, and the header only declares it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::PhysicsStep(float dt) { world_->Step(dt); }

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                            int layerMask, QueryTriggers triggers) {
    return world_->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, int layerMask, QueryTriggers triggers) {
    return world_->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                                    QueryTriggers triggers) {
    return world_->OverlapSphere(center, radius, layerMask, triggers);
}

glm::vec3 PhysicsSystem::Gravity() const { return world_->Gravity(); }
void PhysicsSystem::SetGravity(const glm::vec3& gravity) { world_->SetGravity(gravity); }

void PhysicsSystem::SetLayerName(int layer, std::string name) {
    if (ValidLayer(layer, "SetLayerName")) world_->layerNames[size_t(layer)] = std::move(name);
}

// An index out of range gives an empty string and logs nothing, unlike SetLayerName.
std::string PhysicsSystem::LayerToName(int layer) const {
    if (layer < 0 || layer >= Physics::kLayerCount) return {};
    return world_->layerNames[size_t(layer)];
}

int PhysicsSystem::NameToLayer(std::string_view name) const {
    // An empty name must not match a layer whose name is empty.
    if (name.empty()) return -1;
    // The match is exact, including case. If two layers share a name, the lower index wins.
    for (int i = 0; i < Physics::kLayerCount; ++i)
        if (world_->layerNames[size_t(i)] == name) return i;
    return -1;
}

void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
    // Flipped because the world records which layers collide, while this call says which to
    // ignore.
    world_->SetLayerCollision(layerA, layerB, !ignore);
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= Physics::kLayerCount || layerB < 0 || layerB >= Physics::kLayerCount) return false;
    // layerCollides holds one bit word per layer. For layers 3 and 5 it reads bit 5 of word 3, and
    // a clear bit means ignored. Only layerA's word is read, so both argument orders agree only
    // while the table is kept symmetric.
    return ((world_->layerCollides[size_t(layerA)] >> unsigned(layerB)) & 1u) == 0;
}

int PhysicsSystem::TouchingPairCount() const { return world_->TouchingPairCount(); }

void PhysicsSystem::SyncTransforms() {
    world_->Sync();
    world_->SyncForQuery();
}

// --- Physics --------------------------------------------------------------------------------

PhysicsSystem& Physics::Install(Engine& engine) {
    // A repeated call returns the existing system, with its world and settings untouched.
    if (PhysicsSystem* s = engine.GetSystem<PhysicsSystem>()) return *s;
    return engine.AddSystem<PhysicsSystem>();
}

PhysicsSystem* Physics::System() {
    Engine* engine = Engine::CurrentOrNull();
    PhysicsSystem* s = engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
    // Called only for its one-time error; the result is null here anyway.
    if (!s) physics::CurrentWorld();   // logs once
    return s;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    PhysicsSystem* s = System();
    // Without a system the && stops early, so hit is left as the caller had it.
    return s && s->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    PhysicsSystem* s = System();
    // A null hit asks only whether something is struck.
    return s && s->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggers triggers) {
    PhysicsSystem* s = System();
    return s ? s->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
    PhysicsSystem* s = System();
    return s ? s->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

glm::vec3 Physics::Gravity() {
    PhysicsSystem* s = System();
    // Without a system this fixed value is returned even after SetGravity, which then has nowhere
    // to store its argument.
    return s ? s->Gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsSystem* s = System()) s->SetGravity(gravity);
}

void Physics::SetLayerName(int layer, std::string name) {
    if (PhysicsSystem* s = System()) s->SetLayerName(layer, std::move(name));
}

std::string Physics::LayerToName(int layer) {
    PhysicsSystem* s = System();
    return s ? s->LayerToName(layer) : std::string();
}

int Physics::NameToLayer(std::string_view name) {
    PhysicsSystem* s = System();
    return s ? s->NameToLayer(name) : -1;
}

// Layers 3 and 5 give 8 | 32 = 40. An empty list gives 0, a mask that selects no layer. Without a
// physics system every name resolves to -1, so each one is logged and the mask is also 0.
int Physics::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) log::Error("GetMask: no layer is named \"" + std::string(n) + "\"");
        else mask |= 1 << layer;
    }
    return mask;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsSystem* s = System()) s->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsSystem* s = System();
    // Without a system no pair is reported as ignored.
    return s && s->GetIgnoreLayerCollision(layerA, layerB);
}

int Physics::TouchingPairCount() {
    PhysicsSystem* s = System();
    return s ? s->TouchingPairCount() : 0;
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* s = System()) s->SyncTransforms();
}

}  // namespace vk
