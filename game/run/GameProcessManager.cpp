/*
 * Takes a run through its stages by events: Start triggers GameInitEvent for the experience table,
 * GameStartEvent sets up wallet, countdown and weapon menus, and the countdown's zero triggers
 * GameWinEvent. Victory and defeat both lead to EndGameProcess, which sets ended_; while it is
 * set, card draws by level and weapon passes are put down as owed, and ClaimGameFailAfterAds pays
 * them after the revive. Draws otherwise open a menu and set the time scale to 0. The flags
 * started_, ended_, claimed_ and doubled_ together with endings_ decide whether coins are stored
 * and rewards granted.
 */
#include "game/run/GameProcessManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Commands.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/ReadFromFile.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/services/Rounding.h"
#include "game/core/SceneInstance.h"
#include "game/core/TextUtils.h"
#include "game/ui/UIManager.h"
#include "game/upgrades/MechaUpgradeRules.h"
#include "game/upgrades/SupportingForceUpgrades.h"
#include "game/upgrades/WeaponUpgradeRules.h"

namespace game {

namespace {
SceneInstance<GameProcessManager> g_instance;

constexpr int kMaxWeaponMenus = 6;
constexpr float kFirstWeaponMenuDelay = 3.0f;   // then the pass's own second
constexpr float kWeaponMenuDelay = 1.0f;

// The set's cards ordered by one random key each (a stable sort), the first `count` of them.
UpgradeList Shuffled(const UpgradeList& set, size_t count) {
    // Each card gets its key once, before sorting, so the comparison stays consistent. The result
    // shares the card objects with the set, and a set smaller than count comes back whole: 2 cards
    // with count 3 give 2.
    std::vector<std::pair<float, std::shared_ptr<UpgradeRule>>> keyed;
    keyed.reserve(set.size());
    for (const auto& card : set) keyed.emplace_back(vk::Random::Global().Value(), card);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    UpgradeList out;
    for (size_t i = 0; i < keyed.size() && i < count; ++i) out.push_back(keyed[i].second);
    return out;
}

// Makes one new object per listed type, so a type named three times gives three separate cards.
template <class... Cards>
UpgradeList MakeCards() {
    return {std::make_shared<Cards>()...};
}

}  // namespace

GameProcessManager* GameProcessManager::Instance() { return g_instance.Get(); }

void GameProcessManager::Awake() {
    if (g_instance.Claim(*this)) InitUpgrades();
    RegisterEvent();
}

void GameProcessManager::OnDestroy() {
    UnRegisterEvent();
    g_instance.Release(*this);
}

void GameProcessManager::RegisterEvent() {
    GameInitEvent::Register({this, &GameProcessManager::InitData});
    GameStartEvent::Register({this, &GameProcessManager::StartGameProcess});
    GameFailEvent::Register({this, &GameProcessManager::EndGameProcess});
    GameWinEvent::Register({this, &GameProcessManager::EndGameProcess});
    GameWinEvent::Register({this, &GameProcessManager::PlayAudioWin});
    ModelGamePlay::PlayerLevel.OnValueChanged += {this, &GameProcessManager::UpgradeByUpgradeRule};
    MechaUpgradeEvent::Register({this, &GameProcessManager::UpgradeMecha});
    ReviveEvent::Register({this, &GameProcessManager::OnRevive});
}

void GameProcessManager::UnRegisterEvent() {
    GameInitEvent::UnRegister({this, &GameProcessManager::InitData});
    GameStartEvent::UnRegister({this, &GameProcessManager::StartGameProcess});
    GameFailEvent::UnRegister({this, &GameProcessManager::EndGameProcess});
    GameWinEvent::UnRegister({this, &GameProcessManager::EndGameProcess});
    GameWinEvent::UnRegister({this, &GameProcessManager::PlayAudioWin});
    ModelGamePlay::PlayerLevel.OnValueChanged -= {this, &GameProcessManager::UpgradeByUpgradeRule};
    MechaUpgradeEvent::UnRegister({this, &GameProcessManager::UpgradeMecha});
    ReviveEvent::UnRegister({this, &GameProcessManager::OnRevive});
}

// Awake has registered InitData by now; triggered before that, the event would pass this manager
// by and leave the experience table unread.
void GameProcessManager::Start() { GameInitEvent::Trigger(); }

void GameProcessManager::InitData() {
    ReadFromFile::CsvReader::ReadCSVFromResource(ReadFromFile::FileName::PlayerExpRequire,
                                                 ModelGamePlay::ExpLevelUpRequire);
    ReadFromFile::ClampColumn(ModelGamePlay::ExpLevelUpRequire, ReadFromFile::FileName::PlayerExpRequire,
                              "ExpRequire", 1, 1000000000);
}

void GameProcessManager::StartGameProcess() {
    ended_ = false;
    PlayAtNormalTimeScale();
    gameCounter_ = StartRoutine(Counter());
    coinsAtStart_ = PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin);
    started_ = true;
    ModelGamePlay::CoinNum.SetValue(coinsAtStart_);
    weaponCounter_ = PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::iAddWeaponAtStart);
    if (weaponCounter_ > 0) weaponPass_ = StartRoutine(GetWeaponAtStart());
}

void GameProcessManager::PlayAtNormalTimeScale() {
    const UIManager* ui = UIManager::Instance();
    // Behind an open pause page the time scale is left alone, so a revive does not set the game
    // going under it.
    if (!ui || !ui->PausePageShown()) vk::Time::SetTimeScale(1.0f);
}

vk::Routine GameProcessManager::Counter() {
    // A nonzero recordCounter_ means a countdown was cut short: after a defeat with 245 seconds
    // left, the revive's new routine goes on from 245 instead of 600.
    int timer = recordCounter_ != 0 ? recordCounter_ : secondsInGame_;
    // Each tick is due a whole second of game time after the previous one was due, not after the
    // frame it came on: frames that do not divide a second would otherwise stretch every second.
    double due = vk::Time::Elapsed();
    while (true) {
        if (timer <= 0) {
            GameWinEvent::Trigger();
            UICounterEvent::Trigger(0);
            co_return;
        }
        // With due at 10.0 the first tick is due at 11.0; if its frame comes at 11.02, the next
        // wait is 12.0 - 11.02 = 0.98 seconds, so lateness does not add up.
        due += 1.0;
        co_await vk::WaitForSeconds(float(due - vk::Time::Elapsed()));
        timer -= 1;
        UICounterEvent::Trigger(timer);
        recordCounter_ = timer;
    }
}

void GameProcessManager::EndGameProcess() {
    ended_ = true;
    ++endings_;
    if (vk::GameObject* area = vk::GameObject::Find(ModelName::BulletArea)) {
        // Pointers are gathered first, because returning a bullet may change the list of children
        // being walked.
        std::vector<vk::GameObject*> bullets;
        for (vk::Transform* child : area->transform().Children()) bullets.push_back(&child->gameObject());
        if (vk::PoolManager* pool = vk::PoolManager::Instance())
            for (vk::GameObject* b : bullets) pool->Return(b);
    }
    if (gameCounter_) StopRoutine(gameCounter_);
    // A weapon pass cut short is owed to the revive. (One waiting on its menu's pick goes on
    // from the pick: the interface keeps that menu for the revive.)
    if (weaponPass_) {
        StopRoutine(weaponPass_);
        weaponPassOwed_ = true;
    }
}

void GameProcessManager::OnRevive() { ended_ = false; }

void GameProcessManager::GiveOwedUpgrades() {
    if (weaponPassOwed_) {
        // Cleared before the call, since GetWeapon sets it again if the run has ended.
        weaponPassOwed_ = false;
        GetWeapon();
    }
    std::vector<int> levels;
    // The list is emptied before the replay, because UpgradeByUpgradeRule appends to levelsOwed_
    // when the run has ended, which would disturb a loop over it.
    levels.swap(levelsOwed_);
    for (int level : levels) UpgradeByUpgradeRule(level);
}

void GameProcessManager::PlayAudioWin() {
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get()) sounds->PlayAudio(AudioIndex::Victory);
}

void GameProcessManager::ClaimGameFailAfterAds() {
    vk::log::Info("广告奖励：复活");
    // The order matters: ended_ must be false before GiveOwedUpgrades, or its upgrades would be
    // owed again, and the time scale is set to 1 before it, since a later reset would undo the
    // pause of the menus it opens.
    ended_ = false;
    PlayAtNormalTimeScale();
    ReviveEvent::Trigger();
    for (vk::GameObject* b : vk::GameObject::FindAllWithTag(ModelTag::BulletEnemy)) vk::Destroy(b);
    for (vk::GameObject* b : vk::GameObject::FindAllWithTag(ModelTag::BulletPlayer)) vk::Destroy(b);
    gameCounter_ = StartRoutine(Counter());
    GiveOwedUpgrades();
}

void GameProcessManager::ClaimGameWinAfterAds() {
    if (doubled_ || claimed_ || !started_) {
        vk::log::Warning(std::string("Double reward refused: ") +
                         (doubled_ ? "this run's coins are doubled already" : claimed_ ? "the run is claimed" : "no run has started"));
        return;
    }
    vk::log::Info("广告奖励：获得双倍的奖励");
    doubled_ = true;
    // Starting at 500 with 620 in the wallet, earned is 120 and the wallet becomes 500 + 240 =
    // 740. A wallet below the start counts as 0 earned, and long long keeps the doubling from
    // overflowing int.
    const long long earned = std::max(0LL, static_cast<long long>(ModelGamePlay::CoinNum.Value()) - coinsAtStart_);
    ModelGamePlay::CoinNum.SetValue(vk::SaturatingAdd(coinsAtStart_, 2 * earned));
    StoreCoins();
}

std::function<bool()> GameProcessManager::DoubleRewardAction() {
    return BoundReward("double reward", &GameProcessManager::ClaimGameWinAfterAds);
}

std::function<bool()> GameProcessManager::ReviveRewardAction() {
    return BoundReward("revive", &GameProcessManager::ClaimGameFailAfterAds);
}

// Captures the present endings_ as the mark of this ending: an action made at ending 1 is refused
// once a revive and a second defeat have raised the count to 2. The text in what is kept as a bare
// pointer, so it must outlive the action; both callers pass string literals.
std::function<bool()> GameProcessManager::BoundReward(const char* what, void (GameProcessManager::*grant)()) {
    vk::Ref<GameProcessManager> self(this);
    return [self, ending = endings_, what, grant] {
        GameProcessManager* run = self.Get();
        if (!run || run->claimed_ || !run->ended_ || run->endings_ != ending) {
            vk::log::Warning(std::string("The ") + what + " advert's reward arrived after its run had moved on; dropped");
            return false;
        }
        (run->*grant)();
        return true;
    };
}

void GameProcessManager::StoreCoins() {
    // Before a start the wallet does not hold the saved coins: storing it would wipe them.
    if (!started_) {
        vk::log::Warning("No run has started: the saved coins are left as they are");
        return;
    }
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, ModelGamePlay::CoinNum.Value());
}

void GameProcessManager::ClaimGameFail() {
    StoreCoins();
    // Set so that OnApplicationQuit does not store again and a late advert reward is refused.
    claimed_ = true;
    vk::Engine& engine = vk::Engine::Current();
    engine.LoadScene(engine.ActiveSceneName());
}

void GameProcessManager::ClaimGameWin() { ClaimGameFail(); }

void GameProcessManager::OnApplicationQuit() {
    // Closing the game on an end page stores what its claim would have stored.
    if (!started_ || !ended_ || claimed_) return;
    vk::log::Info("The game closes before the run's coins were claimed: they are stored");
    StoreCoins();
    claimed_ = true;
}

void GameProcessManager::GamePause() { vk::Time::SetTimeScale(0.0f); }
void GameProcessManager::GameResume() { vk::Time::SetTimeScale(1.0f); }
void GameProcessManager::GameQuit() { vk::Engine::Current().RequestQuit(); }

void GameProcessManager::StopAllCoroutinesOnAllObjects() {
    // The search takes in this manager too, so its countdown and a waiting weapon pass stop with
    // the rest.
    for (vk::Component* c : vk::FindObjectsOfType<vk::Component>()) c->StopAllRoutines();
}

void GameProcessManager::Update() {
    if (DeveloperKeys) DebugKeys();
}

bool GameProcessManager::DeveloperKeyDown(vk::Key key) {
    using vk::Input;
    return DeveloperKeys && Input::GetKeyDown(key) && Input::PressedWithCtrl(key);
}

float GameProcessManager::SteeringAxis(const char* name) { return vk::Input::GetAxis(name, !DeveloperKeys); }

void GameProcessManager::DebugKeys() {
    using vk::Key;
    if (DeveloperKeyDown(Key::F)) ModelGamePlay::PlayerLevel.SetValue(ModelGamePlay::PlayerLevel.Value() + 1);
    if (DeveloperKeyDown(Key::S)) ModelGamePlay::CoinNum.SetValue(vk::SaturatingAdd(ModelGamePlay::CoinNum.Value(), 1));
    // A card menu to look at, without pausing.
    if (DeveloperKeyDown(Key::O) && CanShowMenus()) ShowUpgradeMenu(MakeCards<SecondLevel03, SecondLevel03, SecondLevel03>());
    if (DeveloperKeyDown(Key::D)) ModelGamePlay::PlayerHealth.SetValue(ModelGamePlay::PlayerHealth.Value() - 1000);
    // Changes only the saved coins: the running wallet keeps its value, and the next StoreCoins
    // that writes replaces the 2000.
    if (DeveloperKeyDown(Key::G)) PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 2000);
}

// --- cards -------------------------------------------------------------------------------------

void GameProcessManager::InitUpgrades() {
    firstUpgrades_ = MakeCards<FirstLevel01_MagazineExpansion, FirstLevel02_WaterCoolingUpgrade, FirstLevel03_AirDeflector,
                               FirstLevel04_StrongCharge, FirstLevel05_ExtendedBarrel, FirstLevel06_LubricatedTurret,
                               FirstLevel07_LightAmmunition, FirstLevel08_OpticalSight, FirstLevel09_GraupelProjectile>();
    secondUpgrades_ = MakeCards<SecondLevel02, SecondLevel03, SecondLevel04, SecondLevel05, SecondLevel06,
                                SecondLevel07, SecondLevel08>();
    thirdUpgrades_ = MakeCards<ThirdLevel02, ThirdLevel03, ThirdLevel04, ThirdLevel05, ThirdLevel06>();
    fourthUpgrades_ = MakeCards<FourthLevel01, FourthLevel02, FourthLevel03, FourthLevel04, FourthLevel05>();
    mechaUpgrades_.clear();
    for (int i = 0; i < MechaUpgradeRule::kCount; ++i) mechaUpgrades_.push_back(std::make_shared<MechaUpgradeRule>(i));
    addUpgrades_.clear();
    for (int i = 0; i < AddWeaponUpgradeRule::kCount; ++i)
        addUpgrades_.push_back(std::make_shared<AddWeaponUpgradeRule>(i));
    ReadFromFile::CsvReader::ReadCSVFromResource(ReadFromFile::FileName::LevelAndUpgrade, upgradeRule_);
}

UpgradeList GameProcessManager::GetThreeUpgrades(const UpgradeList& upgradeSet) { return Shuffled(upgradeSet, 3); }

UpgradeList GameProcessManager::GetUpgrades_AddWeapon(int num) {
    if (ModelGamePlay::WeaponRocketFilled) return addUpgrades_;
    // A negative num would turn into a huge size_t and bring every card; clamped to 0 it gives an
    // empty list.
    return Shuffled(addUpgrades_, size_t(std::max(num, 0)));
}

bool GameProcessManager::CanShowMenus() {
    // Callers ask this before they pause: the two show methods do nothing when they find neither a
    // callback nor an interface, and the game would stand at time scale 0 with no card to pick.
    // Without an interface both callbacks must be set; one is not enough.
    if ((Menus.ShowUpgradeMenu && Menus.ShowGetWeaponMenu) || UIManager::Instance()) return true;
    vk::log::Error("No interface to show the card menu in; the game goes on without the cards");
    return false;
}

void GameProcessManager::ShowUpgradeMenu(const UpgradeList& cards) {
    if (Menus.ShowUpgradeMenu) Menus.ShowUpgradeMenu(cards);
    else if (UIManager* ui = UIManager::Instance()) ui->ShowUpgradeMenu(cards);
}

void GameProcessManager::ShowGetWeaponMenu(const UpgradeList& cards) {
    if (Menus.ShowGetWeaponMenu) Menus.ShowGetWeaponMenu(cards);
    else if (UIManager* ui = UIManager::Instance()) ui->ShowGetWeaponMenu(cards);
}

// Draws cards for a level, called through PlayerLevel's OnValueChanged and by GiveOwedUpgrades.
// The checks run in order of precedence: an ended run, a missing interface, a free weapon mount,
// and only then the level table, so an empty table matters only once the mounts are filled.
void GameProcessManager::UpgradeByUpgradeRule(int level) {
    if (ended_) {
        // Credited on an end page (an orb in flight): the revive offers it.
        if (started_) levelsOwed_.push_back(level);
        return;
    }
    if (!CanShowMenus()) return;
    if (!ModelGamePlay::WeaponFilled) {
        ShowUpgradeMenu(GetUpgrades_AddWeapon(3));
        vk::Time::SetTimeScale(0.0f);
        return;
    }
    if (upgradeRule_.empty()) {
        vk::log::Error("The level table \"" + std::string(ReadFromFile::FileName::LevelAndUpgrade) +
                       "\" has no rows; no cards for level " + std::to_string(level));
        return;
    }
    // The clamp keeps the index inside the table: with 30 rows, level 12 reads row 12, level 35
    // reads row 29 and level -1 reads row 0. It needs at least one row, which was checked above.
    const std::string& label = upgradeRule_[size_t(std::clamp(level, 0, int(upgradeRule_.size()) - 1))];
    const UpgradeList* pool = label == "Level01"  ? &firstUpgrades_
                              : label == "Level02" ? &secondUpgrades_
                              : label == "Level03" ? &thirdUpgrades_
                              : label == "Level04" ? &fourthUpgrades_
                              : label == "Mecha"   ? &mechaUpgrades_
                                                   : nullptr;
    if (pool) {
        ShowUpgradeMenu(GetThreeUpgrades(*pool));
        vk::Time::SetTimeScale(0.0f);
    } else if (label == "SF") {
        UpgradeSF();
    } else {
        vk::log::Error("Level " + std::to_string(level) + " has the label \"" + TextUtils::Escaped(label) +
                       "\", which names no cards; no menu and no pause");
    }
}

void GameProcessManager::UpgradeSF() {
    // Two of each kind with three drawn means both kinds always appear, split two to one.
    const UpgradeList cards{std::make_shared<UpgradeSupportingForceCapacity>(), std::make_shared<UpgradeSupportingForce>(),
                            std::make_shared<UpgradeSupportingForceCapacity>(), std::make_shared<UpgradeSupportingForce>()};
    ShowUpgradeMenu(GetThreeUpgrades(cards));
    vk::Time::SetTimeScale(0.0f);
}

void GameProcessManager::UpgradeMecha() {
    // A draw asked for after the run has ended is dropped here, not owed as a level is.
    if (ended_ || !CanShowMenus()) return;
    ShowUpgradeMenu(GetThreeUpgrades(mechaUpgrades_));
    vk::Time::SetTimeScale(0.0f);
}

vk::Routine GameProcessManager::GetWeaponAtStart() {
    co_await vk::WaitForSeconds(kFirstWeaponMenuDelay);
    GetWeapon();
}

void GameProcessManager::GetWeapon() {
    if (ended_) {
        weaponPassOwed_ = true;
        return;
    }
    // The handle now names the new pass in place of the start delay, so EndGameProcess can stop
    // whichever of the two is waiting.
    weaponPass_ = StartRoutine(GetWeaponPass());
}

vk::Routine GameProcessManager::GetWeaponPass() {
    // A saved count of 9 is cut to 6 and goes on to a menu in the same pass; at 0 or less the pass
    // only sets the time scale back to 1.
    if (weaponCounter_ > kMaxWeaponMenus) {
        weaponCounter_ = kMaxWeaponMenus;
    } else if (weaponCounter_ <= 0) {
        vk::Time::SetTimeScale(1.0f);
        co_return;
    }
    co_await vk::WaitForSeconds(kWeaponMenuDelay);
    if (CanShowMenus()) {
        ShowGetWeaponMenu(GetUpgrades_AddWeapon(3));
        vk::Time::SetTimeScale(0.0f);
    }
    // The routine does not wait for the pick: the count drops at once, and the next pass begins
    // only with another GetWeapon call.
    weaponCounter_ -= 1;
    vk::log::Info("weaponCounter" + std::to_string(weaponCounter_));
}

}  // namespace game
