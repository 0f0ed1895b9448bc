/*
 * Small components driven by per-frame input and by stored references that are checked before use.
 * Mech works in two steps: SetMaterial reaches just the renderers that the last FindMeshRenderers
 * listed, so children added later need a new listing.
 */
#include "game/run/TestScripts.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void Mech::FindMeshRenderers() {
    meshRenderers.clear();
    for (vk::MeshRenderer* r : gameObject().GetComponentsInChildren<vk::MeshRenderer>(true))
        meshRenderers.emplace_back(r);
}

void Mech::SetMaterial(const std::shared_ptr<vk::Material>& material) {
    for (const auto& r : meshRenderers)
        if (vk::MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(material);
}

void Movement::Start() { rb = GetComponent<vk::Rigidbody>(); }

void Movement::Update() {
    const float h = vk::Input::GetAxis("Horizontal");
    const float v = vk::Input::GetAxis("Vertical");
    // Frame time turns speed into units per second: at speed 10, a full axis over 0.02 s moves 0.2
    // units.
    transform().SetPosition(transform().Position() + glm::vec3(h * speed, 0.0f, v * speed) * vk::Time::DeltaTime());
    // The jump is one impulse per key press, so it is not scaled by frame time.
    if (vk::Input::GetKeyDown(vk::Key::Space))
        if (vk::Rigidbody* body = rb.Get(); body && body->Velocity().y == 0.0f)
            body->AddForce({0.0f, jumpForce, 0.0f}, vk::ForceMode::Impulse);
}

void TestFunc::LookTarget() {
    if (obj1 && obj2) obj1->LookAt(obj2->Position());
}

void TestFunc::Update() { LookTarget(); }

// An empty func is skipped, as calling it would throw.
void TestFuncByInput::TestThisFunByKeyDown(const std::function<void()>& func, vk::Key keyCode) {
    if (vk::Input::GetKeyDown(keyCode) && func) func();
}

}  // namespace game
