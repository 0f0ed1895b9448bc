#pragma once
// The battle's interface manager, on the interface canvas. It shows one of the six pages (start,
// game, pause, options, victory, defeat) at a time, turns the player's taps into the run's
// operations (the start button raises GameStartEvent; pause, resume, quit and claim go to the run
// manager; the two advert buttons ask the platform SDK for a rewarded video), follows the run on
// the typed channels and the run state's observable values (bars, counters, coin texts), and
// shows the level-up and weapon-grant card menus for the run manager.
//
// One card menu shows at a time. A menu asked for while another is open, or while the pause page
// or an end page shows, waits in line: the next one opens when the open one closes, at the resume
// or at the revive. Whatever takes an open menu off the screen (a pick, another page, the
// scene's end) gives back the time scale that was in force when the menu opened; a page that
// takes it puts it back at the head of the line, so the defeat page keeps it for the revive. A
// victory drops the menus still waiting.
//
// The keyboard and the pad: Escape (or the pad's Start) on the game page is the pause button, on
// the pause page the resume button, on the options page the close button; it does nothing under
// a card menu or on the other pages. A run on the game page pauses when the window loses focus.
//
// The start page's permanent-upgrade panels are their own component (placed with the panels);
// the fields naming them here are for the scene's wiring.
#include <deque>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/services/Tween.h"
#include "game/core/SceneInstance.h"
#include "game/core/TransformRef.h"

namespace vk {
class Button;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace vk

namespace game {

class UpgradeRule;

class UIManager : public vk::Component {
public:
    // The live manager, or nullptr.
    static UIManager* Instance();

    // Set in the scene.
    TransformRef PanelFirePower;
    TransformRef PanelSurvive;
    TransformRef PanelWeaponAdd;
    TransformRef PanelSupportingForce;
    TransformRef sBtnStart;     // carries a button
    TransformRef sBtnUpgrade;   // carries a button
    TransformRef sBtnOption;    // carries a button
    TransformRef sBtnAddCoin;
    TransformRef sCoinUI;

    vk::Ref<vk::GameObject> PageStart;
    vk::Ref<vk::GameObject> PageFail;
    vk::Ref<vk::GameObject> PageWin;
    vk::Ref<vk::GameObject> PageGame;
    vk::Ref<vk::GameObject> PagePause;
    vk::Ref<vk::GameObject> PageOption;

    vk::Ref<vk::Text> Counter;
    vk::Ref<vk::Text> CoinNum;
    vk::Ref<vk::Button> BtnPause;
    vk::Ref<vk::Button> BtnResume;
    vk::Ref<vk::Button> BtnQuit;
    vk::Ref<vk::Slider> PlayerHealthBar;
    vk::Ref<vk::Text> PlayerHealthText;
    vk::Ref<vk::GameObject> PlayerHealthGO;
    vk::Ref<vk::GameObject> UpgradeMenu;
    vk::Ref<vk::Slider> ExpBar;
    vk::Ref<vk::Text> ExpText;
    std::vector<vk::Ref<vk::Text>> Titles;
    std::vector<vk::Ref<vk::Text>> Descriptions;
    std::vector<vk::Ref<vk::Button>> BtnsUpgrade;
    std::vector<vk::Ref<vk::Image>> ImagesUpgrade;
    std::vector<TransformRef> FillBackgrounds;   // one child per rarity
    vk::Ref<vk::GameObject> UIHealthBar;
    vk::Ref<vk::Button> BtnOptionClose;
    vk::Ref<vk::Toggle> TgSound;
    vk::Ref<vk::Toggle> TgMusic;
    vk::Ref<vk::Toggle> TgRedBlood;
    vk::Ref<vk::Button> BtnFailClaim;
    vk::Ref<vk::Button> BtnFailAds;
    vk::Ref<vk::Text> CoinNumFailPage;   // optional
    vk::Ref<vk::Button> BtnWinClaim;
    vk::Ref<vk::Button> BtnWinAds;
    vk::Ref<vk::Text> CoinNumWinPage;
    vk::Ref<vk::Text> DebugText;
    vk::Ref<vk::Text> NodeDescription;   // the banner of area messages

    void ShowUIPageStart();
    // The level-up, pick-up and supporting-force card menu: cards 0 to 2 of `rules`.
    void ShowUpgradeMenu(const std::vector<std::shared_ptr<UpgradeRule>>& rules);
    // The weapon-grant menu of the permanent upgrades; a pick asks the run manager for the next.
    void ShowGetWeaponMenu(const std::vector<std::shared_ptr<UpgradeRule>>& rules);
    // Types an area message into the banner, which fades out 4 s after the last one. A new
    // message takes the banner over at once, whether the last one was typing or fading.
    void ShowNodeDescription(const std::string& description);
    void DebugUI(const std::string& text);
    // The pause page is up: the game stays paused whatever else starts.
    bool PausePageShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The pause and resume buttons' work; Escape, a pad's Start and the window's focus loss reach
    // it too.
    void PauseRun();
    void ResumeRun();
    void ShowUIPageGame();
    void ShowUIPageFail();
    void ShowUIPageWin();
    void ShowUIPagePause();
    void ShowUIPageOption();
    void ShowPage(const vk::Ref<vk::GameObject>& page);
    void OnPlayerRevive();
    void OnGameStarted();
    void InitOptionMenuToggle();
    void RegisterEvent();
    void UnRegisterEvent();
    void AddButtonHandlers();

    // Bars and counters.
    void InitBar();
    void UpdatePlayerHealth(int playerCurrentHealth);
    void UpdatePlayerExpBar(int playerCurrExp);
    void UpdateCoinNum(int coinNum);
    void UpdateCoinNumFailPage(int coinNum);
    void UpdateCoinNumWinPage(int coinNum);
    void CounterTextShow(int time);
    vk::Routine NodeFadeOut();

    // Card menus.
    struct PendingMenu {
        std::vector<std::shared_ptr<UpgradeRule>> rules;
        bool weaponGrant = false;
    };
    // A menu is open, or the pause page or an end page shows.
    bool CardMenuMustWait() const;
    void ShowCardMenu(const std::vector<std::shared_ptr<UpgradeRule>>& rules, bool weaponGrant);
    void OpenCardMenu(const std::vector<std::shared_ptr<UpgradeRule>>& rules, bool weaponGrant);
    // Opens the first waiting menu, pausing the game, unless a menu is open or the game is paused.
    void OpenPendingMenu();
    void PickCard(const std::shared_ptr<UpgradeRule>& card, bool weaponGrant);
    void SetGamePlayUpgradeBacks(vk::Transform* fillBack, int index);
    // Hides the menu and removes its cards' handlers; an open menu gives back the time scale it
    // took and is returned.
    std::optional<PendingMenu> DropCardMenu();
    void CloseUpgradeMenu();

    std::ostringstream builderCounter;
    vk::RoutineHandle nodeFade;
    // The banner's running fade-in, typing and fade-out; a new message stops them all.
    vk::Tween bannerFadeIn, bannerTyping, bannerFadeOut;

    std::optional<PendingMenu> openMenu;
    std::deque<PendingMenu> pendingMenus;
    // The frame a page last opened: the keys do not act again on a page a tap opened this frame.
    unsigned long long pageShownFrame = 0;
    float timeScaleBeforeMenu = 1.0f;

    static inline SceneInstance<UIManager> instance;
};

// Experience needed to leave `level`: its row of the table, the last row past the end, 0 for an
// empty table.
int ExpRequiredForLevel(int level);

}  // namespace game
