#pragma once
// Names of the mecha's templates and of the objects inside them that other parts of the game
// look up.
namespace game {

struct MechaNames {
    // The whole mecha: a root object (the mecha's parent transform) holding the body, which
    // carries the PlayerMechaRobotWalkController, tag "Player" and child "HitTransform", and the
    // cannon.
    static constexpr const char* MechaTemplate = "PF Mecha";
    static constexpr const char* Body = "Mecha Body";
    static constexpr const char* HitTransform = "HitTransform";
    // The cannon's shell.
    static constexpr const char* CannonShellTemplate = "PF Cannon Shell";
};

}  // namespace game
