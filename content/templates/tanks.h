#pragma once
// The six kinds of enemy tank and their three kinds of shot. Each tank's stats are its record
// under content/data/enemies/.
namespace vk {
class Engine;
}

namespace content {

struct TankTemplates {
    static constexpr const char* Gatlin = "PF Enemy Tank Gatlin";
    static constexpr const char* MG = "PF Enemy Tank MG";
    static constexpr const char* Rifle = "PF Enemy Tank Rifle";
    static constexpr const char* Apocalypse = "PF Enemy Tank Apocalypse";
    static constexpr const char* Rocket = "PF Enemy Tank Rocket";
    static constexpr const char* Mortar = "PF Enemy Tank Mortar";
    static constexpr const char* Tracer = "PF Enemy Tank Tracer";
    static constexpr const char* Shell = "PF Enemy Tank Shell";
    static constexpr const char* Missile = "PF Enemy Tank Missile";

    // Every tank kind, for the spawner's list.
    static constexpr const char* All[] = {Gatlin, MG, Rifle, Apocalypse, Rocket, Mortar};
};

void RegisterTankTemplates(vk::Engine& engine);

}  // namespace content
