#include "engine/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SharedCache.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace vk {

namespace {
// Bit for bit: the same offsets give the same writes.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

glm::vec3 AnimTrack::Evaluate(float t) const {
    // A track without keys gives the neutral offset, so its part stays at rest: factor 1 for a
    // scale, zero for a position or rotation.
    if (keys.empty()) return property == AnimProperty::Scale ? glm::vec3(1.0f) : glm::vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two returns above keep t strictly inside the key
    // range, so both it and it - 1 are valid. With keys at 0, 1 and 3 s and t = 1.5, a is the key
    // at 1, b the key at 3 and f = 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    const AnimKey& b = *it;
    const AnimKey& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, f);
}

// The returned reference points into the layer's state vector, so finish with it before adding
// another state to the same layer. Animators keep raw pointers to these states too, so the graph
// has to be complete before one plays it. A negative layer counts as 0, and missing layers in
// between are made as well: layer 2 on an empty controller creates "Layer 0" to "Layer 2".
AnimatorState& AnimatorController::AddState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
    if (layer < 0) layer = 0;
    while (int(layers.size()) <= layer) layers.push_back(AnimatorLayer{"Layer " + std::to_string(layers.size())});
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    layers[size_t(layer)].states.push_back(std::move(s));
    return layers[size_t(layer)].states.back();
}

AnimatorState& AnimatorController::AddState(int layer, std::string name, AnimationClip clip, float speed) {
    return AddState(layer, std::move(name), std::make_shared<const AnimationClip>(std::move(clip)), speed);
}

// Names are not checked for duplicates; lookups stop at the first match. Animators copy the list
// in ResetToDefaults, so a parameter added later is unknown to them until their next reset.
void AnimatorController::AddParameter(std::string name, AnimatorParameter::Type type, float defaultValue) {
    parameters.push_back(AnimatorParameter{std::move(name), type, defaultValue});
}

// A non-null result also proves that the layer index is in range, which Play and CrossFade rely on
// when they index runs_.
const AnimatorState* AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= int(layers.size())) return nullptr;
    for (const auto& s : layers[size_t(layer)].states)
        if (s.name == name) return &s;
    return nullptr;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return int(i);
    return -1;
}

// ---- Animator -------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Forces a new binding at the next ApplyPose, which takes the rest pose from wherever the
    // parts stand at that moment.
    bound_ = false;
    targets_.clear();
    targetIndex_.clear();
    ResetToDefaults();
}

// Puts parameters, layer weights and playing states back to what the controller defines, dropping
// anything set since. The binding and the captured rest pose stay.
void Animator::ResetToDefaults() {
    runs_.clear();
    params_.clear();
    paramTypes_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        // params_ and paramTypes_ run in parallel, so an index into one must be valid for the
        // other.
        params_.emplace_back(p.name, p.defaultValue);
        paramTypes_.push_back(p.type);
    }
    runs_.resize(controller_->layers.size());
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        const AnimatorLayer& layer = controller_->layers[i];
        // The base layer gets full weight whatever the controller says, since there is nothing
        // below it to blend over.
        runs_[i].weight = i == 0 ? 1.0f : layer.weight;
        // A default name that matches no state gives null, and the layer then plays nothing; only
        // an empty name falls back to the first state.
        const AnimatorState* s = layer.defaultState.empty()
                                     ? (layer.states.empty() ? nullptr : &layer.states.front())
                                     : controller_->FindState(int(i), layer.defaultState);
        Start(runs_[i], s, 0.0f);
    }
}

void Animator::OnEnable() {
    // A model coming back (from a pool, say) starts over in its default states.
    if (enabledOnce_) ResetToDefaults();
    // The first enable skips the reset, so a state or parameter set before it survives.
    enabledOnce_ = true;
}

// Cuts to a state and drops any fade under way. The start is given as a fraction of the clip and
// stored in seconds: 0.25 of a 2 s clip becomes 0.5. Without a clip it is 0.
void Animator::Start(LayerRun& run, const AnimatorState* s, float normalizedTime) {
    run.current.state = s;
    float len = (s && s->clip) ? s->clip->length : 0.0f;
    run.current.time = normalizedTime * len;
    run.next = Playing{};
    run.fading = false;
    run.fade = run.fadeLength = 0.0f;
}

const AnimatorState* Animator::Resolve(int layer, std::string_view state, const char* what) const {
    const AnimatorState* s = controller_ ? controller_->FindState(layer, state) : nullptr;
    if (!s)
        log::Warning(std::string("Animator ") + what + ": no state \"" + std::string(state) + "\" on layer " +
                     std::to_string(layer) + " of " + DebugName());
    return s;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const AnimatorState* s = Resolve(layer, state, "Play");
    if (!s) return;
    Start(runs_[size_t(layer)], s, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
    const AnimatorState* s = Resolve(layer, state, "CrossFade");
    if (!s) return;
    LayerRun& run = runs_[size_t(layer)];
    // With no duration, or no state to blend from, this is a plain cut.
    if (seconds <= 0.0f || !run.current.state) {
        Start(run, s, normalizedTime);
        return;
    }
    if (run.fading) {   // a fade in progress: its target becomes the base
        // The older state's share goes at once: halfway from A to B, a new fade to C starts from B
        // at full weight.
        run.current = run.next;
    }
    run.next.state = s;
    run.next.time = normalizedTime * (s->clip ? s->clip->length : 0.0f);
    run.fading = true;
    run.fade = 0.0f;
    run.fadeLength = seconds;
}

float Animator::NormalizedTime(const Playing& p) {
    const float length = p.state && p.state->clip ? p.state->clip->length : 0.0f;
    return length > 0.0f ? p.time / length : 1.0f;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (!p.state) return info;
    info.name = p.state->name;
    info.speed = p.state->speed;
    if (p.state->clip) {
        info.length = p.state->clip->length;
        info.loop = p.state->clip->loop;
    }
    info.normalizedTime = NormalizedTime(p);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= int(runs_.size())) return {};
    return Info(runs_[size_t(layer)].current);
}

// Returns an empty info outside a fade, because run.next only means something while fading is set.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= int(runs_.size()) || !runs_[size_t(layer)].fading) return {};
    return Info(runs_[size_t(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < int(runs_.size()) && runs_[size_t(layer)].fading;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return controller_ && controller_->FindState(layer, state);
}

int Animator::LayerCount() const { return int(runs_.size()); }

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= int(runs_.size())) return 0.0f;
    return runs_[size_t(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= int(runs_.size())) return;   // the base layer is always full
    runs_[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- parameters -----------------------------------------------------------------------------

float* Animator::Param(std::string_view name, AnimatorParameter::Type* type) {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].first == name) {
            if (type) *type = paramTypes_[i];
            return &params_[i].second;
        }
    log::Warning("Animator: no parameter \"" + std::string(name) + "\" on " + DebugName());
    return nullptr;
}

// The quiet lookup for reads: an unknown name gives null without a warning, which GetFloat and
// CheckTransitions both treat as 0.
const float* Animator::Param(std::string_view name) const {
    for (const auto& [n, v] : params_)
        if (n == name) return &v;
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float v) {
    if (float* p = Param(name, nullptr)) *p = v;
}
float Animator::GetFloat(std::string_view name) const {
    const float* p = Param(name);
    return p ? *p : 0.0f;
}
// Every parameter type is stored as a float. Integers are rounded on reading rather than cut off,
// and a bool is any value other than 0.
void Animator::SetInteger(std::string_view name, int v) { SetFloat(name, float(v)); }
int Animator::GetInteger(std::string_view name) const { return int(std::lround(GetFloat(name))); }
void Animator::SetBool(std::string_view name, bool v) { SetFloat(name, v ? 1.0f : 0.0f); }
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }
// A trigger stays set until a transition uses it or ResetTrigger clears it, so it can still fire
// well after it was set.
void Animator::SetTrigger(std::string_view name) { SetFloat(name, 1.0f); }
void Animator::ResetTrigger(std::string_view name) { SetFloat(name, 0.0f); }

// ---- time -----------------------------------------------------------------------------------

bool Animator::CheckTransitions(LayerRun& run, int layer) {
    const AnimatorState* s = run.current.state;
    if (!s || run.fading || s->transitions.empty()) return false;
    const float normalizedTime = NormalizedTime(run.current);
    for (const AnimatorTransition& t : s->transitions) {
        if (t.exitTime < 0.0f && t.conditions.empty()) continue;
        if (t.exitTime >= 0.0f && normalizedTime < t.exitTime) continue;
        bool ok = true;
        for (const AnimatorCondition& c : t.conditions) {
            const float* v = Param(c.parameter);
            float x = v ? *v : 0.0f;
            switch (c.mode) {
                case AnimatorCondition::Mode::If: ok = x != 0.0f; break;
                case AnimatorCondition::Mode::IfNot: ok = x == 0.0f; break;
                case AnimatorCondition::Mode::Greater: ok = x > c.threshold; break;
                case AnimatorCondition::Mode::Less: ok = x < c.threshold; break;
                case AnimatorCondition::Mode::Equals: ok = x == c.threshold; break;
                case AnimatorCondition::Mode::NotEqual: ok = x != c.threshold; break;
            }
            if (!ok) break;
        }
        if (!ok) continue;
        // Triggers are used up by the transition that read them.
        for (const AnimatorCondition& c : t.conditions)
            for (size_t i = 0; i < params_.size(); ++i)
                if (params_[i].first == c.parameter && paramTypes_[i] == AnimatorParameter::Type::Trigger)
                    params_[i].second = 0.0f;
        const AnimatorState* to = controller_->FindState(layer, t.to);
        if (!to) {
            log::Warning("Animator: transition to unknown state \"" + t.to + "\" on " + DebugName());
            continue;
        }
        if (t.duration <= 0.0f) {
            Start(run, to, 0.0f);
        } else {
            run.next = Playing{to, 0.0f};
            run.fading = true;
            run.fade = 0.0f;
            run.fadeLength = t.duration;
        }
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    float step = dt * speed;
    for (size_t i = 0; i < runs_.size(); ++i) {
        LayerRun& run = runs_[i];
        if (run.current.state) run.current.time += step * run.current.state->speed;
        if (run.fading) {
            if (run.next.state) run.next.time += step * run.next.state->speed;
            // The absolute step lets a fade finish even when the animator plays backwards. The
            // animator's speed counts here but the states' speeds do not: at speed 2, a 0.2 s fade
            // takes 0.1 s.
            run.fade += std::abs(step);
            if (run.fade >= run.fadeLength) {
                // The new state keeps the time it gained during the fade, so its clip runs on
                // without a jump.
                run.current = run.next;
                run.next = Playing{};
                run.fading = false;
            }
        }
        // Checked after a fade has ended, so the state just reached can start its own transition
        // in the same step.
        CheckTransitions(run, int(i));
    }
}

void Animator::Update() { Advance(Time::DeltaTime()); }
void Animator::LateUpdate() {
    if (cullingMode == AnimatorCullingMode::CullUpdateTransforms &&
        !Camera::AnyMaySee(transform().Position() + glm::vec3(0.0f, cullingHeight, 0.0f), cullingRadius)) {
        unwrittenRuns_ = runs_;
        unwritten_ = true;
        return;
    }
    ApplyPose();
}

void Animator::CatchUp() {
    if (!unwritten_) return;
    unwritten_ = false;
    runs_.swap(unwrittenRuns_);
    ApplyPose();
    runs_.swap(unwrittenRuns_);
}

// ---- pose -----------------------------------------------------------------------------------

void Animator::Bind() {
    bound_ = true;
    poseKnown_ = false;
    partsKnown_ = false;
    targets_.clear();
    objects_.clear();
    targetIndex_.clear();
    stateTracks_.clear();
    if (!controller_) return;
    for (const auto& layer : controller_->layers) {
        stateTracks_.emplace_back(layer.states.size());
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const AnimatorState& s = layer.states[si];
            if (!s.clip) continue;
            std::vector<int>& indices = stateTracks_.back()[si];
            for (const auto& track : s.clip->tracks) {
                if (auto known = targetIndex_.find(track.path); known != targetIndex_.end()) {
                    indices.push_back(known->second);
                    continue;
                }
                indices.push_back(int(targets_.size()));
                Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
                targetIndex_[track.path] = int(targets_.size());
                Target target;
                if (t) {
                    target.restPosition = t->LocalPosition();
                    target.restRotation = t->LocalRotation();
                    target.restScale = t->LocalScale();
                } else {
                    log::Warning("Animator: no part \"" + track.path + "\" under " + DebugName());
                }
                targets_.push_back(target);
                objects_.emplace_back(t ? &t->gameObject() : nullptr);
            }
        }
    }
    posed_.assign(targets_.size(), Offset{});
}

void Animator::Rebind() { bound_ = false; }

namespace {
// std::fmod(t, length) for a length above 0, to the bit, without its cost: the remainder of a
// float by a float is exact, and in doubles so are the product of a quotient below 2^29 with the
// length and the difference. Below 2^29 loops the quotient in doubles does not round across a
// whole number (a remainder other than 0 is at least 2^-24 of the length); the check after it
// only guards that.
float Remainder(float t, float length) {
    if (t >= 0.0f && t < length) return t;
    const double q = std::floor(double(t) / double(length));
    if (!(t >= 0.0f) || !(q < 536870912.0)) return std::fmod(t, length);
    double r = double(t) - q * double(length);
    if (r < 0.0) r += double(length);
    return float(r);
}
}  // namespace

float Animator::SampleTime(const Playing& p) {
    if (!p.state || !p.state->clip) return 0.0f;
    const AnimationClip& clip = *p.state->clip;
    float t = p.time;
    if (clip.length > 0.0f) {
        if (clip.loop) {
            t = Remainder(t, clip.length);
            if (t < 0.0f) t += clip.length;
        } else {
            t = std::clamp(t, 0.0f, clip.length);
        }
    }
    return t;
}

void Animator::SampleInto(size_t layer, const AnimatorState* state, float t, float weight, std::vector<Offset>& pose,
                          std::vector<char>* touched) const {
    if (!state || !state->clip || weight <= 0.0f || layer >= stateTracks_.size()) return;
    const AnimationClip& clip = *state->clip;
    const std::vector<AnimatorState>& states = controller_->layers[layer].states;
    const size_t index = size_t(state - states.data());
    if (index >= stateTracks_[layer].size()) return;
    const std::vector<int>& indices = stateTracks_[layer][index];
    for (size_t k = 0; k < clip.tracks.size() && k < indices.size(); ++k) {
        const AnimTrack& track = clip.tracks[k];
        size_t target = size_t(indices[k]);
        Offset& o = pose[target];
        if (touched) (*touched)[target] = 1;
        glm::vec3 v = track.Evaluate(t);
        // At full weight the clip's value is taken as it is.
        const bool full = weight >= 1.0f;
        switch (track.property) {
            case AnimProperty::Position: o.position = full ? v : glm::mix(o.position, v, weight); break;
            case AnimProperty::Rotation:
                o.rotation = full ? EulerToQuat(v) : glm::slerp(o.rotation, EulerToQuat(v), weight);
                break;
            case AnimProperty::Scale: o.scale = full ? v : glm::mix(o.scale, v, weight); break;
        }
    }
}

void Animator::ApplyPose() {
    unwritten_ = false;
    if (!controller_) return;
    if (!bound_) Bind();
    const size_t n = targets_.size();
    if (n == 0) return;
    // The parts' transforms, looked up again only once some object's memory has gone since (a
    // part destroyed this frame is still there to write until the destroy flush).
    bool looked = false;
    if (partsFreed_ != Transform::FreedCount() || !partsKnown_) {
        partsFreed_ = Transform::FreedCount();
        partsKnown_ = true;
        for (size_t k = 0; k < n; ++k) {
            GameObject* o = objects_[k].Get();
            targets_[k].part = o ? &o->transform() : nullptr;
        }
        looked = true;
    }
    // The targets are read once the pose is known: ask for all of them at once now.
    const char* const targetsEnd = reinterpret_cast<const char*>(targets_.data() + n);
    for (const char* line = reinterpret_cast<const char*>(targets_.data()) + 64; line < targetsEnd; line += 64)
        __builtin_prefetch(line);
    // A pose held (a clip at its end, a part at rest) is not worked out again.
    sampling_.clear();
    for (const LayerRun& run : runs_)
        sampling_.push_back({run.current.state, SampleTime(run.current), run.fading ? run.next.state : nullptr,
                             run.fading ? SampleTime(run.next) : 0.0f, run.fade, run.fadeLength, run.weight,
                             run.fading});
    const Offset* pose = posed_.data();
    if (!poseKnown_ || sampling_ != sampled_) {
        sampled_.swap(sampling_);
        poseKnown_ = true;
        pose = TakeSharedPose();
        if (!pose) {
            SamplePose();
            Share();
            pose = pose_.data();
        }
    }
    // When nothing below this object has been written since the last pass but by that pass, and
    // every part is below it, a part is not even read unless its offset has changed.
    const Transform& own = transform();
    const bool unwritten = !looked && partsBelow_ && own.DescendantsVersion() == belowSeen_;
    if (!unwritten) {
        partsBelow_ = true;
        for (const Target& target : targets_)
            if (target.part && (target.part == &own || !target.part->IsChildOf(own))) partsBelow_ = false;
    }
    // Only what changed is written, so that parts at rest keep their transforms untouched. A part
    // nobody has written since it was last posed, whose offset is the one it was posed by, already
    // holds its pose (a held pose, a part the playing clips leave at rest): that is told from
    // the animator's own records, and only the other parts are read. They are far apart in
    // memory, so all of them are asked for before the first is read.
    visit_.clear();
    for (size_t k = 0; k < n; ++k) {
        const Target& target = targets_[k];
        if (!target.part) continue;
        if (target.version != 0 && unwritten && SameBits(pose[k], posed_[k])) continue;
        target.part->Prefetch();
        visit_.push_back(std::uint32_t(k));
    }
    for (const std::uint32_t k : visit_) {
        Target& target = targets_[k];
        const Offset& offset = pose[k];
        const Offset& last = posed_[k];
        const bool posedBy = SameBits(offset, last);
        Transform& t = *target.part;
        // Unwritten since: what has the offset it was posed by already holds its pose (a walk
        // moves a leg's rotation, not its position or scale).
        const bool untouched = t.LocalVersion() == target.version;
        if (untouched && posedBy) continue;
        if (!untouched || !SameBits(offset.position, last.position)) {
            const glm::vec3 position = target.restPosition + offset.position;
            if (t.LocalPosition() != position) t.SetLocalPosition(position);
        }
        if (!untouched || !SameBits(offset.rotation, last.rotation)) {
            const glm::quat rotation = target.restRotation * offset.rotation;
            const glm::quat unit = glm::normalize(rotation);
            if (t.LocalRotation() != unit) t.SetLocalRotation(rotation, unit);
        }
        if (!untouched || !SameBits(offset.scale, last.scale)) {
            const glm::vec3 scale = target.restScale * offset.scale;
            if (t.LocalScale() != scale) t.SetLocalScale(scale);
        }
        target.version = t.LocalVersion();
    }
    if (pose != posed_.data()) std::copy(pose, pose + n, posed_.begin());
    belowSeen_ = own.DescendantsVersion();
}

void Animator::SamplePose() {
    const size_t n = targets_.size();
    pose_.assign(n, Offset{});
    for (size_t i = 0; i < runs_.size(); ++i) {
        const LayerRun& run = runs_[i];
        const bool base = i == 0;
        float w = base ? 1.0f : run.weight;
        if (w <= 0.0f) continue;
        // A layer's own pose: its current state, blended toward the next one during a fade.
        // Parts an upper layer does not animate keep what the layers below gave them.
        std::vector<Offset>& into = base ? pose_ : layerPose_;
        if (!base) layerPose_ = pose_;
        // Which parts a layer moves matters only for blending it over the ones below.
        std::vector<char>* touched = base ? nullptr : &touched_;
        if (touched) touched->assign(n, 0);
        SampleInto(i, run.current.state, sampled_[i].currentTime, 1.0f, into, touched);
        if (run.fading) {
            float f = run.fadeLength > 0.0f ? std::clamp(run.fade / run.fadeLength, 0.0f, 1.0f) : 1.0f;
            // Parts only the old state moved return to rest as the new one takes over.
            if (base) nextPose_.assign(n, Offset{});
            else nextPose_ = pose_;
            SampleInto(i, run.next.state, sampled_[i].nextTime, 1.0f, nextPose_, touched);
            for (size_t k = 0; k < n; ++k) {
                into[k].position = glm::mix(into[k].position, nextPose_[k].position, f);
                into[k].rotation = glm::slerp(into[k].rotation, nextPose_[k].rotation, f);
                into[k].scale = glm::mix(into[k].scale, nextPose_[k].scale, f);
            }
        }
        if (!base)
            for (size_t k = 0; k < n; ++k) {
                if (!touched_[k]) continue;
                pose_[k].position = glm::mix(pose_[k].position, layerPose_[k].position, w);
                pose_[k].rotation = glm::slerp(pose_[k].rotation, layerPose_[k].rotation, w);
                pose_[k].scale = glm::mix(pose_[k].scale, layerPose_[k].scale, w);
            }
    }
}

// ---- poses shared within a frame ------------------------------------------------------------

// The poses sampled this frame, by controller and inputs. The pose is a function of these alone:
// the parts it is indexed by are bound from the controller's tracks in a fixed order. Floats
// are compared by their bits, so that only inputs that sample identically are shared.
struct Animator::PoseCache {
    struct Entry {
        std::shared_ptr<const AnimatorController> controller;   // kept alive: its states are keys
        std::uint64_t key = 0;
        std::vector<Sampled> inputs;
        std::vector<Offset> pose;
    };
    unsigned long long frame = ~0ull;
    std::vector<Entry> entries;   // the first `used` are this frame's; the rest keep their storage
    size_t used = 0;
    // Open addressing over this frame's entries: each slot an entry's key and index + 1 (0 for a
    // free slot), so that a probe reads no entry unless the keys match; a power of two in size, at
    // most half full.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t index = 0;
    };
    std::vector<Slot> slots = std::vector<Slot>(64);

    static std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001b3ull; }
    static std::uint64_t Key(const AnimatorController* c, const std::vector<Sampled>& in) {
        std::uint64_t h = Mix(0xcbf29ce484222325ull, std::uint64_t(reinterpret_cast<std::uintptr_t>(c)));
        for (const Sampled& s : in) {
            h = Mix(h, std::uint64_t(reinterpret_cast<std::uintptr_t>(s.current)));
            h = Mix(h, std::bit_cast<std::uint32_t>(s.currentTime));
            h = Mix(h, std::uint64_t(reinterpret_cast<std::uintptr_t>(s.next)));
            h = Mix(h, std::bit_cast<std::uint32_t>(s.nextTime));
            h = Mix(h, std::bit_cast<std::uint32_t>(s.fade));
            h = Mix(h, std::bit_cast<std::uint32_t>(s.fadeLength));
            h = Mix(h, std::bit_cast<std::uint32_t>(s.weight));
            h = Mix(h, s.fading);
        }
        // The slots are picked by the low bits: fold the high ones down.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        return h ^ (h >> 33);
    }
    static bool Same(const std::vector<Sampled>& a, const std::vector<Sampled>& b) {
        if (a.size() != b.size()) return false;
        auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].current != b[i].current || a[i].next != b[i].next || a[i].fading != b[i].fading ||
                bits(a[i].currentTime) != bits(b[i].currentTime) || bits(a[i].nextTime) != bits(b[i].nextTime) ||
                bits(a[i].fade) != bits(b[i].fade) || bits(a[i].fadeLength) != bits(b[i].fadeLength) ||
                bits(a[i].weight) != bits(b[i].weight))
                return false;
        return true;
    }
    void StartFrame() {
        const unsigned long long now = Time::FrameCount();
        if (now == frame) return;
        frame = now;
        for (size_t i = 0; i < used; ++i) entries[i].controller.reset();
        used = 0;
        std::fill(slots.begin(), slots.end(), Slot{});
    }
    // The entry of this controller and these inputs, or nullptr.
    const Entry* Find(const std::shared_ptr<const AnimatorController>& c, std::uint64_t key,
                      const std::vector<Sampled>& in) const {
        const size_t mask = slots.size() - 1;
        for (size_t i = size_t(key) & mask; slots[i].index != 0; i = (i + 1) & mask) {
            if (slots[i].key != key) continue;
            const Entry& e = entries[slots[i].index - 1];
            if (e.controller == c && Same(e.inputs, in)) return &e;
        }
        return nullptr;
    }
    void Place(size_t index) {
        const size_t mask = slots.size() - 1;
        size_t i = size_t(entries[index].key) & mask;
        while (slots[i].index != 0) i = (i + 1) & mask;
        slots[i] = Slot{entries[index].key, std::uint32_t(index + 1)};
    }
    Entry& Add() {
        if (2 * (used + 1) > slots.size()) {   // grow, and place this frame's entries again
            slots.assign(slots.size() * 2, Slot{});
            for (size_t i = 0; i < used; ++i) Place(i);
        }
        if (used == entries.size()) entries.emplace_back();
        return entries[used++];
    }
};

Animator::PoseCache& Animator::Cache() {
    // Emptied with the engine, so no controller outlives it here.
    static SharedCache<PoseCache> cache;
    return cache.Get();
}

const Animator::Offset* Animator::TakeSharedPose() {
    PoseCache& cache = Cache();
    cache.StartFrame();
    sampledKey_ = PoseCache::Key(controller_.get(), sampled_);
    const PoseCache::Entry* e = cache.Find(controller_, sampledKey_, sampled_);
    if (!e || e->pose.size() != targets_.size()) return nullptr;
    return e->pose.data();
}

void Animator::Share() const {
    PoseCache& cache = Cache();
    PoseCache::Entry& e = cache.Add();
    e.controller = controller_;
    e.key = sampledKey_;
    e.inputs = sampled_;
    e.pose = pose_;
    cache.Place(cache.used - 1);
}

}  // namespace vk
