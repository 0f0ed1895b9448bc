#pragma once
// The physics world of one engine, hooked into its frame: every physics step brings the world up
// to date with the transforms, simulates one fixed step, writes the dynamic bodies' poses back
// and then delivers collision and trigger callbacks. The engine runs no physics steps at time
// scale 0, so the simulation stands still while the game is paused.
//
// Install it with Physics::Install(engine); the static calls of Physics act on the current
// engine's system, the members below on this one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace vk {

namespace physics {
class World;
}

class PhysicsSystem final : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void PhysicsStep(float dt) override;

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask, QueryTriggers triggers);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggers triggers);

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    void SetLayerName(int layer, std::string name);
    std::string LayerToName(int layer) const;
    int NameToLayer(std::string_view name) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    void SyncTransforms();
    // Pairs of colliders touching after the last step (for measurements).
    int TouchingPairCount() const;

    physics::World& World() { return *world_; }

private:
    std::unique_ptr<physics::World> world_;
};

}  // namespace vk
