#pragma once
// The advert the desktop stand-in shows in place of a network's: a full-screen panel over the
// whole interface with the app's name, a countdown and a close (or skip) button. It counts in
// real time, so it runs while the game is paused, and it survives scene loads. It ends by
// itself: a splash when its time is up, a rewarded video `closeAfterSeconds` after it has
// finished; the button ends it earlier.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace vk {
class Text;
}

namespace vk::sdk {

class AdvertPanel : public Component {
public:
    enum class Kind { Splash, RewardVideo };

    struct Events {
        std::function<void()> shown;          // on its first frame
        std::function<void()> finished;       // the countdown reached zero
        std::function<void(bool early)> closed;   // gone; early: closed before it finished
    };

    // Opens a panel in the current engine.
    static AdvertPanel& Open(Kind kind, const std::string& title, float seconds, float closeAfterSeconds,
                             Events events);

    Kind GetKind() const { return kind_; }
    float Remaining() const { return remaining_; }
    bool Finished() const { return finished_; }
    const std::string& CountdownText() const;

    // The close / skip button. Reports `closed` once and removes the panel.
    void Close();
    // Removes the panel without reporting anything.
    void Dismiss();

    void Start() override;
    void Update() override;

private:
    void Finish();

    Kind kind_ = Kind::Splash;
    float remaining_ = 0.0f;
    float closeAfter_ = 0.0f;
    bool finished_ = false;
    bool closed_ = false;
    Events events_;
    Text* countdown_ = nullptr;
    Text* buttonLabel_ = nullptr;
};

}  // namespace vk::sdk
