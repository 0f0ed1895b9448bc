/*
 * Follows one pointer from press to release and turns its distance from the background's centre
 * into a pair of axes. OnPointerDown claims the pointer and passes straight on to OnDrag, which
 * does all the measuring; Release undoes both and also serves OnDisable. Positions are compared in
 * the space of the background's parent, where its local position is set. Enabled sticks register
 * in a shared list that AllActive reads.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace vk {

namespace {
std::vector<Ref<VariableJoystick>>& Sticks() {
    static std::vector<Ref<VariableJoystick>> list;
    return list;
}
}  // namespace

bool VariableJoystick::PointInBackgroundParent(glm::vec2 screen, glm::vec2& point) const {
    if (!background) return false;
    Transform* parent = background->transform().Parent();
    if (!parent) return false;
    Canvas* canvas = background->RootCanvas();
    glm::mat3 inverse;
    // Fails for an element outside a canvas or with a transform that cannot be inverted; callers
    // then leave the position as it is.
    if (!canvas || !ui::InvertAffine(ui::ElementToCanvas(parent->gameObject()), inverse)) return false;
    point = ui::Apply(inverse, canvas->ScreenToCanvas(screen));
    return true;
}

Canvas* VariableJoystick::RootCanvas() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->RootCanvas() : nullptr;
}

void VariableJoystick::OnPointerDown(PointerEventData& data) {
    // While one pointer holds the stick, a second finger is ignored.
    if (Held() || !background) return;
    pointerId_ = data.pointerId;
    if (mode != Mode::Fixed) {
        glm::vec2 p;
        if (PointInBackgroundParent(data.position, p)) background->SetLocalPosition(p);
        background->gameObject().SetActive(true);
    }
    // Measures the press at once, so pressing a fixed stick off its centre already gives a
    // direction without any movement.
    OnDrag(data);
}

void VariableJoystick::OnDrag(PointerEventData& data) {
    if (data.pointerId != pointerId_ || !background) return;
    glm::vec2 p;
    if (!PointInBackgroundParent(data.position, p)) return;
    // Half the size on each axis, kept above zero because the pull is divided by it.
    glm::vec2 radius = glm::max(background->Size() * 0.5f, glm::vec2(1e-3f));
    glm::vec2 centre = background->LocalPosition();
    glm::vec2 pull = (p - centre) / radius;
    float length = glm::length(pull);
    if (mode == Mode::Dynamic && length > moveThreshold) {
        // Moves the background by just the excess. With radius 100 and threshold 1, a pointer 150
        // to the right pulls 1.5, so the background moves 50 and the pointer is one radius away
        // again.
        glm::vec2 follow = pull / length * (length - moveThreshold) * radius;
        background->SetLocalPosition(centre + follow);
    }
    // Past the dead zone the pull is not rescaled: with a dead zone of 0.2, a pull of 0.25 reads
    // 0.25. Beyond one radius only the direction is kept, at length 1.
    if (length <= deadZone || length == 0.0f) input_ = glm::vec2(0.0f);
    else input_ = length > 1.0f ? pull / length : pull;
    if (handle) handle->anchoredPosition = input_ * radius * handleRange;
}

void VariableJoystick::OnPointerUp(PointerEventData& data) {
    if (data.pointerId == pointerId_) Release();
}

void VariableJoystick::Release() {
    pointerId_ = -1;
    input_ = glm::vec2(0.0f);
    if (handle) handle->anchoredPosition = glm::vec2(0.0f);
    if (mode != Mode::Fixed && background) background->gameObject().SetActive(false);
}

void VariableJoystick::Start() {
    // A stick already held when Start runs stays visible.
    if (mode != Mode::Fixed && background && !Held()) background->gameObject().SetActive(false);
}

void VariableJoystick::OnEnable() { Sticks().push_back(Ref<VariableJoystick>(this)); }

void VariableJoystick::OnDisable() {
    // Otherwise the axes would keep their last value and the stick would still count as held when
    // enabled again.
    if (Held()) Release();
    auto& list = Sticks();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<VariableJoystick>& j) { return !j || j.Get() == this; }),
               list.end());
}

std::vector<VariableJoystick*> VariableJoystick::AllActive() {
    auto& list = Sticks();
    // Refs whose component is gone read as null and are removed first, so the loop below can
    // dereference every entry.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<VariableJoystick>& j) { return !j; }), list.end());
    std::vector<VariableJoystick*> out;
    for (auto& j : list)
        if (j->IsActiveAndEnabled()) out.push_back(j.Get());
    return out;
}

}  // namespace vk
