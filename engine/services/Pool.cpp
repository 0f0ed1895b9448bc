/*
 * Reuses game objects by keeping a record for each copy it made, found by address, and a stack of
 * idle copies for each template. The Take and Lend overloads meet in TakeAt, which reuses an idle
 * copy or has Adopt enter a new one; Return puts it back on its stack. A generation number, raised
 * at each reuse, tells one lending from the next, and a counter shared with the loans shows them
 * when theirs is over. Callbacks run by activation can re-enter the pool, so the order of steps in
 * Return matters.
 */
#include "engine/services/Pool.h"

#include "engine/core/Log.h"
#include "engine/services/Tween.h"

namespace vk {

namespace {
// Reads as null once the pool object is destroyed, which is what makes Instance build another.
Ref<PoolManager>& Current() {
    static Ref<PoolManager> current;
    return current;
}
}  // namespace

PoolManager* PoolManager::Existing() { return Current().Get(); }

PoolManager* PoolManager::Instance() {
    if (PoolManager* p = Current().Get()) return p;
    Engine& engine = Engine::Current();
    if (!engine.HasTemplate(kTemplateName)) {
        log::Error(std::string("The object pool cannot be made: missing template \"") + kTemplateName + "\"");
        return nullptr;
    }
    GameObject* made = engine.Instantiate(kTemplateName);
    PoolManager* pool = made ? made->GetComponent<PoolManager>() : nullptr;
    if (!pool) {
        log::Error(std::string("The template \"") + kTemplateName + "\" carries no PoolManager");
        // Without this, each failed call would leave a stray object in the scene.
        if (made) engine.Destroy(made);
        return nullptr;
    }
    Current() = pool;
    return pool;
}

// Looks up the record by address and drops it when it belongs to a dead object. The pointer
// returned lasts only until that record is erased, so don't hold it across calls that may run
// other code.
PoolManager::Entry* PoolManager::Find(GameObject* object) {
    auto it = entries_.find(object);
    if (it == entries_.end()) return nullptr;
    // The memory of a destroyed copy may hold a newer object by now.
    if (it->second.object.Get() != object) {
        entries_.erase(it);
        return nullptr;
    }
    return &it->second;
}

// Sweeps out records and idle references of destroyed copies. The threshold is set to twice the
// survivors, so the cost stays small per copy: 300 survivors put the next sweep at 600 records,
// while 100 leave it at 256.
void PoolManager::Prune() {
    if (entries_.size() < pruneAt_) return;
    std::erase_if(entries_, [](const auto& kv) { return !kv.second.object; });
    for (auto& [name, kind] : kinds_) std::erase_if(kind.idle, [](const Ref<GameObject>& r) { return !r; });
    pruneAt_ = std::max<size_t>(256, entries_.size() * 2);
}

GameObject* PoolManager::TakeIdle(Kind& kind) {
    auto& idle = kind.idle;
    while (!idle.empty()) {
        GameObject* o = idle.back().Get();
        idle.pop_back();
        if (!o) continue;   // destroyed while it waited
        Entry* e = Find(o);
        if (!e || !e->idle) continue;
        e->idle = false;
        // Loans and delayed returns from an earlier lending hold a lower number and stop matching.
        ++e->generation;
        *e->lending = e->generation;
        return o;
    }
    return nullptr;
}

GameObject* PoolManager::Adopt(GameObject* made, Kind& kind) {
    if (!made) return nullptr;
    // The scale is read from the first copy, before prepare can change it, and is put back on each
    // reuse.
    if (!kind.scaleKnown) {
        kind.scale = made->transform().LocalScale();
        kind.scaleKnown = true;
    }
    Entry& e = entries_[made];
    // The address may still have a dead object's record; a fresh Entry drops its state and gives
    // this copy its own lending counter.
    e = Entry{};
    e.object = made;
    e.kind = &kind;
    e.generation = 1;
    *e.lending = 1;
    Prune();
    return made;
}

GameObject* PoolManager::TakeAt(const std::string& templateName, Transform* parent, const glm::vec3* position,
                                const glm::quat* rotation, const Prepare& prepare) {
    // Creates the template's record on first use.
    Kind& kind = kinds_[templateName];
    if (GameObject* o = TakeIdle(kind)) {
        Transform& t = o->transform();
        t.SetParent(parent, false);
        t.SetLocalScale(kind.scale);
        // Position and rotation come as a pair, both given or both null; only position is tested
        // before both are read.
        if (position) {
            t.SetPositionAndRotation(*position, *rotation);
        } else {
            t.SetLocalPosition(glm::vec3(0.0f));
            t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        if (prepare) prepare(*o);
        o->SetActive(true);
        return o;
    }
    Engine& engine = Engine::Current();
    GameObject* made = Adopt(position ? engine.Instantiate(templateName, *position, *rotation, parent)
                                      : engine.Instantiate(templateName, parent, false),
                             kind);
    // A new copy is prepared only after Instantiate has returned, unlike a reused one, which is
    // prepared while still off.
    if (made && prepare) prepare(*made);
    return made;
}

GameObject* PoolManager::Take(const std::string& templateName, Transform* parent) {
    return TakeAt(templateName, parent, nullptr, nullptr, nullptr);
}

GameObject* PoolManager::Take(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                              Transform* parent) {
    return TakeAt(templateName, parent, &position, &rotation, nullptr);
}

void PoolManager::Return(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    Entry* e = Find(object);
    if (!e) {
        Engine::Current().Destroy(object);   // not one of ours
        return;
    }
    if (e->idle) return;
    // Marked idle before SetActive runs OnDisable, so a nested Return of the same copy stops at
    // the check above and its loans already read as empty.
    e->idle = true;
    *e->lending = 0;
    // Copied out now, because e may no longer be valid after the callbacks below.
    Kind* kind = e->kind;
    tween::KillTweensOf(*object);
    object->SetActive(false);
    // OnDisable may have destroyed it (or used the pool, which moves entries around).
    if (!object->IsAlive()) return;
    object->transform().SetParent(&transform(), false);
    // Stacked last, so a Take made from OnDisable cannot hand out a copy that is still being put
    // away.
    kind->idle.emplace_back(object);
}

void PoolManager::Return(GameObject* object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Return(object);
        return;
    }
    if (!object || !object->IsAlive()) return;
    Entry* e = Find(object);
    if (!e) {
        Engine::Current().Destroy(object, delaySeconds);
        return;
    }
    if (e->idle) return;
    Ref<GameObject> ref(object);
    // Remembers which lending the timer is for. If the copy was at 3 and has since been returned
    // and taken again, it is at 4 and the timer does nothing.
    unsigned generation = e->generation;
    Invoke("Return", [this, ref, generation] {
        GameObject* o = ref.Get();
        if (!o) return;
        Entry* now = Find(o);
        if (now && now->generation == generation) Return(o);
    }, delaySeconds);
}

PoolLoan PoolManager::LoanOf(GameObject* copy) {
    PoolLoan loan;
    Entry* e = copy ? Find(copy) : nullptr;
    // A copy that was already given back while being prepared or switched on yields an empty loan.
    if (!e || e->idle) return loan;
    loan.object_ = copy;
    // Shared ownership keeps the counter readable for the loan even after the pool has erased the
    // record or is gone itself.
    loan.lending_ = e->lending;
    loan.generation_ = e->generation;
    return loan;
}

PoolLoan PoolManager::Lend(const std::string& templateName, Transform* parent, const Prepare& prepare) {
    return LoanOf(TakeAt(templateName, parent, nullptr, nullptr, prepare));
}

PoolLoan PoolManager::Lend(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent, const Prepare& prepare) {
    return LoanOf(TakeAt(templateName, parent, &position, &rotation, prepare));
}

void PoolManager::Return(const PoolLoan& loan) {
    if (GameObject* o = loan.Get()) Return(o);
}

int PoolManager::IdleCount(const std::string& templateName) const {
    auto k = kinds_.find(templateName);
    if (k == kinds_.end()) return 0;
    int n = 0;
    // Destroyed copies can linger in the list until a take or a sweep removes them, so they are
    // skipped here.
    for (auto& r : k->second.idle)
        if (r) ++n;
    return n;
}

void RegisterServiceTemplates(Engine& engine) {
    engine.RegisterTemplate(PoolManager::kTemplateName, [](GameObject& root) { root.AddComponent<PoolManager>(); });
}

}  // namespace vk
