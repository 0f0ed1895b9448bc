#pragma once
// --autoplay: plays the battle by itself, for unattended runs and screenshots. Once the start page
// has shown for half a second of real time it presses the start button; it takes the first card of
// every card menu that opens; while the game page shows it steers the mecha round a wide circle
// (one turn in about 21 s of play), which keeps it among the enemies and over their orbs.
namespace app {

class AutoPlay {
public:
    // Call after every frame.
    void AfterFrame();

private:
    void Steer(bool playing);

    double startPageSince_ = -1.0;
    bool startPressed_ = false;
    bool steering_ = false;
};

}  // namespace app
