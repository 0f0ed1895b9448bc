/*
 * Carries calls between the main thread and a worker. MainThread handles share a Link to their
 * engine: Post hands a call to the engine under the link's lock, while After leaves it with a
 * hidden host object that runs it from Update when due. Once the host goes, the link is severed
 * and later calls are dropped. SdkThread runs queued jobs one at a time in order, with mutex_
 * guarding the queue and its busy and stop flags.
 */
#include "engine/sdk/SdkThread.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vk::sdk {

// A null engine means the engine has ended. The mutex guards that pointer; mainThread is written
// once, before the link is handed out, and is read without the lock.
struct MainThread::Link {
    std::mutex mutex;
    Engine* engine = nullptr;
    std::thread::id mainThread;

    // Waits for a Post in progress, which holds the same mutex, so the engine pointer stays valid
    // for the whole of that call.
    void Sever() {
        std::lock_guard lock(mutex);
        engine = nullptr;
    }
};

namespace {

// One link per running engine, held by a hidden object that lives as long as the engine: when
// the engine ends, the object goes with it and the link is severed. It also keeps the timed calls.
class MainThreadHost : public Component {
public:
    std::shared_ptr<MainThread::Link> link;

    void Add(float seconds, std::function<void()> call) {
        // A negative delay counts as zero. The running number keeps calls with equal due times in
        // the order they were added.
        timers_.push_back({Time::UnscaledElapsed() + std::max(0.0f, seconds), next_++, std::move(call)});
    }

    void Update() override {
        const double now = Time::UnscaledElapsed();
        // Due calls are taken out of the list before any runs, so a call may Add another without
        // upsetting this loop; the new one waits for a later Update, even with no delay.
        std::vector<Timer> due;
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->due <= now + 1e-9) {
                due.push_back(std::move(*it));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(due.begin(), due.end(),
                  [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        for (Timer& t : due) t.call();
    }

    ~MainThreadHost() override {
        if (link) link->Sever();
    }
    void OnDestroy() override {
        if (link) link->Sever();
    }

private:
    struct Timer {
        double due;
        unsigned long long order;
        std::function<void()> call;
    };
    std::vector<Timer> timers_;
    unsigned long long next_ = 0;
};

// The hosts of the engines seen so far, by engine; a stale entry (an engine that has ended, whose
// address a new engine may have taken) is found out by its severed link.
struct Known {
    Ref<MainThreadHost> host;
    std::weak_ptr<MainThread::Link> link;
};
// The map has no lock, so Current and After, which both reach it, belong on the main thread.
std::map<Engine*, Known>& KnownHosts() {
    static std::map<Engine*, Known> known;
    return known;
}

MainThreadHost* HostOf(const std::shared_ptr<MainThread::Link>& link) {
    if (!link) return nullptr;
    Engine* engine;
    {
        std::lock_guard lock(link->mutex);
        engine = link->engine;
    }
    if (!engine) return nullptr;
    auto it = KnownHosts().find(engine);
    return it == KnownHosts().end() ? nullptr : it->second.host.Get();
}

}  // namespace

MainThread MainThread::Current() {
    MainThread out;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return out;
    auto& known = KnownHosts();
    if (auto it = known.find(engine); it != known.end())
        if (auto link = it->second.link.lock(); link && it->second.host) {
            out.link_ = std::move(link);
            return out;
        }
    GameObject& object = GameObject::Create("SDK Main Thread");
    object.SetPersistent();
    auto& host = object.AddComponent<MainThreadHost>();
    host.link = std::make_shared<Link>();
    host.link->engine = engine;
    // The calling thread is recorded as the main one, so the first call for an engine must come
    // from there.
    host.link->mainThread = std::this_thread::get_id();
    known[engine] = Known{&host, host.link};
    out.link_ = host.link;
    return out;
}

bool MainThread::Post(std::function<void()> call) const {
    if (!link_) return false;
    // Held across the engine's Post so that the link can't be severed between the check and the
    // call.
    std::lock_guard lock(link_->mutex);
    if (!link_->engine) return false;
    link_->engine->Post(std::move(call));
    return true;
}

void MainThread::After(float seconds, std::function<void()> call) const {
    if (MainThreadHost* host = HostOf(link_)) host->Add(seconds, std::move(call));
}

bool MainThread::Alive() const {
    if (!link_) return false;
    std::lock_guard lock(link_->mutex);
    return link_->engine != nullptr;
}

bool MainThread::IsMainThread() const { return link_ && std::this_thread::get_id() == link_->mainThread; }

namespace {
std::mutex& ThreadsMutex() {
    static std::mutex m;
    return m;
}
std::vector<SdkThread*>& Threads() {
    static std::vector<SdkThread*> all;
    return all;
}
}  // namespace

SdkThread::SdkThread() : thread_([this] { Loop(); }) {
    std::lock_guard lock(ThreadsMutex());
    Threads().push_back(this);
}

// The list stays locked throughout, so no listed thread can finish its destructor while it is
// being waited on.
void SdkThread::WaitAllIdle() {
    std::lock_guard lock(ThreadsMutex());
    for (SdkThread* t : Threads()) t->WaitIdle();
}

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(ThreadsMutex());
        std::erase(Threads(), this);
    }
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Jobs still queued are dropped, but one already running is finished, since join waits for
        // it. A job must therefore not destroy its own SdkThread.
        jobs_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    thread_.join();
}

void SdkThread::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void SdkThread::RunAndWait(std::function<void()> job) {
    // A job that waited for its own thread would wait forever, as busy_ stays set until it
    // returns. From other threads the wait covers the whole queue, not just this job.
    if (IsThisThread()) {
        job();
        return;
    }
    Run(std::move(job));
    WaitIdle();
}

void SdkThread::Clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
    // With a job still running, Loop wakes the waiters when it ends.
    if (!busy_) idle_.notify_all();
}

void SdkThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (jobs_.empty() && !busy_); });
}

void SdkThread::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the lock is released, so WaitIdle doesn't take an empty queue for idle while
        // the job runs. Unlocking lets the job itself call Run.
        busy_ = true;
        lock.unlock();
        // An exception leaving the thread's function would end the process, so it is logged and
        // the loop goes on to the next job.
        try {
            job();
        } catch (const std::exception& e) {
            log::Error(std::string("SDK thread job failed: ") + e.what());
        } catch (...) {
            log::Error("SDK thread job failed");
        }
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace vk::sdk
