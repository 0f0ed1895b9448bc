#pragma once
// The spawner's "registry sorted" signal: an ordered list of handlers without arguments. A handler
// is a receiver and one of its methods, so a component removes its handler by naming the same pair.
// Handlers whose receiver has been destroyed are skipped and dropped.
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace vk {

class EnemyListSignal {
public:
    template <class T>
    void Add(T* receiver, void (T::*method)()) {
        if (!receiver || !method) return;
        handlers_.push_back(Handler{Ref<Object>(receiver), receiver, typeid(T), Key(method),
                                    [receiver, method] { (receiver->*method)(); }});
    }

    // Removes the last handler with this receiver and method; nothing if there is none.
    template <class T>
    void Remove(T* receiver, void (T::*method)()) {
        auto key = Key(method);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (it->receiver == receiver && it->type == std::type_index(typeid(T)) && it->method == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
    }

    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    // Calls every handler in the order added. Handlers added or removed meanwhile change the list
    // for the next call only.
    void Fire() {
        std::vector<Handler> now = handlers_;
        for (auto& h : now)
            if (h.life) h.call();
        std::erase_if(handlers_, [](const Handler& h) { return !h.life; });
    }

private:
    using MethodKey = std::array<unsigned char, sizeof(void (Object::*)())>;
    template <class M>
    static MethodKey Key(M method) {
        static_assert(sizeof(M) == sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    struct Handler {
        Ref<Object> life;
        const void* receiver;
        std::type_index type;
        MethodKey method;
        std::function<void()> call;
    };
    std::vector<Handler> handlers_;
};

}  // namespace vk
