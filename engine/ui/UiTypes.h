#pragma once
// Small value types shared by the interface: colours, rectangles, nine-way alignment, meshes.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace vk::render {
class Texture2D;
}

namespace vk {

using Color = glm::vec4;   // red, green, blue, alpha in 0..1

// An axis-aligned rectangle in interface units, y up: (x, y) is the lower-left corner.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    static Rect FromMinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

// Where content sits inside its rectangle (text, layout groups).
enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// x: 0 left, 0.5 centre, 1 right; y: 0 bottom, 0.5 middle, 1 top.
glm::vec2 AlignmentFraction(Alignment a);

// "#RRGGBB" or "#RRGGBBAA" (either case); nothing for anything else.
std::optional<Color> ParseHexColor(std::string_view text);

// Triangles of one graphic, in its own rectangle's space (interface units, y up). Texture
// coordinates have their origin at the top left of the texture.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    Color color;
};

struct UiMesh {
    std::shared_ptr<render::Texture2D> texture;   // null: plain colour
    std::vector<UiVertex> vertices;               // three per triangle

    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
    }
    // uvMin is the texture point at the quad's upper-left corner, uvMax at its lower-right.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& c) {
        UiVertex bl{{min.x, min.y}, {uvMin.x, uvMax.y}, c};
        UiVertex tl{{min.x, max.y}, {uvMin.x, uvMin.y}, c};
        UiVertex tr{{max.x, max.y}, {uvMax.x, uvMin.y}, c};
        UiVertex br{{max.x, min.y}, {uvMax.x, uvMax.y}, c};
        AddTriangle(bl, tl, tr);
        AddTriangle(bl, tr, br);
    }
};

}  // namespace vk
