#pragma once
// The object pool: copies of object templates handed out and taken back, so that bullets,
// soldiers, orbs and interface pop-ups are not made and destroyed all the time.
//
// The pool is a component on the object made from the template "SYS Pool Manager" on first use.
// That object belongs to the scene active then: a scene load destroys it with every copy it holds,
// and the next use makes a new one.
//
// - Take places the copy (parent, position, rotation) before its OnEnable runs. A new copy is
//   made with Engine::Instantiate; a reused one is parented and placed, its scale put back to
//   the template's, and then switched on.
// - Return switches the copy off (OnDisable runs), kills the tweens bound to it and its children,
//   and parks it under the pool object. Returning a copy that is already back does nothing;
//   returning an object the pool did not make destroys it; a copy destroyed from outside is
//   forgotten and never handed out again.
// - Return with a delay waits in game time; the delayed return is dropped if the copy came back
//   in the meantime (and perhaps went out again).
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace vk {

class PoolManager : public Component {
public:
    static constexpr const char* kTemplateName = "SYS Pool Manager";

    // The scene's pool, made from "SYS Pool Manager" when there is none. nullptr (logged) when
    // the template is missing or carries no PoolManager.
    static PoolManager* Instance();
    // The scene's pool if it exists, without making one.
    static PoolManager* Existing();

    // A copy of the template under `parent` (local position 0, no local rotation), or nullptr
    // (logged) for an unknown template.
    GameObject* Take(const std::string& templateName, Transform* parent = nullptr);
    // A copy at a world position and rotation, under `parent` when given.
    GameObject* Take(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                     Transform* parent = nullptr);

    void Return(GameObject* object);
    void Return(GameObject* object, float delaySeconds);

    // Copies of the template waiting in the pool.
    int IdleCount(const std::string& templateName) const;

private:
    struct Kind {
        std::vector<Ref<GameObject>> idle;   // last returned at the back
        glm::vec3 scale{1.0f};
        bool scaleKnown = false;
    };
    struct Entry {
        Ref<GameObject> object;
        Kind* kind = nullptr;      // in kinds_, whose elements stay put
        unsigned generation = 0;   // grows at every take
        bool idle = false;
    };

    GameObject* TakeIdle(Kind& kind);
    GameObject* Adopt(GameObject* made, Kind& kind);
    Entry* Find(GameObject* object);
    void Prune();

    std::unordered_map<const GameObject*, Entry> entries_;
    std::unordered_map<std::string, Kind> kinds_;
    size_t pruneAt_ = 256;
};

// Registers the engine services' own templates ("SYS Pool Manager").
void RegisterServiceTemplates(Engine& engine);

}  // namespace vk
