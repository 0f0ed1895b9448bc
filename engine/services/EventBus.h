#pragma once
// The named-event bus: interface widgets and the application shell talk through it by event
// name. Each name has one data slot, set before emitting (a bool, a string or a 2D vector) and
// read back as a bool or a string by the listeners.
//
// The bus lives for the process. A listener belongs to an owner object and is dropped once that
// owner is destroyed, so a listener registered by a scene component never outlives its scene.
// Listeners run in the order they were added; one that throws is logged and the rest still run.
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

namespace vk {

class Object;

class EventBus {
public:
    using Listener = std::function<void()>;
    using Data = std::variant<std::monostate, bool, std::string, glm::vec2>;

    // Listens to `name`. A non-empty `id` replaces the earlier listener with the same id on that
    // name; an empty id always adds. `owner` null: the listener lives as long as the process.
    static void Listen(const std::string& name, const std::string& id, const Object* owner, Listener listener);
    // Calls the live listeners of `name` (those added while it runs wait for the next emit).
    static void Emit(const std::string& name);

    static void SetData(const std::string& name, bool value);
    static void SetData(const std::string& name, std::string value);
    static void SetData(const std::string& name, const char* value) { SetData(name, std::string(value)); }
    static void SetData(const std::string& name, glm::vec2 value);
    static const Data& GetData(const std::string& name);
    // A bool slot as is; a string slot is true when it reads "true" or "1"; anything else false.
    static bool GetBool(const std::string& name);
    // A string slot as is; a bool slot as "true" / "false"; a vector as "(x, y)"; empty otherwise.
    static std::string GetString(const std::string& name);
    // The vector slot; (0, 0) for anything else.
    static glm::vec2 GetVector2(const std::string& name);

    // Live listeners of a name (owners still alive).
    static int ListenerCount(const std::string& name);
    // Drops every listener and data slot (tests).
    static void Clear();
};

}  // namespace vk
