/*
 * Keeps the scene's objects and moves them and their components through creation, waking,
 * enabling, disabling and destruction. Objects made by a running builder wait in built_ until
 * GoLive; others are live at once. Activity changes update flags and call lists across a whole
 * subtree before callbacks run, because a callback may create, switch off or destroy objects
 * itself. Destroy marks its target dead and queues it, and FlushDestroyed later runs the last
 * callbacks and frees the memory. Raw pointers to a destroyed object therefore hold until that
 * flush and no longer.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/SharedCache.h"

namespace vk {

namespace {
Engine* g_current = nullptr;
}  // namespace

// Engines nest like a stack: with A made and then B, B is current, and its destructor puts A and
// A's clock back. They must therefore be destroyed in the reverse order of their making.
Engine::Engine() {
    previous_ = g_current;
    g_current = this;
    previousTime_ = detail::g_time;
    detail::g_time = &time_;
}

Engine::~Engine() {
    Shutdown();
    // Everything left goes through the usual OnDisable/OnDestroy, so components leave the
    // process-wide lists they joined.
    std::vector<GameObject*> roots;
    // Roots are enough, since MarkDestroyed and the flush both go down through the children. They
    // are collected first because the callbacks run by the flush may change objects_.
    for (auto& o : objects_)
        if (o && o->IsAlive() && !o->transform_.Parent()) roots.push_back(o.get());
    for (GameObject* o : roots) Destroy(o);
    FlushDestroyed();
    for (auto& s : routines_)
        if (s->handle) {
            // Destroying the handle frees the suspended coroutine's frame; clearing it keeps a
            // RoutineState that is still shared elsewhere from pointing at that frame.
            s->handle.destroy();
            s->handle = {};
        }
    routines_.clear();
    waits_.clear();
    timers_.clear();
    objects_.clear();
    // The shared caches go before the systems, so the renderer frees their GPU copies while its
    // context is still there.
    ReleaseSharedCaches();
    // Last added goes first, so a system can still rely on those added before it. The cache holds
    // raw pointers and is emptied after each removal, so that GetSystem does not hand out a freed
    // system.
    while (!systems_.empty()) {
        systems_.pop_back();
        systemCache_.clear();
    }
    g_current = previous_;
    detail::g_time = previousTime_;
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

// --- objects --------------------------------------------------------------------------------

GameObject& Engine::CreateObject(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> o(new GameObject(name));
    GameObject& ref = *o;
    ref.engine_ = this;
    // The size before the push is the slot the object will take: with three slots filled, index_
    // is 3. FlushDestroyed finds the object by it.
    ref.index_ = objects_.size();
    objects_.push_back(std::move(o));
    if (parent) {
        ref.transform_.parent_ = parent;
        parent->children_.push_back(&ref.transform_);
    }
    // An object made inside a builder stays out of queries and its components stay asleep until
    // MakeLive sets its flags. Outside a builder the active flag is settled here, from its own
    // flag and its parent's.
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
    // On an inactive or unfinished owner the component just waits; Activate or MakeLive wakes it
    // later.
    if (owner.live_ && owner.IsAlive() && owner.activeInHierarchy_) WakeComponent(ref);
    return ref;
}

void Engine::WakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before Awake runs, so a callback that leads back here cannot wake the component twice.
    c.awoken_ = true;
    c.wakeOrder_ = nextWakeOrder_++;
    woken_.slots.push_back({c.wakeOrder_, &c});
    SyncCallLists(c);
    startQueue_.push_back(&c);
    startsMayRun_ = true;
    Guard(&c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed or disabled the component or switched its object off, so the state
    // is read afresh. A component that disables itself in Awake gets no OnEnable.
    if (c.IsAlive() && c.enabled_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

// enabledCalled_ pairs the callbacks: OnEnable is not repeated without an OnDisable between, and
// DisableComponent does nothing for a component that was not enabled. Callers may thus call either
// one freely.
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
// Stops at an object whose own flag is off, because everything below it stays inactive whatever
// happens above.
void CollectActiveSubtree(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.IsAlive() || !o.ActiveSelf()) return;
    out.push_back(&o);
    for (Transform* child : o.transform().Children()) CollectActiveSubtree(child->gameObject(), out);
}
}  // namespace

void Engine::Activate(GameObject& o) {
    std::vector<GameObject*> tree;
    CollectActiveSubtree(o, tree);
    // The flags of the whole subtree are set before the first callback, so a callback sees the
    // other objects in their new state.
    for (GameObject* g : tree) {
        g->activeInHierarchy_ = true;
        for (auto& c : g->components_) SyncCallLists(*c);
    }
    startsMayRun_ = true;
    for (GameObject* g : tree) {
        // Goes by index because a callback may add components and make the vector reallocate,
        // which would break iterators. The checks are repeated for each component, as the one
        // before may have switched off or destroyed the object.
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
        // A branch that is already inactive had its components disabled earlier, so it is left out
        // with all that lies below it.
        if (!g->activeInHierarchy_) continue;
        tree.push_back(g);
        auto& ch = g->transform_.children_;
        // Pushed in reverse so that children are popped in order: for A and B, B goes in first and
        // A comes out first.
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
            // Deactivating an object ends its routines; SetComponentEnabled leaves them running.
            StopRoutines(&c);
        }
}

void Engine::RefreshActive(GameObject& o) {
    if (!o.live_ || !o.IsAlive()) return;
    Transform* p = o.transform_.parent_;
    // Active means switched on itself and under an active parent. Switching on a child of an
    // inactive parent gives false as before, so nothing runs until the parent is activated.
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
    if (enabled) startsMayRun_ = true;
    // While an object is still being built, just the flag changes; WakeComponent reads it when the
    // object goes live.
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
    // built_ may also hold objects outside root's subtree; those stay in it for their own GoLive.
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
    // Walks in creation order, so a parent made earlier in the list has its flag settled before
    // its children read it.
    for (GameObject* g : made) {
        Transform* p = g->transform_.parent_;
        g->activeInHierarchy_ = g->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    }
    for (GameObject* g : made)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            if (!g->IsAlive() || !g->activeInHierarchy_) break;
            Component& c = *g->components_[i];
            // Awake of an earlier component may already have woken this one, for example by
            // switching its object off and on.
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
        // Until it falls due the target stays alive and working. The due time is in game time: at
        // 10 s with a delay of 0.5 it is 10.5.
        delayedDestroys_.push_back({Ref<GameObject>(o), {}, time_.time + delay});
        return;
    }
    MarkDestroyed(*o);
    // One entry stands for the whole subtree; the flush finds the children itself.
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
    // A callback may call DestroyImmediate during a flush. That call returns here with its target
    // queued, and a later round of the outer loop picks it up.
    if (flushing_) return;
    flushing_ = true;
    // Each round handles what the callbacks of the round before destroyed. The limit stops
    // callbacks that keep making and destroying objects from holding the frame forever; what is
    // left after 16 rounds stays queued for the next flush.
    for (int round = 0; round < 16 && (!destroyedObjects_.empty() || !destroyedComponents_.empty()); ++round) {
        std::vector<GameObject*> objects;
        // Swapped out so that callbacks add to an empty queue and not to the vector being walked.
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
            // Components of an object that did not go live were not woken, so they get no farewell
            // callbacks.
            if (c->owner_->live_) {
                DisableComponent(*c);
                if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
        for (GameObject* root : objects) {
            // Already swept as part of another root's subtree, as when a child is destroyed and
            // then its parent in the same frame.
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
            // OnDisable runs through the whole tree before the first OnDestroy, so no object of
            // the tree is torn down while another still counts as enabled.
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

        // woken_ and startQueue_ hold raw pointers, so the dying components must leave them before
        // their memory is freed below.
        for (Component* c : gone) {
            if (c->awoken_) Remove(woken_, *c);
            StopRoutines(c);
        }
        if (!startQueue_.empty())
            std::erase_if(startQueue_, [](const Component* c) { return c && c->flushed_; });
        // Lone components.
        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            // A dying owner takes its components along when it is freed.
            if (owner->flushed_) continue;
            auto& v = owner->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                    v.end());
        }
        // Objects: unlink from surviving parents, then free.
        for (const GameObject* g : goneObjects) {
            Transform* p = g->transform_.parent_;
            // A parent that is dying too needs no unlinking, as its child list goes with it.
            if (p && !p->gameObject().flushed_) {
                auto& ch = p->children_;
                ch.erase(std::remove(ch.begin(), ch.end(), &g->transform_), ch.end());
            }
        }
        for (const GameObject* g : goneObjects) {
            // Emptying the slot instead of erasing it keeps the index_ of the other objects valid.
            objects_[g->index_].reset();
            ++objectHoles_;
        }
    }
    CompactLists();
    flushing_ = false;
}

// Compacts a list once more than a quarter of it is holes: of 100 slots, 25 empty ones stay and 26
// trigger it. This spreads the cost of moving slots over many removals. Objects must be renumbered
// afterwards, since the flush frees by index_.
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
    // Scans linearly and returns the first match in creation order. Empty slots, dead objects,
    // unfinished ones and inactive ones are passed over.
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
// Unlike the searches above, this includes inactive roots.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->IsAlive() && o->live_ && !o->transform_.parent_) out.push_back(o.get());
    return out;
}

void Engine::Post(std::function<void()> call) {
    // Other threads may post at the same moment, so the list is touched under the lock. Whatever
    // the call captures must live until it runs.
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(call));
}

}  // namespace vk
