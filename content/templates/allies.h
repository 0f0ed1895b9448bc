/*
 * Publishes the allied template names as constants, next to the function that registers a builder
 * for each, so other code need not repeat the text.
 */
#pragma once
// The allied units (supporting forces), their bullets and rockets.
namespace vk {
class Engine;
}

namespace content {

// A name added here also needs its own RegisterTemplate call in RegisterAllyTemplates, since
// nothing ties the two lists together.
struct AllyTemplates {
    static constexpr const char* HumanRifle = "PF SF Human Rifle";
    static constexpr const char* HumanRocket = "PF SF Human Rocket";
    static constexpr const char* HumanSniping = "PF SF Human Sniping";
    static constexpr const char* TankMG = "PF SF Tank MG";
    static constexpr const char* TankSniping = "PF SF Tank Sniping";
    static constexpr const char* TankGatlin = "PF SF Tank Gatlin";
    static constexpr const char* TankRocket = "PF SF Tank Rocket";
    static constexpr const char* TankTwinBarrel = "PF SF Tank Twin Barrel";
    static constexpr const char* Tracer = "PF SF Tracer";
    static constexpr const char* Shell = "PF SF Shell";
    static constexpr const char* Rocket = "PF SF Rocket";
};

void RegisterAllyTemplates(vk::Engine& engine);

}  // namespace content
