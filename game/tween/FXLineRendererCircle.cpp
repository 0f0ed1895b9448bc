/*
 * Every setter stores its value and redraws, and OnEnable sets the line's mode before drawing.
 * Without a line renderer the stored values simply wait for a later draw that finds one.
 */
#include "game/tween/FXLineRendererCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "game/tween/CachedComponent.h"

namespace game {

void FXLineRendererCircle::SetVertexCount(int count) {
    vertexCount = count;
    Draw();
}

void FXLineRendererCircle::SetLineWitdh(float width) {
    lineWidth = width;
    Draw();
}

void FXLineRendererCircle::SetRadius(float r) {
    radius = r;
    Draw();
}

void FXLineRendererCircle::OnEnable() {
    if (vk::LineRenderer* line = CachedComponent(*this, lineRenderer)) {
        line->loop = true;
        // Local points make the circle follow the object.
        line->useWorldSpace = false;
    }
    Draw();
}

void FXLineRendererCircle::Draw() {
    vk::LineRenderer* line = CachedComponent(*this, lineRenderer);
    if (!line) return;
    line->widthMultiplier = lineWidth;
    // A negative count becomes 0, which sends an empty list and never reaches the division.
    const int count = std::max(0, vertexCount);
    std::vector<glm::vec3> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Four points at radius 2 are (2, 0, 0), (0, 0, 2), (-2, 0, 0) and (0, 0, -2); the loop
        // flag closes the last gap.
        const float a = float(i) * 2.0f * std::numbers::pi_v<float> / float(count);
        points[size_t(i)] = {std::cos(a) * radius, 0.0f, std::sin(a) * radius};
    }
    line->SetPositions(std::move(points));
}

}  // namespace game
