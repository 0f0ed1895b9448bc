#pragma once
// The threads of the platform SDKs' desktop stand-ins. Like the SDKs on a phone, they do their
// work on a thread of their own and hand results back to the game: SdkThread runs jobs on that
// thread, and MainThread carries a call from any thread onto the main thread of one engine
// (through Engine::Post), dropping it once that engine has ended.
//
// The stand-ins time their answers in the engine's real time (frame time, unscaled), the clock
// the game's time-outs count, not by the wall clock. An answer that is due is handed to the SDK's
// thread and the main thread waits for that hand-off (RunAndWait), so what the thread posts back
// runs at the start of the next frame: a run at a fixed frame time gets every answer on the same
// frame however fast it runs and however loaded the machine is, and real play counts real seconds.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vk {
class Engine;
}

namespace vk::sdk {

class MainThread {
public:
    // The engine current now; call on its main thread. Empty (every call dropped) when there is
    // no engine.
    static MainThread Current();

    // Any thread. The call runs on the engine's main thread at the start of its next frame.
    // False, and the call dropped, when the engine has ended (or the handle is empty).
    bool Post(std::function<void()> call) const;
    // Main thread. The call runs on the main thread in the first frame in which `seconds` of real
    // time have passed (also while the game is paused); calls due together run in the order given.
    void After(float seconds, std::function<void()> call) const;
    // Whether the engine is still running.
    bool Alive() const;
    bool IsMainThread() const;

    struct Link;

private:
    std::shared_ptr<Link> link_;
};

class SdkThread {
public:
    SdkThread();
    // Stops the thread; jobs still waiting are dropped.
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    // Runs `job` on this thread, after the jobs given before it.
    void Run(std::function<void()> job);
    // Runs `job` on this thread and returns once it has run (at once, here, when called on this
    // thread); dropped when the thread is stopping.
    void RunAndWait(std::function<void()> job);
    // Drops every waiting job.
    void Clear();
    // Waits until every job given so far has run (tests use it to take the thread's answers on
    // a known frame).
    void WaitIdle();
    // WaitIdle on every SDK thread of the process.
    static void WaitAllIdle();
    bool IsThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace vk::sdk
