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
// - Lend may be given a step that puts a copy back in shape (its look, its tag): it runs on every
//   copy before it is handed out, on a reused one before it is switched on.
// - Lend is Take with a PoolLoan: a handle on that one lending, for whoever keeps a copy across
//   frames (a bullet's flight, its blast, a list of shots out). The copy can go back by another
//   way (a return of every bullet at the end of a run) and be lent out again to someone else; the
//   old loan then reads as empty, so its holder neither moves nor returns what is no longer its.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace vk {

// One lending of a pooled copy. Empty once the copy has gone back to the pool or been destroyed,
// also after a later Take has lent the same object out again; returning through an empty loan
// does nothing.
class PoolLoan {
public:
    PoolLoan() = default;

    GameObject* Get() const {
        GameObject* o = object_.Get();
        return o && lending_ && *lending_ == generation_ ? o : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }
    bool operator==(const PoolLoan& other) const { return Get() == other.Get(); }

private:
    friend class PoolManager;
    Ref<GameObject> object_;
    std::shared_ptr<const unsigned> lending_;   // the copy's current lending; 0 while it waits
    unsigned generation_ = 0;
};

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

    using Prepare = std::function<void(GameObject&)>;
    // Take, as a loan.
    PoolLoan Lend(const std::string& templateName, Transform* parent = nullptr, const Prepare& prepare = nullptr);
    PoolLoan Lend(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                  Transform* parent = nullptr, const Prepare& prepare = nullptr);

    void Return(GameObject* object);
    void Return(GameObject* object, float delaySeconds);
    // Returns the copy if the loan is still current; nothing otherwise.
    void Return(const PoolLoan& loan);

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
        // generation while lent out, 0 while idle; shared with the loans
        std::shared_ptr<unsigned> lending = std::make_shared<unsigned>(0u);
    };

    PoolLoan LoanOf(GameObject* copy);
    GameObject* TakeAt(const std::string& templateName, Transform* parent, const glm::vec3* position,
                       const glm::quat* rotation, const Prepare& prepare);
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
