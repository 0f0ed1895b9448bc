/*
 * Builds small scenes of mesh renderers and checks what the draw list gathers from them: batches,
 * outlines, shadow casters and the mesh picked for a size. The tests share one path: add renderers
 * through the fixture, run an engine frame, call Build with a camera position and optional
 * volumes, then look batches up by their material. Build replaces the list's earlier contents, so
 * several tests build the same list again after a change and compare. Materials therefore double
 * as labels, and a test that must tell renderers apart gives them separate materials or a tint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"

using namespace vk;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    // Renderers given the same mesh and material pointers can land in one batch, so callers pass
    // the same shared_ptr to group them and a new material to keep them apart. The position ends
    // up in the fourth column of the instance's model matrix, which the tests read back.
    MeshRenderer& Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, glm::vec3 pos = {}) {
        GameObject& o = GameObject::Create("Thing");
        o.transform().SetPosition(pos);
        return o.AddComponent<MeshRenderer>(mesh, mat);
    }
    // Looks only in the opaque and transparent batches, not in the shadow casters. A material used
    // with two meshes has two batches and only the first is returned. The result points into the
    // list's own vectors, so look it up again after each Build.
    const render::DrawBatch* Find(const Material* m) const {
        for (auto* v : {&list.opaque, &list.transparent})
            for (const auto& b : *v)
                if (b.material == m) return &b;
        return nullptr;
    }
    // Members are built in declaration order and destroyed in reverse, so the engine exists before
    // the list and outlives it.
    Engine engine;
    render::DrawList list;
};

TEST_F(DrawListTest, SoldiersTanksAndBulletsMakeOneBatchPerMeshMaterialPair) {
    auto soldier = Material::Make({0.8f, 0.2f, 0.2f, 1});
    auto tank = Material::Make({0.3f, 0.4f, 0.3f, 1});
    auto bullet = Material::Make({1, 1, 0, 1}, Shading::Unlit);
    auto capsule = Mesh::Primitive(PrimitiveType::Capsule);
    for (int i = 0; i < 500; ++i) {
        MeshRenderer& r = Add(capsule, soldier, {float(i % 25), 0, float(i / 25)});
        // Per-soldier tints through property blocks do not split the batch.
        MaterialPropertyBlock block;
        block.SetColor("_Color", {float(i) / 500.0f, 0, 0, 1});
        r.SetPropertyBlock(block);
    }
    // Primitive hands out one shared mesh per type, so asking for it again on each pass does not
    // split the batch.
    for (int i = 0; i < 50; ++i) Add(Mesh::Primitive(PrimitiveType::Box), tank);
    for (int i = 0; i < 1000; ++i) Add(Mesh::Primitive(PrimitiveType::Sphere), bullet);
    engine.Frame(0.02f);
    list.Build({0, 10, -10});
    EXPECT_EQ(list.BatchCount(), 3u);
    EXPECT_EQ(list.InstanceCount(), 1550u);
    const render::DrawBatch* s = Find(soldier.get());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->instances.size(), 500u);
    // Indexing relies on instances keeping the order in which they were added: soldier 250 has red
    // 250 / 500 = 0.5, and soldier 26 stands at x = 26 % 25 = 1, z = 26 / 25 = 1.
    EXPECT_FLOAT_EQ(s->instances[250].color.r, 0.5f);
    EXPECT_EQ(glm::vec3(s->instances[26].model[3]), glm::vec3(1, 0, 1));
}

TEST_F(DrawListTest, OwnMaterialCopyHiddenAndDisabledRenderersAndBlending) {
    auto mat = Material::Make({1, 1, 1, 1});
    auto glass = Material::Make({1, 1, 1, 0.5f});
    glass->blend = BlendMode::Transparent;
    auto box = Mesh::Primitive(PrimitiveType::Box);
    MeshRenderer& a = Add(box, mat);
    MeshRenderer& own = Add(box, mat);
    MeshRenderer& off = Add(box, mat);
    MeshRenderer& hidden = Add(box, mat);
    Add(box, glass, {0, 0, 5});
    Add(box, glass, {0, 0, 50});
    // Asking for the instance gives this renderer a material of its own, which moves it out of the
    // batch of `mat`. That makes two opaque batches: one for `a`, one for `own`.
    own.MaterialInstance().color = {0, 0, 1, 1};
    engine.Frame(0.02f);
    // Switched off after the frame and with no other frame before Build, so Build has to go by the
    // state at the moment it is called.
    off.SetEnabled(false);
    hidden.gameObject().SetActive(false);
    list.Build({0, 0, 0});

    EXPECT_EQ(list.opaque.size(), 2u);
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].instances.size(), 2u);
    ASSERT_NE(Find(mat.get()), nullptr);
    EXPECT_EQ(Find(mat.get())->instances.size(), 1u);   // only `a`
    EXPECT_EQ(mat->color, glm::vec4(1));                  // the shared material is untouched
    // The second call must return the same copy as the first, or Find would have no batch to
    // return.
    EXPECT_EQ(Find(&own.MaterialInstance())->instances[0].color, glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(off.IsVisible());

    // Destroyed renderers leave the list at once.
    Destroy(&a.gameObject());
    engine.Frame(0.02f);
    list.Build({0, 0, 0});
    // `off` and `hidden` still use this material but are not gathered, so with `a` gone no batch
    // is left for it, not even an empty one.
    EXPECT_EQ(Find(mat.get()), nullptr);
}

TEST_F(DrawListTest, OutlineCoversTheMeshesOfItsObjectAndChildrenWhileEnabled) {
    auto mat = Material::Make({1, 1, 1, 1});
    MeshRenderer& body = Add(Mesh::Primitive(PrimitiveType::Box), mat);
    GameObject& turret = GameObject::Create("Turret", &body.transform());
    turret.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Cylinder), mat);
    Outline& outline = body.gameObject().AddComponent<Outline>();
    outline.color = {1, 0, 0, 1};
    engine.Frame(0.02f);
    list.Build({});
    // One entry for the body and one for the turret, though the component sits on the body alone.
    EXPECT_EQ(list.outlines.size(), 2u);
    outline.SetEnabled(false);
    list.Build({});
    EXPECT_TRUE(list.outlines.empty());
}

// A camera at z -20 looking along +z (90 degrees wide, 100 m deep) and a shadow volume that
// covers x and z from -30 to 30 at any height.
TEST_F(DrawListTest, KeepsWhatTheViewSeesAndTheCastersInsideTheShadowVolume) {
    // At 90 degrees and a square aspect, the view's half width equals the depth. At z 0 the depth
    // is 20, so a unit box at x 25 starts at 24.5 and is outside, while one at x 20.4 starts at
    // 19.9 and is partly inside.
    const render::Frustum view(glm::perspective(glm::radians(90.0f), 1.0f, 0.3f, 100.0f) *
                               glm::lookAt(glm::vec3(0, 0, -20), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0)));
    // Looks straight down from y 100, so the up vector must be z: y would be parallel to the view
    // direction and give no valid matrix. The depth of 200 covers heights from 100 down to -100.
    const render::Frustum shadow(glm::ortho(-30.0f, 30.0f, -30.0f, 30.0f, 0.0f, 200.0f) *
                                 glm::lookAt(glm::vec3(0, 100, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1)));
    auto box = Mesh::Primitive(PrimitiveType::Box);
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 scale;
        float yaw;   // degrees about y
        bool seen;
        bool casts;
    };
    const Case cases[] = {
        {"in front", {0, 0, 0}, {1, 1, 1}, 0, true, true},
        {"behind the camera, under the sun", {0, 0, -28}, {1, 1, 1}, 0, false, true},
        {"past the far plane", {0, 0, 90}, {1, 1, 1}, 0, false, false},
        {"beside the view", {25, 0, 0}, {1, 1, 1}, 0, false, true},
        {"straddling the view's edge", {20.4f, 0, 0}, {1, 1, 1}, 0, true, true},
        {"long enough to reach into the view", {25, 0, 1}, {14, 1, 1}, 0, true, true},
        {"mirrored and long enough", {25, 0, -1}, {-14, 1, 1}, 0, true, true},
        {"long, across behind the camera", {0, 0, -26}, {12, 1, 1}, 0, false, true},
        {"long, turned to reach past the camera", {0, 0, -25}, {12, 1, 1}, 90, true, true},
    };
    std::vector<const Case*> byIndex;
    auto mat = Material::Make({1, 1, 1, 1});
    for (const Case& c : cases) {
        MeshRenderer& r = Add(box, mat, c.position);
        r.transform().SetLocalScale(c.scale);
        r.transform().SetEulerAngles({0, c.yaw, 0});
        MaterialPropertyBlock block;
        block.SetColor("_Color", {float(byIndex.size()), 0, 0, 1});   // tells the instances apart
        r.SetPropertyBlock(block);
        byIndex.push_back(&c);
    }
    // Neither a renderer that casts no shadow nor a see-through one goes into the shadow map;
    // another material on the same mesh shares the casters' batch.
    Add(box, Material::Make({1, 1, 1, 1})).castShadows = false;
    auto glass = Material::Make({1, 1, 1, 0.5f});
    glass->blend = BlendMode::Transparent;
    Add(box, glass, {0, 0, 5});
    auto other = Material::Make({0, 1, 0, 1});
    Add(box, other, {0, 0, 10});
    engine.Frame(0.02f);

    list.Build({0, 0, -20}, &view, &shadow);
    std::vector<bool> seen(byIndex.size(), false);
    const render::DrawBatch* b = Find(mat.get());
    ASSERT_NE(b, nullptr);
    // Red carries the case's index, up to 8, so the tint has to arrive unclamped for this lookup
    // to work.
    for (const render::InstanceData& d : b->instances) seen[size_t(d.color.r)] = true;
    for (size_t i = 0; i < byIndex.size(); ++i) EXPECT_EQ(seen[i], byIndex[i]->seen) << byIndex[i]->what;

    // Casters are grouped by mesh alone, so two materials on the same box still give one batch.
    ASSERT_EQ(list.shadowCasters.size(), 1u);
    std::vector<glm::vec3> casters;
    for (const glm::mat4& m : list.shadowCasters[0].models) casters.emplace_back(m[3]);
    for (const Case& c : cases) {
        bool found = std::find(casters.begin(), casters.end(), c.position) != casters.end();
        EXPECT_EQ(found, c.casts) << c.what;
    }
    EXPECT_NE(std::find(casters.begin(), casters.end(), glm::vec3(0, 0, 10)), casters.end()) << "other material";
    // Eight of the nine cases cast, plus the box with the other material. The count also catches
    // the renderer with castShadows off: it stands at the origin like the "in front" case, so the
    // search by position could not tell them apart.
    EXPECT_EQ(list.ShadowCasterCount(), 8u + 1u);
    EXPECT_EQ(list.transparent.size(), 1u);

    // Without volumes everything is drawn and nothing is gathered for shadows.
    list.Build({0, 0, -20});
    // Nine cases plus the non-casting box, the glass and the other material make 12, see-through
    // instances included.
    EXPECT_EQ(list.InstanceCount(), byIndex.size() + 3);
    EXPECT_TRUE(list.shadowCasters.empty());
}

// A camera at z -20 looking along +z, 90 degrees high on a target 1,000 pixels high: a unit at
// distance d spans 500 / d pixels. The shadow map holds 60 m on 600 texels: 10 to the unit.
TEST_F(DrawListTest, SmallRenderersDrawAndCastWithTheStandInGoodAtTheirSize) {
    const glm::mat4 viewProj = glm::perspective(glm::radians(90.0f), 1.0f, 0.3f, 1000.0f) *
                               glm::lookAt(glm::vec3(0, 0, -20), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    const glm::mat4 shadowProj = glm::ortho(-30.0f, 30.0f, -30.0f, 30.0f, 0.0f, 200.0f) *
                                 glm::lookAt(glm::vec3(0, 100, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    const render::Frustum view(viewProj), shadow(shadowProj);
    const render::DetailScale detail{viewProj, 1000.0f, shadowProj, 600.0f};
    auto sphere = Mesh::Primitive(PrimitiveType::Sphere);
    struct Case {
        const char* what;
        float z;   // on the camera's axis
        glm::vec3 scale;
    };
    const Case cases[] = {
        {"near", -15, {1, 1, 1}},   // 100 pixels to the unit, 10 texels
        {"far", 80, {1, 1, 1}},     // 5 pixels, outside the shadow volume
        {"near but small", -15, {0.05f, 0.05f, 0.05f}},
        {"stretched along one axis", 25, {0.1f, 3, 0.1f}},
        {"past the far plane", 2000, {1, 1, 1}},
    };
    std::vector<std::shared_ptr<Material>> materials;   // one batch per case
    for (const Case& c : cases) {
        materials.push_back(Material::Make({1, 1, 1, 1}));
        Add(sphere, materials.back(), {0, 0, c.z}).transform().SetLocalScale(c.scale);
    }
    engine.Frame(0.02f);
    // The most stretched axis decides.
    auto expected = [&](const Case& c, float pixelsPerUnit) {
        // Size is the largest scale times the pixels per unit: the stretched case at z 25 is 45
        // away, so 3 * 500 / 45 gives about 33 pixels, and 3 * 10 = 30 texels in the shadow map.
        return sphere->ForSize(std::max({c.scale.x, c.scale.y, c.scale.z}) * pixelsPerUnit);
    };
    std::set<const Mesh*> used;
    // The second pass has no detail scale, and then everything must be drawn and cast with the
    // full mesh.
    for (const render::DetailScale* d : {&detail, static_cast<const render::DetailScale*>(nullptr)}) {
        list.Build({0, 0, -20}, &view, &shadow, nullptr, d);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.what);
            const render::DrawBatch* b = Find(materials[i].get());
            if (c.z > 1000.0f) {
                EXPECT_EQ(b, nullptr);
                continue;
            }
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->mesh, d ? expected(c, 500.0f / (c.z + 20.0f)) : sphere.get());
            used.insert(b->mesh);
        }
        // The casters' batches, by the mesh each case is cast with (the far one is outside the volume).
        std::vector<const Mesh*> casters;
        // A shadow batch can hold several cases that share a mesh, so its mesh is listed once per
        // model. Both lists are sorted before comparing because the order of the batches does not
        // matter here.
        for (const render::ShadowBatch& s : list.shadowCasters)
            for (size_t k = 0; k < s.models.size(); ++k) casters.push_back(s.mesh);
        std::vector<const Mesh*> wanted;
        for (const Case& c : cases)
            if (c.z < 30.0f) wanted.push_back(d ? expected(c, 10.0f) : sphere.get());
        std::sort(casters.begin(), casters.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(casters, wanted);
        used.insert(casters.begin(), casters.end());
    }
    EXPECT_EQ(used.size(), 4u) << "the cases reach the full mesh and each stand-in";
}

TEST_F(DrawListTest, SeeThroughBatchesDrawFarToNearAndEqualDistancesKeepTheirOrder) {
    auto box = Mesh::Primitive(PrimitiveType::Box);
    std::vector<std::shared_ptr<Material>> glass;
    const float distance[] = {5, 20, 5, 10, 20};
    for (float d : distance) {
        auto m = Material::Make({1, 1, 1, 0.5f});
        m->blend = BlendMode::Transparent;
        glass.push_back(m);
        Add(box, m, {0, 0, d});
    }
    engine.Frame(0.02f);
    for (int frame = 0; frame < 2; ++frame) {   // the second build reuses the first one's storage
        list.Build({0, 0, 0});
        ASSERT_EQ(list.transparent.size(), 5u);
        // Indices into `distance`: the two at 20 (1, 4), then 10 (3), then the two at 5 (0, 2),
        // with ties in the order they were added. The camera is at the origin, so z is the
        // distance.
        const int expected[] = {1, 4, 3, 0, 2};
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(list.transparent[i].material, glass[size_t(expected[i])].get()) << i;
    }
}

}  // namespace
