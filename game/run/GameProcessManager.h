#pragma once
// The run manager: carries one run from the start button to the claim. It counts the 600-second
// countdown down in one-second steps of game time (UICounterEvent each second, GameWinEvent at 0),
// keeps the run's coin wallet, ends the run on victory or defeat, revives the mecha after the
// rewarded advert, doubles or claims the coins, pauses, resumes and quits, and loads the
// experience table.
//
// Coins: CoinNum starts at the saved coins and is the wallet shown during the run. The double
// reward doubles what this run earned (saved coins at the start + 2 x earned), once; both the
// double reward and the claim store the wallet as the saved coins, so a claim after the reward
// stores the same. Nothing is stored for a run that never started, and sums hold at the int
// range's ends. The advert rewards are bound to the run that asked for them (DoubleRewardAction,
// ReviveRewardAction): one that arrives after the run has moved on is logged and dropped.
//
// Cards: the card pools are made once when the manager is created, with the level labels of the
// table "MechaData/LevelAndUpgrade" (row n for level n, the last row past the end). Every write of
// the player's level draws three cards and pauses the game (time scale 0) while the interface
// shows them: weapon cards while a weapon mount is free, else the pool the level's label names
// ("Level01".."Level04", "Mecha", "SF"). The shield pick-up asks for three mecha cards. Extra
// weapons bought as permanent upgrades (at most 6) come as weapon menus, the first 4 s of play
// into the run, each next one 1 s of play after the previous pick (the interface calls GetWeapon
// after every pick). Picking a card resumes the game; when there is no interface to show a menu,
// the manager logs it and the game goes on unpaused. Once the run has ended in victory or defeat
// (until a revive or the next start) no draw opens a menu or touches the time scale: the levels
// credited meanwhile (orbs in flight) and a weapon pass cut short are owed, and a revive gives
// them (the interface keeps the menus the defeat took off the screen for the revive too).
//
// Time scale: a run's start and a revive play at time scale 1, unless the pause page shows.
// Closing the game while an end page waits for its claim stores what the claim would store.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/upgrades/UpgradeRule.h"

namespace vk {
enum class Key;
}

namespace game {

class GameProcessManager : public vk::Component {
public:
    static constexpr int kSecondsInGame = 600;

    // The live run manager, or nullptr.
    static GameProcessManager* Instance();
    // The keyboard's debug keys work only when the game was started with the developer flag, and
    // only with Ctrl held, so that the steering keys stay steering keys.
    static inline bool DeveloperKeys = false;
    // A debug key pressed in this frame: the flag is on and `key` went down with Ctrl held (held
    // when it went down, so a chord typed within one frame counts too).
    static bool DeveloperKeyDown(vk::Key key);
    // The steering axis ("Horizontal", "Vertical"): with the debug keys on, a letter pressed with
    // Ctrl is a debug key and does not walk the mecha.
    static float SteeringAxis(const char* name);

    void GamePause();
    void GameResume();
    void GameQuit();
    // Claim buttons of the defeat and victory pages: store the coins and load the battle anew.
    void ClaimGameFail();
    void ClaimGameWin();
    // The defeat page's reward: revive and go on from where the countdown stood.
    void ClaimGameFailAfterAds();
    // The victory page's reward: double the run's coins (once per run).
    void ClaimGameWinAfterAds();
    // The reward actions to hand to the rewarded advert, bound to this run as it stands now: they
    // grant (and return true) only while the run is still the one that ended then, neither
    // claimed, revived nor ended again since, nor the battle loaded anew; otherwise they log
    // and drop the reward.
    std::function<bool()> DoubleRewardAction();
    std::function<bool()> ReviveRewardAction();
    // Stops every routine of every component of every active object.
    void StopAllCoroutinesOnAllObjects();

    int RecordCounter() const { return recordCounter_; }
    // The saved coins when this run started.
    int CoinsAtStart() const { return coinsAtStart_; }

    // Three cards of the set in random order (rarity plays no part); the set is not changed.
    UpgradeList GetThreeUpgrades(const UpgradeList& upgradeSet);
    // The weapon cards to offer: with the rocket pod mounted all four in their order (so a menu
    // shows rifle, machine gun and grenade launcher), otherwise num of them in random order.
    UpgradeList GetUpgrades_AddWeapon(int num);
    // One pass of the extra-weapon grants: 1 s of play, then the next weapon menu, if one is owed.
    void GetWeapon();

    // Where the card menus go. Unset, they go to the interface manager; a test may set its own.
    struct MenuView {
        std::function<void(const UpgradeList&)> ShowUpgradeMenu;
        std::function<void(const UpgradeList&)> ShowGetWeaponMenu;
    };
    MenuView Menus;

    const std::vector<std::string>& LevelLabels() const { return upgradeRule_; }
    // Weapon menus still owed this run.
    int WeaponCounter() const { return weaponCounter_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void RegisterEvent();
    void UnRegisterEvent();
    void InitData();
    void StartGameProcess();
    void EndGameProcess();
    void PlayAudioWin();
    void OnRevive();
    void PlayAtNormalTimeScale();
    // The revive's share of the upgrades the end of the run held back.
    void GiveOwedUpgrades();
    void StoreCoins();
    std::function<bool()> BoundReward(const char* what, void (GameProcessManager::*grant)());
    vk::Routine Counter();
    void DebugKeys();

    void InitUpgrades();
    void UpgradeByUpgradeRule(int level);
    void UpgradeMecha();
    void UpgradeSF();
    // False (logged) when no menu can be shown: then nothing pauses.
    bool CanShowMenus();
    void ShowUpgradeMenu(const UpgradeList& cards);
    void ShowGetWeaponMenu(const UpgradeList& cards);
    vk::Routine GetWeaponAtStart();
    vk::Routine GetWeaponPass();

    int secondsInGame_ = kSecondsInGame;
    int recordCounter_ = 0;
    vk::RoutineHandle gameCounter_;

    UpgradeList firstUpgrades_, secondUpgrades_, thirdUpgrades_, fourthUpgrades_, mechaUpgrades_, addUpgrades_;
    std::vector<std::string> upgradeRule_;   // level labels, row n for level n
    int weaponCounter_ = 0;
    vk::RoutineHandle weaponPass_;    // the 3 s before the first weapon menu, or a pass's second
    bool weaponPassOwed_ = false;     // the end of the run cut a pass short
    std::vector<int> levelsOwed_;     // levels credited while the run had ended

    // The run's course, for the coins and the rewards.
    bool started_ = false;
    bool ended_ = false;     // from a victory or defeat until the revive or the next start
    int endings_ = 0;        // how often this run has ended
    bool doubled_ = false;
    bool claimed_ = false;
    int coinsAtStart_ = 0;
};

}  // namespace game
