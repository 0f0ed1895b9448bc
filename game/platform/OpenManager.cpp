/*
 * Drives the opening scene from consent to battle, each step started by the answer to the one
 * before. With consent stored, Start goes straight to LoadSDK; without it the opening page and the
 * privacy dialog come first, and the login button then starts the run. A failed login leads back
 * to that button, so LoadSDK can run several times in one scene.
 */
#include "game/platform/OpenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/PrefsStorage.h"
#include "game/platform/SDKManager.h"

namespace game {

bool OpenManager::IsUserAgreed() const { return PrefsStorage::LoadPrefsData_Int(kUserAgreedKey) == 1; }
void OpenManager::SetIsUserAgreed(bool agreed) { PrefsStorage::SetPrefsData_Int(kUserAgreedKey, agreed ? 1 : 0); }
void OpenManager::ResetPrivacy() { SetIsUserAgreed(false); }

void OpenManager::Show(vk::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void OpenManager::SetFill(float amount) {
    if (barMask) barMask->fillAmount = amount;
}

void OpenManager::Awake() {
    Show(privacyDialog.Get(), false);
    Show(mainArea.Get(), false);
    Show(loginButton.Get(), false);
}

void OpenManager::Start() {
    if (IsUserAgreed()) LoadSDK();
    else if (mainArea) mainArea->In();
}

void OpenManager::MainPageInCompleted() {
    // After a failed login the page can come in with consent already stored; without this return
    // the dialog would open again.
    if (IsUserAgreed()) return;
    vk::log::Info("ShowPrivacy");
    if (privacyDialog) privacyDialog->In();
}

void OpenManager::Agreed() {
    SetIsUserAgreed(true);
    Show(loginButton.Get(), true);
    Show(barBorder.Get(), false);
}

void OpenManager::DisAgreed() { vk::Engine::Current().RequestQuit(); }

// The SDKs answer later; by then this scene may be gone, and the answer with it.
void OpenManager::LoadSDK() {
    SetFill(0.0f);
    vk::log::Info("LoadSDK");
    Show(loginButton.Get(), false);
    Show(barBorder.Get(), true);
    vk::Ref<OpenManager> self(this);
    SDKManager::Instance().InitializeAdSDK([self] {
        if (self) self->OnAdLoaded();
    });
}

void OpenManager::OnAdLoaded() {
    vk::Ref<OpenManager> self(this);
    SDKManager::Instance().Initialize(
        [self] {
            if (self) self->OnStartUpSucceeded();
        },
        [self] {
            if (self) self->OnStartUpFailed();
        });
}

void OpenManager::OnStartUpSucceeded() {
    BaseSDK& sdk = SDKManager::Instance();
    if (sdk.isSplashLoaded) sdk.ShowSplash();
    else sdk.ShowSplashAgain();
    SetFill(kStartUpShare);
    StartRoutine(LoadBattle());
}

void OpenManager::OnStartUpFailed() {
    // When consent was stored before this launch, Start skipped the page's in-animation, so the
    // page is brought in here.
    if (mainArea && !mainArea->State()) mainArea->In();
    Show(loginButton.Get(), true);
    Show(barBorder.Get(), false);
}

vk::Routine OpenManager::LoadBattle() {
    std::shared_ptr<vk::AsyncLoad> load = vk::Engine::Current().LoadSceneAsync(kBattleScene);
    if (!load) co_return;   // an unknown scene, logged by the engine
    while (load->Progress() < 1.0f) {
        // The load's own 0 to 1 is squeezed into what the start-up left: at 0.5 the bar stands at
        // 0.33 + 0.67 * 0.5 = 0.665.
        SetFill(kStartUpShare + (1.0f - kStartUpShare) * load->Progress());
        co_await vk::WaitForEndOfFrame();
    }
}

}  // namespace game
