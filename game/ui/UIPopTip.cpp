/*
 * Releases queued messages on a timer and recycles the items that show them. Update takes one
 * message, fits it to an idle or newly made item, and MoveAll then advances the visible items
 * together. Items pass from activeItems to idleItems either in MoveAll at the last step or through
 * Retire, which the item itself calls.
 */
#include "game/ui/UIPopTip.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioData.h"
#include "game/ui/UIPopTipItem.h"

namespace game {
namespace {

std::vector<UIPopTipItem*> Live(const std::deque<vk::Ref<UIPopTipItem>>& items) {
    std::vector<UIPopTipItem*> out;
    for (const auto& r : items)
        if (UIPopTipItem* i = r.Get()) out.push_back(i);
    return out;
}

// Drops the references to tips destroyed from outside.
void Prune(std::deque<vk::Ref<UIPopTipItem>>& items) {
    std::erase_if(items, [](const vk::Ref<UIPopTipItem>& r) { return !r; });
}

}  // namespace

void UIPopTip::Awake() { rectTransform = GetComponent<vk::RectTransform>(); }

void UIPopTip::Add(PopTipType type, const PopTipValue& value) { infos.push_back({type, value}); }

void UIPopTip::AddPureText(const std::string& text) {
    PopTipValue value;
    value.text = text;
    Add(PopTipType::PureText, value);
}

void UIPopTip::Clear() {
    for (UIPopTipItem* item : Live(activeItems)) vk::Destroy(&item->gameObject());
    activeItems.clear();
    infos.clear();
}

std::vector<UIPopTipItem*> UIPopTip::ActiveItems() const { return Live(activeItems); }
std::vector<UIPopTipItem*> UIPopTip::IdleItems() const { return Live(idleItems); }

void UIPopTip::Update() {
    if (infos.empty()) return;
    // The timer stands still while nothing waits, and continues from where it was when the next
    // message arrives.
    addTimer += vk::Time::DeltaTime();
    if (addTimer < addTime) return;
    addTimer = 0.0f;
    const Info info = infos.front();
    infos.pop_front();

    UIPopTipItem* item = TakeItem();
    if (!item) return;
    if (item->audioIn) item->audioIn->Play();
    item->SetValue(info.value);
    item->SetType(info.type);
    item->Reset();
    item->isActive = true;
    // Joining before MoveAll lets the new tip take its first move, from step 0 to step 1, in this
    // same release.
    activeItems.push_back(item);
    MoveAll();
}

UIPopTipItem* UIPopTip::TakeItem() {
    Prune(idleItems);
    if (!idleItems.empty()) {
        // The longest-idle item goes first, which gives one that is still fading the most time to
        // finish.
        UIPopTipItem* item = idleItems.front().Get();
        idleItems.pop_front();
        return item;
    }
    vk::GameObject* made = vk::Instantiate(popTipItemPrefab, &transform());
    if (!made) return nullptr;
    UIPopTipItem* item = made->GetComponent<UIPopTipItem>();
    if (!item) {
        vk::log::Error("UIPopTip: the template \"" + popTipItemPrefab + "\" carries no UIPopTipItem");
        vk::Destroy(made);
    }
    return item;
}

void UIPopTip::MoveAll() {
    Prune(activeItems);
    for (UIPopTipItem* item : Live(activeItems)) item->Step();
    if (activeItems.empty()) return;
    // Pruning above guarantees a live front. Only the front needs checking, since it joined first
    // and has taken the most steps: with four entries it leaves on reaching step 3.
    UIPopTipItem* oldest = activeItems.front().Get();
    if (oldest->step + 1 == int(stepInfos.size())) {
        activeItems.pop_front();
        oldest->isActive = false;
        idleItems.push_back(oldest);
    }
}

void UIPopTip::Retire(UIPopTipItem& item) {
    const auto it = std::find(activeItems.begin(), activeItems.end(), &item);
    // A tip that is no longer visible is ignored, so it cannot enter the idle list twice.
    if (it == activeItems.end()) return;
    activeItems.erase(it);
    idleItems.push_back(&item);
}

}  // namespace game
