#pragma once
// One destructible building. Its intact model is shown only near the mecha (tested about once a
// second); the mecha's first touch replaces the model with a set of fragments tagged "HouseFrag".
// Fragments start fixed (kinematic); once an explosion or the mecha knocks one loose, the next
// sweep (at the collapse, then every 10 seconds of play) sinks it into the ground over 3 seconds
// and removes it.
//
// The building's own box collider is the trigger the mecha touches; it goes with the collapse.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// The sweep: every loose (non-kinematic) rigid body on an active object under `root`, at any
// depth, sinks to a height of -3 over 3 seconds of play and is then destroyed. A sinking body
// is held by the sink alone (made kinematic), so the physics does not fight it and the next
// sweep leaves it be.
void SinkLooseFragments(vk::GameObject& root);

class SingleBuildingManager : public vk::Component {
public:
    static constexpr float BEFOREREFRESHTIMER = 1.0f;
    static constexpr float FragsSweepSeconds = 10.0f;

    // Authored: the intact building and the template of its fragment set (a parent whose
    // children are the fragments, each with a kinematic rigid body).
    vk::Ref<vk::GameObject> OriModel;
    std::string FragsParent;

    vk::GameObject* FragsParentInstance() const { return _fragsParentInstance.Get(); }
    bool Collapsed() const { return collapsed_; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(vk::Collider& other) override;

private:
    void OnBeforeHit();
    void OnAfterHit();
    void ShowByDistance(vk::GameObject* shown);
    void Collapse();
    void DestroyActiveFrags();

    vk::Ref<vk::GameObject> _fragsParentInstance;
    float counter = 0.0f;
    bool collapsed_ = false;
    std::function<void()> _beforeHit;
    std::function<void()> _afterHit;
};

}  // namespace game
