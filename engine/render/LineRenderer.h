#pragma once
// A polyline drawn as a camera-facing ribbon.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace vk {

class LineRenderer : public Component {
public:
    bool useWorldSpace = true;   // false: points are in the object's local space
    bool loop = false;           // joins the last point back to the first
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    std::shared_ptr<Material> material;   // optional: its colour tints the line

    int PositionCount() const { return int(points_.size()); }
    void SetPositionCount(int count);    // new points start at the origin
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { points_ = std::move(points); }
    const std::vector<glm::vec3>& Positions() const { return points_; }
    std::vector<glm::vec3> WorldPositions() const;

    ~LineRenderer() override;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<LineRenderer*>& All();

private:
    std::vector<glm::vec3> points_;
};

}  // namespace vk
