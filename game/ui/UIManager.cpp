/*
 * Drives the screens around a run: it shows one page at a time, copies health, experience and
 * coins into bars and labels, types out banner messages and runs the card menus. Awake registers
 * the listeners and OnDestroy removes them; in between, control comes in through events, button
 * handlers and the key check in Update. A card menu opens at once or waits in pendingMenus; a page
 * change puts an open one back at the head of that line, and a pick, a resume or a revive opens
 * the next. Closing a menu goes through DropCardMenu, which restores the time scale recorded when
 * it opened.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Tween.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/platform/SDKManager.h"
#include "game/run/GameProcessManager.h"
#include "game/ui/UISourceManager.h"
#include "game/upgrades/UpgradeRule.h"

namespace game {

namespace {

// Caps the slots a menu uses: further rules or widgets beyond the third are ignored.
constexpr int kCardCount = 3;
// Valid rarities run from 0 to 3; each is also the index of a child in a card's background.
constexpr int kRarityCount = 4;
constexpr float kBannerFadeInSeconds = 0.1f;
constexpr float kBannerTypeSeconds = 2.0f;
// Counted from the start of the message, not from the end of its typing. Two of the four seconds
// go to typing, and with the two-second fade the banner is gone about six seconds after it began.
constexpr float kBannerHoldSeconds = 4.0f;
constexpr float kBannerFadeOutSeconds = 2.0f;

// This helper and SetText skip a reference that holds nothing, so a scene may leave out a widget
// without each caller having to test for it.
void SetActive(const vk::Ref<vk::GameObject>& object, bool active) {
    if (vk::GameObject* o = object.Get()) o->SetActive(active);
}

bool Shown(const vk::Ref<vk::GameObject>& object) { return object && object->ActiveSelf(); }

void SetText(const vk::Ref<vk::Text>& label, std::string text) {
    if (vk::Text* t = label.Get()) t->text = std::move(text);
}

vk::Button* ButtonOf(const TransformRef& t) { return t ? t->gameObject().GetComponent<vk::Button>() : nullptr; }

// The fade's getter and setter hold a reference instead of a pointer, so a tween step that comes
// after the label is gone reads a zero colour and writes nothing.
std::function<vk::Color()> BannerColour(const vk::Ref<vk::Text>& label) {
    return [label] { return label ? label->color : vk::Color(0.0f); };
}
std::function<void(const vk::Color&)> SetBannerColour(const vk::Ref<vk::Text>& label) {
    return [label](const vk::Color& c) {
        if (label) label->color = c;
    };
}

// Looked up at each press and not kept, as the manager can change between presses. A null result
// has already been logged, so the caller just skips its action.
GameProcessManager* RunManager(const char* what) {
    GameProcessManager* run = GameProcessManager::Instance();
    if (!run) vk::log::Error(std::string("No run manager in the scene for the ") + what + " button");
    return run;
}

// A toggle is on while its saved switch holds 0.
void BindToggle(const vk::Ref<vk::Toggle>& toggle, const char* key) {
    vk::Toggle* t = toggle.Get();
    if (!t) return;
    // Set before the handler is added, so loading the saved state does not write it back. A saved
    // 1 shows the toggle off, and switching it on then stores 0.
    t->SetIsOn(PrefsStorage::LoadPrefsData_Int(key) == 0);
    // The handler owns a copy of the key's text and does not depend on how long the caller's
    // pointer stays valid.
    const std::string name = key;
    t->onValueChanged.Add([name](bool on) { PrefsStorage::SetPrefsData_Int(name, on ? 0 : 1); });
}

}  // namespace

// Levels outside the table use its nearest end: with five entries, level 9 reads entry 4 and level
// -2 reads entry 0. An empty table gives 0, which UpdatePlayerExpBar treats as a bar without a
// range.
int ExpRequiredForLevel(int level) {
    const std::vector<int>& table = ModelGamePlay::ExpLevelUpRequire;
    if (table.empty()) return 0;
    return table[size_t(std::clamp(level, 0, int(table.size()) - 1))];
}

UIManager* UIManager::Instance() { return instance.Get(); }

void UIManager::Awake() {
    instance.Claim(*this);
    RegisterEvent();
}

void UIManager::Start() {
    ShowUIPageStart();
    InitOptionMenuToggle();
}

void UIManager::OnDestroy() {
    // A scene load that takes an open menu away gives back the time scale the menu took.
    DropCardMenu();
    UnRegisterEvent();
    instance.Release(*this);
}

// Each event or value listener added here has its removal in UnRegisterEvent, so the two lists
// must be changed together. The button handlers are not removed there; they capture references
// that can be tested, or nothing at all.
void UIManager::RegisterEvent() {
    GameStartEvent::RegisterAfter({this, &UIManager::OnGameStarted});
    GameStartEvent::RegisterAfter({this, &UIManager::InitBar});
    GameFailEvent::Register({this, &UIManager::ShowUIPageFail});
    GameWinEvent::Register({this, &UIManager::ShowUIPageWin});
    UICounterEvent::Register({this, &UIManager::CounterTextShow});
    ModelGamePlay::PlayerHealth.OnValueChanged += {this, &UIManager::UpdatePlayerHealth};
    ModelGamePlay::ExpPlayer.OnValueChanged += {this, &UIManager::UpdatePlayerExpBar};
    ModelGamePlay::CoinNum.OnValueChanged += {this, &UIManager::UpdateCoinNum};
    if (CoinNumFailPage) ModelGamePlay::CoinNum.OnValueChanged += {this, &UIManager::UpdateCoinNumFailPage};
    ModelGamePlay::CoinNum.OnValueChanged += {this, &UIManager::UpdateCoinNumWinPage};
    AddButtonHandlers();
    ReviveEvent::Register({this, &UIManager::OnPlayerRevive});
}

void UIManager::UnRegisterEvent() {
    GameStartEvent::UnRegisterAfter({this, &UIManager::OnGameStarted});
    GameStartEvent::UnRegisterAfter({this, &UIManager::InitBar});
    GameFailEvent::UnRegister({this, &UIManager::ShowUIPageFail});
    GameWinEvent::UnRegister({this, &UIManager::ShowUIPageWin});
    UICounterEvent::UnRegister({this, &UIManager::CounterTextShow});
    // Only this manager's own listeners: the other displays of the run state keep theirs.
    ModelGamePlay::PlayerHealth.OnValueChanged -= {this, &UIManager::UpdatePlayerHealth};
    ModelGamePlay::ExpPlayer.OnValueChanged -= {this, &UIManager::UpdatePlayerExpBar};
    ModelGamePlay::CoinNum.OnValueChanged -= {this, &UIManager::UpdateCoinNum};
    ModelGamePlay::CoinNum.OnValueChanged -= {this, &UIManager::UpdateCoinNumFailPage};
    ModelGamePlay::CoinNum.OnValueChanged -= {this, &UIManager::UpdateCoinNumWinPage};
    ReviveEvent::UnRegister({this, &UIManager::OnPlayerRevive});
}

namespace {
// An end page's advert button goes for good. The buttons laid out with it stay where they are
// while the page shows, so the claim button does not move under the pointer; the column closes
// up the next time the page opens.
void HideAdvertButton(vk::Button& button) { button.gameObject().SetActive(false); }

// Without an advert service (a battle started without the opening's start-up) an advert button
// could only do nothing, so the end page shows without it.
void HideAdvertWithoutService(const vk::Ref<vk::Button>& button) {
    // The ActiveSelf test keeps a button that is already hidden from being logged and hidden again
    // at a later end page.
    if (!button || !button->gameObject().ActiveSelf() || SDKManager::Instance().HasRewardedVideos()) return;
    vk::log::Info("No advert service: the end page shows without its advert button");
    HideAdvertButton(*button);
}
}  // namespace

// Must run once per manager, because each call adds another set of handlers and one press would
// then act twice. The handlers test their references when pressed, since the manager or a button
// may be gone by then.
void UIManager::AddButtonHandlers() {
    vk::Ref<UIManager> self(this);
    if (vk::Button* start = ButtonOf(sBtnStart)) start->onClick.Add([] { GameStartEvent::Trigger(); });
    if (vk::Button* b = BtnFailClaim.Get())
        b->onClick.Add([] {
            if (GameProcessManager* run = RunManager("defeat claim")) run->ClaimGameFail();
        });
    if (vk::Button* b = BtnFailAds.Get()) {
        vk::Ref<vk::Button> button(b);
        b->onClick.Add([button] {
            GameProcessManager* run = RunManager("revive advert");
            if (!run) return;
            // Bound now: a reward that comes once this run has moved on is dropped.
            SDKManager::Instance().ShowRewardedVideo(BaseSDK::Placement::Revive, [reward = run->ReviveRewardAction(), button] {
                // The button is hidden only when the reward reports that it was applied; a dropped
                // reward leaves it in place.
                if (reward() && button) HideAdvertButton(*button);
            });
        });
    }
    if (vk::Button* b = BtnWinClaim.Get())
        b->onClick.Add([] {
            if (GameProcessManager* run = RunManager("victory claim")) run->ClaimGameWin();
        });
    if (vk::Button* b = BtnWinAds.Get()) {
        vk::Ref<vk::Button> button(b);
        b->onClick.Add([button] {
            GameProcessManager* run = RunManager("double reward advert");
            if (!run) return;
            // As with the revive, the reward action is created at the press, before the video
            // starts, and the button is hidden only if that action returns true.
            SDKManager::Instance().ShowRewardedVideo(BaseSDK::Placement::DoubleReward, [reward = run->DoubleRewardAction(), button] {
                if (reward() && button) HideAdvertButton(*button);
            });
        });
    }
    if (vk::Button* b = BtnPause.Get())
        b->onClick.Add([self] {
            if (self) self->PauseRun();
        });
    if (vk::Button* b = BtnResume.Get())
        b->onClick.Add([self] {
            if (self) self->ResumeRun();
        });
    if (vk::Button* b = BtnQuit.Get())
        b->onClick.Add([] {
            if (GameProcessManager* run = RunManager("quit")) run->GameQuit();
        });
}

// The page change comes first because it may drop an open card menu and restore that menu's time
// scale; GamePause then runs after the restore and not before it.
void UIManager::PauseRun() {
    vk::log::Info("Pause");
    ShowUIPagePause();
    if (GameProcessManager* run = RunManager("pause")) run->GamePause();
}

// The order matters: a waiting menu cannot open until the pause page is hidden, and it records the
// time scale it finds, so it must come after GameResume. Opened earlier, it would record the scale
// from before the resume.
void UIManager::ResumeRun() {
    vk::log::Info("Resume");
    ShowUIPageGame();
    if (GameProcessManager* run = RunManager("resume")) run->GameResume();
    OpenPendingMenu();   // a level-up that came during the pause
}

void UIManager::Update() {
    using vk::Input;
    // A card menu over the game page does not count as running, so neither a lost focus nor the
    // back key pauses under it. The key then does nothing, as no pause or options page is showing
    // either.
    const bool running = Shown(PageGame) && !Shown(UpgradeMenu);
    if (Input::FocusLost() && running) {
        PauseRun();
        return;
    }
    const bool back = Input::GetKeyDown(vk::Key::Escape) || Input::GetGamepadButtonDown(vk::GamepadButton::Start);
    // A page opened in this same frame ignores the key, so one press cannot both open a page and
    // leave it again.
    if (!back || pageShownFrame == vk::Time::FrameCount()) return;
    if (running) PauseRun();
    else if (Shown(PagePause)) ResumeRun();
    else if (Shown(PageOption)) ShowUIPageStart();
}

// Called once, from Start; a second call would add every handler here again.
void UIManager::InitOptionMenuToggle() {
    vk::Ref<UIManager> self(this);
    if (vk::Button* b = ButtonOf(sBtnOption))
        b->onClick.Add([self] {
            if (self) self->ShowUIPageOption();
        });
    if (vk::Button* b = BtnOptionClose.Get())
        b->onClick.Add([self] {
            if (self) self->ShowUIPageStart();
        });
    BindToggle(TgSound, PrefsStorage::PrefsName::iSoundActive);
    BindToggle(TgMusic, PrefsStorage::PrefsName::iMusicActive);
    BindToggle(TgRedBlood, PrefsStorage::PrefsName::iRedBloodActive);
}

// Pages ----------------------------------------------------------------------------------------

void UIManager::ShowPage(const vk::Ref<vk::GameObject>& page) {
    // Pages are told apart by the address of the member, so callers must pass the field itself. A
    // copied reference would match no entry, and the health bars would stay hidden even for the
    // game page.
    for (const vk::Ref<vk::GameObject>* p : {&PageStart, &PageFail, &PageWin, &PageGame, &PagePause, &PageOption})
        if (p != &page) SetActive(*p, false);
    SetActive(page, true);
    pageShownFrame = vk::Time::FrameCount();
    // A page's rows and columns are laid out as it opens and hold still while it shows (their
    // groups are switched off in the scene, so no frame moves a button under the pointer).
    if (vk::GameObject* shown = page.Get())
        for (vk::LayoutGroup* group : shown->GetComponentsInChildren<vk::LayoutGroup>(true)) group->Rebuild();
    // An open menu goes back to the head of the line and opens again once the game page shows.
    if (std::optional<PendingMenu> dropped = DropCardMenu()) pendingMenus.push_front(std::move(*dropped));
    SetActive(UIHealthBar, &page == &PageGame);
}

void UIManager::ShowUIPageStart() { ShowPage(PageStart); }
void UIManager::ShowUIPageGame() { ShowPage(PageGame); }
// A defeat keeps the menus in line for the revive; a victory ends the run for good.
void UIManager::ShowUIPageFail() {
    // Done before ShowPage, whose layout rebuild then arranges the column without the advert
    // button. Hidden afterwards, it would leave a gap while the page shows.
    HideAdvertWithoutService(BtnFailAds);
    ShowPage(PageFail);
}
void UIManager::ShowUIPageWin() {
    HideAdvertWithoutService(BtnWinAds);
    ShowPage(PageWin);
    // Cleared after ShowPage, because that call can push an open menu back into the line; clearing
    // first would leave that menu waiting.
    pendingMenus.clear();
}
void UIManager::ShowUIPagePause() { ShowPage(PagePause); }
void UIManager::ShowUIPageOption() { ShowPage(PageOption); }
// The game page must replace the defeat page first, since OpenPendingMenu does nothing while the
// defeat page is showing.
void UIManager::OnPlayerRevive() {
    ShowUIPageGame();
    OpenPendingMenu();   // the menus the defeat interrupted
}
// A run that ended while it started keeps its end page.
void UIManager::OnGameStarted() {
    if (!Shown(PageFail) && !Shown(PageWin)) ShowUIPageGame();
}

// Bars and counters ----------------------------------------------------------------------------

void UIManager::InitBar() {
    const int maxHealth = ModelGamePlay::PlayerMaxHealht;
    if (vk::Slider* bar = PlayerHealthBar.Get()) {
        // The range is set before the value because the bar keeps its value within it: 120 written
        // to a bar still capped at 100 would stop at 100.
        bar->SetMinValue(0.0f);
        bar->SetMaxValue(float(maxHealth));
        bar->SetValue(bar->MaxValue());
    }
    SetText(PlayerHealthText, std::to_string(maxHealth) + "/" + std::to_string(maxHealth));
    if (vk::Slider* bar = ExpBar.Get()) {
        bar->SetMaxValue(float(ExpRequiredForLevel(ModelGamePlay::PlayerLevel.Value())));
        bar->SetValue(0.0f);
    }
    SetText(ExpText, "0%");
}

void UIManager::UpdatePlayerHealth(int playerCurrentHealth) {
    if (vk::Slider* bar = PlayerHealthBar.Get()) bar->SetValue(float(playerCurrentHealth));
    SetText(PlayerHealthText,
            std::to_string(playerCurrentHealth) + "/" + std::to_string(ModelGamePlay::PlayerMaxHealht));
}

void UIManager::UpdatePlayerExpBar(int playerCurrExp) {
    vk::Slider* bar = ExpBar.Get();
    // The percentage is derived from the bar, so without a bar the label is left as it is.
    if (!bar) return;
    bar->SetValue(float(playerCurrExp));
    // Taken from the bar's value, which the bar keeps within its range. A bar without a range yet
    // (no level table) reads 0%.
    const float max = bar->MaxValue();
    // For example, 30 of 80 is 37.5, which lround takes to 38%; 90 of 80 is held at the bar's
    // maximum and reads 100%.
    const float percent = max > 0.0f ? bar->Value() / max * 100.0f : 0.0f;
    SetText(ExpText, std::to_string(std::lround(percent)) + "%");
}

void UIManager::UpdateCoinNum(int coinNum) { SetText(CoinNum, std::to_string(coinNum)); }
void UIManager::UpdateCoinNumFailPage(int coinNum) { SetText(CoinNumFailPage, std::to_string(coinNum)); }
void UIManager::UpdateCoinNumWinPage(int coinNum) { SetText(CoinNumWinPage, std::to_string(coinNum)); }

void UIManager::CounterTextShow(int time) {
    // The time is in whole seconds: 125 shows as 2:05. Minutes are not carried into hours, so 3700
    // shows as 61:40.
    const int minutes = time / 60;
    const int seconds = time % 60;
    // The stream is reused, and it takes both calls to reset it: str empties the text, while clear
    // resets only the error flags.
    builderCounter.str("");
    builderCounter.clear();
    builderCounter << minutes << ":";
    if (seconds <= 9) builderCounter << "0";
    builderCounter << seconds;
    SetText(Counter, builderCounter.str());
}

void UIManager::ShowNodeDescription(const std::string& description) {
    vk::Text* banner = NodeDescription.Get();
    if (!banner) {
        vk::log::Error("The interface has no banner for the message \"" + description + "\"");
        return;
    }
    // The earlier message goes at once, fade and typing included.
    StopRoutine(nodeFade);
    bannerFadeIn.Kill();
    bannerTyping.Kill();
    bannerFadeOut.Kill();
    vk::Ref<vk::Text> label(banner);
    bannerFadeIn = vk::tween::Fade(BannerColour(label), SetBannerColour(label), 1.0f, kBannerFadeInSeconds).SetTarget(*banner);
    banner->richText = true;
    banner->text = "";
    bannerTyping = vk::tween::Typewriter(
                       [label](const std::string& s) {
                           if (label) label->text = s;
                       },
                       description, kBannerTypeSeconds)
                       .SetTarget(*banner);
    // The handle is kept so that a newer message can stop this wait; otherwise the old countdown
    // would fade out the new text early.
    nodeFade = StartRoutine(NodeFadeOut());
}

vk::Routine UIManager::NodeFadeOut() {
    co_await vk::WaitForSeconds(kBannerHoldSeconds);
    // Taken after the wait, as the banner may have gone in the meantime.
    vk::Ref<vk::Text> label = NodeDescription;
    if (!label) co_return;
    bannerFadeOut =
        vk::tween::Fade(BannerColour(label), SetBannerColour(label), 0.0f, kBannerFadeOutSeconds).SetTarget(*label.Get());
}

void UIManager::DebugUI(const std::string& text) { SetText(DebugText, text); }

// Card menus -----------------------------------------------------------------------------------

void UIManager::ShowUpgradeMenu(const std::vector<std::shared_ptr<UpgradeRule>>& rules) { ShowCardMenu(rules, false); }

void UIManager::ShowGetWeaponMenu(const std::vector<std::shared_ptr<UpgradeRule>>& rules) { ShowCardMenu(rules, true); }

// The open menu counts too, so a second request waits for the pick. PickCard closes its menu
// before it asks for the next one, which is why that call gets through.
bool UIManager::CardMenuMustWait() const {
    return openMenu.has_value() || Shown(PagePause) || Shown(PageFail) || Shown(PageWin);
}

bool UIManager::PausePageShown() const { return Shown(PagePause); }

void UIManager::ShowCardMenu(const std::vector<std::shared_ptr<UpgradeRule>>& rules, bool weaponGrant) {
    // A menu over an open one would add its cards' handlers to the open one's: one tap would
    // apply a card of each. It waits its turn instead, as it does under the pause page.
    if (CardMenuMustWait() || !pendingMenus.empty()) {
        // A request also joins the line when others are waiting and nothing blocks it, which keeps
        // menus in the order they were asked for.
        pendingMenus.push_back({rules, weaponGrant});
        return;
    }
    OpenCardMenu(rules, weaponGrant);
}

void UIManager::OpenPendingMenu() {
    // The check is made here so that callers may ask at any time. One call opens at most one menu;
    // the rest follow from PickCard, one per pick.
    if (pendingMenus.empty() || CardMenuMustWait()) return;
    PendingMenu next = std::move(pendingMenus.front());
    pendingMenus.pop_front();
    OpenCardMenu(next.rules, next.weaponGrant);
    // Its caller paused the game when it asked; that pause has been given back since.
    vk::Time::SetTimeScale(0.0f);
}

void UIManager::OpenCardMenu(const std::vector<std::shared_ptr<UpgradeRule>>& rules, bool weaponGrant) {
    // The shortest widget list sets the number of slots, so one index is valid in all of them.
    // With three of everything but two titles, the error is logged and the menu opens with two
    // cards.
    const size_t slots = std::min({size_t(kCardCount), Descriptions.size(), Titles.size(), ImagesUpgrade.size(),
                                   FillBackgrounds.size(), BtnsUpgrade.size()});
    if (rules.size() < size_t(kCardCount) || slots < size_t(kCardCount))
        vk::log::Error("The card menu needs three cards and three card slots; it has " + std::to_string(rules.size()) +
                       " cards and " + std::to_string(slots) + " slots");
    // Keeps its own copy of the list so that a page change can queue the same menu again.
    // Reopening calls GetDescription anew, so a card with a random target may then choose a
    // different one.
    openMenu = PendingMenu{rules, weaponGrant};
    // Read before OpenPendingMenu sets the scale to 0, so closing a menu from the line gives back
    // the scale from before that stop.
    timeScaleBeforeMenu = vk::Time::TimeScale();
    SetActive(UpgradeMenu, true);
    // Hidden while the cards are up; PickCard shows it again.
    SetActive(PlayerHealthGO, false);
    const UISourceManager* icons = GetComponent<UISourceManager>();
    vk::Ref<UIManager> self(this);
    for (size_t i = 0; i < std::min(slots, rules.size()); ++i) {
        UpgradeRule* rule = rules[i].get();
        if (!rule) {
            vk::log::Error("The card menu was given an empty card at place " + std::to_string(i));
            continue;
        }
        // The description first: a card with a random target chooses it there, and its title and
        // icon follow that choice.
        SetText(Descriptions[i], rule->GetDescription());
        SetText(Titles[i], rule->GetTitle());
        if (vk::Image* image = ImagesUpgrade[i].Get())
            image->sprite = icons ? icons->GetImageByName(rule->GetTextureName()) : nullptr;
        // Weapon cards take background 0 whatever their rarity. Other cards take the background of
        // their rarity, and a value outside 0 to 3 leaves the slot's background as it was.
        if (weaponGrant) SetGamePlayUpgradeBacks(FillBackgrounds[i].Get(), 0);
        else if (rule->rarity >= 0 && rule->rarity < kRarityCount)
            SetGamePlayUpgradeBacks(FillBackgrounds[i].Get(), rule->rarity);
        vk::Button* button = BtnsUpgrade[i].Get();
        if (!button) continue;
        // The handler shares ownership of the card, so the card outlives the caller's list and the
        // copy in openMenu.
        std::shared_ptr<UpgradeRule> picked = rules[i];
        button->onClick.Add([self, picked, weaponGrant] {
            // If the manager has gone by the time of the click, the card still takes effect, but
            // no menu is closed and nothing else follows.
            if (UIManager* ui = self.Get()) ui->PickCard(picked, weaponGrant);
            else picked->EffectAction();
        });
    }
}

// The effect runs while the menu still counts as open, so a menu it asks for joins the line and
// opens in the last step. The card parameter refers to the click handler's own copy, which
// CloseUpgradeMenu clears, so it must not be used after that call.
void UIManager::PickCard(const std::shared_ptr<UpgradeRule>& card, bool weaponGrant) {
    card->EffectAction();
    CloseUpgradeMenu();
    if (GameAudioManager* audio = GameAudioManager::Instance.Get()) audio->PlayAudio(AudioIndex::UIUpgradeBtnClicked);
    SetActive(PlayerHealthGO, true);
    if (weaponGrant) {
        if (GameProcessManager* run = RunManager("weapon card")) run->GetWeapon();
    }
    // Last, so that a following menu stops time after the weapon step has run and hides the health
    // display that was just shown again.
    OpenPendingMenu();
}

void UIManager::SetGamePlayUpgradeBacks(vk::Transform* fillBack, int index) {
    if (!fillBack) return;
    // All children go off before one comes on, so a background left from an earlier menu cannot
    // stay. Index 1 leaves only the second child on; an index past the last child leaves none.
    for (vk::Transform* child : fillBack->Children()) child->gameObject().SetActive(false);
    if (index < fillBack->ChildCount()) fillBack->GetChild(index)->gameObject().SetActive(true);
}

std::optional<UIManager::PendingMenu> UIManager::DropCardMenu() {
    SetActive(UpgradeMenu, false);
    // Clears every handler on these buttons, whoever added it, so nothing permanent may be
    // attached to them. Without this, the next menu's handlers would join the old ones.
    for (const vk::Ref<vk::Button>& b : BtnsUpgrade)
        if (vk::Button* button = b.Get()) button->onClick.Clear();
    std::optional<PendingMenu> dropped = std::move(openMenu);
    // Moving from an optional leaves it engaged with a moved-from value, so without the reset the
    // menu would still count as open and block the line.
    openMenu.reset();
    // Only a menu that was open has a scale to give back. ShowPage calls this at every page
    // change, and an unconditional restore would bring back a stale value.
    if (dropped) vk::Time::SetTimeScale(timeScaleBeforeMenu);
    return dropped;
}

// A card or a level-up may have changed the level, so the experience bar takes its new range here;
// UpdatePlayerExpBar writes only the value.
void UIManager::CloseUpgradeMenu() {
    DropCardMenu();
    if (vk::Slider* bar = ExpBar.Get())
        bar->SetMaxValue(float(ExpRequiredForLevel(ModelGamePlay::PlayerLevel.Value())));
}

}  // namespace game
