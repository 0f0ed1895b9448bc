/*
 * Suspending on a wait writes a record into the routine's RoutineState: the kind of wait, its end
 * time and the frame it began in. Nothing here resumes a coroutine. An exception that escapes a
 * routine is reported to the current engine, if there is one, and ends that routine.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"

namespace vk {
namespace {
// Clears what the previous wait left behind, so a predicate or awaited routine must be stored
// after this call. The promise's state must already be set.
void Arm(Routine::Handle h, RoutineWait kind, double until = 0.0) {
    RoutineState* s = h.promise().state;
    s->wait = kind;
    s->until = until;
    s->frame = Time::FrameCount();
    s->other.reset();
    s->predicate = nullptr;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    const char* what = "unknown exception";
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
        // text is declared outside the try, so this pointer stays valid after the exception object
        // is gone.
        what = text.c_str();
    } catch (...) {
    }
    if (Engine* e = Engine::CurrentOrNull()) e->ReportException(state ? state->owner : nullptr, "routine", what);
    if (state) state->done = true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Arm(h, RoutineWait::GameSeconds, Time::Elapsed() + double(seconds));
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Arm(h, RoutineWait::RealSeconds, Time::UnscaledElapsed() + double(seconds));
}
void NextFrame::await_suspend(Routine::Handle h) const { Arm(h, RoutineWait::NextFrame); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { Arm(h, RoutineWait::FixedStep); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { Arm(h, RoutineWait::EndOfFrame); }
void WaitUntil::await_suspend(Routine::Handle h) {
    Arm(h, RoutineWait::Until);
    h.promise().state->predicate = std::move(predicate);
}
void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
    Arm(h, RoutineWait::Other);
    h.promise().state->other = other;
}

}  // namespace vk
