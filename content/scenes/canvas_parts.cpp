/*
 * Creates single interface elements for the scenes' canvases. Element makes the object with its
 * rectangle, Anchored and FullScreen adjust that rectangle, and Picture or Label then adds a
 * graphic to the object behind it, so a rectangle must exist before its graphic.
 */
#include "content/scenes/canvas_parts.h"

#include "engine/core/GameObject.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Sprite.h"

namespace content::canvas {

using namespace vk;

std::string T(const char* key) { return Localisation::Instance().Get(key); }

RectTransform& Element(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size) {
    GameObject& o = GameObject::Create(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

RectTransform& Anchored(const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size) {
    RectTransform& rt = Element(name, parent, position, size);
    // Sharing one point means {1, 1} with position {-18, -18} puts the element's own top right
    // corner 18 units inside the parent's.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    return rt;
}

RectTransform& FullScreen(const std::string& name, Transform& parent) {
    RectTransform& rt = Element(name, parent, {0, 0}, {0, 0});
    // Replaces the zero size passed above; callers can still inset the edges afterwards.
    rt.FillParent();
    return rt;
}

Image& Picture(RectTransform& rt, const char* sprite, Color color, bool raycast) {
    Image& image = rt.gameObject().AddComponent<Image>();
    image.sprite = sprite ? ui::GetSprite(sprite) : nullptr;
    // The sprite is tested first because it may be null.
    if (image.sprite && image.sprite->border != glm::vec4(0.0f)) image.type = Image::Type::Sliced;
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

Text& Label(RectTransform& rt, const std::string& text, float size, Color color, Alignment alignment) {
    Text& t = rt.gameObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.raycastTarget = false;
    return t;
}

}  // namespace content::canvas
