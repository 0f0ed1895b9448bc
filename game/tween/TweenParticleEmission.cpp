/*
 * Feeds the tweened number straight into the emission multiplier of the particle system that Awake
 * looked up.
 */
#include "game/tween/TweenParticleEmission.h"

#include "engine/render/ParticleSystem.h"

namespace game {

TweenParticleEmission::TweenParticleEmission()
    : TweenBase({.activation = TweenRules::Activation::InOnly,
                 .activateAfterStateWrite = true,
                 .outActionsFirst = true}) {
    valueIn = 1.0f;
    timeIn = 1.0f;
    timeOut = 1.0f;
    startState = true;
}

void TweenParticleEmission::Awake() { ps = GetComponent<vk::ParticleSystem>(); }

void TweenParticleEmission::Apply(const float& v) {
    // Without a particle system the value is dropped, and no later lookup is made here.
    if (vk::ParticleSystem* p = ps.Get()) p->emission.rateOverTimeMultiplier = v;
}

}  // namespace game
