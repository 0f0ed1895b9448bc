/*
 * Computes a graphic's fading tint and turns an Image into triangles. The tint is worked out from
 * the clock whenever it is asked for, so a fade needs no per-frame update. Image::Populate picks
 * one of four shapes: a nine-slice grid, a whole quad, a radial fan or a cropped quad. Rectangles
 * have y up while sprite coordinates have y down, so the helpers flip y as they map one to the
 * other.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Overlay.h"

namespace vk {

namespace {
// Without an engine the clock stands at 0, and a fade begun then stays at its starting colour.
double Now() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->TimeData().unscaledTime : 0.0;
}
}  // namespace

void Graphic::CrossFadeTint(const Color& target, float seconds) {
    // Must be read before the fields below change: a fade interrupted halfway continues from the
    // colour it has reached instead of jumping.
    tintFrom_ = Tint();
    tintTo_ = target;
    tintStart_ = Now();
    tintSeconds_ = std::max(0.0f, seconds);
}

Color Graphic::Tint() const {
    if (tintSeconds_ <= 0.0f) return tintTo_;
    // A fade of 0.2 s is at t = 0.25 after 0.05 s. A duration of 0 has returned above, so this
    // never divides by zero.
    float t = float((Now() - tintStart_) / tintSeconds_);
    return t >= 1.0f ? tintTo_ : tintFrom_ + (tintTo_ - tintFrom_) * std::max(t, 0.0f);
}

namespace {

// Texture point for a point of the rectangle (sprite stretched over it).
glm::vec2 UvAt(const Sprite* s, const Rect& r, glm::vec2 p) {
    if (!s) return {0.0f, 0.0f};
    // The lower bound on the size keeps an empty rectangle from dividing by zero.
    glm::vec2 f = (p - r.Min()) / glm::max(r.Size(), glm::vec2(1e-6f));
    return {s->uvMin.x + (s->uvMax.x - s->uvMin.x) * f.x, s->uvMax.y - (s->uvMax.y - s->uvMin.y) * f.y};
}

// Draws up to nine quads: corners keep their border size, edges stretch one way and the middle
// both ways. The border holds left, bottom, right and top in that order. The caller must make sure
// the sprite's size is above zero, as it is a divisor here.
void Sliced(UiMesh& mesh, const Sprite& s, const Rect& r, const Color& c) {
    float bl = s.border.x, bb = s.border.y, br = s.border.z, bt = s.border.w;
    // Borders wider than the rectangle shrink together.
    if (bl + br > r.width && bl + br > 0.0f) {
        // Borders of 20 and 30 in a width of 25 give k = 0.5, so 10 and 15; the middle column is
        // then empty and skipped below.
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0.0f) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    glm::vec2 uvSpan = s.uvMax - s.uvMin;
    float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
    float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
    // Uses the unshrunk borders, so a squeezed corner still shows its whole artwork.
    float us[4] = {s.uvMin.x, s.uvMin.x + uvSpan.x * s.border.x / s.size.x, s.uvMax.x - uvSpan.x * s.border.z / s.size.x,
                   s.uvMax.x};
    float vs[4] = {s.uvMax.y, s.uvMax.y - uvSpan.y * s.border.y / s.size.y, s.uvMin.y + uvSpan.y * s.border.w / s.size.y,
                   s.uvMin.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // Positions go lower-left then upper-right, but texture points go upper-left then
            // lower-right.
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, c);
        }
}

// Where a ray from the rectangle's centre at `degrees` leaves it.
glm::vec2 EdgePoint(const Rect& r, float degrees) {
    float a = glm::radians(degrees);
    glm::vec2 d(std::cos(a), std::sin(a));
    glm::vec2 h = r.Size() * 0.5f;
    // Distance along the ray to the nearer vertical side; ty does the same for the horizontal
    // ones, and the shorter wins. In a 100 by 50 rectangle at 45 degrees these are about 70.7 and
    // 35.4, so the ray leaves through the top at (25, 25) from the centre.
    float tx = std::fabs(d.x) > 1e-6f ? h.x / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? h.y / std::fabs(d.y) : 1e30f;
    return r.Center() + d * std::min(tx, ty);
}

void Radial(UiMesh& mesh, const Sprite* s, const Rect& r, const Color& c, float amount, int origin, bool clockwise) {
    static const float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};   // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    glm::vec2 h = r.Size() * 0.5f;
    float corner = glm::degrees(std::atan2(h.y, h.x));
    float corners[4] = {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner};
    std::vector<float> steps{0.0f};
    for (float k : corners) {
        // Angle from the start to this corner in the fill's direction, made positive by the 720.
        // Corners inside the sweep become steps, so the fan follows the outline instead of cutting
        // across it. A quarter of a square, clockwise from the top, gives steps 0, 45 and 90: two
        // triangles.
        float rel = std::fmod((k - start) * dir + 720.0f, 360.0f);
        if (rel > 0.0f && rel < sweep) steps.push_back(rel);
    }
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);
    glm::vec2 centre = r.Center();
    UiVertex cv{centre, UvAt(s, r, centre), c};
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        glm::vec2 a = EdgePoint(r, start + dir * steps[i]);
        glm::vec2 b = EdgePoint(r, start + dir * steps[i + 1]);
        mesh.AddTriangle(cv, {a, UvAt(s, r, a), c}, {b, UvAt(s, r, b), c});
    }
}

}  // namespace

void Image::Populate(UiMesh& mesh, const Rect& r, float) {
    const Sprite* s = sprite.get();
    mesh.texture = s ? s->texture : nullptr;
    glm::vec2 uvMin = s ? s->uvMin : glm::vec2(0.0f), uvMax = s ? s->uvMax : glm::vec2(0.0f);
    if (type == Type::Sliced && s && s->border != glm::vec4(0.0f) && s->size.x > 0.0f && s->size.y > 0.0f) {
        Sliced(mesh, *s, r, color);
        return;
    }
    if (type != Type::Filled || fillAmount >= 1.0f) {
        mesh.AddQuad(r.Min(), r.Max(), uvMin, uvMax, color);
        return;
    }
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        Radial(mesh, s, r, color, amount, fillOrigin, fillClockwise);
        return;
    }
    float w = r.width * amount;
    glm::vec2 lo = r.Min(), hi = r.Max();
    if (fillOrigin == Right) lo.x = hi.x - w;
    else hi.x = lo.x + w;
    // Texture points come from the cut rectangle's own corners, so the sprite is cropped, not
    // squeezed: a quarter filled from the right shows its last quarter.
    mesh.AddQuad(lo, hi, UvAt(s, r, {lo.x, hi.y}), UvAt(s, r, {hi.x, lo.y}), color);
}

}  // namespace vk
