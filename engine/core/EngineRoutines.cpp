// Routines (resumed at the waits of the frame) and timers (Invoke, InvokeRepeating).
#include "engine/core/Engine.h"

#include <algorithm>

namespace vk {

// --- routines -------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    // Release hands the coroutine over to this function, so the refused path below has to destroy
    // it and the accepted path stores it in the state.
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
    // The promise gets a plain pointer; the shared pointer in routines_ keeps the state alive
    // behind it.
    h.promise().state = s.get();
    routines_.push_back(s);
    // waits_ runs parallel to routines_: entry i of both belongs to the same routine, so they must
    // grow, move and shrink together.
    waits_.push_back({});
    ++owner->routineCount_;
    const size_t at = routines_.size() - 1;
    // The body runs at once, up to its first wait, before the caller gets the handle. It may start
    // more routines, which append to both lists, so the slot is addressed by index afterwards.
    Resume(s.get());
    waits_[at] = {s->wait, s->until};
    return RoutineHandle(s);
}

void Engine::Resume(RoutineState* s) {
    if (s->done || !s->handle) return;
    s->running = true;
    // Cleared before resuming so that only a new wait shows afterwards. A routine that ends leaves
    // None, which ResumeRoutines skips.
    s->wait = RoutineWait::None;
    s->handle.resume();
    s->running = false;
    if (s->wait == RoutineWait::FixedStep) ++fixedStepWaits_;
    if (s->handle && s->handle.done()) s->done = true;
    if (s->done) routinesEnded_ = true;
    // This also covers a routine stopped from within its own body: the stop only set done, and its
    // coroutine is destroyed here, after resume has returned.
    if (s->done && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::StopRoutine(const RoutineHandle& handle) {
    auto s = handle.State();
    if (!s || s->done) return;
    s->done = true;
    routinesEnded_ = true;
    // A coroutine must not be destroyed while it is executing, so a running one is only marked and
    // Resume destroys it later.
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::StopRoutines(Component* owner) {
    // The count rises with each start and is not lowered when a single routine ends, so it may
    // exceed the number still running. Zero proves there is nothing to stop and saves the scan.
    if (owner->routineCount_ == 0) return;
    owner->routineCount_ = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* s = routines_[i].get();
        if (s->owner != owner || s->done) continue;
        s->done = true;
        routinesEnded_ = true;
        if (!s->running && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

size_t Engine::RunningRoutineCount() const {
    size_t n = 0;
    // Ended routines stay in the list until CompactRoutines, hence the check of done.
    for (auto& s : routines_)
        if (!s->done) ++n;
    return n;
}

void Engine::ResumeRoutines(RoutineWait kind) {
    // Most frames no routine waits for a physics step: that pass has nothing to look at.
    if (kind == RoutineWait::FixedStep) {
        if (fixedStepWaits_ == 0) return;
        fixedStepWaits_ = 0;   // those resumed now and still waiting count themselves again
    }
    const TimeState& t = time_;
    // The count is fixed up front, so routines started during this pass are not visited by it.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // The copy of the wait rules out most routines without reaching their state.
        const WaitCopy w = waits_[i];
        if (kind == RoutineWait::FixedStep || kind == RoutineWait::EndOfFrame) {
            if (w.wait != kind) continue;
        } else if (w.wait == RoutineWait::FixedStep || w.wait == RoutineWait::EndOfFrame ||
                   w.wait == RoutineWait::None ||
                   (w.wait == RoutineWait::GameSeconds && t.time + kTimeEpsilon < w.until) ||
                   (w.wait == RoutineWait::RealSeconds && t.unscaledTime + kTimeEpsilon < w.until)) {
            continue;
        }
        RoutineState* s = routines_[i].get();
        // A stopped routine may still have an old wait copy, and a running one is further up the
        // call stack and cannot be resumed again.
        if (s->done || s->running) continue;
        bool ready = false;
        // Requires a frame after the one recorded in the state, so a wait of zero seconds does not
        // resume within that same frame. Physics-step and end-of-frame waits ignore it, so a
        // routine can resume at several steps of one frame.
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
                    // An empty predicate counts as met. The result starts as false, so a condition
                    // that yields no answer leaves the routine waiting.
                    Guard(s->owner, "routine condition", [&] { result = !s->predicate || s->predicate(); });
                    ready = result;
                    break;
                }
                default: break;
            }
        }
        // The list keeps the state until the end of the frame, whatever the routine starts.
        if (ready) {
            Resume(s);
            // The copy must follow the new wait, or the quick check above would test the next pass
            // against the old one.
            waits_[i] = {s->wait, s->until};
        }
    }
}

void Engine::CompactRoutines() {
    if (!routinesEnded_) return;
    routinesEnded_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        // An ended routine that is still executing is kept. Resume sets routinesEnded_ again when
        // it returns, so a later compaction removes it.
        if (routines_[i]->done && !routines_[i]->running) continue;
        if (kept != i) {
            routines_[kept] = std::move(routines_[i]);
            waits_[kept] = waits_[i];
        }
        ++kept;
    }
    routines_.resize(kept);
    waits_.resize(kept);
}

// --- timers ---------------------------------------------------------------------------------

void Engine::AddTimer(Component* owner, const std::string& key, std::function<void()> call, float delay,
                      float period, bool repeat) {
    if (!owner || !owner->IsAlive() || !call) return;
    // RunTimers advances a repeating timer by its period, so a period of 0 or less would leave it
    // due forever.
    if (repeat && period <= 0.0f) {
        log::Error("InvokeRepeating '" + key + "' on " + owner->DebugName() + ": the period must be above 0");
        return;
    }
    // The life token lets RunTimers see that the owner is gone without touching the owner itself.
    // A negative delay counts as 0.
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
    // Timers added by a call during this pass lie beyond n and wait for the next frame.
    size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        // A repeating timer catches up on missed periods: with a period of 0.1 and game time 0.35
        // past its due time, it fires four times. The bound limits this to 1000 calls per timer in
        // a frame.
        for (int guard = 0; guard < 1000; ++guard) {
            Timer& t = timers_[i];
            if (t.cancelled || !t.ownerLife->alive) {
                t.cancelled = true;
                break;
            }
            if (time_.time + kTimeEpsilon < t.next) break;
            Component* owner = t.owner;
            std::function<void()> call = t.call;
            // Stepping from the due time rather than from the current time keeps the rhythm free
            // of drift. The timer is updated before its call, so a one-shot no longer shows in
            // HasTimer while it runs.
            if (t.repeat) t.next += t.period;
            else t.cancelled = true;
            Guard(owner, t.key.c_str(), call);
            if (!timers_[i].repeat) break;
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
}

}  // namespace vk
