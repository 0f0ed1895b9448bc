#pragma once
// Lists of the enabled components of one kind, in the order they were enabled (module-internal).
#include <algorithm>
#include <vector>

namespace vk::render {

template <class T>
struct Registry {
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* c) {
        auto& v = Items();
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    }
    static void Remove(T* c) {
        auto& v = Items();
        v.erase(std::remove(v.begin(), v.end(), c), v.end());
    }
};

}  // namespace vk::render
