#pragma once
// The threads of the platform SDKs' desktop stand-ins. Like the SDKs on a phone, they do their
// work on a thread of their own and hand results back to the game: SdkThread runs jobs on that
// thread after a delay of wall-clock time, and MainThread carries a call from any thread onto
// the main thread of one engine (through Engine::Post), dropping it once that engine has ended.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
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

    // Runs `job` on this thread once `seconds` of wall-clock time have passed; jobs due at the
    // same moment run in the order they were given.
    void After(double seconds, std::function<void()> job);
    // Runs `call` on the main thread of `main` after `seconds`.
    void AfterOnMain(double seconds, const MainThread& main, std::function<void()> call);
    // Drops every waiting job.
    void Clear();
    bool IsThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace vk::sdk
