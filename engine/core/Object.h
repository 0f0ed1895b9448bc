#pragma once
// Base of everything that lives in a scene (objects and components) and the weak reference
// that reads as empty as soon as its target is destroyed.
#include <atomic>
#include <memory>

namespace vk {

struct Life {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    virtual ~Object() { Die(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment Destroy is called, although the memory lives to the end of the frame.
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Life>& LifeToken() const { return life_; }
    // Grows whenever an object dies (at Destroy, or with its memory): whoever keeps entries for
    // objects needs to look for dead ones among them only when it has grown.
    static unsigned long long Deaths() { return deaths_.load(std::memory_order_relaxed); }

protected:
    void MarkDead() { Die(); }

private:
    void Die() {
        life_->alive = false;
        deaths_.fetch_add(1, std::memory_order_relaxed);
    }

    std::shared_ptr<Life> life_;
    static inline std::atomic<unsigned long long> deaths_{0};
    friend class Engine;
};

// Weak reference to an Object. Compares empty once the target is destroyed, so statics and
// cached fields can point at scene objects safely across destroys and scene loads.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->LifeToken() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace vk
