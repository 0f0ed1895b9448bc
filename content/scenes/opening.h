#pragma once
// "Opening": the first scene of the game. The opening page, the privacy dialog, the login button
// and the progress bar on one canvas, the opening manager that drives them, and the SDK manager
// that stays for the whole game. Object names are public so tests can find the parts.
namespace vk {
class Engine;
}

namespace content::opening {

inline constexpr const char* kSceneName = "Opening";

inline constexpr const char* kCanvas = "Opening Canvas";
inline constexpr const char* kMainArea = "Main Area";
inline constexpr const char* kPrivacyDialog = "Privacy Dialog";
inline constexpr const char* kAcceptButton = "Accept Button";
inline constexpr const char* kDeclineButton = "Decline Button";
inline constexpr const char* kLoginButton = "Login Button";
inline constexpr const char* kBarBorder = "Bar Border";
inline constexpr const char* kBarMask = "Bar Mask";
inline constexpr const char* kOpenManager = "Open Manager";
inline constexpr const char* kSdkManager = "SDK Manager";

void Register(vk::Engine& engine);

}  // namespace content::opening
