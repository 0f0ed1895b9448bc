#pragma once
// One-value commands that apply the game's rules to the run state: damage through the mecha's
// armour, healing up to the maximum health, and experience with its level-up.
namespace game {

class ICommandInt {
public:
    virtual ~ICommandInt() = default;
    virtual void Execute(int value) = 0;
};
class ICommandVoid {
public:
    virtual ~ICommandVoid() = default;
    virtual void Execute() = 0;
};
class ICommandFloat {
public:
    virtual ~ICommandFloat() = default;
    virtual void Execute(float value) = 0;
};

// A hit of value points on the mecha; the armour is subtracted first and a hit that the armour
// absorbs writes nothing. Health is not floored at 0.
class DamageCommand : public ICommandInt {
public:
    void Execute(int value) override;
};

// Heals the mecha, capped at its maximum health; writes (and notifies) even at full health.
class RestoreCommand : public ICommandInt {
public:
    void Execute(int value) override;
};

// Credits experience. When it passes the current level's threshold (strictly), the level goes up
// by one and the experience drops to 0; one credit gains at most one level. The last row of the
// table serves every higher level.
class ExpAddCommand : public ICommandInt {
public:
    void Execute(int value) override;
};

}  // namespace game
