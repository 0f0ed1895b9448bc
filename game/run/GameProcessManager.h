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
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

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
    void StoreCoins();
    vk::Routine Counter();
    void DebugKeys();

    bool isInstance_ = false;
    int secondsInGame_ = kSecondsInGame;
    int recordCounter_ = 0;
    vk::RoutineHandle gameCounter_;
};

}  // namespace game
