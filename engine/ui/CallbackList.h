#pragma once
// An ordered list of handlers (button clicks, value changes). Handlers may add or remove
// handlers while the list is being called: every handler present when the call began runs, in
// order, and one added meanwhile waits for the next call.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vk {

template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Fn fn) {
        int id = nextId_++;
        entries_.push_back({id, std::make_shared<Fn>(std::move(fn))});
        return id;
    }
    void Remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Fn>> snapshot;
        snapshot.reserve(entries_.size());
        for (auto& e : entries_) snapshot.push_back(e.fn);
        for (auto& fn : snapshot)
            if (*fn) (*fn)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace vk
