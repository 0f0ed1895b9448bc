#pragma once
// Callbacks that name a method on a receiver, and ordered lists of them.
//
// Two callbacks are equal when they name the same method on the same receiver (or the same free
// function), so a component removes a handler with a fresh callback built like the one it added:
//
//   GameStartEvent::Register({this, &Spawner::OnGameStart});
//   GameStartEvent::UnRegister({this, &Spawner::OnGameStart});
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Callback {
public:
    Callback() = default;

    // A method of receiver (the method may be declared in a base class of the receiver).
    template <class R, class T>
        requires std::is_base_of_v<T, R>
    Callback(R* receiver, void (T::*method)(Args...)) : Callback(static_cast<T*>(receiver), method, 0) {}
    template <class R, class T>
        requires std::is_base_of_v<T, R>
    Callback(R* receiver, void (T::*method)(Args...) const) : Callback(static_cast<T*>(receiver), method, 0) {}

    // A free or static function.
    Callback(void (*function)(Args...)) : receiver_(nullptr), class_(nullptr), invoke_(&CallFunction) {
        Store(function);
    }

    explicit operator bool() const { return invoke_ != nullptr; }

    void operator()(Args... args) const { invoke_(*this, std::forward<Args>(args)...); }

    bool operator==(const Callback& o) const {
        return invoke_ == o.invoke_ && receiver_ == o.receiver_ && class_ == o.class_ &&
               std::memcmp(target_, o.target_, sizeof target_) == 0;
    }

private:
    // Large enough for a pointer to a member function of any class.
    struct Probe;
    static constexpr size_t kTargetSize = sizeof(void (Probe::*)()) * 2;
    using Invoker = void (*)(const Callback&, Args...);

    template <class T, class M>
    Callback(T* receiver, M method, int)
        : receiver_(receiver), class_(&typeid(T)), invoke_(&CallMethod<T, M>) {
        Store(method);
    }

    template <class P>
    void Store(P p) {
        static_assert(sizeof(P) <= kTargetSize, "callback target too large");
        std::memcpy(target_, &p, sizeof(P));
    }
    template <class P>
    P Load() const {
        P p;
        std::memcpy(&p, target_, sizeof(P));
        return p;
    }
    template <class T, class M>
    static void CallMethod(const Callback& self, Args... args) {
        (static_cast<T*>(self.receiver_)->*self.template Load<M>())(std::forward<Args>(args)...);
    }
    static void CallFunction(const Callback& self, Args... args) {
        self.template Load<void (*)(Args...)>()(std::forward<Args>(args)...);
    }

    void* receiver_ = nullptr;
    const std::type_info* class_ = nullptr;
    Invoker invoke_ = nullptr;
    alignas(void*) unsigned char target_[kTargetSize] = {};
};

// An ordered list of callbacks; the same callback may be in it more than once.
// Invoking runs a copy of the list taken when the call starts: callbacks added or removed while
// it runs take effect from the next call, never shortening or lengthening the one in progress.
template <class... Args>
class Multicast {
public:
    using Handler = Callback<Args...>;

    void Add(const Handler& h) {
        if (h) handlers_.push_back(h);
    }
    // Removes the last occurrence of an equal callback; nothing if there is none.
    void Remove(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return;
            }
    }
    Multicast& operator+=(const Handler& h) {
        Add(h);
        return *this;
    }
    Multicast& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    // Exceptions from a handler are not caught: the remaining handlers of this call are skipped
    // and the exception reaches the caller.
    void operator()(Args... args) const {
        if (handlers_.empty()) return;
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace game
