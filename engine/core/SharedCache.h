#pragma once
// Shared engine objects that are kept for reuse (the default font, primitive meshes, shared
// materials and palettes) live in caches that the engine empties as it tears down: after its
// objects are gone and before its systems (the renderer and its GPU context) are. So nothing a
// cache holds outlives the engine, whatever order the process's statics are destroyed in; the next
// engine fills the cache again on first use.
#include <functional>
#include <optional>
#include <utility>

namespace vk {

// Empties every cache (the engine calls this as it tears down).
void ReleaseSharedCaches();

namespace detail {
void AddSharedCache(std::function<void()> release);
}

// A value made on first use and kept until the caches are released. Meant as a function-local
// static: `static SharedCache<Palette> palette; return palette.Get();`.
template <class T>
class SharedCache {
public:
    SharedCache() : SharedCache([] { return T{}; }) {}
    explicit SharedCache(std::function<T()> make) : make_(std::move(make)) {
        detail::AddSharedCache([this] { value_.reset(); });
    }
    SharedCache(const SharedCache&) = delete;
    SharedCache& operator=(const SharedCache&) = delete;

    T& Get() {
        if (!value_) value_.emplace(make_());
        return *value_;
    }

private:
    std::function<T()> make_;
    std::optional<T> value_;
};

}  // namespace vk
