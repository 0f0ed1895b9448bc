#pragma once
// The opening scene: asks once for the player's consent to the privacy terms, then runs the
// start-up in a fixed order: the advert SDK with its splash advert, the account login with the
// anti-addiction start-up, the splash advert, and the battle scene loaded under a progress bar.
// A failed or refused login brings back the login button, whose tap runs it all again.
//
// The opening page and the privacy dialog are driven by their in/out animations (a Tweenable on
// each); the opening page's in-animation ends in MainPageInCompleted.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "game/tween/Tweenable.h"

namespace game {

class OpenManager : public vk::Component {
public:
    static constexpr const char* kBattleScene = "TestDemo02";
    // Saved setting: 1 once the player has accepted the privacy terms.
    static constexpr const char* kUserAgreedKey = "IsUserAgreed";
    // The bar's share for the SDK start-up; the battle's load fills the rest.
    static constexpr float kStartUpShare = 0.33f;

    // Set in the scene.
    vk::Ref<Tweenable> mainArea;        // the opening page
    vk::Ref<Tweenable> privacyDialog;   // the privacy terms, with an accept and a decline button
    vk::Ref<vk::Button> loginButton;
    vk::Ref<vk::Image> barBorder;       // the progress bar's frame, shown and hidden as a whole
    vk::Ref<vk::Image> barMask;         // the progress bar's fill

    // Bound in the scene: the end of the opening page's in-animation.
    void MainPageInCompleted();
    // The dialog's accept button.
    void Agreed();
    // The dialog's decline button: quits.
    void DisAgreed();
    // The login button: runs the start-up.
    void LoadSDK();

    void Awake() override;
    void Start() override;

private:
    bool IsUserAgreed() const;
    void SetIsUserAgreed(bool agreed);
    void ResetPrivacy();
    void OnAdLoaded();
    void OnStartUpSucceeded();
    void OnStartUpFailed();
    vk::Routine LoadBattle();
    void SetFill(float amount);
    static void Show(vk::Component* c, bool shown);
};

}  // namespace game
