#pragma once
// The two kinds of house on the field, shared by the intact model and its fragment set.
#include "content/templates/field_models.h"

namespace content {

inline const field_model::HouseLook kHouseSmall{
    {5.0f, 3.5f, 5.0f}, {0.82f, 0.76f, 0.64f, 1.0f}, {0.55f, 0.26f, 0.20f, 1.0f}, {3, 2, 3}};
inline const field_model::HouseLook kHouseLarge{
    {8.0f, 4.5f, 6.0f}, {0.70f, 0.72f, 0.74f, 1.0f}, {0.30f, 0.34f, 0.40f, 1.0f}, {4, 2, 3}};

inline constexpr float kFragmentMass = 2.0f;

}  // namespace content
