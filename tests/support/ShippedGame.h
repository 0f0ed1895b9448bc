#pragma once
// The shipped game for whole-game tests, booted as the executable boots it: every layer over a
// data folder (the data-folder lock taken), the shipped content, the opening scene, the platform
// stand-ins answering as content/data/platform.json says with the test's changes merged over it.
// It is driven as a player drives it: pointer taps through the interface canvas, keys as SDL
// delivers them, the start button tapped to start a run, cards taken by tapping them.
//
// One guard puts every piece of process-wide state back to its start (settings and save file,
// localisation, the game's random generator, input, graphics quality, time scale and target frame
// rate, the platform SDK, the run state, the developer keys, the log on stderr) before the game
// boots and again after it has gone, so no test sees what another one left.
//
//     vk::test::ShippedGame game({.seed = 3});
//     game.Launch();     // the battle's start page, free of the splash advert
//     game.StartRun();   // Start tapped
//     game.RunFor(10.0);
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/sdk/AccountPlatform.h"
#include "engine/sdk/AdMediation.h"
#include "engine/services/StoredFile.h"
#include "engine/ui/Controls.h"
#include "support/FrameSteps.h"
#include "support/TempDir.h"

namespace vk::render {
class Window;
}
namespace game {
class UIManager;
class PlatformSDK;
}  // namespace game

namespace vk::test {

struct ShippedGameOptions {
    // A real window of this size (a virtual display in CI), else headless with a screen of it.
    bool window = false;
    glm::ivec2 windowSize{540, 960};
    // Where settings and the save file live; empty: a fresh temporary folder, removed at the end.
    std::filesystem::path dataDir;
    std::string language = "zh-Hans";   // "" = from the environment, as the executable does
    std::optional<std::uint32_t> seed = 11u;
    // "IsUserAgreed" = 1 stored before the start, so the opening goes straight on to the battle.
    bool consentStored = true;
    // Written into the data folder before the start: settings (a JSON object of int and float
    // values) and save-file records (a JSON object of records by key).
    nlohmann::json settings = nlohmann::json::object();
    nlohmann::json save = nlohmann::json::object();
    // Merged over content/data/platform.json (as a JSON merge patch): the stand-ins' answers
    // ("desktopStandIn") and the time-outs.
    nlohmann::json platform = nlohmann::json::object();
    // The scene to start in; empty: the opening scene, as the executable starts.
    std::string scene;
    // The executable's --developer.
    bool developer = false;
    // The steps of Step(), RunUntil and RunFor when none is given, and of Launch.
    FrameStep step = kStep60;
};

class ShippedGame {
public:
    static constexpr int kDefaultMaxFrames = 6000;

    explicit ShippedGame(ShippedGameOptions options = {});
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // Boots the game and loads the first scene, as the executable does; no frame runs yet. With
    // a window asked for and none to be had, the test is skipped (check IsSkipped()).
    void Start();
    // Frames until the battle's start page shows, free of the splash advert. Fails the test when
    // it does not come.
    void ReachStartPage();
    // Start() then ReachStartPage(): the game as a player with consent stored first sees it (from
    // the opening, or from the battle when that is the scene given). Other scenes: Start().
    void Launch();
    // The opening as a first-time player goes through it: the privacy dialog's accept tapped,
    // then the login button. ReachStartPage() may follow.
    void AcceptTermsAndLogIn();
    // The executable's quit: every component hears it, the engine and window go, the process's
    // stores are closed and the folder unlocked. Launch() may follow, on the same data folder.
    void Quit();
    bool Running() const { return engine_ != nullptr; }

    // One frame (the stand-ins' threads settled after it).
    void Step();
    void Step(float dt);
    // Frames until `done` holds (checked before each), at most `maxFrames`; whether it came.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = kDefaultMaxFrames);
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float dt);
    // Frames for this much game time (scaled: a pause stops it, and one that lasts fails the test).
    void RunFor(double gameSeconds);
    void RunFor(double gameSeconds, float dt);
    // Frames for this much unscaled time (it runs on under a pause).
    void RunForUnscaled(double seconds);
    void RunFrames(int frames);
    // The next step of the options' sequence.
    float NextStep() { return steps_.Next(); }
    // Enough frames of the options' steps for `seconds`, for the cap of a RunUntil.
    int FramesFor(double seconds) const {
        return int(seconds / (steps_.Step().jitter ? 0.6 * steps_.Step().dt : steps_.Step().dt)) + 1;
    }

    // A tap as the pointer makes it: down on one frame, up on the next, at `where` across the
    // element's box (the middle by default). Headless it is the mouse; in a window a touch, since
    // the display's own mouse may move into the window at any frame. Fails the test when the
    // element is hidden.
    void Tap(const GameObject& element, glm::vec2 where = {0.5f, 0.5f});
    // Through a handle (a Ref or a TransformRef) on the element or one of its components.
    template <class Handle>
    void Tap(const Handle& element, glm::vec2 where = {0.5f, 0.5f}) {
        ASSERT_TRUE(element) << "no element to tap";
        Tap(element->gameObject(), where);
    }
    // A key going down or up, as SDL delivers it to the game (with the Ctrl and Shift keys held
    // through this helper as its modifiers).
    void Key(vk::Key key, bool down);
    // The window losing (or gaining) the keyboard focus, as SDL reports it.
    void Focus(bool focused);
    // A key pressed and let go, with `held` (Ctrl, Shift) held round it: down on one frame, up
    // on the next.
    void PressKey(vk::Key key, std::initializer_list<vk::Key> held = {});

    // The mecha made unbreakable and steered round a circle until the countdown runs out and the
    // victory page shows, every card menu on the way answered; long frames up to the last seconds,
    // which go at the options' step.
    void PlayToTheVictory();
    // Taps Start on the start page and waits for the game page.
    void StartRun();
    // How the long whole-game runs are played.
    struct RunStyle {
        bool unkillable = true;    // every hit on the mecha absorbed
        bool answerCards = true;   // AnswerCardMenus()
    };
    // Launch(), StartRun(), then the run played in that style.
    void LaunchRun(RunStyle style);
    void LaunchRun() { LaunchRun(RunStyle{}); }
    // The battle's interface (fails the test when there is none).
    game::UIManager& Ui();
    static bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }
    bool StartPageShown();
    // The one page of the battle that shows (start, game, pause, options, victory, defeat), by
    // its object's name; "" when none or more than one do.
    static std::string PageShown();
    bool CardMenuOpen();
    // Taps card `index` of the open card menu.
    void TakeCard(std::size_t index);
    // While on, every card menu that opens is answered with a tap on its first card: the pointer
    // goes down after the frame in which the card can be taken and up after the next.
    void AnswerCardMenus(bool on = true) { answerCards_ = on; }
    // Cards taken by AnswerCardMenus so far, counted after the frame that took each.
    int CardsTaken() const { return cardsTaken_; }

    vk::Engine& Engine();
    const std::filesystem::path& DataDir() const { return dataDir_; }
    const ShippedGameOptions& Options() const { return options_; }
    LogCapture& Log() { return log_; }
    // The stand-ins the platform SDK talks to; their behaviour may be changed at any time.
    sdk::AdMediation& Adverts() { return ads_; }
    sdk::AccountPlatform& Account() { return account_; }
    game::PlatformSDK& Platform();
    // Null when headless.
    render::Window* Window() { return window_.get(); }

private:
    // Every process-wide state back to its start, at both ends of the game's life.
    struct ProcessGuard {
        ProcessGuard();
        ~ProcessGuard();
        static void ResetAll();
    };
    void WriteDataFolder();
    void AfterFrame();

    ProcessGuard guard_;   // first made, last gone
    ShippedGameOptions options_;
    std::optional<TempDir> ownDir_;
    std::filesystem::path dataDir_;
    LogCapture log_;
    StepSequence steps_;
    sdk::AdMediation ads_;
    sdk::AccountPlatform account_;
    game::PlatformSDK* platform_ = nullptr;
    stored::FolderLock lock_;
    std::unique_ptr<render::Window> window_;   // outlives the engine, whose renderer uses it
    std::unique_ptr<vk::Engine> engine_;
    bool started_ = false;
    bool answerCards_ = false;
    enum class CardTap { None, Down, Up };   // where an answering tap is
    CardTap cardTap_ = CardTap::None;
    glm::vec2 cardTapAt_{0.0f};
    int cardsTaken_ = 0;
};

}  // namespace vk::test
