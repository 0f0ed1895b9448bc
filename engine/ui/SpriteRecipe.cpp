/*
 * Turns recipe JSON into RGBA8 sprite images by painting shapes in software. DrawRecipe parses the
 * text and checks each sprite's header, then RecipeReader walks its shape list, following named
 * groups recursively and carrying a Placement that maps group coordinates to sprite pixels. Each
 * resolved shape goes to Paint, which bounds it, takes a signed distance at each pixel centre and
 * blends the colour over what earlier shapes left. Helpers report malformed input by throwing; the
 * nearest enclosing list or sprite loop catches it, logs it and moves on.
 */
#include "engine/ui/SpriteRecipe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTypes.h"

namespace vk::ui {

namespace {

using json = nlohmann::json;

enum class ShapeKind { Rect, Circle, Polygon, Line };

// A shape after its group placement is applied, in the sprite's pixel space.
struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    // PaintOne must fill as many points as the kind needs, since Distance indexes them unchecked.
    std::vector<glm::vec2> points;   // rect: min, max; circle: centre; line: ends; polygon: corners
    float radius = 0.0f;             // rect corner, circle radius, line half-width
    float stroke = 0.0f;             // 0: filled
    Color color{1.0f};
};

// Signed distance from p to the shape's edge, negative inside.
float Distance(const Shape& s, glm::vec2 p) {
    float d = 0.0f;
    switch (s.kind) {
    case ShapeKind::Rect: {
        glm::vec2 c = (s.points[0] + s.points[1]) * 0.5f;
        glm::vec2 h = (s.points[1] - s.points[0]) * 0.5f;
        // The corner radius is capped at half the shorter side. A 10 by 4 rect with radius 3 gets
        // r = 2, and at its centre q = (-3, 0), so d = 0 + 0 - 2: two pixels to the nearest edge.
        float r = std::min({s.radius, h.x, h.y});
        glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
        d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        break;
    }
    case ShapeKind::Circle:
        d = glm::length(p - s.points[0]) - s.radius;
        break;
    case ShapeKind::Line: {
        glm::vec2 a = s.points[0], b = s.points[1];
        glm::vec2 ab = b - a;
        float len2 = glm::dot(ab, ab);
        // The projection is clamped to the segment, which makes the caps round. When both ends
        // coincide, t stays 0 instead of dividing by zero, and the line becomes a dot.
        float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        d = glm::length(p - (a + ab * t)) - s.radius;
        break;
    }
    case ShapeKind::Polygon: {
        const auto& v = s.points;
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        // Each edge runs from v[i] to the corner before it, with the last corner preceding the
        // first, so the outline closes without repeating a point. The list must not be empty, or
        // v.size() - 1 wraps.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            glm::vec2 e = v[j] - v[i], w = p - v[i];
            float len2 = glm::dot(e, e);
            float t = len2 > 0.0f ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, glm::length(w - e * t));
            // Even-odd test: each edge crossed by a ray towards +x flips `inside`, so doubly
            // enclosed areas of a self-crossing polygon count as outside. The first condition
            // holds only when the two y values differ, so the division never meets a zero.
            if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        d = inside ? -best : best;
        break;
    }
    }
    // An outline is a band centred on the edge, half its width on either side. With stroke 4, a
    // point 1 inside has d = -1 and becomes 1 - 2 = -1, still in the band; one 5 inside becomes 3,
    // outside it.
    if (s.stroke > 0.0f) d = std::fabs(d) - s.stroke * 0.5f;
    return d;
}

// Box of pixels the shape can touch. Circles and lines grow by their radius, while a rect's radius
// only rounds inwards and adds nothing. The extra 1 leaves room for the soft edge: a circle of
// radius 10 with stroke 4 grows by 1 + 2 + 10 = 13 round its centre.
void Bounds(const Shape& s, glm::vec2& lo, glm::vec2& hi) {
    lo = glm::vec2(std::numeric_limits<float>::max());
    hi = glm::vec2(std::numeric_limits<float>::lowest());
    for (auto p : s.points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    float grow = 1.0f + s.stroke * 0.5f + (s.kind == ShapeKind::Rect || s.kind == ShapeKind::Polygon ? 0.0f : s.radius);
    lo -= glm::vec2(grow);
    hi += glm::vec2(grow);
}

// The nearest byte to v in [0, 255], halves up (as std::lround, without the library call: half
// added in double is exact for any float, and v is never negative, so dropping the fraction
// rounds the same way).
unsigned char ToByte(float v) { return static_cast<unsigned char>(static_cast<int>(double(v) + 0.5)); }

void Paint(SpriteImage& img, const Shape& s) {
    glm::vec2 lo, hi;
    Bounds(s, lo, hi);
    // Clipping to the image keeps the pixel index within rgba, so shapes may hang over the border.
    int x0 = std::max(0, int(std::floor(lo.x))), y0 = std::max(0, int(std::floor(lo.y)));
    int x1 = std::min(img.width, int(std::ceil(hi.x))), y1 = std::min(img.height, int(std::ceil(hi.y)));
    // A pixel the shape covers wholly in an opaque colour takes the colour as it is: the blend
    // below gives exactly these bytes at a == 1 (oa == 1, the old colour weighed by 0).
    unsigned char opaque[4];
    for (int k = 0; k < 3; ++k) opaque[k] = ToByte(std::clamp(s.color[k], 0.0f, 1.0f) * 255.0f);
    opaque[3] = 255;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Coverage falls from 1 to 0 over one pixel across the edge: a centre half a pixel
            // inside gets 1, one on the edge 0.5, one half a pixel outside 0.
            float cover = std::clamp(0.5f - Distance(s, {x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
            float a = cover * s.color.a;
            if (a <= 0.0f) continue;
            unsigned char* px = &img.rgba[(size_t(y) * img.width + x) * 4];
            if (a == 1.0f) {
                std::copy(opaque, opaque + 4, px);
                continue;
            }
            // Source-over blend with colours stored unmultiplied, hence the division by oa. Over
            // an empty pixel da is 0 and the shape's colour survives unchanged, so soft edges do
            // not darken. Half-transparent red over opaque blue gives oa = 1 and red 0.5, stored
            // as 128.
            float da = px[3] / 255.0f;
            float oa = a + da * (1.0f - a);
            for (int k = 0; k < 3; ++k) {
                float dc = px[k] / 255.0f;
                float oc = oa > 0.0f ? (s.color[k] * a + dc * da * (1.0f - a)) / oa : 0.0f;
                px[k] = ToByte(std::clamp(oc, 0.0f, 1.0f) * 255.0f);
            }
            px[3] = ToByte(oa * 255.0f);
        }
}

// Maps group coordinates to sprite pixels, scaling first and then shifting. Scale is a single
// factor, so circles stay circles and radii and stroke widths can be multiplied by it directly.
struct Placement {
    glm::vec2 offset{0.0f};
    float scale = 1.0f;
    glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
};

// A number within the float range (one beyond it would be undefined as a float).
float Number(const json& j, const char* what) {
    const std::optional<float> v = json_number::Float(j);
    if (!v) throw std::runtime_error(std::string("\"") + what + "\" needs a number within the float range, not " + j.dump());
    return *v;
}

glm::vec2 Vec2(const json& j, const char* what) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error(std::string("\"") + what + "\" expected [x, y]");
    return {Number(j[0], what), Number(j[1], what)};
}

std::vector<float> Numbers(const json& j, size_t count, const char* what) {
    if (!j.is_array() || j.size() != count) throw std::runtime_error(std::string("\"") + what + "\" needs " +
                                                                     std::to_string(count) + " numbers");
    std::vector<float> out;
    for (auto& v : j) {
        const std::optional<float> f = json_number::Float(v);
        if (!f) throw std::runtime_error(std::string("\"") + what + "\" needs numbers within the float range, not " +
                                         v.dump());
        out.push_back(*f);
    }
    return out;
}

// Holds the groups by reference, so the parsed document must outlive the reader.
class RecipeReader {
public:
    RecipeReader(const json& groups, std::string source) : groups_(groups), source_(std::move(source)) {}

    // Paints a list of shapes; a bad shape is logged and skipped.
    void PaintList(SpriteImage& img, const json& list, const Placement& at, int depth) {
        if (!list.is_array()) {
            Fail(img.name, "\"shapes\" must be a list");
            return;
        }
        for (auto& j : list) {
            // Catching per shape means one bad entry costs only itself. A group's list runs
            // through here too, so an error inside a group does not stop the shapes after it or
            // the list that used it.
            try {
                PaintOne(img, j, at, depth);
            } catch (const std::exception& e) {
                Fail(img.name, e.what());
            }
        }
    }

    void Fail(const std::string& sprite, const std::string& what) const {
        log::Error("Sprite recipe " + source_ + (sprite.empty() ? "" : ", sprite \"" + sprite + "\"") + ": " + what);
    }

private:
    void PaintOne(SpriteImage& img, const json& j, const Placement& at, int depth) {
        if (!j.is_object()) throw std::runtime_error("a shape must be an object");
        // A group use returns before colour and stroke are read, so those keys have no effect on
        // it; each shape in the group brings its own.
        if (j.contains("use")) {
            std::string name = j["use"].is_string() ? j["use"].get<std::string>() : "";
            // The name must be known to exist before the lookup below, because operator[] on a
            // const json object does not insert a missing key and is undefined for one.
            if (!groups_.is_object() || !groups_.contains(name)) throw std::runtime_error("unknown group \"" + name + "\"");
            // Ends the recursion when a group uses itself, directly or through others. The
            // sprite's own list is depth 0, so nine nested uses are followed and a tenth is
            // logged.
            if (depth > 8) throw std::runtime_error("groups nested too deep at \"" + name + "\"");
            Placement inner = at;
            if (j.contains("scale")) inner.scale *= Number(j["scale"], "scale");
            // The offset is in the using list's units, so it goes through the outer placement, not
            // the new scale. With outer scale 2 and offset (10, 0), a use with scale 0.5 and
            // offset (4, 0) gets scale 1 and offset (18, 0).
            if (j.contains("offset")) inner.offset = at.Apply(Vec2(j["offset"], "offset"));
            PaintList(img, groups_[name], inner, depth + 1);
            return;
        }
        Shape s;
        if (j.contains("color")) {
            auto c = j["color"].is_string() ? ParseHexColor(j["color"].get<std::string>()) : std::nullopt;
            if (!c) throw std::runtime_error("bad colour " + j["color"].dump());
            s.color = *c;
        }
        if (j.contains("stroke")) s.stroke = Number(j["stroke"], "stroke") * at.scale;
        // The first key found decides the kind, so an object with both "rect" and "circle" draws
        // only the rect.
        if (j.contains("rect")) {
            auto v = Numbers(j["rect"], 4, "rect");
            s.kind = ShapeKind::Rect;
            s.points = {at.Apply({v[0], v[1]}), at.Apply({v[0] + v[2], v[1] + v[3]})};
            s.radius = (j.contains("radius") ? Number(j["radius"], "radius") : 0.0f) * at.scale;
        } else if (j.contains("circle")) {
            auto v = Numbers(j["circle"], 3, "circle");
            s.kind = ShapeKind::Circle;
            s.points = {at.Apply({v[0], v[1]})};
            s.radius = v[2] * at.scale;
        } else if (j.contains("line")) {
            auto v = Numbers(j["line"], 4, "line");
            s.kind = ShapeKind::Line;
            s.points = {at.Apply({v[0], v[1]}), at.Apply({v[2], v[3]})};
            // Width becomes a half-width: 4 at placement scale 2 gives radius 4 * 0.5 * 2 = 4.
            s.radius = (j.contains("width") ? Number(j["width"], "width") : 1.0f) * 0.5f * at.scale;
        } else if (j.contains("polygon")) {
            const json& pts = j["polygon"];
            if (!pts.is_array() || pts.size() < 3) throw std::runtime_error("\"polygon\" needs at least 3 points");
            s.kind = ShapeKind::Polygon;
            for (auto& p : pts) s.points.push_back(at.Apply(Vec2(p, "polygon")));
        } else {
            throw std::runtime_error("unknown shape " + j.dump());
        }
        Paint(img, s);
    }

    const json& groups_;
    std::string source_;
};

}  // namespace

std::vector<SpriteImage> DrawRecipe(const std::string& jsonText, const std::string& source) {
    std::vector<SpriteImage> out;
    // With exceptions off, a syntax error yields a discarded value, which is tested below.
    json doc = json::parse(jsonText, nullptr, false);
    // Static so that the reader's reference stays valid; a temporary object would be gone after
    // the constructor call.
    static const json kNoGroups = json::object();
    RecipeReader reader(doc.is_object() && doc.contains("groups") ? doc["groups"] : kNoGroups, source);
    if (doc.is_discarded() || !doc.is_object()) {
        reader.Fail("", "not a JSON object");
        return out;
    }
    if (!doc.contains("sprites") || !doc["sprites"].is_array()) {
        reader.Fail("", "no \"sprites\" list");
        return out;
    }
    for (auto& j : doc["sprites"]) {
        SpriteImage img;
        try {
            if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
                throw std::runtime_error("a sprite needs a \"name\"");
            img.name = j["name"].get<std::string>();
            // A missing size falls back to an empty list, which Numbers rejects, so size is
            // required. Fractions are dropped below: 64.9 becomes 64.
            auto size = Numbers(j.value("size", json::array()), 2, "size");
            // Checked before the conversion: a float beyond the int range is undefined as an int.
            if (!(size[0] >= 1.0f && size[0] < 2049.0f && size[1] >= 1.0f && size[1] < 2049.0f))
                throw std::runtime_error("size out of range");
            img.width = int(size[0]);
            img.height = int(size[1]);
            if (j.contains("border")) {
                auto b = Numbers(j["border"], 4, "border");
                img.border = {b[0], b[1], b[2], b[3]};
            }
        } catch (const std::exception& e) {
            reader.Fail(img.name, e.what());
            continue;
        }
        // Starts fully transparent. Shape errors are handled inside PaintList, so from here on the
        // sprite is kept even if some of its shapes fail.
        img.rgba.assign(size_t(img.width) * img.height * 4, 0);
        reader.PaintList(img, j.value("shapes", json::array()), Placement{}, 0);
        out.push_back(std::move(img));
    }
    return out;
}

}  // namespace vk::ui
