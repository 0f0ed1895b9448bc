#pragma once
// List helpers: a random element, an in-place shuffle, and a search by transform.
#include <utility>
#include <vector>

#include "engine/services/Random.h"

namespace game {

struct ListUtils {
    // A uniformly chosen element from the game's random generator; null for a missing or empty list.
    template <class T>
    static T* Random(std::vector<T>* list) {
        return list ? vk::Random::Global().Pick(*list) : nullptr;
    }
    template <class T>
    static const T* Random(const std::vector<T>* list) {
        return list ? vk::Random::Global().Pick(*list) : nullptr;
    }

    // Fisher-Yates from the end, on a generator seeded by the system rather than the game's seed.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        vk::Random& random = vk::Random::SystemSeeded();
        for (int n = int(list.size()); n > 1; --n) {
            const int k = random.Range(0, n);
            std::swap(list[size_t(k)], list[size_t(n - 1)]);
        }
    }
};

struct ExtensionMethods {
    // (true, i) for the first entry whose expTrans is containOne, (false, -1) when there is none.
    template <class Entry, class Target>
    static std::pair<bool, int> ContainTransform(const std::vector<Entry>& l, const Target& containOne) {
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].expTrans == containOne) return {true, int(i)};
        return {false, -1};
    }
};

}  // namespace game
