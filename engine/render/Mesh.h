#pragma once
// Triangle meshes and the procedural primitives. Sizes follow the usual unit primitives: a box of
// side 1, a sphere of diameter 1, a capsule and a cylinder of height 2 and radius 0.5, a cone of
// height 1 and base radius 0.5 (base at y 0), a plane of 10 x 10 in x-z facing up, a quad of
// 1 x 1 in x-y facing -z. Every primitive is centred on its origin except the cone.
// Front faces wind clockwise seen from the front: cross(b - a, c - a) points along the normal.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vk {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// An axis-aligned box of a mesh or renderer (colliders have their own Bounds).
struct RenderBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

class Mesh {
public:
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;   // three per triangle
    // A closed surface (the solid primitives): seen from any side, its faces turned away lie
    // behind the ones turned towards the eye.
    bool closed = false;

    // Stand-ins with fewer triangles for when the mesh is drawn small, coarsest last: each keeps
    // its outline within half a pixel of the round shape while one unit of the mesh's own space
    // (the round primitives are a unit across) spans at most `maxPixels`. Only the shared round
    // primitives have them (see Primitive).
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float maxPixels;
    };
    std::vector<Lod> lods;
    // The coarsest stand-in good at `pixels` to the unit, else this mesh.
    const Mesh* ForSize(float pixels) const;

    const RenderBounds& LocalBounds() const { return bounds_; }
    // Call after editing vertices or indices: bounds are recomputed and the GPU copy refreshed.
    void MarkChanged();
    unsigned long long Version() const { return version_; }
    // Unique for the life of the process (GPU cache key).
    unsigned long long Uid() const { return uid_; }

    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> Plane(const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);
    static std::shared_ptr<Mesh> Quad(const glm::vec2& size = glm::vec2(1.0f));
    // One shared mesh per primitive kind at the default size, so renderers that use it batch. The
    // round ones (sphere, capsule, cylinder, cone) come with stand-ins of 12, 8 and 6 segments
    // around instead of 24 (and rings in step).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

private:
    static unsigned long long NextUid();
    RenderBounds bounds_;
    unsigned long long version_ = 0;
    unsigned long long uid_ = NextUid();
};

}  // namespace vk
