#pragma once
// The application manager: when created it applies the player's saved choices (frame rate,
// sound, haptics, quality) and follows the option switches of the interface on the named-event
// bus; the save record is written whenever an option changes and when the application quits.
#include "engine/core/Component.h"

namespace game {

class AppManager : public vk::Component {
public:
    static constexpr const char* kTemplateName = "SYS App Manager";

    // The live application manager; made from its template (and kept through scene loads) when
    // there is none.
    static AppManager& Instance();

    void Awake() override;
    void OnApplicationQuit() override { SaveStatis(); }

    // Writes the save record.
    void SaveStatis();

    static void BuildTemplate(vk::GameObject& root);

private:
    void OnSwitchAudio();
    void OnSwitchHaptic();
    void OnSelectorQuality();

    static inline vk::Ref<AppManager> instance;
};

}  // namespace game
