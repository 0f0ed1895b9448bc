#pragma once
// Lists of the enabled components of one kind, in the order they were enabled (module-internal).
//
// The order matters: batches are built, the sun chosen and cameras of equal depth drawn in it. Adding
// and removing are O(1): a removed entry leaves an empty slot, and the slots are closed up (keeping
// the order) when the list is read, or once they outnumber the entries, so a crowd that comes and
// goes between two reads costs no scan of the list.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace vk::render {

template <class T>
struct Registry {
    // The entries, oldest first.
    static std::vector<T*>& Items() {
        Compact();
        return Store().items;
    }
    static void Add(T* c) {
        State& s = Store();
        auto [it, fresh] = s.slot.try_emplace(c, s.items.size());
        if (fresh) s.items.push_back(c);
    }
    static void Remove(T* c) {
        State& s = Store();
        auto it = s.slot.find(c);
        if (it == s.slot.end()) return;
        s.items[it->second] = nullptr;
        s.slot.erase(it);
        ++s.holes;
        if (s.holes > s.slot.size() && s.holes >= kCompactAt) Compact();
    }

private:
    static constexpr size_t kCompactAt = 64;
    struct State {
        std::vector<T*> items;                 // entries and empty slots, in order
        std::unordered_map<const T*, size_t> slot;  // each entry's index in items
        size_t holes = 0;
    };
    static State& Store() {
        static State s;
        return s;
    }
    static void Compact() {
        State& s = Store();
        if (s.holes == 0) return;
        size_t n = 0;
        for (size_t i = 0; i < s.items.size(); ++i) {
            T* c = s.items[i];
            if (!c) continue;
            if (n != i) {
                s.slot[c] = n;
                s.items[n] = c;
            }
            ++n;
        }
        s.items.resize(n);
        s.holes = 0;
    }
};

}  // namespace vk::render
