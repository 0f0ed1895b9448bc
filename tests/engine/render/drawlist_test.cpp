#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"

using namespace vk;

namespace {

class DrawListTest : public ::testing::Test {
protected:
    MeshRenderer& Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, glm::vec3 pos = {}) {
        GameObject& o = GameObject::Create("Thing");
        o.transform().SetPosition(pos);
        return o.AddComponent<MeshRenderer>(mesh, mat);
    }
    const render::DrawBatch* Find(const Material* m) const {
        for (auto* v : {&list.opaque, &list.transparent})
            for (const auto& b : *v)
                if (b.material == m) return &b;
        return nullptr;
    }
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
    for (int i = 0; i < 50; ++i) Add(Mesh::Primitive(PrimitiveType::Box), tank);
    for (int i = 0; i < 1000; ++i) Add(Mesh::Primitive(PrimitiveType::Sphere), bullet);
    engine.Frame(0.02f);
    list.Build({0, 10, -10});
    EXPECT_EQ(list.BatchCount(), 3u);
    EXPECT_EQ(list.InstanceCount(), 1550u);
    const render::DrawBatch* s = Find(soldier.get());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->instances.size(), 500u);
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
    own.MaterialInstance().color = {0, 0, 1, 1};
    engine.Frame(0.02f);
    off.SetEnabled(false);
    hidden.gameObject().SetActive(false);
    list.Build({0, 0, 0});

    EXPECT_EQ(list.opaque.size(), 2u);
    ASSERT_EQ(list.transparent.size(), 1u);
    EXPECT_EQ(list.transparent[0].instances.size(), 2u);
    ASSERT_NE(Find(mat.get()), nullptr);
    EXPECT_EQ(Find(mat.get())->instances.size(), 1u);   // only `a`
    EXPECT_EQ(mat->color, glm::vec4(1));                  // the shared material is untouched
    EXPECT_EQ(Find(&own.MaterialInstance())->instances[0].color, glm::vec4(0, 0, 1, 1));
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(off.IsVisible());

    // Destroyed renderers leave the list at once.
    Destroy(&a.gameObject());
    engine.Frame(0.02f);
    list.Build({0, 0, 0});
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
    EXPECT_EQ(list.outlines.size(), 2u);
    outline.SetEnabled(false);
    list.Build({});
    EXPECT_TRUE(list.outlines.empty());
}

}  // namespace
