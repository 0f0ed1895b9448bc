#pragma once
// The Bullet side of the physics module. Included only by the module's own sources: nothing
// outside engine/physics sees these types.
//
// Every collider and body that takes part has an entry here. Bullet objects:
//  - a body with solid colliders is one btRigidBody whose shape is its collider's shape, or a
//    compound of them, placed at the body's centre of mass;
//  - a static solid collider and every trigger collider is a btRigidBody of its own ("solo");
//    a trigger on a body follows its transform as a kinematic object.
// Changes to the set of colliders and bodies are recorded as dirty and applied in Sync, which
// also mirrors transform writes; removals take effect at once.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Separation.h"

namespace vk::physics {

struct BodyEntry;
struct ColliderEntry;

// What a Bullet object stands for; its user pointer points here.
struct Proxy {
    std::unique_ptr<Body> rb;
    BodyEntry* body = nullptr;       // the body it moves with (for a solo trigger: its attached body)
    ColliderEntry* solo = nullptr;   // set for a solo collider object, null for a body
    int layer = 0;
    int group = 0;                   // separation group as entered in the broadphase (0: none)
    bool trigger = false;
    bool inWorld = false;
};

class World;

struct ColliderEntry {
    World* world = nullptr;
    Collider* comp = nullptr;
    std::shared_ptr<Life> life;      // the component's, read without going through it
    uint64_t serial = 0;             // registration order; orders contacts
    BodyEntry* body = nullptr;       // attached body, when it has one in the world
    bool inBodyShape = false;        // part of body->shapeChildren
    Proxy solo;                      // used when static or trigger
    std::unique_ptr<btConvexShape> shape;
    glm::vec3 builtScale{1.0f};      // lossy scale the shape was made with
    glm::vec3 worldHalf{0.0f};       // box half size / (radius, half height) after scale
    bool invalidLogged = false;
    bool dirty = false;              // waiting to be placed again in Sync
    unsigned long long version = 0;  // transform version last mirrored
    size_t index = 0;                // position in World::colliders_
};

struct JointEntry;

struct BodyEntry {
    World* world = nullptr;
    Rigidbody* comp = nullptr;
    std::shared_ptr<Life> life;      // the component's, and its object and transform, at hand
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    std::vector<ColliderEntry*> solids;         // solid colliders that belong to it
    std::vector<ColliderEntry*> triggers;       // trigger colliders that belong to it
    std::vector<ColliderEntry*> shapeChildren;  // those solids in the Bullet shape, by child index
    std::vector<btTransform> childLocal;        // each child's pose relative to the body transform
    std::unique_ptr<btCompoundShape> compound;
    Proxy proxy;
    btVector3 com{0, 0, 0};          // centre of mass in the body transform's frame
    bool kinematic = false;          // as applied to Bullet
    bool dirty = false;
    bool warned = false;
    unsigned long long version = 0;
    btTransform lastPose;            // Bullet pose last pushed or written back
    // Whether lastPose's basis turned into a quaternion has a length of 1: -1 not yet known.
    signed char lastPoseUnit = -1;
    glm::vec3 preStepVelocity{0.0f};
    int depth = 0;                   // ancestors in the hierarchy; parents write back first
    std::vector<JointEntry*> joints; // joints that hold this body (either side)
    size_t index = 0;
    // The solid colliders of its shape on its own object share its transform: they are checked
    // for a new scale together, against the scale the body was built with. The others (their
    // indices in shapeChildren) follow transforms of their own.
    bool ownChildren = false;
    glm::vec3 ownScale{1.0f};
    std::vector<size_t> foreignChildren;
    // How the separation pass may move it, from its settings (ApplySettings).
    float mobility = 0.0f;
    glm::vec2 free{0.0f};
};

struct JointEntry {
    World* world = nullptr;
    Joint* comp = nullptr;
    std::shared_ptr<Life> life;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    bool framesTaken = false;
    btTransform frameA;              // joint frame relative to this object's transform (unscaled)
    btTransform frameB;              // relative to the connected body's transform, or in the world
    bool pending = true;
    bool logged = false;
    size_t index = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // From the components.
    void Add(Collider& c);
    void Remove(Collider& c);
    void ColliderChanged(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void KinematicChanged(Rigidbody& b);
    void ApplySettings(BodyEntry& b);   // mass, gravity, constraints, detection mode
    void SeparationGroupChanged(Rigidbody& b);
    void Add(Joint& j);
    void Remove(Joint& j);
    void JointChanged(Joint& j, bool reframe);

    void Step(float dt);
    // Drops destroyed components, mirrors transform writes, then applies pending changes.
    void Sync();
    // Applies pending changes to the set of colliders, bodies and joints only.
    void ApplyPending();
    // Sync unless the world is already current for this frame.
    void SyncForQuery();

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask, QueryTriggers triggers);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggers triggers);

    // Pairs of colliders touching after the last step (one or more contact points each).
    int TouchingPairCount() const;

    void SetLayerCollision(int layerA, int layerB, bool collide);
    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);

    std::array<std::string, Physics::kLayerCount> layerNames;
    std::array<uint32_t, Physics::kLayerCount> layerCollides;   // bit j of entry i: i meets j

    // Collider behind a Bullet object and one of its compound children (-1: not compound).
    ColliderEntry* ColliderOf(const btCollisionObject* o, int childIndex) const;
    bool Accepts(const ColliderEntry& e, int layerMask, QueryTriggers triggers) const;
    bool NeedPair(const Proxy& a, const Proxy& b) const;

private:
    // Two colliders touching after a step; a has the lower serial.
    struct Touch {
        uint64_t key = 0;            // serial of a, then serial of b
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        bool trigger = false;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};      // from b towards a
        uint32_t found = 0;          // order in which the step found it
    };
    struct Event {
        bool enter = true;
        bool trigger = false;
        Ref<Collider> a, b;
        uint64_t serialA = 0, serialB = 0;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
    };

    // The closest hit goes to *closest (no list is made); with all, every hit, nearest first.
    std::vector<RaycastHit> RayQuery(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     int layerMask, QueryTriggers triggers, bool all, RaycastHit* closest);
    void MarkDirty(ColliderEntry& e);
    void MarkDirty(BodyEntry& b);
    void Detach(ColliderEntry& e);      // out of its body or solo object, at once
    void Place(ColliderEntry& e);       // into a body or a solo object
    bool BuildShape(ColliderEntry& e);  // false (logged) for a zero-size shape
    void RebuildBody(BodyEntry& b);
    void TakeOut(Proxy& p);
    void PutIn(Proxy& p);
    void Refresh(Proxy& p);             // pairs are chosen again
    void MakeSolo(ColliderEntry& e);
    void PushSolo(ColliderEntry& e);
    void PushBody(BodyEntry& b);
    void BreakJoints(BodyEntry& b);
    void BreakJoint(JointEntry& j);
    void BuildJoint(JointEntry& j);
    void WriteBack();
    // Sync's parts: components destroyed since leave the simulation; transform writes are mirrored.
    void DropDestroyed();
    void Mirror();
    // The grid pass of the separation groups: moves their members' Bullet poses apart.
    void SeparateGroups();
    void FindContacts(std::vector<Event>& events);
    void Deliver(const std::vector<Event>& events);
    BodyEntry* BodyFor(const Collider& c, bool* parked) const;
    glm::vec3 VelocityOf(const ColliderEntry& e) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<Broadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<std::unique_ptr<JointEntry>> joints_;
    std::vector<ColliderEntry*> dirtyColliders_;
    std::vector<BodyEntry*> dirtyBodies_;
    std::vector<BodyEntry*> writeOrder_;
    bool structureDirty_ = false;
    bool orderDirty_ = true;
    bool aabbStale_ = false;
    unsigned long long syncedFrame_ = ~0ull;
    unsigned long long deathsSeen_ = ~0ull;   // Object::Deaths() at the last look for the destroyed
    uint64_t nextSerial_ = 1;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Touch> touching_;          // after the last step, by key
    std::vector<Touch> found_;             // scratch of FindContacts, kept between steps
    std::vector<Event> events_, enters_;   // scratch of Step and FindContacts
    std::vector<uint64_t> removedSerials_; // colliders gone since then: their contacts end silently
    SeparationGrid separation_;                         // scratch of SeparateGroups
    std::vector<SeparationMember> members_;
    std::vector<std::pair<int, BodyEntry*>> grouped_;
    std::vector<btBroadphaseProxy*> candidates_;        // scratch of the box queries
};

// The world of the current engine's physics system; null (logged once) when none is installed.
World* CurrentWorld();

}  // namespace vk::physics
