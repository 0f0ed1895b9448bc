/*
 * Shows one building by distance and swaps it for fragments at the mecha's first touch. Update
 * calls whichever of _beforeHit and _afterHit is set: Start sets the first, and Collapse clears it
 * and sets the second, so the same distance test moves from the intact model to the fragment set.
 * The sweeps run beside this on their own repeating timer.
 */
#include "game/run/SingleBuildingManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/GeometryUtils.h"
#include "game/core/ModelGamePlay.h"

namespace game {

namespace {
constexpr float kSinkHeight = -3.0f;
constexpr float kSinkSeconds = 3.0f;
}  // namespace

void SinkLooseFragments(vk::GameObject& root) {
    for (vk::Rigidbody* body : root.GetComponentsInChildren<vk::Rigidbody>()) {
        // A kinematic body is still fixed or already sinking, so repeated sweeps start no second
        // tween on it.
        if (body->IsKinematic()) continue;
        body->SetKinematic(true);
        // The fragment may be destroyed during the 3 seconds, so the callback holds a Ref and
        // checks it instead of keeping a bare pointer.
        vk::Ref<vk::GameObject> fragment(&body->gameObject());
        vk::tween::MoveY(body->transform(), kSinkHeight, kSinkSeconds).OnComplete([fragment] {
            if (vk::GameObject* f = fragment.Get()) vk::Destroy(f);
        });
    }
}

void SingleBuildingManager::Start() { _beforeHit = [this] { OnBeforeHit(); }; }

void SingleBuildingManager::Update() {
    if (_beforeHit) _beforeHit();
    if (_afterHit) _afterHit();
    counter += vk::Time::DeltaTime();
}

void SingleBuildingManager::ShowByDistance(vk::GameObject* shown) {
    if (counter <= BEFOREREFRESHTIMER) return;
    if (shown) {
        const float d = Calculate2D::Distance2D(transform().Position(), ModelGamePlay::PlayerCenterPos());
        shown->SetActive(d < ModelPreGame::PlayerViewDistance);
    }
    // Restarts even when there was no object to show, so the next test again waits until more than
    // 1 second has been counted.
    counter = 0.0f;
}

void SingleBuildingManager::OnBeforeHit() { ShowByDistance(OriModel.Get()); }
void SingleBuildingManager::OnAfterHit() { ShowByDistance(_fragsParentInstance.Get()); }

void SingleBuildingManager::OnTriggerEnter(vk::Collider& other) {
    if (collapsed_ || !other.CompareTag(ModelTag::Player)) return;
    Collapse();
}

void SingleBuildingManager::Collapse() {
    collapsed_ = true;
    if (vk::GameObject* model = OriModel.Get()) vk::Destroy(model);
    if (auto* box = GetComponent<vk::BoxCollider>()) vk::Destroy(box);

    vk::GameObject* set = vk::Engine::Current().Instantiate(FragsParent, &transform());
    // When no set could be made the building still counts as collapsed: no sweep is scheduled, and
    // ShowByDistance gets null from then on.
    if (set) {
        set->transform().SetLocalPosition(glm::vec3(0.0f));
        set->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        for (vk::Transform* child : set->transform().Children()) child->gameObject().SetTag(ModelTag::HouseFrag);
        _fragsParentInstance = set;
        DestroyActiveFrags();
        InvokeRepeating("DestroyActiveFrags", [this] { DestroyActiveFrags(); }, FragsSweepSeconds,
                        FragsSweepSeconds);
    }
    _beforeHit = nullptr;
    _afterHit = [this] { OnAfterHit(); };
}

void SingleBuildingManager::DestroyActiveFrags() {
    if (vk::GameObject* set = _fragsParentInstance.Get()) SinkLooseFragments(*set);
}

}  // namespace game
