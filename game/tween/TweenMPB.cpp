/*
 * Feeds each tweened value into the renderer's property block by reading, changing and setting it
 * again.
 */
#include "game/tween/TweenMPB.h"

#include "engine/render/MeshRenderer.h"

namespace game {

TweenMPB::TweenMPB() : TweenBase({}) {}

void TweenMPB::Awake() {
    renderer = GetComponent<vk::MeshRenderer>();
    if (renderer) renderer->GetPropertyBlock(mpb);
}

void TweenMPB::Apply(const glm::vec4& v) {
    vk::MeshRenderer* r = renderer.Get();
    // Looked up only in Awake, so a renderer added later is not driven.
    if (!r) return;
    r->GetPropertyBlock(mpb);
    if (valueType == ValueType::Float) mpb.SetFloat(valueName, v.x);
    else mpb.SetColor(valueName, v);
    r->SetPropertyBlock(mpb);
}

}  // namespace game
