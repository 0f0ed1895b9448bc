/*
 * Boots the whole game inside the test process, drives it frame by frame with injected input, and
 * takes it down so that another can boot after it. Start() resets the process-wide state, fills
 * the data folder on the first start, then builds the lock, window, platform SDK and engine in
 * that order; Quit() undoes them from the engine outwards. The running helpers come down to
 * Step(float), which settles the SDK threads and then lets AfterFrame() answer card menus. Many
 * checks are gtest ASSERTs, which return only from the function they stand in, so callers look at
 * the test's state before going on.
 */
#include "support/ShippedGame.h"

#include <cmath>

#include "content/Content.h"
#include "content/scenes/battle.h"
#include "content/scenes/opening.h"
#include "engine/boot/Boot.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/Window.h"
#include "engine/sdk/AdvertPanel.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/services/SaveFile.h"
#include "engine/services/Settings.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/Resources.h"
#include "game/platform/OpenManager.h"
#include "game/platform/PlatformConfig.h"
#include "game/platform/PlatformSDK.h"
#include "game/platform/SDKManager.h"
#include "game/run/GameProcessManager.h"
#include "game/ui/UIManager.h"
#include "support/SettledFrames.h"

namespace vk::test {
namespace {

// content/data/platform.json with the test's changes merged over it.
game::PlatformConfig PlatformSettings(const nlohmann::json& changes) {
    // A missing file is read as "{}" and fails only the first check, while broken text parses to a
    // discarded value, without an exception, and fails the second. Either way the merge still
    // yields an object. In a merge patch a null removes its key, and nested objects are merged key
    // by key.
    const std::string file = game::resources::Path(game::PlatformConfig::kResourceName, ".json");
    const std::optional<std::string> text = game::resources::ReadText(file);
    EXPECT_TRUE(text) << "cannot read " << file;
    nlohmann::json merged = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
    EXPECT_TRUE(merged.is_object()) << file << " is not a JSON object";
    merged.merge_patch(changes);
    return game::PlatformConfig::FromJsonText(merged.dump());
}

}  // namespace

// --- the process-wide state -------------------------------------------------------------------

ShippedGame::ProcessGuard::ProcessGuard() {
    ResetAll();
    log::SetStderr(false);
}

ShippedGame::ProcessGuard::~ProcessGuard() {
    ResetAll();
    log::SetStderr(true);
}

// Run by the guard at both ends and by Start() before each boot. Values that a start sets itself,
// such as DeveloperKeys or the screen size, have to be set after this call.
void ShippedGame::ProcessGuard::ResetAll() {
    game::SDKManager::ReplaceInstanceForTests(nullptr);
    Settings::Instance().Close();
    SaveFile::Instance().Close();
    Localisation::Instance().Open(ContentDir() + "/texts");
    Random::Global().Seed(5489u);   // the generator's own first seed
    Input::Reset();
    QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
    Time::SetTimeScale(1.0f);
    Time::SetTargetFrameRate(-1);   // the engine's own default, until the game asks
    game::ModelGamePlay::Reset();
    game::GameProcessManager::DeveloperKeys = false;
}

// --- life ---------------------------------------------------------------------------------------

ShippedGame::ShippedGame(ShippedGameOptions options) : options_(std::move(options)), steps_(options_.step) {
    // A temporary folder lives as long as this object, not just one run, so a Quit() and a new
    // start find the same files. A folder given by the test leaves ownDir_ empty and is not
    // removed.
    if (options_.dataDir.empty()) dataDir_ = ownDir_.emplace().Path();
    else dataDir_ = options_.dataDir;
}

ShippedGame::~ShippedGame() { Quit(); }

// Writes through the same stores the game uses and closes them again, so the boot that follows
// reads everything from the folder.
void ShippedGame::WriteDataFolder() {
    Settings& settings = Settings::Instance();
    settings.Open(dataDir_);
    // Stored before the loop, so an entry for the same key in options_.settings wins over it.
    if (options_.consentStored) settings.SetInt(game::OpenManager::kUserAgreedKey, 1);
    for (const auto& [key, value] : options_.settings.items()) {
        // The JSON type picks the setter: 3 is stored as an int, 3.0 as a float, and true or "3"
        // fails the test.
        if (value.is_number_integer()) settings.SetInt(key, value.get<int>());
        else if (value.is_number()) settings.SetFloat(key, value.get<float>());
        else ADD_FAILURE() << "setting " << key << " is neither an int nor a float";
    }
    settings.Close();
    if (options_.save.empty()) return;
    SaveFile& save = SaveFile::Instance();
    save.Open(dataDir_);
    for (const auto& [key, record] : options_.save.items()) EXPECT_TRUE(save.SaveJson(key, record)) << key;
    save.Close();
}

void ShippedGame::Start() {
    ASSERT_FALSE(engine_) << "the game is running already";
    // Each start is a fresh process: nothing but the data folder is left of the one before.
    ProcessGuard::ResetAll();
    // Only the first start fills the folder. A later one must find what the game itself saved, not
    // the options written over it again.
    const bool firstStart = !started_;
    started_ = true;
    if (firstStart) WriteDataFolder();

    // As the executable: the folder made and locked, the window before the engine.
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    std::string why;
    // The lock is held until Quit(), so a start that stops further down still gives it back
    // through the destructor.
    ASSERT_EQ(lock_.Acquire(dataDir_.string(), why), stored::FolderLock::Result::Taken) << why;
    game::GameProcessManager::DeveloperKeys = options_.developer;
    if (options_.window) {
        render::WindowOptions windowOptions;
        windowOptions.width = options_.windowSize.x;
        windowOptions.height = options_.windowSize.y;
        windowOptions.vsync = false;
        window_ = render::Window::Create(windowOptions);
        // Returns from Start() with engine_ still null; Launch() sees the skip and goes no
        // further.
        if (!window_) GTEST_SKIP() << "no window with an OpenGL 3.3 context";
        // The tests share one display: another test's window may take the focus at any frame.
        // The game has it until a test takes it away with Focus().
        InputSystem::FollowDisplayFocus(false);
        // Taps are worked out in screen positions, so a window of another drawable size than the
        // one asked for stops the test here.
        ASSERT_EQ(window_->DrawableSize(), options_.windowSize);
    } else {
        Input::SetScreenSize(options_.windowSize);
    }

    // The platform SDK of the executable, over this game's own stand-ins (fresh, as in a new
    // process).
    game::PlatformConfig config = PlatformSettings(options_.platform);
    // The behaviours are copied out of the config before it is moved into the SDK below; the other
    // way round they would be read from a moved-from object.
    ads_.Reset();
    account_.Reset();
    ads_.behaviour = config.adverts;
    account_.behaviour = config.account;
    auto platform = std::make_unique<game::PlatformSDK>(std::move(config), ads_, account_);
    // SDKManager takes ownership on the next line; this plain pointer is only for Platform() and
    // holds until the instance is replaced.
    platform_ = platform.get();
    game::SDKManager::ReplaceInstanceForTests(std::move(platform));

    engine_ = std::make_unique<vk::Engine>();
    BootOptions boot;
    boot.headless = !window_;
    boot.window = window_.get();
    boot.dataDir = dataDir_.string();
    boot.language = options_.language;
    boot.seed = options_.seed;
    Boot(*engine_, boot);
    content::RegisterAll(*engine_);
    const std::string scene = options_.scene.empty() ? content::opening::kSceneName : options_.scene;
    ASSERT_TRUE(engine_->HasScene(scene)) << "no scene " << scene;
    ASSERT_TRUE(engine_->LoadSceneNow(scene));
}

void ShippedGame::ReachStartPage() {
    ASSERT_TRUE(engine_) << "the game is not running";
    // The page can be up while the splash advert still covers it, so both are waited for; a tap on
    // Start would otherwise meet the advert.
    ASSERT_TRUE(RunUntil([&] { return StartPageShown() && !engine_->FindObjectOfType<sdk::AdvertPanel>(); }))
        << "the battle's start page never showed";
    ASSERT_EQ(engine_->ActiveSceneName(), content::battle::kSceneName);
}

void ShippedGame::Launch() {
    Start();
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    ReachStartPage();
}

void ShippedGame::AcceptTermsAndLogIn() {
    for (const char* name : {content::opening::kAcceptButton, content::opening::kLoginButton}) {
        ASSERT_TRUE(RunUntil([&] { return GameObject::Find(name) != nullptr; })) << name << " never showed";
        RunForUnscaled(0.5);   // faded in
        // Looked up again because half a second of frames has run since the wait, and the object
        // found then may be gone.
        GameObject* button = GameObject::Find(name);
        ASSERT_NE(button, nullptr) << name << " went away";
        Tap(*button);
    }
}

// May be called twice or on a game that did not fully start, as the destructor calls it as well.
// The engine goes before the window its renderer uses, the stores close after the components have
// heard the quit, and the folder is unlocked only once the stores are closed. started_, the card
// count and the answering switch outlast it.
void ShippedGame::Quit() {
    if (engine_) {
        engine_->RequestQuit();
        engine_->Shutdown();
        engine_.reset();
    }
    window_.reset();
    InputSystem::FollowDisplayFocus(true);
    game::SDKManager::ReplaceInstanceForTests(nullptr);   // before the stand-ins go
    platform_ = nullptr;
    Settings::Instance().Close();
    SaveFile::Instance().Close();
    lock_.Release();
    // A tap left half done would otherwise have its release injected after the first frame of the
    // next launch.
    cardTap_ = CardTap::None;
    Input::Reset();
}

// --- frames -------------------------------------------------------------------------------------

void ShippedGame::Step() { Step(steps_.Next()); }

void ShippedGame::Step(float dt) {
    sdk::test::SettledFrame(Engine(), dt);
    AfterFrame();
}

// Moves the answering tap on by one state a frame. Menu seen after frame 10: press injected, Down.
// After frame 11: release injected, Up. After frame 12: the card is counted, and the same call
// goes on to look for another open menu. A tap under way is finished even if answering is switched
// off meanwhile.
void ShippedGame::AfterFrame() {
    // An answering tap: the pointer went down on the card in the frame before last, up in the
    // last one, which took the card.
    if (cardTap_ == CardTap::Up) {
        cardTap_ = CardTap::None;
        ++cardsTaken_;
    } else if (cardTap_ == CardTap::Down) {
        Input::InjectMouseButton(0, false, cardTapAt_);
        cardTap_ = CardTap::Up;
        return;
    }
    if (!answerCards_ || !CardMenuOpen()) return;
    game::UIManager& ui = *game::UIManager::Instance();
    if (ui.BtnsUpgrade.empty() || !ui.BtnsUpgrade.front()) return;
    Button& card = *ui.BtnsUpgrade.front();
    // A card that cannot be pressed yet is no failure; the next frame tries again.
    if (!card.IsActiveAndEnabled() || !card.IsInteractable()) return;
    const RectTransform* rt = card.GetComponent<RectTransform>();
    if (!rt) return;
    cardTapAt_ = glm::vec2(0.0f);
    // A quarter of each of the four corners adds up to the centre: (0,0), (100,0), (100,40) and
    // (0,40) give (50,20). The point is kept so that the release lands where the press did, even
    // if the card moves.
    for (const glm::vec2& corner : rt->ScreenCorners()) cardTapAt_ += corner * 0.25f;
    Input::InjectMouseButton(0, true, cardTapAt_);
    cardTap_ = CardTap::Down;
}

bool ShippedGame::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // With maxFrames 3 the condition is tested up to four times round three steps, so one that
    // comes true in the last frame still counts. Running out returns false without failing the
    // test; that is left to the caller.
    for (int i = 0; !done(); ++i) {
        if (i == maxFrames || !engine_) return false;
        Step();
    }
    return true;
}

// Leaves the options' step sequence where it was, since the given dt is used for each frame.
bool ShippedGame::RunUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; !done(); ++i) {
        if (i == maxFrames || !engine_) return false;
        Step(dt);
    }
    return true;
}

// Twice the frames the time needs, and ten seconds more: room for card menus and the like, but a
// pause that never ends fails soon.
void ShippedGame::RunFor(double gameSeconds) {
    const double until = Time::Elapsed() + gameSeconds;
    EXPECT_TRUE(RunUntil([&] { return Time::Elapsed() >= until; }, 2 * FramesFor(gameSeconds + 5.0)))
        << "game time stood still";
}

void ShippedGame::RunFor(double gameSeconds, float dt) {
    const double until = Time::Elapsed() + gameSeconds;
    // For 10 seconds at a dt of 0.5 the cap is 2 * 30 + 1 = 61 frames, where 20 are enough at
    // normal speed.
    EXPECT_TRUE(RunUntil([&] { return Time::Elapsed() >= until; }, 2 * int((gameSeconds + 5.0) / dt) + 1, dt))
        << "game time stood still";
}

void ShippedGame::RunForUnscaled(double seconds) {
    // Needs no cap on the frames, because unscaled time moves on even at a time scale of 0.
    const double until = Time::UnscaledElapsed() + seconds;
    while (engine_ && Time::UnscaledElapsed() < until) Step();
}

void ShippedGame::RunFrames(int frames) {
    for (int i = 0; i < frames && engine_; ++i) Step();
}

// The mecha made unbreakable and driven round a circle until the countdown runs out, every card
// menu on the way answered. The run goes in long frames up to its last seconds, which are played
// at the test's own step.
void ShippedGame::PlayToTheVictory() {
    // Expects a run already going in the battle. At 0.1 a frame the first wait is capped at 6100
    // frames, 610 seconds of frame time.
    constexpr float kLongFrame = 0.1f;
    constexpr int kLastSeconds = 3;
    game::ModelGamePlay::ConstantResitant = 1000000;
    AnswerCardMenus();
    const double startedAt = Time::Elapsed();
    auto steer = [&] {
        // Game time sets the angle, so the stick holds still while a card menu pauses the game. At
        // 0.3 radians a second, one turn takes about 21 seconds.
        const double t = Time::Elapsed() - startedAt;
        Input::InjectStick(float(std::cos(t * 0.3)), float(std::sin(t * 0.3)));
    };
    const game::GameProcessManager& run = *game::GameProcessManager::Instance();
    ASSERT_TRUE(RunUntil(
        [&] {
            // RunUntil asks its condition before each frame, which makes it the place to steer
            // from.
            steer();
            // A counter of 0 is not taken for the last seconds; 3, 2 and 1 are.
            return run.RecordCounter() != 0 && run.RecordCounter() <= kLastSeconds;
        },
        int(610 / kLongFrame), kLongFrame));
    ASSERT_TRUE(RunUntil(
        [&] {
            steer();
            return ShippedGame::Shown(Ui().PageWin);
        },
        FramesFor(kLastSeconds + 10.0)))
        << "no victory";
    Input::InjectStick(0.0f, 0.0f);
    AnswerCardMenus(false);
}

// --- the player's hands -------------------------------------------------------------------------

void ShippedGame::Tap(const GameObject& element, glm::vec2 where) {
    ASSERT_TRUE(element.ActiveInHierarchy()) << element.Name() << " is hidden";
    const RectTransform* rt = element.GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << element.Name() << " is not an interface element";
    const auto corners = rt->ScreenCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // `where` runs from the smallest to the largest corner: in a box from (100,200) to (300,260),
    // {0.25, 0.5} is (150,230). Worked out once, so the release needs nothing from the element,
    // which the press may have moved or destroyed.
    const glm::vec2 at = lo + (hi - lo) * where;
    for (bool down : {true, false}) {
        if (window_) Input::InjectPointer(1, at, down);
        else Input::InjectMouseButton(0, down, at);
        Step();
    }
}

// Only delivers the key; the caller runs the frame in which the game sees it.
void ShippedGame::Key(vk::Key key, bool down) {
    ASSERT_TRUE(InputSystem::DeliverKey(key, down)) << "no SDL key for key " << int(key);
}

void ShippedGame::Focus(bool focused) { InputSystem::DeliverFocus(focused); }

void ShippedGame::PressKey(vk::Key key, std::initializer_list<vk::Key> held) {
    for (vk::Key h : held) Key(h, true);
    Key(key, true);
    Step();
    // The key is let go before the held ones, so its release still carries their modifiers.
    Key(key, false);
    for (vk::Key h : held) Key(h, false);
    Step();
}

void ShippedGame::StartRun() {
    ASSERT_TRUE(StartPageShown()) << "no start page";
    Tap(Ui().sBtnStart);
    ASSERT_TRUE(RunUntil([&] { return Shown(Ui().PageGame); }, 120)) << "the run did not start";
}

void ShippedGame::LaunchRun(RunStyle style) {
    Launch();
    if (::testing::Test::HasFatalFailure()) return;
    StartRun();
    // Set after Launch(), because Start() resets the run state.
    if (style.unkillable) game::ModelGamePlay::ConstantResitant = 1000000;
    // Passed on even when false, since the switch may still be on from a run before a Quit().
    AnswerCardMenus(style.answerCards);
}

game::UIManager& ShippedGame::Ui() {
    game::UIManager* ui = game::UIManager::Instance();
    EXPECT_NE(ui, nullptr) << "no battle interface";
    return *ui;
}

// Asks for the instance itself instead of through Ui(), so that in the opening, where there may be
// no battle interface, it is simply false and can be waited on.
bool ShippedGame::StartPageShown() {
    game::UIManager* ui = game::UIManager::Instance();
    return ui && Shown(ui->PageStart);
}

std::string ShippedGame::PageShown() {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return "";
    std::string shown;
    int count = 0;
    for (const auto* page : {&ui->PageStart, &ui->PageGame, &ui->PagePause, &ui->PageOption, &ui->PageWin, &ui->PageFail})
        if (Shown(*page)) {
            shown = (*page)->Name();
            ++count;
        }
    // Two pages showing at once give "" just as none does, so a test that expects a name also
    // proves that no other page is up.
    return count == 1 ? shown : "";
}

bool ShippedGame::CardMenuOpen() {
    game::UIManager* ui = game::UIManager::Instance();
    return ui && Shown(ui->UpgradeMenu);
}

// The tap takes two frames and is not added to CardsTaken(), which counts the automatic answers
// only.
void ShippedGame::TakeCard(std::size_t index) {
    ASSERT_TRUE(CardMenuOpen()) << "no card menu";
    ASSERT_LT(index, Ui().BtnsUpgrade.size());
    Tap(Ui().BtnsUpgrade[index]);
}

vk::Engine& ShippedGame::Engine() {
    EXPECT_TRUE(engine_) << "the game is not running";
    return *engine_;
}

// The reference ends with the run: Quit() destroys the SDK, and the next start makes a new one.
game::PlatformSDK& ShippedGame::Platform() {
    EXPECT_NE(platform_, nullptr) << "the game is not running";
    return *platform_;
}

}  // namespace vk::test
