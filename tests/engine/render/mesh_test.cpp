/*
 * Checks the built-in meshes for size, winding and normals, then the sharing and editing of
 * meshes. The first test walks each triangle of a table of primitives, comparing its winding with
 * its vertex normals and with a reference point; the second checks that a primitive is shared and
 * that MarkChanged refreshes what is derived from the vertices.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace vk;

namespace {

struct Primitive {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    glm::vec3 size;     // expected bounds
    // Open shapes take a point behind their visible side instead: below the plane, so it must face
    // up, and at +z of the quad, so it must face -z.
    glm::vec3 centre;   // a point inside, for the outward test
    bool closed;
};

TEST(MeshTest, PrimitivesFaceOutwardWithFrontsWoundAlongTheirNormals) {
    const Primitive cases[] = {
        {"box", Mesh::Box({2, 1, 3}), {2, 1, 3}, {0, 0, 0}, true},
        {"sphere", Mesh::Sphere(), {1, 1, 1}, {0, 0, 0}, true},
        {"capsule", Mesh::Capsule(), {1, 2, 1}, {0, 0, 0}, true},
        {"cylinder", Mesh::Cylinder(), {1, 2, 1}, {0, 0, 0}, true},
        {"cone", Mesh::Cone(), {1, 1, 1}, {0, 0.3f, 0}, true},
        {"plane", Mesh::Plane(), {10, 0, 10}, {0, -1, 0}, false},
        {"quad", Mesh::Quad(), {1, 1, 0}, {0, 0, 1}, false},
    };
    for (const Primitive& p : cases) {
        SCOPED_TRACE(p.name);
        const Mesh& m = *p.mesh;
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 size = m.LocalBounds().max - m.LocalBounds().min;
        EXPECT_NEAR(size.x, p.size.x, 1e-3);
        EXPECT_NEAR(size.y, p.size.y, 1e-3);
        EXPECT_NEAR(size.z, p.size.z, 1e-3);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const Vertex& a = m.vertices[m.indices[i]];
            const Vertex& b = m.vertices[m.indices[i + 1]];
            const Vertex& c = m.vertices[m.indices[i + 2]];
            glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // Requiring more than zero also rejects triangles without area, whose cross product is
            // zero and could not be normalized below.
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
            glm::vec3 mid = (a.position + b.position + c.position) / 3.0f;
            ASSERT_GE(glm::dot(glm::normalize(face), mid - p.centre), -1e-4f) << "inward triangle " << i / 3;
        }
        for (const Vertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4);
    }
}

TEST(MeshTest, SharedPrimitiveIsOneMeshAndEditsRefreshBoundsAndVersion) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box), Mesh::Primitive(PrimitiveType::Box));
    EXPECT_NE(Mesh::Primitive(PrimitiveType::Box)->Uid(), Mesh::Primitive(PrimitiveType::Sphere)->Uid());
    auto m = Mesh::Box();
    auto v = m->Version();
    // The default box reaches 0.5 from its centre, so doubling gives a max.x of 1. The bounds are
    // read only after MarkChanged.
    for (Vertex& x : m->vertices) x.position *= 2.0f;
    m->MarkChanged();
    EXPECT_GT(m->Version(), v);
    EXPECT_NEAR(m->LocalBounds().max.x, 1.0f, 1e-5);
}

}  // namespace
