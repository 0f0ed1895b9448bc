#pragma once
// Templates of the field's furniture: the three pick-ups and the fragment sets of the houses.
namespace vk {
class Engine;
}

namespace content {

struct FieldTemplates {
    static constexpr const char* PickUpHeart = "PF Pick-up Heart";
    static constexpr const char* PickUpLevel = "PF Pick-up Level";
    static constexpr const char* PickUpShield = "PF Pick-up Shield";
    static constexpr const char* HouseSmallFrags = "PF House Small Frags";
    static constexpr const char* HouseLargeFrags = "PF House Large Frags";
};

// Pick-up spin, degrees per second, and the radius of the trigger the mecha touches.
inline constexpr float kPickUpSpin = 90.0f;
inline constexpr float kPickUpRadius = 1.5f;

void RegisterFieldObjectTemplates(vk::Engine& engine);

}  // namespace content
