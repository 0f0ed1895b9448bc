#pragma once
// --autoplay: plays the battle's interface by itself, for unattended runs and screenshots. Once the
// start page has shown for half a second of real time it presses the start button, and it takes
// the first card of every card menu that opens. Steering stays with the player.
namespace app {

class AutoPlay {
public:
    // Call after every frame.
    void AfterFrame(double realSeconds);

private:
    double startPageSince_ = -1.0;
    bool startPressed_ = false;
};

}  // namespace app
