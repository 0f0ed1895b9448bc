// Templates: named builders of object trees, instantiated into the running scene.
#include "engine/core/Engine.h"

namespace vk {

// --- templates ------------------------------------------------------------------------------

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) { templates_[name] = std::move(builder); }

GameObject* Engine::Build(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent, const std::function<void(GameObject&)>& beforeWake) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        log::Error("Missing template \"" + name + "\"");
        return nullptr;
    }
    // While the depth is above 0, a Build call made from inside the builder does not wake its own
    // tree; that is left to the outermost build.
    ++buildDepth_;
    // The root is made without a parent, so the builder runs before the tree is attached to
    // anything.
    GameObject& root = CreateObject(name, nullptr);
    try {
        it->second(root);
    } catch (const std::exception& e) {
        // The failure is only logged: the partly built tree is still placed, woken and returned,
        // so a non-null result does not prove a complete object.
        log::Error("Template \"" + name + "\" failed to build: " + e.what());
    }
    --buildDepth_;
    // Replaces any position the builder gave the root; the same goes for the rotation.
    root.transform_.localPosition_ = position;
    root.transform_.localRotation_ = rotation;
    if (parent) {
        root.transform_.parent_ = parent;
        parent->children_.push_back(&root.transform_);
        // The arguments are in world space. For an unrotated, unscaled parent at (10,0,0),
        // position (12,0,0) becomes local (2,0,0).
        root.transform_.localPosition_ = parent->InverseTransformPoint(position);
        root.transform_.localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
    }
    root.transform_.Touched();
    // Runs with the final placement but before GoLive, so its changes are in place when the
    // components wake.
    if (beforeWake) beforeWake(root);
    if (buildDepth_ == 0) GoLive(root);
    return &root;
}

GameObject* Engine::Instantiate(const std::string& name, Transform* parent, bool worldPositionStays) {
    // Build gets no parent here; the callback attaches the root itself, because only it knows
    // whether to keep the local or the world placement.
    GameObject* o = Build(name, {0, 0, 0}, glm::quat(1, 0, 0, 0), nullptr, [&](GameObject& root) {
        if (parent) {
            glm::vec3 lp = root.transform_.localPosition_;
            glm::quat lr = root.transform_.localRotation_;
            root.transform_.parent_ = parent;
            parent->children_.push_back(&root.transform_);
            // The root stands at the origin at this point. Under an unrotated, unscaled parent at
            // (5,0,0), keeping the world position gives local (-5,0,0); otherwise local stays
            // (0,0,0) and the object sits on its parent.
            if (worldPositionStays) {
                root.transform_.localPosition_ = parent->InverseTransformPoint(lp);
                root.transform_.localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * lr);
            }
            root.transform_.Touched();
        }
    });
    return o;
}

GameObject* Engine::Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    return Build(name, position, rotation, parent, nullptr);
}

}  // namespace vk
