/*
 * Advances values over time and passes each step to a setter. The making functions build a state
 * holding getter, setter and end value, and the system keeps it in a list while the returned
 * handle shares it. Once per frame AfterUpdate takes each live state from waiting through moving
 * to done, then drops the finished ones. Killing only marks the phase, which is why callbacks may
 * do it while the list is being walked. A second index, by object, lets the tweens of one object
 * be found without scanning the list.
 */
#include "engine/services/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vk {

namespace {
// Slack in seconds for rounding in the clock differences, so that a tween due exactly now does not
// slip to the next frame.
constexpr double kEpsilon = 1e-6;

// An unbound tween has no target to lose. A bound one needs a life token that is still alive, so a
// missing token counts as dead.
bool TargetAlive(const detail::TweenState& s) { return !s.bound || (s.life && s.life->alive); }

// Runs a piece of a tween's work; an exception is logged and kills the tween.
template <class F>
bool Guarded(detail::TweenState& s, const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        log::Error(std::string("Tween ") + what + " failed: " + e.what());
    } catch (...) {
        log::Error(std::string("Tween ") + what + " failed");
    }
    // Without this a throwing getter or setter would run, and be logged, again every frame.
    s.phase = detail::TweenState::Phase::Killed;
    return false;
}
}  // namespace

// --- handle -----------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (s_) s_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (s_) s_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
    if (s_) s_->realTime = realTime;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> call) {
    if (s_) s_->onComplete = std::move(call);
    return *this;
}
Tween& Tween::SetTarget(const GameObject& object) {
    if (!s_) return *this;
    // Three records of one binding: the life token decides whether the tween may run, the
    // reference confirms the object's identity, and the index entry lets KillTweensOf find it. A
    // tween already dropped by the system has no system pointer, so no raw pointer to it enters
    // the index.
    s_->bound = true;
    s_->life = object.LifeToken();
    s_->object = const_cast<GameObject*>(&object);
    if (s_->system) s_->system->Bind(*s_, &object);
    return *this;
}
Tween& Tween::SetTarget(const Component& component) {
    if (!s_) return *this;
    SetTarget(component.gameObject());
    // Set after the object binding, which stored the object's token. The tween thus ends with the
    // component, yet is still found by its object in KillTweensOf.
    s_->life = component.LifeToken();   // a component dies with its object, or alone
    return *this;
}
// The target is checked as well as the phase, because a destroyed target is only turned into
// Killed at the next AfterUpdate.
bool Tween::IsActive() const {
    using P = detail::TweenState::Phase;
    return s_ && (s_->phase == P::Waiting || s_->phase == P::Moving) && TargetAlive(*s_);
}
bool Tween::IsComplete() const { return s_ && s_->phase == detail::TweenState::Phase::Done; }
void Tween::Kill() {
    using P = detail::TweenState::Phase;
    if (s_ && (s_->phase == P::Waiting || s_->phase == P::Moving)) s_->phase = P::Killed;
}

// --- system -----------------------------------------------------------------------------------

TweenSystem::~TweenSystem() {
    // Handles can outlive the system; clearing the pointer keeps a later SetTarget from calling
    // into it.
    for (auto& s : tweens_) s->system = nullptr;
}

TweenSystem* TweenSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    TweenSystem* system = engine ? engine->GetSystem<TweenSystem>() : nullptr;
    if (!system) {
        static bool warned = false;
        if (!warned) log::Error("Tweens need the tween system: add it with engine.AddSystem<vk::TweenSystem>()");
        warned = true;
    }
    return system;
}

Tween TweenSystem::Start(std::shared_ptr<detail::TweenState> state) {
    state->system = this;
    // Both clocks are recorded because SetRealTime is called on the returned handle, after this
    // point.
    state->bornGame = Time::Elapsed();
    state->bornReal = Time::UnscaledElapsed();
    tweens_.push_back(state);
    return Tween(std::move(state));
}

void TweenSystem::AfterUpdate() {
    using P = detail::TweenState::Phase;
    const double nowGame = Time::Elapsed();
    const double nowReal = Time::UnscaledElapsed();
    // Tweens made during this loop (callbacks, setters) are left for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the state alive and in place even if a callback makes new tweens and the
        // vector reallocates.
        std::shared_ptr<detail::TweenState> keep = tweens_[i];
        detail::TweenState& s = *keep;
        if (s.phase == P::Done || s.phase == P::Killed) continue;
        if (!TargetAlive(s)) {
            s.phase = P::Killed;
            continue;
        }
        // Progress comes from the birth time and not from summed frame steps, so errors do not
        // build up.
        const double elapsed = s.realTime ? nowReal - s.bornReal : nowGame - s.bornGame;
        if (s.phase == P::Waiting) {
            if (elapsed + kEpsilon < double(s.delay)) continue;
            s.phase = P::Moving;
            if (!Guarded(s, "start", [&] { s.Begin(); })) continue;
            // The getter run by Begin may itself have killed the tween or destroyed its target, so
            // both are checked before the first write.
            if (s.phase != P::Moving || !TargetAlive(s)) continue;
        }
        const double moving = elapsed - double(s.delay);
        // With delay 0.5 and duration 2, an elapsed time of 1.5 gives moving 1.0 and t 0.5; at 2.5
        // the end is reached. A zero duration ends here, before the division. The clamp catches a
        // slightly negative moving let through by the slack on the delay.
        const bool end = s.duration <= 0.0f || moving + kEpsilon >= double(s.duration);
        const float t = end ? 1.0f : float(std::clamp(moving / double(s.duration), 0.0, 1.0));
        if (!Guarded(s, "update", [&] { s.Apply(EaseValue(s.ease, t), end); })) continue;
        // A setter that kills its own tween on the last step also prevents the completion
        // callback.
        if (!end || s.phase != P::Moving) continue;
        // Set before the callback, so that inside it IsComplete is true and Kill has no effect.
        s.phase = P::Done;
        if (s.onComplete) {
            // Moved out so that its captures are released after the call; a callback holding its
            // own tween's handle would otherwise keep the state alive in a cycle.
            std::function<void()> call = std::move(s.onComplete);
            Guarded(s, "completion", call);
            // A throwing callback made Guarded mark the tween killed, but the end value was
            // reached, so it still counts as complete.
            s.phase = P::Done;
        }
    }
    Compact();
}

void TweenSystem::BeforeSceneUnload() {
    // A tween bound to nothing may point into the scene that is going away.
    for (auto& s : tweens_)
        if (!s->bound) Tween(s).Kill();
    Compact();
}

// The index holds raw pointers, so each state leaves it before the list gives up its share of the
// state.
void TweenSystem::Compact() {
    using P = detail::TweenState::Phase;
    std::erase_if(tweens_, [this](const std::shared_ptr<detail::TweenState>& s) {
        if (s->phase != P::Done && s->phase != P::Killed) return false;
        Unindex(*s);
        s->system = nullptr;
        return true;
    });
}

void TweenSystem::Bind(detail::TweenState& state, const GameObject* object) {
    // Rebinding first leaves the old object's list, so a state appears under one object at a time.
    Unindex(state);
    state.indexedUnder = object;
    byObject_[object].push_back(&state);
}

void TweenSystem::Unindex(detail::TweenState& state) {
    if (!state.indexedUnder) return;
    auto it = byObject_.find(state.indexedUnder);
    state.indexedUnder = nullptr;
    if (it == byObject_.end()) return;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), &state);
    // Order within the list does not matter, so the last entry fills the gap and nothing is
    // shifted.
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    // Dropping empty lists stops the map growing with dead addresses and lets KillTweensOf return
    // early when nothing is bound.
    if (list.empty()) byObject_.erase(it);
}

int TweenSystem::KillTweensOf(const GameObject& object, bool withChildren) {
    using P = detail::TweenState::Phase;
    // Also spares the walk through the children when no tween is bound at all.
    if (byObject_.empty()) return 0;
    int killed = 0;
    auto it = byObject_.find(&object);
    if (it != byObject_.end())
        for (detail::TweenState* s : it->second)
            // The address may have been reused by a newer object: the binding must still hold.
            if ((s->phase == P::Waiting || s->phase == P::Moving) && s->object.Get() == &object) {
                s->phase = P::Killed;
                ++killed;
            }
    // The recursion covers the whole subtree. States are only marked, so the lists being walked do
    // not change; AfterUpdate or a scene unload removes them.
    if (withChildren)
        for (Transform* child : object.transform().Children()) killed += KillTweensOf(child->gameObject(), true);
    return killed;
}

void TweenSystem::KillAll() {
    for (auto& s : tweens_) Tween(s).Kill();
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto& s : tweens_)
        if (Tween(s).IsActive()) ++n;
    return n;
}

// --- making tweens ----------------------------------------------------------------------------

namespace detail {

Tween StartTween(std::shared_ptr<TweenState> state, float duration) {
    state->duration = std::max(0.0f, duration);
    TweenSystem* system = TweenSystem::Current();
    // The state is discarded and an empty handle returned, so chained calls such as SetEase still
    // work and do nothing.
    if (!system) return {};
    return system->Start(std::move(state));
}

namespace {

// Reads and writes one part of a transform; the tween is bound to the transform's object.
template <class T>
Tween TransformTween(Transform& tr, std::function<T()> get, std::function<void(const T&)> set, const T& end,
                     float duration) {
    return tween::To<T>(std::move(get), std::move(set), end, duration).SetTarget(tr.gameObject());
}

glm::vec3 WithAxis(glm::vec3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

// Each write reads the current position and replaces one component, so tweens on different axes
// can run together: an x tween writing 5 keeps whatever y another tween has just set.
Tween MoveAxis(Transform& tr, int axis, float end, float duration, bool local) {
    Transform* t = &tr;
    if (local)
        return TransformTween<float>(
            tr, [t, axis] { return t->LocalPosition()[axis]; },
            [t, axis](const float& v) { t->SetLocalPosition(WithAxis(t->LocalPosition(), axis, v)); }, end, duration);
    return TransformTween<float>(
        tr, [t, axis] { return t->Position()[axis]; },
        [t, axis](const float& v) { t->SetPosition(WithAxis(t->Position(), axis, v)); }, end, duration);
}

// The visible characters of a text with rich-text tags. cut[n] is where the text is cut to show n
// characters: after the n-th one and any tags that follow it.
struct TypedText {
    std::string text;
    // For "<b>Hi</b>" the cuts are 0, 4 and 9: nothing, then "<b>H", then the whole text.
    std::vector<size_t> cut;

    // A tag needs a letter or slash right after the opening bracket and a closing bracket before
    // another opening one. So "a < b" and "<3" are ordinary characters. The end is set only when
    // the result is true.
    static bool TagAt(const std::string& s, size_t i, size_t& end) {
        if (s[i] != '<' || i + 1 >= s.size()) return false;
        char c = s[i + 1];
        bool starts = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/';
        if (!starts) return false;
        for (size_t j = i + 1; j < s.size(); ++j) {
            if (s[j] == '<') return false;
            if (s[j] == '>') {
                end = j + 1;
                return true;
            }
        }
        return false;
    }
    static size_t CodePointLength(unsigned char c) {
        if (c < 0x80) return 1;
        if ((c >> 5) == 0x6) return 2;
        if ((c >> 4) == 0xE) return 3;
        if ((c >> 3) == 0x1E) return 4;
        return 1;   // a stray continuation byte counts on its own
    }

    explicit TypedText(std::string s) : text(std::move(s)) {
        cut.push_back(0);
        size_t i = 0;
        bool any = false;
        while (i < text.size()) {
            size_t end;
            if (TagAt(text, i, end)) {
                i = end;
                if (any) cut.back() = i;
                continue;
            }
            // The clamp covers a multi-byte character cut off at the end of the text.
            i = std::min(text.size(), i + CodePointLength((unsigned char)text[i]));
            cut.push_back(i);
            any = true;
        }
        // With tags but no visible characters, the only cut becomes the full length, so the tags
        // are still written.
        cut.back() = text.size();
    }
    size_t Characters() const { return cut.size() - 1; }
};

struct TypewriterTween : TweenState {
    std::function<void(const std::string&)> set;
    TypedText typed;
    // No real count equals this start value, so the first update always writes, even when it shows
    // zero characters and must clear the label.
    size_t shown = size_t(-1);
    explicit TypewriterTween(std::string s) : typed(std::move(s)) {}
    void Begin() override {}
    void Apply(float eased, bool end) override {
        size_t total = typed.Characters();
        // Ten characters at 0.35 show three, since the fraction is dropped. An ease going below 0
        // or above 1 is held within the text.
        size_t n = end ? total : std::min(total, size_t(std::max(0.0f, eased) * float(total)));
        if (n == shown) return;
        shown = n;
        set(typed.text.substr(0, typed.cut[n]));
    }
};

}  // namespace
}  // namespace detail

namespace tween {

Tween Move(Transform& tr, const glm::vec3& end, float duration) {
    Transform* t = &tr;
    return detail::TransformTween<glm::vec3>(
        tr, [t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, end, duration);
}
Tween MoveX(Transform& tr, float end, float duration) { return detail::MoveAxis(tr, 0, end, duration, false); }
Tween MoveY(Transform& tr, float end, float duration) { return detail::MoveAxis(tr, 1, end, duration, false); }
Tween MoveZ(Transform& tr, float end, float duration) { return detail::MoveAxis(tr, 2, end, duration, false); }

Tween LocalMove(Transform& tr, const glm::vec3& end, float duration) {
    Transform* t = &tr;
    return detail::TransformTween<glm::vec3>(
        tr, [t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, end, duration);
}
Tween LocalMoveX(Transform& tr, float end, float duration) { return detail::MoveAxis(tr, 0, end, duration, true); }
Tween LocalMoveY(Transform& tr, float end, float duration) { return detail::MoveAxis(tr, 1, end, duration, true); }
Tween LocalMoveZ(Transform& tr, float end, float duration) { return detail::MoveAxis(tr, 2, end, duration, true); }

Tween LookAt(Transform& tr, const glm::vec3& worldPoint, float duration, const glm::vec3& up) {
    Transform* t = &tr;
    glm::vec3 dir = worldPoint - tr.Position();
    // The end rotation is fixed at the call and does not follow later movement. A point within
    // about a millionth of a unit gives no usable direction, so the current rotation is kept.
    glm::quat end = glm::dot(dir, dir) > 1e-12f ? LookRotation(dir, up) : tr.Rotation();
    return detail::TransformTween<glm::quat>(
        tr, [t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, end, duration);
}

Tween Fade(std::function<glm::vec4()> getColour, std::function<void(const glm::vec4&)> setColour, float alpha,
           float duration) {
    // Shared because the getter is needed by both lambdas: to read the start alpha and to fetch
    // the colour before each write.
    auto get = std::make_shared<std::function<glm::vec4()>>(std::move(getColour));
    auto set = std::make_shared<std::function<void(const glm::vec4&)>>(std::move(setColour));
    return To<float>([get] { return (*get)().a; },
                     [get, set](const float& a) {
                         // Read again on every step, so changes made to red, green and blue during
                         // the fade survive.
                         glm::vec4 c = (*get)();
                         c.a = a;
                         (*set)(c);
                     },
                     alpha, duration);
}

Tween Typewriter(std::function<void(const std::string&)> setText, std::string text, float duration) {
    auto s = std::make_shared<detail::TypewriterTween>(std::move(text));
    s->set = std::move(setText);
    // Replaces the default ease before the handle is returned, so a later SetEase still wins.
    s->ease = Ease::Linear;
    return detail::StartTween(std::move(s), duration);
}

int KillTweensOf(const GameObject& object, bool withChildren) {
    // Looked up directly and not through Current, which logs an error: without a system there is
    // simply nothing to kill.
    Engine* engine = Engine::CurrentOrNull();
    TweenSystem* system = engine ? engine->GetSystem<TweenSystem>() : nullptr;
    return system ? system->KillTweensOf(object, withChildren) : 0;
}

}  // namespace tween

}  // namespace vk
