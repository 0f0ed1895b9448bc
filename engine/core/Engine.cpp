#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/LogClock.h"
#include "engine/core/SharedCache.h"

namespace vk {

namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() {
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    Shutdown();
    // Everything left goes through the usual OnDisable/OnDestroy, so components leave the
    // process-wide lists they joined.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && o->IsAlive() && !o->transform_.Parent()) roots.push_back(o.get());
    for (GameObject* o : roots) Destroy(o);
    FlushDestroyed();
    for (auto& s : routines_)
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    routines_.clear();
    timers_.clear();
    objects_.clear();
    // The shared caches go before the systems, so the renderer frees their GPU copies while its
    // context is still there.
    ReleaseSharedCaches();
    while (!systems_.empty()) {
        systems_.pop_back();
        systemCache_.clear();
    }
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) {
        log::Error("No engine is running");
        std::abort();
    }
    return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::ReportException(Component* c, const char* what, const char* message) {
    log::Error(std::string("Exception in ") + what + " of " + (c ? c->DebugName() : std::string("engine")) + ": " +
               message);
}

// --- frame ----------------------------------------------------------------------------------

void Engine::Frame(float dt) {
    if (!(dt >= 0.0f)) dt = 0.0f;
    TimeState& t = time_;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;
    log::SetFrameClock(t.frameCount, t.time);

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& call : posted) Guard(nullptr, "main-thread call", call);

    for (auto& s : systems_) s->BeginFrame();

    if (t.timeScale > 0.0f && t.fixedDeltaTime > 0.0f) {
        t.fixedAccumulator += t.deltaTime;
        int steps = 0;
        while (t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
            ++steps;
            t.fixedAccumulator -= t.fixedDeltaTime;
            t.inFixedStep = true;
            RunPendingStarts();
            Dispatch(fixedCalls_, "FixedUpdate", &Component::FixedUpdate);
            for (auto& s : systems_) s->PhysicsStep(t.fixedDeltaTime);
            t.inFixedStep = false;
            ResumeRoutines(RoutineWait::FixedStep);
        }
        if (steps == t.maxFixedStepsPerFrame) t.fixedAccumulator = std::min(t.fixedAccumulator, double(t.fixedDeltaTime));
    }

    RunPendingStarts();
    Dispatch(updateCalls_, "Update", &Component::Update);
    ResumeRoutines(RoutineWait::NextFrame);
    RunTimers();
    for (auto& s : systems_) s->AfterUpdate();
    RunPendingStarts();
    Dispatch(lateCalls_, "LateUpdate", &Component::LateUpdate);

    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> due;
        auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [&](const DelayedDestroy& d) { return d.at > t.time + kTimeEpsilon; });
        due.assign(it, delayedDestroys_.end());
        delayedDestroys_.erase(it, delayedDestroys_.end());
        for (auto& d : due) {
            if (d.object) Destroy(d.object.Get());
            if (d.component) Destroy(d.component.Get());
        }
    }

    for (auto& s : systems_) s->Render();
    ResumeRoutines(RoutineWait::EndOfFrame);
    for (auto& s : systems_) s->EndFrame();
    FlushDestroyed();
    ProcessSceneLoad();
    CompactRoutines();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (size_t i = 0; i < woken_.slots.size(); ++i) {
        Component* c = woken_.slots[i].c;
        if (c && c->IsAlive()) Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
    for (auto& s : systems_) s->OnQuit();
}

void Engine::RunPendingStarts() {
    if (startQueue_.empty()) return;
    bool any = false;
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        if (!c->IsAlive()) {
            startQueue_[i] = nullptr;
            any = true;
            continue;
        }
        if (c->IsActiveAndEnabled()) {
            startQueue_[i] = nullptr;
            any = true;
            c->started_ = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
    if (any) startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
}

void Engine::Dispatch(CallList& list, const char* what, void (Component::*callback)()) {
    // Components woken during the pass wait for the next one.
    const std::uint64_t end = nextWakeOrder_;
    list.passing = true;
    for (list.cursor = 0; list.cursor < list.slots.size(); ++list.cursor) {
        const CallList::Slot slot = list.slots[list.cursor];
        if (slot.order >= end) break;
        Component* c = slot.c;
        if (c && c->started_ && c->IsActiveAndEnabled()) Guard(c, what, [&] { (c->*callback)(); });
    }
    list.passing = false;
    if (list.holes * 8 > list.slots.size()) {
        std::erase_if(list.slots, [](const CallList::Slot& s) { return s.c == nullptr; });
        list.holes = 0;
    }
}

void Engine::Insert(CallList& list, Component& c) {
    auto it = std::lower_bound(list.slots.begin(), list.slots.end(), c.wakeOrder_,
                               [](const CallList::Slot& s, std::uint64_t order) { return s.order < order; });
    if (it != list.slots.end() && it->order == c.wakeOrder_) {
        it->c = &c;
        --list.holes;
        return;
    }
    const size_t at = size_t(it - list.slots.begin());
    list.slots.insert(it, {c.wakeOrder_, &c});
    if (list.passing && at <= list.cursor) ++list.cursor;
}

void Engine::Remove(CallList& list, const Component& c) {
    auto it = std::lower_bound(list.slots.begin(), list.slots.end(), c.wakeOrder_,
                               [](const CallList::Slot& s, std::uint64_t order) { return s.order < order; });
    if (it == list.slots.end() || it->c != &c) return;
    it->c = nullptr;
    ++list.holes;
}

void Engine::SyncCallLists(Component& c) {
    const bool want = c.awoken_ && c.enabled_ && c.callbacks_ != 0 && c.IsAlive() && c.owner_->activeInHierarchy_;
    if (want == c.listed_) return;
    c.listed_ = want;
    const std::pair<Component::FrameCallback, CallList*> lists[] = {
        {Component::kFixedUpdate, &fixedCalls_}, {Component::kUpdate, &updateCalls_}, {Component::kLateUpdate, &lateCalls_}};
    for (auto [bit, list] : lists) {
        if (!(c.callbacks_ & bit)) continue;
        if (want) Insert(*list, c);
        else Remove(*list, c);
    }
}

// --- routines -------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->IsAlive() || !owner->owner_ || !owner->owner_->activeInHierarchy_) {
        log::Warning("A routine of " + (owner ? owner->DebugName() : std::string("no component")) +
                     " could not start: its object is inactive or destroyed");
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = owner;
    h.promise().state = s.get();
    routines_.push_back(s);
    ++owner->routineCount_;
    Resume(s);
    return RoutineHandle(s);
}

void Engine::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || !s->handle) return;
    s->running = true;
    s->wait = RoutineWait::None;
    s->handle.resume();
    s->running = false;
    if (s->handle && s->handle.done()) s->done = true;
    if (s->done && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.State();
    if (!s || s->done) return;
    s->done = true;
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::StopRoutines(Component* owner) {
    if (owner->routineCount_ == 0) return;
    owner->routineCount_ = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* s = routines_[i].get();
        if (s->owner != owner || s->done) continue;
        s->done = true;
        if (!s->running && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

size_t Engine::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& s : routines_)
        if (!s->done) ++n;
    return n;
}

void Engine::ResumeRoutines(RoutineWait kind) {
    const TimeState& t = time_;
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->done || s->running) continue;
        bool ready = false;
        bool later = t.frameCount > s->frame;
        if (kind == RoutineWait::FixedStep || kind == RoutineWait::EndOfFrame) {
            ready = s->wait == kind;
        } else {
            switch (s->wait) {
                case RoutineWait::NextFrame: ready = later; break;
                case RoutineWait::GameSeconds: ready = later && t.time + kTimeEpsilon >= s->until; break;
                case RoutineWait::RealSeconds: ready = later && t.unscaledTime + kTimeEpsilon >= s->until; break;
                case RoutineWait::Other: ready = later && (!s->other || s->other->done); break;
                case RoutineWait::Until: {
                    if (!later) break;
                    bool result = false;
                    Guard(s->owner, "routine condition", [&] { result = !s->predicate || s->predicate(); });
                    ready = result;
                    break;
                }
                default: break;
            }
        }
        if (ready) {
            std::shared_ptr<RoutineState> keep = routines_[i];
            Resume(keep);
        }
    }
}

void Engine::CompactRoutines() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::shared_ptr<RoutineState>& s) { return s->done && !s->running; }),
                    routines_.end());
}

// --- timers ---------------------------------------------------------------------------------

void Engine::AddTimer(Component* owner, const std::string& key, std::function<void()> call, float delay,
                      float period, bool repeat) {
    if (!owner || !owner->IsAlive() || !call) return;
    if (repeat && period <= 0.0f) {
        log::Error("InvokeRepeating '" + key + "' on " + owner->DebugName() + ": the period must be above 0");
        return;
    }
    timers_.push_back(Timer{owner, owner->LifeToken(), key, std::move(call), time_.time + std::max(0.0f, delay),
                            period, repeat});
}

void Engine::CancelTimers(Component* owner, const std::string* key) {
    for (auto& t : timers_)
        if (t.owner == owner && (!key || t.key == *key)) t.cancelled = true;
}

bool Engine::HasTimer(const Component* owner, const std::string* key) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.owner == owner && t.ownerLife->alive && (!key || t.key == *key)) return true;
    return false;
}

void Engine::RunTimers() {
    size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        for (int guard = 0; guard < 1000; ++guard) {
            Timer& t = timers_[i];
            if (t.cancelled || !t.ownerLife->alive) {
                t.cancelled = true;
                break;
            }
            if (time_.time + kTimeEpsilon < t.next) break;
            Component* owner = t.owner;
            std::function<void()> call = t.call;
            if (t.repeat) t.next += t.period;
            else t.cancelled = true;
            Guard(owner, t.key.c_str(), call);
            if (!timers_[i].repeat) break;
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
}

// --- objects --------------------------------------------------------------------------------

GameObject& Engine::CreateObject(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> o(new GameObject(name));
    GameObject& ref = *o;
    ref.engine_ = this;
    ref.index_ = objects_.size();
    objects_.push_back(std::move(o));
    if (parent) {
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
    }
    if (buildDepth_ > 0) {
        built_.push_back(&ref);
    } else {
        ref.live_ = true;
        GameObject* p = parent ? &parent->gameObject() : nullptr;
        ref.activeInHierarchy_ = ref.activeSelf_ && (!p || p->activeInHierarchy_);
    }
    return ref;
}

Component& Engine::AttachComponent(GameObject& owner, std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = &owner;
    owner.components_.push_back(std::move(c));
    if (owner.live_ && owner.IsAlive() && owner.activeInHierarchy_) WakeComponent(ref);
    return ref;
}

void Engine::WakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.wakeOrder_ = nextWakeOrder_++;
    woken_.slots.push_back({c.wakeOrder_, &c});
    SyncCallLists(c);
    startQueue_.push_back(&c);
    Guard(&c, "Awake", [&] { c.Awake(); });
    if (c.IsAlive() && c.enabled_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

namespace {
void CollectActiveSubtree(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.IsAlive() || !o.ActiveSelf()) return;
    out.push_back(&o);
    for (Transform* child : o.transform().Children()) CollectActiveSubtree(child->gameObject(), out);
}
}  // namespace

void Engine::Activate(GameObject& o) {
    std::vector<GameObject*> tree;
    CollectActiveSubtree(o, tree);
    for (GameObject* g : tree) {
        g->activeInHierarchy_ = true;
        for (auto& c : g->components_) SyncCallLists(*c);
    }
    for (GameObject* g : tree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            if (!g->IsAlive() || !g->activeInHierarchy_) break;
            Component& c = *g->components_[i];
            if (!c.IsAlive()) continue;
            if (!c.awoken_) WakeComponent(c);
            else if (c.enabled_) EnableComponent(c);
        }
    }
}

void Engine::Deactivate(GameObject& o) {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&o};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy_) continue;
        tree.push_back(g);
        auto& ch = g->transform_.children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* g : tree) {
        g->activeInHierarchy_ = false;
        for (auto& c : g->components_) SyncCallLists(*c);
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            DisableComponent(c);
            StopRoutines(&c);
        }
}

void Engine::RefreshActive(GameObject& o) {
    if (!o.live_ || !o.IsAlive()) return;
    Transform* p = o.transform_.parent_;
    bool now = o.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;
    if (now) Activate(o);
    else Deactivate(o);
}

void Engine::SetActive(GameObject& o, bool active) {
    if (o.activeSelf_ == active) return;
    o.activeSelf_ = active;
    RefreshActive(o);
}

void Engine::OnParentChanged(GameObject& o) { RefreshActive(o); }

void Engine::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    SyncCallLists(c);
    if (!c.IsAlive() || !c.owner_->live_) return;
    if (enabled) {
        if (c.awoken_ && c.owner_->activeInHierarchy_) EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void Engine::GoLive(GameObject& root) {
    // Every object the builder made, in creation order, from root on.
    std::vector<GameObject*> made;
    for (GameObject* g : built_)
        if (g == &root || g->transform_.IsChildOf(root.transform_)) made.push_back(g);
    std::unordered_set<GameObject*> madeSet(made.begin(), made.end());
    built_.erase(std::remove_if(built_.begin(), built_.end(), [&](GameObject* g) { return madeSet.count(g) > 0; }),
                 built_.end());
    MakeLive(made);
}

void Engine::MakeLive(const std::vector<GameObject*>& made) {
    // Every new object is live with its flags set before any callback runs, so that Awake of
    // one object already finds the objects made after it.
    for (GameObject* g : made) g->live_ = true;
    for (GameObject* g : made) {
        Transform* p = g->transform_.parent_;
        g->activeInHierarchy_ = g->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    }
    for (GameObject* g : made)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            if (!g->IsAlive() || !g->activeInHierarchy_) break;
            Component& c = *g->components_[i];
            if (c.IsAlive() && !c.awoken_) WakeComponent(c);
        }
}

// --- destroy --------------------------------------------------------------------------------

void Engine::MarkDestroyed(GameObject& o) {
    if (!o.IsAlive()) return;
    o.MarkDead();
    for (auto& c : o.components_) {
        if (c->IsAlive()) {
            c->MarkDead();   // its timers lapse with it
            SyncCallLists(*c);
            StopRoutines(c.get());
        }
    }
    for (Transform* child : o.transform_.children_) MarkDestroyed(child->gameObject());
}

void Engine::Destroy(GameObject* o, float delay) {
    if (!o || !o->IsAlive()) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<GameObject>(o), {}, time_.time + delay});
        return;
    }
    MarkDestroyed(*o);
    destroyedObjects_.push_back(o);
}

void Engine::Destroy(Component* c, float delay) {
    if (!c || !c->IsAlive()) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back({{}, Ref<Component>(c), time_.time + delay});
        return;
    }
    c->MarkDead();   // its timers lapse with it
    SyncCallLists(*c);
    StopRoutines(c);
    destroyedComponents_.push_back(c);
}

void Engine::DestroyImmediate(GameObject* o) {
    Destroy(o);
    FlushDestroyed();
}

void Engine::FlushDestroyed() {
    if (flushing_) return;
    flushing_ = true;
    for (int round = 0; round < 16 && (!destroyedObjects_.empty() || !destroyedComponents_.empty()); ++round) {
        std::vector<GameObject*> objects;
        objects.swap(destroyedObjects_);
        std::vector<Component*> comps;
        comps.swap(destroyedComponents_);

        std::vector<Component*> gone;
        std::vector<GameObject*> goneObjects;
        auto mark = [&](Component* c) {
            if (c->flushed_) return;
            c->flushed_ = true;
            gone.push_back(c);
        };
        // Callbacks first, while everything is still in memory.
        for (Component* c : comps) {
            if (c->flushed_) continue;
            mark(c);
            if (c->owner_->live_) {
                DisableComponent(*c);
                if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
        for (GameObject* root : objects) {
            if (root->flushed_) continue;
            std::vector<GameObject*> tree;
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                if (g->flushed_) continue;
                g->flushed_ = true;
                tree.push_back(g);
                goneObjects.push_back(g);
                for (Transform* ch : g->transform_.children_) stack.push_back(&ch->gameObject());
            }
            for (GameObject* g : tree)
                for (size_t i = 0; i < g->components_.size(); ++i) DisableComponent(*g->components_[i]);
            for (GameObject* g : tree) {
                g->activeInHierarchy_ = false;
                for (size_t i = 0; i < g->components_.size(); ++i) {
                    Component* c = g->components_[i].get();
                    mark(c);
                    if (c->awoken_ && g->live_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
                }
            }
        }
        // Components added to dying objects from their OnDestroy are gone too; they read as gone,
        // so their timers lapse with them.
        for (GameObject* g : goneObjects)
            for (auto& c : g->components_) {
                mark(c.get());
                if (c->IsAlive()) {
                    c->MarkDead();
                    SyncCallLists(*c);
                }
            }

        for (Component* c : gone) {
            if (c->awoken_) Remove(woken_, *c);
            StopRoutines(c);
        }
        if (!startQueue_.empty())
            std::erase_if(startQueue_, [](const Component* c) { return c && c->flushed_; });
        // Lone components.
        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            if (owner->flushed_) continue;
            auto& v = owner->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                    v.end());
        }
        // Objects: unlink from surviving parents, then free.
        for (const GameObject* g : goneObjects) {
            Transform* p = g->transform_.parent_;
            if (p && !p->gameObject().flushed_) {
                auto& ch = p->children_;
                ch.erase(std::remove(ch.begin(), ch.end(), &g->transform_), ch.end());
            }
        }
        for (const GameObject* g : goneObjects) {
            objects_[g->index_].reset();
            ++objectHoles_;
        }
    }
    CompactLists();
    flushing_ = false;
}

void Engine::CompactLists() {
    if (objectHoles_ * 4 > objects_.size()) {
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
        objectHoles_ = 0;
    }
    if (woken_.holes * 4 > woken_.slots.size()) {
        std::erase_if(woken_.slots, [](const CallList::Slot& s) { return s.c == nullptr; });
        woken_.holes = 0;
    }
}

// --- queries --------------------------------------------------------------------------------

GameObject* Engine::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o && o->IsAlive() && o->live_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}
GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && o->IsAlive() && o->live_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}
std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->IsAlive() && o->live_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->IsAlive() && o->live_ && !o->transform_.parent_) out.push_back(o.get());
    return out;
}

void Engine::Post(std::function<void()> call) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(call));
}

// --- templates ------------------------------------------------------------------------------

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) { templates_[name] = std::move(builder); }

GameObject* Engine::Build(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent, const std::function<void(GameObject&)>& beforeWake) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        log::Error("Missing template \"" + name + "\"");
        return nullptr;
    }
    ++buildDepth_;
    GameObject& root = CreateObject(name, nullptr);
    try {
        it->second(root);
    } catch (const std::exception& e) {
        log::Error("Template \"" + name + "\" failed to build: " + e.what());
    }
    --buildDepth_;
    root.transform_.localPosition_ = position;
    root.transform_.localRotation_ = rotation;
    if (parent) {
        root.transform_.parent_ = parent;
        parent->children_.push_back(&root.transform_);
        root.transform_.localPosition_ = parent->InverseTransformPoint(position);
        root.transform_.localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
    }
    root.transform_.Touched();
    if (beforeWake) beforeWake(root);
    if (buildDepth_ == 0) GoLive(root);
    return &root;
}

GameObject* Engine::Instantiate(const std::string& name, Transform* parent, bool worldPositionStays) {
    GameObject* o = Build(name, {0, 0, 0}, glm::quat(1, 0, 0, 0), nullptr, [&](GameObject& root) {
        if (parent) {
            glm::vec3 lp = root.transform_.localPosition_;
            glm::quat lr = root.transform_.localRotation_;
            root.transform_.parent_ = parent;
            parent->children_.push_back(&root.transform_);
            if (worldPositionStays) {
                root.transform_.localPosition_ = parent->InverseTransformPoint(lp);
                root.transform_.localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * lr);
            }
            root.transform_.Touched();
        }
    });
    return o;
}

GameObject* Engine::Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    return Build(name, position, rotation, parent, nullptr);
}

// --- scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("Unknown scene \"" + name + "\"");
        return false;
    }
    pendingScene_ = name;
    return true;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("Unknown scene \"" + name + "\"");
        return nullptr;
    }
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = name;
    pendingAsync_ = op;
    return op;
}

bool Engine::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("Unknown scene \"" + name + "\"");
        return false;
    }
    DoLoadScene(name);
    return true;
}

int Engine::AddResetHook(std::function<void()> hook) {
    int id = nextHookId_++;
    resetHooks_[id] = std::move(hook);
    return id;
}
void Engine::RemoveResetHook(int id) { resetHooks_.erase(id); }

void Engine::ProcessSceneLoad() {
    if (pendingAsync_) {
        // Loading is spread over a few frames so that progress bars move; the scene itself is
        // made at the end of the frame in which progress reaches 1.
        pendingAsync_->progress_ = std::min(1.0f, pendingAsync_->progress_ + 0.25f);
        if (pendingAsync_->progress_ >= 1.0f) {
            auto op = pendingAsync_;
            pendingAsync_.reset();
            DoLoadScene(op->scene_);
            op->done_ = true;
        }
    }
    if (!pendingScene_.empty()) {
        std::string name;
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
}

void Engine::DoLoadScene(const std::string& name) {
    for (auto& s : systems_) s->BeforeSceneUnload();
    for (GameObject* root : RootObjects())
        if (!root->persistent_) Destroy(root);
    FlushDestroyed();
    for (auto& [id, hook] : std::map<int, std::function<void()>>(resetHooks_)) Guard(nullptr, "scene reset", hook);
    activeScene_ = name;
    ++buildDepth_;
    size_t first = built_.size();
    try {
        scenes_[name]();
    } catch (const std::exception& e) {
        log::Error("Scene \"" + name + "\" failed to build: " + e.what());
    }
    --buildDepth_;
    std::vector<GameObject*> made(built_.begin() + long(first), built_.end());
    built_.resize(first);
    MakeLive(made);
    for (auto& s : systems_) s->AfterSceneLoad();
}

}  // namespace vk
