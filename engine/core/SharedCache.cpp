#include "engine/core/SharedCache.h"

#include <vector>

namespace vk {

namespace {
// Made before the first cache finishes its constructor, so destroyed after the last one.
std::vector<std::function<void()>>& Caches() {
    static std::vector<std::function<void()>> caches;
    return caches;
}
}  // namespace

void detail::AddSharedCache(std::function<void()> release) { Caches().push_back(std::move(release)); }

void ReleaseSharedCaches() {
    auto& caches = Caches();
    for (size_t i = 0; i < caches.size(); ++i) caches[i]();   // a release may make another cache
}

}  // namespace vk
