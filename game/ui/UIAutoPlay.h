#pragma once
// Plays the game by itself (the executable's --autoplay, and whole-run tests and benchmarks).
// In the opening it taps the named buttons (the privacy dialog's accept, the login button) once
// each has shown for half a second. Once the start page has shown for half a second it taps the
// start button; it takes the first card of every card menu that opens; while the game page shows
// it walks the mecha towards the nearest living enemy and stops 7 units short of it to fight, or,
// with no enemy about, round a wide circle. It logs how each run ends. With a quit time set, once a
// run has been played that long it taps pause and then the pause page's quit button; a pause that
// comes before then (the window lost its focus) it answers with the resume button. With
// steering off it never touches the stick: the mecha stands where the run started.
//
// Its taps are the pointer's: the mouse goes down on the button's centre after one frame and up
// after the next, so they go through the canvas like a player's.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace vk {
class Button;
}

namespace game {

class UIAutoPlay {
public:
    UIAutoPlay() = default;
    // Buttons of the opening to tap by object name, and the seconds of play after which to quit
    // through the pause page (0: never).
    UIAutoPlay(std::vector<std::string> openingButtons, double quitAfterSeconds)
        : openingButtons_(std::move(openingButtons)), quitAfter_(quitAfterSeconds) {}

    void SetSteering(bool steer) { steer_ = steer; }

    // Call after every frame.
    void AfterFrame();

    // A press of the start button, at once: only while the start page shows it and it is
    // interactable. True when it was pressed.
    static bool PressStart();
    // The same for the first card of an open card menu.
    static bool TakeFirstCard();

private:
    void Steer(bool playing);
    bool Tap(vk::Button* button);
    void TapOpening();
    void QuitWhenDue(bool playing);
    bool ShownLongEnough(const void* what);

    bool steer_ = true;
    std::vector<std::string> openingButtons_;
    double quitAfter_ = 0.0;
    std::optional<glm::vec2> tapUp_;     // a tap half done: the pointer goes up here next
    const void* waitingFor_ = nullptr;   // what was last seen shown, and since when (real time)
    double shownSince_ = 0.0;
    double playedSeconds_ = 0.0;
    bool startTapped_ = false;
    bool steering_ = false;
    bool endReported_ = false;
};

}  // namespace game
