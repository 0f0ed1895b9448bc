/*
 * Hands the engine one build function under the scene's name. That function makes the camera, sun,
 * ground, boxes, burst and circle as separate objects, none of which refers to another, so one can
 * be changed without touching the rest. Positions, colours and the main sizes come from the
 * header's constants.
 */
#include "content/scenes/render_test.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace content::render_test {

namespace {

void Build() {
    using namespace vk;
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    // Height and distance are both 14, so the 45 degree pitch aims the view at the origin, where
    // the first box stands.
    camObj.transform().SetPosition(kCameraPosition);
    camObj.transform().SetEulerAngles(kCameraEuler);
    Camera& cam = camObj.AddComponent<Camera>();
    cam.fieldOfView = kCameraFov;
    cam.backgroundColor = kBackground;

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetEulerAngles(kSunEuler);
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.0f;
    light.shadows = true;

    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<MeshRenderer>(Mesh::Plane(glm::vec2(kGroundSize)), Material::Make(kGroundColor));

    // Each centre's y is half the box's height (2.0 high at 1.0, 1.5 at 0.75, 1.0 at 0.5), so the
    // boxes rest on y 0. Keep that when changing a size.
    for (const BoxLayout& b : kBoxes) {
        GameObject& box = GameObject::Create("Box");
        box.transform().SetPosition(b.position);
        box.transform().SetLocalScale(b.size);
        box.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), Material::Make(b.color));
    }

    GameObject& burst = GameObject::Create("Burst");
    burst.transform().SetPosition(kBurstPosition);
    ParticleSystem& ps = burst.AddComponent<ParticleSystem>();
    ps.duration = 0.5f;
    ps.loop = true;
    ps.startLifetime = {0.8f, 1.2f};
    ps.startSpeed = {0.5f, 2.0f};
    ps.startSize = {0.5f, 0.8f};
    ps.startColor = kBurstColor;
    ps.shape.type = ParticleSystem::Shape::Type::Sphere;
    ps.shape.radius = 0.3f;
    ps.emission.rateOverTime = 0.0f;
    // With a zero rate, the particles come from this burst alone. It repeats with the 0.5 s loop
    // while particles live 0.8 to 1.2 s, so successive bursts overlap.
    ps.emission.bursts = {{0.0f, 60}};
    ps.sizeOverLifetime = {true, 1.0f, 0.4f};
    ps.colorOverLifetime = {true, {1, 1, 1, 1}, {1, 1, 1, 0.3f}};

    GameObject& circle = GameObject::Create("Circle");
    circle.transform().SetPosition(kCircleCentre);
    LineRenderer& line = circle.AddComponent<LineRenderer>();
    // The points are computed around the origin and the object's position carries them to the
    // circle's centre.
    line.useWorldSpace = false;
    line.loop = true;
    line.widthMultiplier = 0.25f;
    line.startColor = line.endColor = kCircleColor;
    std::vector<glm::vec3> points;
    for (int i = 0; i < kCirclePoints; ++i) {
        // Steps of 9 degrees for 40 points: 0 gives (2.5, 0, 0), 10 gives (0, 0, 2.5). The last
        // point is at 351 degrees; the loop flag draws the closing segment.
        float a = float(i) * 6.2831853f / float(kCirclePoints);
        points.push_back({std::cos(a) * kCircleRadius, 0.0f, std::sin(a) * kCircleRadius});
    }
    line.SetPositions(std::move(points));
}

}  // namespace

void Register(vk::Engine& engine) { engine.RegisterScene(kSceneName, Build); }

}  // namespace content::render_test
