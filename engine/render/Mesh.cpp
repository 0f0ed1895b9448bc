/*
 * Builds the procedural shapes and keeps a mesh's bounds, version and level-of-detail choice. Each
 * shape function appends vertices through a few shared helpers, which in turn emit triangles
 * through AddTriangle, the one place where winding is settled, so callers only have to supply
 * correct normals. Finish then names the mesh and calls MarkChanged, which must follow the last
 * vertex because it computes the bounds. Primitive builds default-sized shapes once, keeps them in
 * a shared cache and attaches coarser versions to the round ones, which ForSize later picks from.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/SharedCache.h"

namespace vk {
namespace {

constexpr float kPi = 3.14159265358979f;

// Normalises the normal, so callers may pass any non-zero vector of the right direction, as Cone
// does. The returned index stays valid because the helpers only ever append.
std::uint32_t AddVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, glm::normalize(n), uv});
    return std::uint32_t(m.vertices.size() - 1);
}

// Adds a triangle wound so that its face points along its vertices' normals; drops degenerate
// ones (the poles of a sphere, say).
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the triangle's area, so this drops anything whose
    // doubled area is under 1e-7 in mesh units. The test is absolute and does not scale with the
    // mesh.
    if (glm::dot(face, face) < 1e-14f) return;
    // A negative dot product means the winding faces against the summed normals; swapping two
    // corners turns it round.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must run around the outline in either direction, since the split is along the a to c
// diagonal.
void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(m, a, b, c);
    AddTriangle(m, a, c, d);
}

// A ring of vertices at height y with radius r, normals from `normal(angle)`.
template <class N>
std::uint32_t Ring(Mesh& m, int segments, float y, float r, float v, N normal) {
    std::uint32_t first = std::uint32_t(m.vertices.size());
    // One vertex more than there are segments: the last repeats the first one's position but
    // carries u = 1, so the texture does not run backwards across the seam.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        glm::vec3 p(std::cos(a) * r, y, std::sin(a) * r);
        AddVertex(m, p, normal(a), {float(i) / float(segments), v});
    }
    return first;
}

// Both rings must have been made with this same segment count, because vertex i of one is joined
// to vertex i of the other.
void Strip(Mesh& m, std::uint32_t lower, std::uint32_t upper, int segments) {
    for (int i = 0; i < segments; ++i)
        AddQuad(m, lower + std::uint32_t(i), lower + std::uint32_t(i + 1), upper + std::uint32_t(i + 1),
                upper + std::uint32_t(i));
}

// The cap gets its own rim vertices instead of reusing the side's, since a shared vertex could not
// hold both the flat cap normal and the outward side normal. The texture is mapped as a disc
// centred on (0.5, 0.5).
void Cap(Mesh& m, int segments, float y, float r, bool up) {
    glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    std::uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = std::uint32_t(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        AddVertex(m, {std::cos(a) * r, y, std::sin(a) * r}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) AddTriangle(m, centre, first + std::uint32_t(i), first + std::uint32_t(i + 1));
}

// Rings of a sphere of radius r around `centre`, latitude from lat0 to lat1 (radians, -pi/2 at
// the bottom).
void SphereBand(Mesh& m, glm::vec3 centre, float r, float lat0, float lat1, int rings, int segments, float v0,
                float v1) {
    std::uint32_t prev = 0;
    for (int j = 0; j <= rings; ++j) {
        float lat = lat0 + (lat1 - lat0) * float(j) / float(rings);
        float y = std::sin(lat) * r;
        // At a pole this shrinks to about zero, so the ring collapses to a point and AddTriangle
        // discards one half of each quad there.
        float rr = std::cos(lat) * r;
        std::uint32_t first = std::uint32_t(m.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * float(i) / float(segments);
            glm::vec3 dir(std::cos(a) * std::cos(lat), std::sin(lat), std::sin(a) * std::cos(lat));
            AddVertex(m, centre + glm::vec3(std::cos(a) * rr, y, std::sin(a) * rr), dir,
                      {float(i) / float(segments), v0 + (v1 - v0) * float(j) / float(rings)});
        }
        // The first ring has nothing below it to join.
        if (j > 0) Strip(m, prev, first, segments);
        prev = first;
    }
}

// How many pixels across a round mesh may span while its flat facets, each spanning `step`
// radians of the round shape, stay within half a pixel of it.
float GoodUpTo(float step) { return 1.0f / (1.0f - std::cos(step * 0.5f)); }

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->MarkChanged();
    return m;
}

}  // namespace

unsigned long long Mesh::NextUid() {
    static unsigned long long next = 0;
    return ++next;
}

// The version rises even for an empty mesh, whose bounds become a zero box at the origin.
void Mesh::MarkChanged() {
    ++version_;
    if (vertices.empty()) {
        bounds_ = RenderBounds{};
        return;
    }
    // Starting from a real vertex rather than from zero keeps the origin out of the bounds of a
    // mesh that lies away from it.
    bounds_.min = bounds_.max = vertices.front().position;
    for (const Vertex& v : vertices) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    auto m = std::make_shared<Mesh>();
    glm::vec3 h = size * 0.5f;
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals) {
        // Any axis not parallel to the normal will do. The side faces take y, so their texture u
        // runs up the box. For normal (1, 0, 0), u is y and v is z, and corner (1, -1) of a unit
        // box lands at (0.5, 0.5, -0.5) with uv (1, 0).
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        std::uint32_t base = std::uint32_t(m->vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners)
            AddVertex(*m, (n + u * c.x + v * c.y) * h, n, (c + 1.0f) * 0.5f);
        AddQuad(*m, base, base + 1, base + 2, base + 3);
    }
    m->closed = true;
    return Finish(m, "Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    SphereBand(*m, glm::vec3(0), radius, -kPi / 2, kPi / 2, std::max(2, rings), std::max(3, segments), 0, 1);
    m->closed = true;
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    // Half the length of the straight part, as height includes both round ends: 2 / 2 - 0.5 = 0.5
    // by default. When height is at most twice the radius this is 0, the side's triangles are
    // dropped as degenerate and a sphere remains.
    float half = std::max(0.0f, height * 0.5f - radius);
    SphereBand(*m, {0, -half, 0}, radius, -kPi / 2, 0, rings, segments, 0, 0.25f);
    std::uint32_t lower = Ring(*m, segments, -half, radius, 0.25f, [](float a) { return glm::vec3(std::cos(a), 0, std::sin(a)); });
    std::uint32_t upper = Ring(*m, segments, half, radius, 0.75f, [](float a) { return glm::vec3(std::cos(a), 0, std::sin(a)); });
    Strip(*m, lower, upper, segments);
    SphereBand(*m, {0, half, 0}, radius, 0, kPi / 2, rings, segments, 0.75f, 1);
    m->closed = true;
    return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    float h = height * 0.5f;
    auto side = [](float a) { return glm::vec3(std::cos(a), 0, std::sin(a)); };
    std::uint32_t lower = Ring(*m, segments, -h, radius, 0, side);
    std::uint32_t upper = Ring(*m, segments, h, radius, 1, side);
    Strip(*m, lower, upper, segments);
    Cap(*m, segments, h, radius, true);
    Cap(*m, segments, -h, radius, false);
    m->closed = true;
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    // Perpendicular to the slope: with height 1 and radius 0.5, the normal at angle 0 is (1, 0.5,
    // 0) and the slope runs along (-0.5, 1, 0), giving a dot product of 0.
    auto side = [=](float a) { return glm::vec3(std::cos(a) * height, radius, std::sin(a) * height); };
    std::uint32_t base = Ring(*m, segments, 0, radius, 0, side);
    // One apex vertex per segment, so each side face gets its own normal there.
    std::uint32_t apex = Ring(*m, segments, height, 0.0f, 1, side);
    for (int i = 0; i < segments; ++i)
        AddTriangle(*m, base + std::uint32_t(i), base + std::uint32_t(i + 1), apex + std::uint32_t(i));
    Cap(*m, segments, 0, radius, false);
    m->closed = true;
    return Finish(m, "Cone");
}

std::shared_ptr<Mesh> Mesh::Plane(const glm::vec2& size, int subdivisions) {
    auto m = std::make_shared<Mesh>();
    int n = std::max(1, subdivisions);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float u = float(i) / float(n), v = float(j) / float(n);
            AddVertex(*m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Rows hold n + 1 vertices. With n = 2 and i = j = 1, a is 4 and the quad is 4, 5, 8,
            // 7.
            std::uint32_t a = std::uint32_t(j * (n + 1) + i);
            AddQuad(*m, a, a + 1, a + std::uint32_t(n) + 2, a + std::uint32_t(n) + 1);
        }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(const glm::vec2& size) {
    auto m = std::make_shared<Mesh>();
    glm::vec2 h = size * 0.5f;
    std::uint32_t a = AddVertex(*m, {-h.x, -h.y, 0}, {0, 0, -1}, {0, 0});
    std::uint32_t b = AddVertex(*m, {h.x, -h.y, 0}, {0, 0, -1}, {1, 0});
    std::uint32_t c = AddVertex(*m, {h.x, h.y, 0}, {0, 0, -1}, {1, 1});
    std::uint32_t d = AddVertex(*m, {-h.x, h.y, 0}, {0, 0, -1}, {0, 1});
    // In this order the corners wind towards +z, so AddTriangle swaps them to match the -z
    // normals.
    AddQuad(*m, a, b, c, d);
    return Finish(m, "Quad");
}

// Relies on lods running from fine to coarse with falling limits: the last match is then the
// coarsest that qualifies. With limits of 29.3, 13.1 and 7.5, a size of 10 picks the second. The
// pointer is owned by this mesh or its lods.
const Mesh* Mesh::ForSize(float pixels) const {
    const Mesh* best = this;
    for (const Lod& l : lods)
        if (pixels <= l.maxPixels) best = l.mesh.get();
    return best;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    static SharedCache<std::array<std::shared_ptr<Mesh>, 7>> cache;
    // The enum value is the index, so the array size must cover every PrimitiveType.
    auto& slot = cache.Get()[size_t(type)];
    if (slot) return slot;
    switch (type) {
        case PrimitiveType::Box: return slot = Box();
        case PrimitiveType::Plane: return slot = Plane();
        case PrimitiveType::Quad: return slot = Quad();
        default: break;
    }
    // Segments around, and rings from pole to pole of a sphere (a capsule has half of them on
    // each end): the full mesh first, then its stand-ins.
    struct Level {
        int segments, rings;
    };
    // Order matters: the first level becomes the mesh itself and the rest are appended for
    // ForSize. Ring counts must stay even, because a capsule takes half of them for each end.
    constexpr Level kLevels[] = {{24, 16}, {12, 8}, {8, 6}, {6, 4}};
    for (const Level& l : kLevels) {
        float step = 2.0f * kPi / float(l.segments);   // the widest angle a facet spans
        std::shared_ptr<Mesh> m;
        switch (type) {
            case PrimitiveType::Sphere:
                m = Sphere(0.5f, l.segments, l.rings);
                // Facets of a sphere bend both ways, so the diagonal angle counts. At 12 segments
                // and 8 rings it is about 0.65 radians, good up to about 18.8 pixels, against 29.3
                // for a cylinder of 12 segments.
                step = std::hypot(step, kPi / float(l.rings));   // across a facet, corner to corner
                break;
            case PrimitiveType::Capsule:
                m = Capsule(0.5f, 2.0f, l.segments, l.rings / 2);
                step = std::hypot(step, kPi / float(l.rings));
                break;
            case PrimitiveType::Cylinder: m = Cylinder(0.5f, 2.0f, l.segments); break;
            default: m = Cone(0.5f, 1.0f, l.segments); break;
        }
        if (!slot) slot = m;
        else slot->lods.push_back({m, GoodUpTo(step)});
    }
    return slot;
}

}  // namespace vk
