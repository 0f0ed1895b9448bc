// The engine's frame: one pass of every callback in the order Engine.h gives, and the
// call lists that hold the components each callback reaches.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/LogClock.h"

namespace vk {

// --- frame ----------------------------------------------------------------------------------

void Engine::Frame(float dt) {
    // A negative or NaN dt fails this comparison and becomes 0, so the clocks below never run
    // backwards.
    if (!(dt >= 0.0f)) dt = 0.0f;
    TimeState& t = time_;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    // The cap is applied before the scale: with dt 0.5, a maximum of 0.1 and timeScale 2, game
    // time moves by 0.2 while unscaledTime has moved by the full 0.5.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;
    log::SetFrameClock(t.frameCount, t.time);

    std::vector<std::function<void()>> posted;
    {
        // The lock is held only for the swap. The calls run without it, so one of them can take
        // postMutex_ to post another call, which then waits for the next frame.
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& call : posted) Guard(nullptr, "main-thread call", call);

    for (auto& s : systems_) s->BeginFrame();

    if (t.timeScale > 0.0f && t.fixedDeltaTime > 0.0f) {
        t.fixedAccumulator += t.deltaTime;
        int steps = 0;
        // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The
        // epsilon lets a step run when rounding leaves the sum a hair short.
        while (t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
            ++steps;
            t.fixedAccumulator -= t.fixedDeltaTime;
            t.inFixedStep = true;
            // Starts run before each step because Dispatch skips a component whose started_ is
            // still false.
            RunPendingStarts();
            Dispatch(fixedCalls_, "FixedUpdate", &Component::FixedUpdate);
            for (auto& s : systems_) s->PhysicsStep(t.fixedDeltaTime);
            t.inFixedStep = false;
            ResumeRoutines(RoutineWait::FixedStep);
        }
        // Once the step limit is hit, at most one step of backlog survives. With a step of 0.02, a
        // limit of 5 and 0.3 accumulated, 0.2 is left after the loop and is cut to 0.02, so a slow
        // frame does not burden the following ones.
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
        // Entries not yet due move to the front in their old order. The due ones are taken out of
        // the list before any Destroy call, so the loop below walks a private copy.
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
    // Compaction comes last because StartRoutine and ResumeRoutines hold indices into routines_
    // while routine code runs.
    CompactRoutines();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the callbacks, so a Shutdown call made from one of them returns at once.
    shutDown_ = true;
    for (size_t i = 0; i < woken_.slots.size(); ++i) {
        Component* c = woken_.slots[i].c;
        if (c && c->IsAlive()) Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
    for (auto& s : systems_) s->OnQuit();
}

void Engine::RunPendingStarts() {
    if (startQueue_.empty() || !startsMayRun_) return;
    // Whatever becomes ready during the pass (a Start switching something on) marks it again.
    startsMayRun_ = false;
    bool any = false;
    // Walked by index with the size read again each round, as a Start may queue further
    // components. Handled entries are set to null and erased after the loop; inactive or disabled
    // ones stay queued.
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
            // The entry is cleared and started_ set before the call, so a component gets Start
            // once, even if the queue is walked again from inside it.
            c->started_ = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
    if (any) startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), nullptr), startQueue_.end());
}

void Engine::Dispatch(CallList& list, const char* what, void (Component::*callback)()) {
    // Components woken during the pass wait for the next one.
    const std::uint64_t end = nextWakeOrder_;
    // Tells Insert that cursor is in use and must follow any shift of the slots.
    list.passing = true;
    for (list.cursor = 0; list.cursor < list.slots.size(); ++list.cursor) {
        // Taken by value: a callback can wake a component, and the resulting insert may reallocate
        // the slots.
        const CallList::Slot slot = list.slots[list.cursor];
        // Slots are sorted by wake order, so the first one at or past end finishes the pass.
        if (slot.order >= end) break;
        // A slot holds a component only while it is awake, enabled, alive and active in the
        // hierarchy (SyncCallLists clears it the moment one of those ends).
        Component* c = slot.c;
        if (c && c->started_) Guard(c, what, [&] { (c->*callback)(); });
    }
    list.passing = false;
    // Holes are squeezed out only after the pass and only above one eighth of the slots: with 100
    // slots, 12 holes stay and 13 trigger the sweep.
    if (list.holes * 8 > list.slots.size()) {
        std::erase_if(list.slots, [](const CallList::Slot& s) { return s.c == nullptr; });
        list.holes = 0;
    }
}

void Engine::Insert(CallList& list, Component& c) {
    auto it = std::lower_bound(list.slots.begin(), list.slots.end(), c.wakeOrder_,
                               [](const CallList::Slot& s, std::uint64_t order) { return s.order < order; });
    // A component that was listed before may still have its hole, found by its wake order.
    // Refilling it keeps its old place in the call order without moving other slots.
    if (it != list.slots.end() && it->order == c.wakeOrder_) {
        it->c = &c;
        --list.holes;
        return;
    }
    const size_t at = size_t(it - list.slots.begin());
    list.slots.insert(it, {c.wakeOrder_, &c});
    // Inserting at or before the cursor pushes the running slot one up. With the cursor at 5 and
    // an insert at 3, the running component moves to 6; without this step it would be called a
    // second time.
    if (list.passing && at <= list.cursor) ++list.cursor;
}

void Engine::Remove(CallList& list, const Component& c) {
    auto it = std::lower_bound(list.slots.begin(), list.slots.end(), c.wakeOrder_,
                               [](const CallList::Slot& s, std::uint64_t order) { return s.order < order; });
    if (it == list.slots.end() || it->c != &c) return;
    // The slot becomes a hole that keeps its order value, so the list stays sorted for the binary
    // searches and indices stay valid during a pass.
    it->c = nullptr;
    ++list.holes;
}

void Engine::SyncCallLists(Component& c) {
    const bool want = c.awoken_ && c.enabled_ && c.callbacks_ != 0 && c.IsAlive() && c.owner_->activeInHierarchy_;
    // listed_ makes repeated calls harmless: each change of state reaches Insert or Remove once,
    // which keeps the hole counts right.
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

}  // namespace vk
