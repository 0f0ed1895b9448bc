#pragma once
// Small scene components for trying things out: a material switcher for a model's meshes,
// keyboard movement with a jump, a look-at, and a key-press trigger. Nothing in the game places
// them; a scene or template may.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/core/TransformRef.h"

namespace vk {
class Material;
class MeshRenderer;
class Rigidbody;
}  // namespace vk

namespace game {

// Switches every mesh of a model to one material.
class Mech : public vk::Component {
public:
    std::vector<vk::Ref<vk::MeshRenderer>> meshRenderers;

    // Lists every mesh renderer of the object and its children, at any depth.
    void FindMeshRenderers();
    // Gives every listed renderer this shared material.
    void SetMaterial(const std::shared_ptr<vk::Material>& material);
};

// Moves its object with the keyboard axes, and jumps on space while not rising or falling.
class Movement : public vk::Component {
public:
    float speed = 10.0f;
    float jumpForce = 10.0f;

    void Start() override;
    void Update() override;

private:
    vk::Ref<vk::Rigidbody> rb;
};

// Keeps obj1 turned towards obj2.
class TestFunc : public vk::Component {
public:
    TransformRef obj1;
    TransformRef obj2;

    void LookTarget();
    void Update() override;
};

struct TestFuncByInput {
    // Runs func when keyCode went down this frame.
    static void TestThisFunByKeyDown(const std::function<void()>& func, vk::Key keyCode);
};

}  // namespace game
