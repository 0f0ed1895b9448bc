/*
 * Opens the process-wide stores and texts and seeds the random generator before adding any system,
 * so that a system can read them while it is being set up. Sprites, texts and sounds are all found
 * under ContentDir().
 */
#include "engine/boot/Boot.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/services/SaveFile.h"
#include "engine/services/Settings.h"
#include "engine/services/Tween.h"
#include "engine/ui/UiSystem.h"

namespace vk {

void Boot(Engine& engine, const BootOptions& options) {
    if (!options.dataDir.empty()) {
        Settings::Instance().Open(options.dataDir);
        SaveFile::Instance().Open(options.dataDir);
    }
    Localisation::Instance().Open(ContentDir() + "/texts", options.language);
    // Tests the optional, not its value, so a seed of 0 counts as given; without one the generator
    // is left as it is.
    if (options.seed) Random::Global().Seed(*options.seed);

    engine.AddSystem<InputSystem>();
    Physics::Install(engine);
    engine.AddSystem<TweenSystem>();
    ui::Install(engine, ContentDir() + "/sprites");
    engine.AddSystem<render::RenderSystem>(options.headless ? nullptr : options.window);
    InstallAudio(engine, {.output = options.headless ? AudioOutput::None : AudioOutput::Device,
                          .clipFolder = ContentDir() + "/sounds"});
    engine.AddSystem<SettingsSystem>();
}

}  // namespace vk
