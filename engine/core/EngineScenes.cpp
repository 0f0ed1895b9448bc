// Scenes: named builders, loaded at once, at the end of a frame or over a few frames.
#include "engine/core/Engine.h"

#include <algorithm>

namespace vk {

// --- scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        log::Error("Unknown scene \"" + name + "\"");
        return false;
    }
    // Only the name is stored; the current scene stays until ProcessSceneLoad runs at the end of
    // the frame. A later request in the same frame replaces this one.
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
    // The old scene is torn down inside this call, so pointers to its non-persistent objects must
    // not be used after it returns.
    DoLoadScene(name);
    return true;
}

int Engine::AddResetHook(std::function<void()> hook) {
    // Ids only count up and the map is sorted by id, so hooks run in the order they were added.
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
        // Progress grows by a quarter per frame, so a load starting at 0 is built in its fourth
        // call here.
        if (pendingAsync_->progress_ >= 1.0f) {
            auto op = pendingAsync_;
            // Cleared before loading, so that an asynchronous load requested by the scene's
            // builder is kept.
            pendingAsync_.reset();
            DoLoadScene(op->scene_);
            op->done_ = true;
        }
    }
    if (!pendingScene_.empty()) {
        std::string name;
        // The swap empties the request first, so a LoadScene call from the builder waits for the
        // next frame. When both kinds are due together, this one runs second and its scene
        // remains.
        name.swap(pendingScene_);
        DoLoadScene(name);
    }
}

void Engine::DoLoadScene(const std::string& name) {
    for (auto& s : systems_) s->BeforeSceneUnload();
    for (GameObject* root : RootObjects())
        if (!root->persistent_) Destroy(root);
    // Flushed now so that the old objects are gone before the hooks and the new builder run.
    FlushDestroyed();
    // Iterates over a copy, as a hook may add or remove hooks.
    for (auto& [id, hook] : std::map<int, std::function<void()>>(resetHooks_)) Guard(nullptr, "scene reset", hook);
    activeScene_ = name;
    ++buildDepth_;
    // built_ may already hold objects of an outer build; only those from this index on belong to
    // this scene.
    size_t first = built_.size();
    try {
        scenes_[name]();
    } catch (const std::exception& e) {
        log::Error("Scene \"" + name + "\" failed to build: " + e.what());
    }
    --buildDepth_;
    // Taken even after a failed build, so whatever the builder made before the exception still
    // comes alive.
    std::vector<GameObject*> made(built_.begin() + long(first), built_.end());
    built_.resize(first);
    MakeLive(made);
    for (auto& s : systems_) s->AfterSceneLoad();
}

}  // namespace vk
