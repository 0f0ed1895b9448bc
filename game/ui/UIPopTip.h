#pragma once
// A stack of short messages. Tips wait in a queue and are released one at a time, addTime
// seconds of game time apart; every release moves the visible tips one step on through
// stepInfos (alpha, scale and offset at each step). The oldest tip leaves the visible ones when
// a release brings it to the last step; a tip that stays at a step longer than that step's stay
// time fades out and leaves them too. Tips that left are kept for reuse.
#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {
class RectTransform;
}

namespace game {

class UIPopTipItem;

enum class PopTipType { None = 0, PureText = 1, Level = 2 };

// What a tip shows: "text" for a pure-text tip, "level" for a level tip.
struct PopTipValue {
    std::string text;
    int level = 0;
};

class UIPopTip : public vk::Component {
public:
    struct StepInfo {
        float alpha = 1.0f;
        float scale = 1.0f;
        glm::vec2 offset{0.0f};
        float stayTime = 0.0f;   // seconds a tip may stay at this step
    };
    struct Info {
        PopTipType type = PopTipType::None;
        PopTipValue value;
    };

    float addTime = 0.0f;    // seconds between releases
    float stayTime = 0.0f;   // unused: each step has its own stay time
    float timeStep = 0.0f;   // seconds of each move, fade and scale of a tip
    std::vector<StepInfo> stepInfos;
    std::string popTipItemPrefab;   // template carrying a UIPopTipItem

    void Add(PopTipType type, const PopTipValue& value);
    void AddPureText(const std::string& text);
    // Removes the visible tips and forgets the waiting ones; the idle tips stay for reuse.
    void Clear();

    // Tips waiting, visible (oldest first) and idle.
    size_t WaitingCount() const { return infos.size(); }
    std::vector<UIPopTipItem*> ActiveItems() const;
    std::vector<UIPopTipItem*> IdleItems() const;

    // Called by a visible tip whose stay time ran out: it leaves the visible ones for reuse.
    void Retire(UIPopTipItem& item);

    void Awake() override;
    void Update() override;

private:
    UIPopTipItem* TakeItem();
    void MoveAll();

    float addTimer = 0.0f;
    vk::Ref<vk::RectTransform> rectTransform;
    std::deque<Info> infos;
    std::deque<vk::Ref<UIPopTipItem>> activeItems;
    std::deque<vk::Ref<UIPopTipItem>> idleItems;
};

}  // namespace game
