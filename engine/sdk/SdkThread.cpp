#include "engine/sdk/SdkThread.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace vk::sdk {

struct MainThread::Link {
    std::mutex mutex;
    Engine* engine = nullptr;
    std::thread::id mainThread;

    void Sever() {
        std::lock_guard lock(mutex);
        engine = nullptr;
    }
};

namespace {

// One link per running engine, held by a hidden object that lives as long as the engine: when
// the engine ends, the object goes with it and the link is severed.
class MainThreadHost : public Component {
public:
    std::shared_ptr<MainThread::Link> link;
    ~MainThreadHost() override {
        if (link) link->Sever();
    }
    void OnDestroy() override {
        if (link) link->Sever();
    }
};

}  // namespace

MainThread MainThread::Current() {
    MainThread out;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return out;
    // Links of the engines seen so far; a severed one belongs to an engine that has ended (whose
    // address a new engine may have taken).
    static std::map<Engine*, std::weak_ptr<Link>> known;
    if (auto it = known.find(engine); it != known.end())
        if (auto link = it->second.lock()) {
            std::unique_lock lock(link->mutex);
            if (link->engine == engine) {
                lock.unlock();
                out.link_ = std::move(link);
                return out;
            }
        }
    GameObject& object = GameObject::Create("SDK Main Thread");
    object.SetPersistent();
    auto& host = object.AddComponent<MainThreadHost>();
    host.link = std::make_shared<Link>();
    host.link->engine = engine;
    host.link->mainThread = std::this_thread::get_id();
    known[engine] = host.link;
    out.link_ = host.link;
    return out;
}

bool MainThread::Post(std::function<void()> call) const {
    if (!link_) return false;
    std::lock_guard lock(link_->mutex);
    if (!link_->engine) return false;
    link_->engine->Post(std::move(call));
    return true;
}

bool MainThread::Alive() const {
    if (!link_) return false;
    std::lock_guard lock(link_->mutex);
    return link_->engine != nullptr;
}

bool MainThread::IsMainThread() const {
    return link_ && std::this_thread::get_id() == link_->mainThread;
}

SdkThread::SdkThread() : thread_([this] { Run(); }) {}

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void SdkThread::After(double seconds, std::function<void()> job) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds > 0.0 ? seconds : 0.0));
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        jobs_.emplace(due, std::move(job));
    }
    wake_.notify_all();
}

void SdkThread::AfterOnMain(double seconds, const MainThread& main, std::function<void()> call) {
    After(seconds, [main, call = std::move(call)]() mutable { main.Post(std::move(call)); });
}

void SdkThread::Clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

void SdkThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = jobs_.begin();
        if (first->first > Clock::now()) {
            wake_.wait_until(lock, first->first);
            continue;
        }
        std::function<void()> job = std::move(first->second);
        jobs_.erase(first);
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            log::Error(std::string("SDK thread job failed: ") + e.what());
        } catch (...) {
            log::Error("SDK thread job failed");
        }
        lock.lock();
    }
}

}  // namespace vk::sdk
