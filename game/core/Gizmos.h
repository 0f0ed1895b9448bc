#pragma once
// Wire-frame debug shapes for authoring views. Gizmos collects lines in world space, drawn in the
// frame of its current matrix, while it is enabled; a view that shows them takes Lines() and
// clears the list. While disabled (the default, as in the game itself) drawing does nothing.
// GizmosUtils builds shapes from those lines: boxes, arrows, spheres, circles, arcs, cylinders
// and capsules with a position and a rotation.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

class Gizmos {
public:
    struct Line {
        glm::vec3 from, to;
        glm::vec4 color;
    };

    static inline glm::mat4 matrix{1.0f};
    static inline glm::vec4 color{1.0f};

    static void SetEnabled(bool enabled) { enabled_ = enabled; }
    static bool Enabled() { return enabled_; }

    // Points are in the frame of `matrix`.
    static void DrawLine(const glm::vec3& from, const glm::vec3& to);
    static void DrawWireCube(const glm::vec3& center, const glm::vec3& size);
    // Three great circles.
    static void DrawWireSphere(const glm::vec3& center, float radius);

    static const std::vector<Line>& Lines() { return lines_; }
    static void Clear() { lines_.clear(); }

private:
    static inline bool enabled_ = false;
    static inline std::vector<Line> lines_;
};

// Shapes in a local frame. A rotation whose four components are all 0 counts as no rotation.
// Arcs lie in the frame's x-z plane and start at its forward axis (+z), turning towards +x: with
// step = angle / segments rounded to the nearest integer (halves to even), points at 0, step,
// 2 step ... up to angle degrees are joined in order. A negative angle, or a step that rounds
// to 0, draws nothing. Every operation leaves Gizmos::matrix as it found it.
struct GizmosUtils {
    static void DrawWireCube(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation);
    static void DrawArrow(const glm::vec3& from, const glm::vec3& to, float arrowHeadLength = 0.25f,
                          float arrowHeadAngle = 20.0f);
    static void DrawWireSphere(const glm::vec3& center, float radius, const glm::quat& rotation);
    static void DrawWireCircle(const glm::vec3& center, float radius, int segments, const glm::quat& rotation);
    static void DrawWireArc(const glm::vec3& center, float radius, float angle, int segments,
                            const glm::quat& rotation);
    // The arc lies around `center` and turns about `centerOfRotation`.
    static void DrawWireArc(const glm::vec3& center, float radius, float angle, int segments,
                            const glm::quat& rotation, const glm::vec3& centerOfRotation);
    static void DrawWireArc(const glm::mat4& frame, float radius, float angle, int segments);
    // Along the frame's up axis, `height` long, closed by circles of 20 segments.
    static void DrawWireCylinder(const glm::vec3& center, float radius, float height, const glm::quat& rotation);
    // A cylinder of height - 2 radius closed by half circles in the two vertical planes.
    static void DrawWireCapsule(const glm::vec3& center, float radius, float height, const glm::quat& rotation);
};

}  // namespace game
