#pragma once
// Graphics quality levels, switchable at run time: shadow map size, share of particles emitted,
// the scale of the 3D scene's render target, whether small round meshes are drawn with
// their stand-ins of fewer triangles, how soft the shadow edges are and how the shadow map is drawn.
#include <string>
#include <string_view>
#include <vector>

namespace vk {

enum class QualityLevel { Low = 0, Medium = 1, High = 2, Ultra = 3 };

struct QualityProfile {
    std::string name;
    int shadowResolution;   // texels per side; 0: no shadows
    float particleShare;    // 0..1 of every emission count and of each system's particle cap
    float renderScale;      // 3D scene resolution relative to the screen
    bool meshLod;           // small round meshes drawn and cast with their stand-ins (Mesh::lods)
    bool softShadows;       // shadow edges blurred over three texels; else one filtered look-up
    // Closed casters are drawn into the shadow map by their faces towards the light alone: the
    // same map but at the light's grazing edges, at half the triangles.
    bool shadowFrontFaces;
};

class QualitySettings {
public:
    static const std::vector<QualityProfile>& Levels();
    static int GetQualityLevel();
    // Out-of-range levels are logged and ignored.
    static void SetQualityLevel(int level);
    static void SetQualityLevel(QualityLevel level) { SetQualityLevel(int(level)); }
    static const QualityProfile& Current();
    // Index of a level by its exact name ("Low", "Medium", "High", "Ultra"); -1 when none.
    static int FindLevel(std::string_view name);
    static constexpr int kDefaultLevel = int(QualityLevel::Medium);
};

}  // namespace vk
