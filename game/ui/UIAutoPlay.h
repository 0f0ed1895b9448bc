#pragma once
// Plays the battle by itself (the executable's --autoplay, and whole-run tests and benchmarks).
// Once the start page has shown for half a second of real time it presses the start button; it
// takes the first card of every card menu that opens; while the game page shows it walks the mecha
// towards the nearest living enemy and stops 7 units short of it to fight, or, with no enemy
// about, round a wide circle. It logs how each run ends. Made with steer false it never touches
// the stick: the mecha stands where the run started.
namespace game {

class UIAutoPlay {
public:
    explicit UIAutoPlay(bool steer = true) : steer_(steer) {}

    // Call after every frame.
    void AfterFrame();

    // A press of the start button, as the pointer makes it: only while the start page shows it and
    // it is interactable. True when it was pressed.
    static bool PressStart();
    // The same for the first card of an open card menu.
    static bool TakeFirstCard();

private:
    void Steer(bool playing);

    bool steer_ = true;
    double startPageSince_ = -1.0;
    bool startPressed_ = false;
    bool steering_ = false;
    bool endReported_ = false;
};

}  // namespace game
