#pragma once
// --autoplay: plays the battle by itself, for unattended runs and screenshots. Once the start page
// has shown for half a second of real time it presses the start button; it takes the first card of
// every card menu that opens; while the game page shows it walks the mecha towards the nearest
// living enemy and stops 7 units short of it to fight, or, with no enemy about, round a wide
// circle. It logs how each run ends.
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
    bool endReported_ = false;
};

}  // namespace app
