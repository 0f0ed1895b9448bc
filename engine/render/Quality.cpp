/*
 * Keeps one process-wide quality level as an index into a fixed table of profiles, ordered as the
 * QualityLevel values are, which the renderer looks up again each frame.
 */
#include "engine/render/Quality.h"

#include "engine/core/Log.h"

namespace vk {
namespace {
int g_level = QualitySettings::kDefaultLevel;
}

const std::vector<QualityProfile>& QualitySettings::Levels() {
    static const std::vector<QualityProfile> levels = {
        {"Low", 0, 0.25f, 0.5f, true, false, true},
        {"Medium", 1024, 0.5f, 0.75f, true, false, true},
        {"High", 2048, 0.75f, 1.0f, false, true, false},
        {"Ultra", 4096, 1.0f, 1.0f, false, true, false},
    };
    return levels;
}

int QualitySettings::GetQualityLevel() { return g_level; }

void QualitySettings::SetQualityLevel(int level) {
    if (level < 0 || level >= int(Levels().size())) {
        log::Error("Quality level " + std::to_string(level) + " does not exist (0 to " +
                   std::to_string(Levels().size() - 1) + ")");
        return;
    }
    g_level = level;
}

// The index needs no check: it starts at Medium (1) and the setter stores nothing outside 0 to 3.
const QualityProfile& QualitySettings::Current() { return Levels()[size_t(g_level)]; }

// The match is case-sensitive: "low" gives -1, which SetQualityLevel would refuse.
int QualitySettings::FindLevel(std::string_view name) {
    for (size_t i = 0; i < Levels().size(); ++i)
        if (Levels()[i].name == name) return int(i);
    return -1;
}

}  // namespace vk
