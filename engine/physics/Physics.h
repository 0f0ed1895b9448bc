#pragma once
// Physics queries and settings on the physics system of the current engine.
//
// Set-up: Physics::Install(engine) once, before the first scene loads. Without it colliders and
// bodies are ignored (logged once) and queries find nothing.
//
// Queries see the world as of the last physics step, brought up to date with transform writes
// once per frame and whenever colliders or bodies were added or changed; SyncTransforms() brings
// it up to date at once. Destroyed colliders are never returned.
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace vk {

class Collider;
class Engine;
class PhysicsSystem;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    // Layers: 32 of them, each object on one (GameObject::Layer). Layer 0 is "Default"; layer 2,
    // "Ignore Raycast", is left out of the default query mask. Masks are bit sets of layers.
    static constexpr int kLayerCount = 32;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Adds the physics system to the engine unless it has one; returns it.
    static PhysicsSystem& Install(Engine& engine);

    // First hit along the ray (direction need not be unit length). A collider the ray starts
    // inside is not reported.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider that overlaps the sphere, each once, in the order the physics engine finds them.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = kDefaultRaycastLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    // Layer names, set by content. NameToLayer gives -1 for a name no layer has.
    static void SetLayerName(int layer, std::string name);
    static std::string LayerToName(int layer);
    static int NameToLayer(std::string_view name);
    // Mask of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Collision matrix: whether colliders on two layers meet at all (every pair does at first).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static void SyncTransforms();
    // Pairs of colliders touching after the last step (0 without a physics system); for measurements.
    static int TouchingPairCount();

private:
    static PhysicsSystem* System();
};

}  // namespace vk
