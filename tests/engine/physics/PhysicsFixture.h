#pragma once
// An engine with physics installed, and short ways to put shapes and bodies in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace vk::test {

// Writes every contact callback it gets as "<kind> <other object>".
class ContactLog : public Component {
public:
    void OnCollisionEnter(const Collision& c) override { Add("enter", c.gameObject().Name(), &c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c.gameObject().Name(), &c); }
    void OnTriggerEnter(Collider& other) override { Add("trigger enter", other.gameObject().Name(), nullptr); }
    void OnTriggerExit(Collider& other) override { Add("trigger exit", other.gameObject().Name(), nullptr); }

    std::vector<std::string> lines;
    // Filled by the two collision callbacks only, so its indexes do not match those of lines once
    // triggers are logged.
    std::vector<Collision> collisions;
    // Runs inside the contact callback, after the line is stored. Its argument refers into lines,
    // so a handler that adds to or clears lines must not use it afterwards.
    std::function<void(const std::string&)> onLine;

private:
    // A null c marks a trigger event, which has no contact data to copy.
    void Add(const std::string& kind, const std::string& other, const Collision* c) {
        lines.push_back(kind + " " + other);
        if (c) collisions.push_back(*c);
        if (onLine) onLine(lines.back());
    }
};

// The radius of the soldiers PhysicsTest::Soldier makes.
inline constexpr float kSoldierRadius = 0.35f;

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { Physics::Install(engine); }

    // As long as one fixed step, so at normal time scale each frame makes one physics step and n
    // steps cover n * 0.02 s.
    static constexpr float kStep = 0.02f;
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Frame(kStep);
    }

    GameObject& Make(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
        GameObject& o = GameObject::Create(name, parent);
        o.transform().SetPosition(position);
        return o;
    }
    BoxCollider& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                     Transform* parent = nullptr) {
        auto& box = Make(name, position, parent).AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    SphereCollider& Sphere(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                           Transform* parent = nullptr) {
        auto& s = Make(name, position, parent).AddComponent<SphereCollider>();
        s.SetRadius(radius);
        return s;
    }
    // A sphere body with gravity off, so tests move it on purpose only.
    Rigidbody& Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f) {
        SphereCollider& s = Sphere(name, position, radius);
        auto& rb = s.gameObject().AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        return rb;
    }
    // A soldier as the game builds one: an upright capsule (kSoldierRadius, height 1.8) on a body
    // without gravity, height and rotations frozen, in separation group `group` (0: none).
    Rigidbody& Soldier(const std::string& name, const glm::vec3& at, int group) {
        GameObject& o = Make(name, at);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        capsule.SetRadius(kSoldierRadius);
        capsule.SetHeight(1.8f);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
        rb.SetSeparationGroup(group);
        return rb;
    }

    Engine engine;
};

}  // namespace vk::test
