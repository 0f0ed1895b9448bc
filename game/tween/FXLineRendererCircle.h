#pragma once
// Draws a closed circle in the object's x-z plane with the line renderer on the object. Setting
// any of the three properties draws it again at once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {
class LineRenderer;
}

namespace game {

class FXLineRendererCircle : public vk::Component {
public:
    int VertexCount() const { return vertexCount; }
    void SetVertexCount(int count);
    float LineWitdh() const { return lineWidth; }
    void SetLineWitdh(float width);
    float Radius() const { return radius; }
    void SetRadius(float r);

    void OnEnable() override;

private:
    void Draw();

    int vertexCount = 40;
    float lineWidth = 0.2f;
    float radius = 2.0f;
    vk::Ref<vk::LineRenderer> lineRenderer;
};

}  // namespace game
