#pragma once
// The run manager: carries one run from the start button to the claim. It counts the 600-second
// countdown down in one-second steps of game time (UICounterEvent each second, GameWinEvent at 0),
// keeps the run's coin wallet, ends the run on victory or defeat, revives the mecha after the
// rewarded advert, doubles or claims the coins, pauses, resumes and quits, and loads the
// experience table.
//
// Coins: CoinNum starts at the saved coins and is the wallet shown during the run; the double
// reward doubles it; both the double reward and the claim store it as the saved coins, so a
// claim after the reward changes nothing more.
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
// (until a revive or the next start) no draw opens a menu or touches the time scale: experience
// credited late and weapon passes still waiting do nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/upgrades/UpgradeRule.h"

namespace game {

class GameProcessManager : public vk::Component {
public:
    static constexpr int kSecondsInGame = 600;

    // The live run manager, or nullptr.
    static GameProcessManager* Instance();
    // The keyboard's debug keys work only when the game was started with the developer flag.
    static inline bool DeveloperKeys = false;

    void GamePause();
    void GameResume();
    void GameQuit();
    // Claim buttons of the defeat and victory pages: store the coins and load the battle anew.
    void ClaimGameFail();
    void ClaimGameWin();
    // The defeat page's reward: revive and go on from where the countdown stood.
    void ClaimGameFailAfterAds();
    // The victory page's reward: double the run's coins.
    void ClaimGameWinAfterAds();
    // Stops every routine of every component of every active object.
    void StopAllCoroutinesOnAllObjects();

    int RecordCounter() const { return recordCounter_; }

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

private:
    void RegisterEvent();
    void UnRegisterEvent();
    void InitData();
    void StartGameProcess();
    void EndGameProcess();
    void PlayAudioWin();
    void OnRevive();
    void StoreCoins();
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
    bool runEnded_ = false;   // from a victory or defeat until the revive or the next start

    UpgradeList firstUpgrades_, secondUpgrades_, thirdUpgrades_, fourthUpgrades_, mechaUpgrades_, addUpgrades_;
    std::vector<std::string> upgradeRule_;   // level labels, row n for level n
    int weaponCounter_ = 0;
};

}  // namespace game
