#pragma once
// A collectible item (money or diamonds) that pops in, spins, and rejects collection for its
// first second on the field.
#include "engine/core/Component.h"
#include "game/core/TransformRef.h"

namespace game {

class Item : public vk::Component {
public:
    enum class Type { Money = 2, Diamond = 4 };

    static inline float REJECT_TIME = 1.0f;
    static constexpr float SpinSpeed = 100.0f;   // degrees per second

    // Authored.
    TransformRef meshArea;   // the spinning visual
    Type type = Type::Money;
    int amount = 0;

    bool IsRejecting() const { return rejectTimer < REJECT_TIME; }
    bool Collected() const { return collected; }
    void SetCollected(bool value) {
        if (collected != value) collected = value;
    }

    void Start() override;
    void Update() override;

private:
    float rejectTimer = 0.0f;
    bool collected = false;
};

}  // namespace game
