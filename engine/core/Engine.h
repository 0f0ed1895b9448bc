#pragma once
// The engine: scene objects, the frame loop, time, routines, timers, scenes and templates.
// One engine is current at a time (the one made last); the static helpers (Time, GameObject::Find,
// Destroy, Instantiate) act on it.
//
// What Frame(dt) runs, in order, and the life-cycle rules: docs/ARCHITECTURE.md ("The frame"),
// the one copy, which FrameOrderTest checks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace vk {

// A platform layer hooked into the frame (input, physics, tweens, rendering, audio, settings).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void BeforeSceneUnload() {}
    virtual void AfterSceneLoad() {}
    virtual void OnQuit() {}
};

class AsyncLoad {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    const std::string& SceneName() const { return scene_; }

private:
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
    friend class Engine;
};

using SceneBuilder = std::function<void()>;
using TemplateBuilder = std::function<void(GameObject& root)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame with dt seconds of real time.
    void Frame(float dt);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // OnApplicationQuit for every live component and OnQuit for every system, once.
    void Shutdown();

    TimeState& TimeData() { return time_; }

    // Systems, kept in the order added and owned by the engine.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        systemCache_.clear();
        return ref;
    }
    // The first system that is a T (found once, then kept until the systems change).
    template <class T>
    T* GetSystem() const {
        static const char key = 0;
        for (const auto& [k, system] : systemCache_)
            if (k == &key) return static_cast<T*>(system);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        systemCache_.push_back({&key, found});
        return found;
    }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Done at the end of the frame. False (and logged) for an unknown scene.
    bool LoadScene(const std::string& name);
    // Progress reaches 1 over several frames; the load itself happens at the end of a frame.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    // Loads a scene right now (start-up and tests; not from inside a frame).
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    // Called after the old scene's objects are gone and before the new scene's are made.
    int AddResetHook(std::function<void()> hook);
    void RemoveResetHook(int id);

    // Templates.
    void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    bool HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
    // nullptr (logged) for an unknown template.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr, bool worldPositionStays = false);
    GameObject* Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Builds a template into a fresh object without waking it (for pools that keep copies).
    GameObject* Build(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent, const std::function<void(GameObject&)>& beforeWake);

    // Destroy takes effect at the end of the frame; the target reads as gone at once.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    void DestroyImmediate(GameObject* object);

    // Queries over live objects, in creation order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o || !o->IsAlive() || !o->live_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto& c : o->components_)
                if (c->IsAlive())
                    if (auto* t = detail::As<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o || !o->IsAlive() || !o->live_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto& c : o->components_)
                if (c->IsAlive())
                    if (auto* t = detail::As<T>(c.get())) return t;
        }
        return nullptr;
    }
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return objects_.size() - objectHoles_; }

    // Thread-safe: the call runs on the main thread at the start of the next frame.
    void Post(std::function<void()> call);

    // Runs a callback of a component; an exception is logged with the component's name.
    template <class F>
    void Guard(Component* c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(c, what, e.what());
        } catch (...) {
            ReportException(c, what, "unknown exception");
        }
    }
    void ReportException(Component* c, const char* what, const char* message);

    // Routines and timers (used through Component).
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(Component* owner);
    void AddTimer(Component* owner, const std::string& key, std::function<void()> call, float delay, float period,
                  bool repeat);
    void CancelTimers(Component* owner, const std::string* key);
    bool HasTimer(const Component* owner, const std::string* key) const;
    size_t RunningRoutineCount() const;

    // Internal: object life cycle (used through GameObject).
    GameObject& CreateObject(const std::string& name, Transform* parent);
    Component& AttachComponent(GameObject& owner, std::unique_ptr<Component> c);
    void SetActive(GameObject& o, bool active);
    void SetComponentEnabled(Component& c, bool enabled);
    void OnParentChanged(GameObject& o);

private:
    // Times this close to a due time count as reached (frame times add up with rounding).
    static constexpr double kTimeEpsilon = 1e-6;

    struct Timer {
        Component* owner;
        std::shared_ptr<Life> ownerLife;
        std::string key;
        std::function<void()> call;
        double next;
        float period;
        bool repeat;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double at;
    };

    // The active, enabled components that override one frame callback, in wake order. A
    // component that stops being called has its slot cleared at once; cleared slots are dropped
    // between passes. One that starts being called again mid-pass is called in that pass only
    // when its slot lies after the one being called.
    struct CallList {
        struct Slot {
            std::uint64_t order;
            Component* c;
        };
        std::vector<Slot> slots;
        size_t cursor = 0;   // slot being called during a pass
        size_t holes = 0;
        bool passing = false;
    };

    void RunPendingStarts();
    void Dispatch(CallList& list, const char* what, void (Component::*callback)());
    // Puts c in or takes it out of the call lists after its flags changed.
    void SyncCallLists(Component& c);
    static void Insert(CallList& list, Component& c);
    static void Remove(CallList& list, const Component& c);
    void ResumeRoutines(RoutineWait kind);
    void Resume(RoutineState* s);
    void RunTimers();
    void FlushDestroyed();
    void CompactLists();
    void ProcessSceneLoad();
    void DoLoadScene(const std::string& name);
    void GoLive(GameObject& root);
    void MakeLive(const std::vector<GameObject*>& made);
    void Activate(GameObject& o);     // o is now active in hierarchy: wake and enable, then children
    void Deactivate(GameObject& o);   // o is no longer active in hierarchy
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void MarkDestroyed(GameObject& o);
    void FinalizeDestroy(GameObject& o);
    void FinalizeDestroy(Component& c);
    void RefreshActive(GameObject& o);
    void CompactRoutines();

    TimeState time_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<std::pair<const void*, void*>> systemCache_;   // GetSystem's answers
    // In creation order; a freed object leaves an empty slot until the list is compacted.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t objectHoles_ = 0;
    CallList woken_;   // every woken component, in wake order
    CallList fixedCalls_, updateCalls_, lateCalls_;
    std::uint64_t nextWakeOrder_ = 1;
    std::vector<Component*> startQueue_;    // woken, not yet started
    // Something may have become ready to start since the queue was last gone over: a component
    // woke, or one was enabled or its object switched on. Most frames nothing was, and the queue
    // (pooled objects switched off before their Start wait in it) need not be gone over.
    bool startsMayRun_ = false;
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    // Beside each routine, what it waits for as it last suspended (a routine changes its wait
    // only while it runs): the passes skip the ones that cannot be due without reaching them.
    struct WaitCopy {
        RoutineWait wait = RoutineWait::None;
        double until = 0.0;
    };
    std::vector<WaitCopy> waits_;
    bool routinesEnded_ = false;   // some routine ended since the list was last compacted
    // Routines that went to wait for a physics step since the last such pass (at least).
    size_t fixedStepWaits_ = 0;
    std::vector<Timer> timers_;
    std::map<std::string, SceneBuilder> scenes_;
    std::map<std::string, TemplateBuilder> templates_;
    std::map<int, std::function<void()>> resetHooks_;
    int nextHookId_ = 1;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<AsyncLoad> pendingAsync_;
    int buildDepth_ = 0;
    std::vector<GameObject*> built_;   // objects made by the running builders
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool flushing_ = false;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    Engine* previous_ = nullptr;
    TimeState* previousTime_ = nullptr;   // the clock Time read before this engine
};

// Shorthands on the current engine.
inline void Destroy(GameObject* o, float delay = 0.0f) { Engine::Current().Destroy(o, delay); }
inline void Destroy(Component* c, float delay = 0.0f) { Engine::Current().Destroy(c, delay); }
inline GameObject* Instantiate(const std::string& name, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(name, parent);
}
inline GameObject* Instantiate(const std::string& name, const glm::vec3& p, const glm::quat& r,
                               Transform* parent = nullptr) {
    return Engine::Current().Instantiate(name, p, r, parent);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace vk
