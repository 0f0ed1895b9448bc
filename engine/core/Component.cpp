/*
 * Passes a component's requests on to the current engine, with the component named as owner of its
 * routines and timers. Those calls use Engine::Current(), which aborts when no engine runs, and
 * the tag calls need an owner; SetEnabled and DebugName work without either.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"

namespace vk {

namespace detail {
// Counts from 1, so 0 stays free for an unknown type, which detail::As answers with a plain
// dynamic_cast.
std::uint32_t NewComponentTypeId() {
    static std::uint32_t last = 0;
    return ++last;
}
}  // namespace detail

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    // The engine returns early when enabled_ already has the new value, so writing the flag before
    // this call would lose OnEnable or OnDisable.
    if (Engine* e = Engine::CurrentOrNull(); e && owner_) e->SetComponentEnabled(*this, enabled);
    else enabled_ = enabled;
}

std::string Component::DebugName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = (status == 0 && demangled) ? demangled : mangled;
    // __cxa_demangle allocates with malloc, hence free; type already holds a copy, and freeing
    // null does nothing.
    std::free(demangled);
    return (owner_ ? "'" + owner_->Name() + "' " : std::string()) + type;
}

const std::string& Component::Tag() const { return owner_->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllRoutines() { Engine::Current().StopRoutines(this); }

void Component::Invoke(const std::string& key, std::function<void()> call, float delay) {
    Engine::Current().AddTimer(this, key, std::move(call), delay, 0.0f, false);
}
void Component::InvokeRepeating(const std::string& key, std::function<void()> call, float delay, float period) {
    Engine::Current().AddTimer(this, key, std::move(call), delay, period, true);
}
void Component::CancelInvoke(const std::string& key) { Engine::Current().CancelTimers(this, &key); }
void Component::CancelInvoke() { Engine::Current().CancelTimers(this, nullptr); }
bool Component::IsInvoking(const std::string& key) const { return Engine::Current().HasTimer(this, &key); }
bool Component::IsInvoking() const { return Engine::Current().HasTimer(this, nullptr); }

}  // namespace vk
