#pragma once
// Small builders for interface elements, shared by the scenes' canvases.
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::canvas {

// The light text colour of every page.
inline const vk::Color kText{0.95f, 0.96f, 0.98f, 1.0f};

// A text of the current language.
std::string T(const char* key);

// An element at `position` of its parent's centre, `size` canvas units large.
vk::RectTransform& Element(const std::string& name, vk::Transform& parent, glm::vec2 position, glm::vec2 size);
// An element anchored to a point of its parent (0..1 on each axis), placed by its pivot there.
vk::RectTransform& Anchored(const std::string& name, vk::Transform& parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size);
// An element that fills its parent.
vk::RectTransform& FullScreen(const std::string& name, vk::Transform& parent);
// An image of a sprite of the atlas (none: a plain rectangle), sliced when the sprite has a border.
vk::Image& Picture(vk::RectTransform& rt, const char* sprite, vk::Color color, bool raycast = false);
// A text label that lets the pointer through.
vk::Text& Label(vk::RectTransform& rt, const std::string& text, float size, vk::Color color = kText,
                vk::Alignment alignment = vk::Alignment::MiddleCenter);

}  // namespace content::canvas
