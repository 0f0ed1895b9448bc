/*
 * Every operation stores the state and then lets ApplyMaterial pick the material from it.
 */
#include "game/tween/TweenMaterial.h"

#include "engine/render/MeshRenderer.h"
#include "game/tween/CachedComponent.h"

namespace game {

void TweenMaterial::SetState(bool s) {
    if (s == state) return;
    state = s;
    ApplyMaterial();
}

void TweenMaterial::In() {
    if (!state) SetState(true);
}

void TweenMaterial::Out() {
    if (state) SetState(false);
}

void TweenMaterial::ForceIn() {
    // Presetting the opposite state gets past the test in In(); the out material is set briefly
    // first.
    ForceSetState(false);
    In();
}

void TweenMaterial::ForceOut() {
    ForceSetState(true);
    Out();
}

void TweenMaterial::ForceSetState(bool s) {
    state = s;
    ApplyMaterial();
}

void TweenMaterial::Switch() {
    if (state) Out();
    else In();
}

// SetState would return early for a false startState, leaving the out material unapplied.
void TweenMaterial::Start() { ForceSetState(startState); }

void TweenMaterial::ApplyMaterial() {
    if (vk::MeshRenderer* r = CachedComponent(*this, renderer)) r->SetSharedMaterial(state ? valueIn : valueOut);
}

}  // namespace game
