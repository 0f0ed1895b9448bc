#pragma once
// Process-wide typed channels that carry the run's flow. Raising an event calls every listener
// at once, before Trigger returns; there is no queue. The listener lists outlive scene loads, so
// every component removes in OnDestroy what it registered when it was created.
//
//   GameStartEvent::Register({this, &EnemySpawner::OnGameStart});   // Awake
//   GameStartEvent::UnRegister({this, &EnemySpawner::OnGameStart}); // OnDestroy
//   GameStartEvent::Trigger();
#include "game/core/Callback.h"
#include "game/core/Enums.h"

namespace game {

class PlayerWeaponBase;

// A channel without arguments: a main list, then an "after" list that runs once the whole main
// list has run. Each event class derives from BaseEvent of itself.
template <class T>
class BaseEvent {
public:
    using Action = Callback<>;

    static void Register(const Action& a) { mAction.Add(a); }
    static void UnRegister(const Action& a) { mAction.Remove(a); }
    static void RegisterAfter(const Action& a) { mActionAfter.Add(a); }
    static void UnRegisterAfter(const Action& a) { mActionAfter.Remove(a); }
    // Listeners on both lists (a scene that has gone leaves none of its own behind).
    static size_t ListenerCount() { return mAction.Count() + mActionAfter.Count(); }

    // The main list as it is now, then the after list as it is once the main list is done (so an
    // after-listener added by a main listener runs in this same trigger).
    static void Trigger() {
        mAction();
        mActionAfter();
    }

private:
    static inline Multicast<> mAction;
    static inline Multicast<> mActionAfter;
};

struct GameInitEvent : BaseEvent<GameInitEvent> {};
struct GameStartEvent : BaseEvent<GameStartEvent> {};
struct GameWinEvent : BaseEvent<GameWinEvent> {};
struct GameFailEvent : BaseEvent<GameFailEvent> {};
struct GameFinishedEvent : BaseEvent<GameFinishedEvent> {};
struct ReviveEvent : BaseEvent<ReviveEvent> {};
struct MechaUpgradeEvent : BaseEvent<MechaUpgradeEvent> {};
struct GoNextNodeEvent : BaseEvent<GoNextNodeEvent> {};
struct PlayerHealthEvent : BaseEvent<PlayerHealthEvent> {};
struct UltimateUpgradeRifleEvent : BaseEvent<UltimateUpgradeRifleEvent> {};
struct UltimateUpgradeCannonEvent : BaseEvent<UltimateUpgradeCannonEvent> {};
struct UltimateUpgradeMachineGunEvent : BaseEvent<UltimateUpgradeMachineGunEvent> {};
struct UltimateUpgradeRocketEvent : BaseEvent<UltimateUpgradeRocketEvent> {};
struct UltimateUpgradeGrenadeEvent : BaseEvent<UltimateUpgradeGrenadeEvent> {};

// A channel with arguments and a single list.
template <class T, class... Args>
class ArgEvent {
public:
    using Action = Callback<Args...>;

    static void Register(const Action& a) { mAction.Add(a); }
    static void UnRegister(const Action& a) { mAction.Remove(a); }
    static size_t ListenerCount() { return mAction.Count(); }
    static void Trigger(Args... args) { mAction(args...); }

private:
    static inline Multicast<Args...> mAction;
};

// A weapon of this kind is to be mounted.
struct AddWeaponEvent : ArgEvent<AddWeaponEvent, PlayerWeaponType> {};
// Seconds left in the run, once a second.
struct UICounterEvent : ArgEvent<UICounterEvent, int> {};
struct FirstLevelUpgradeEvent : ArgEvent<FirstLevelUpgradeEvent, PlayerWeaponType, PlayerWeaponBase*> {};

}  // namespace game
