/*
 * Keeps clips in a map under their own names and fills it from a folder. LoadFolder gathers the
 * paths, sorts them, sends each to the recipe renderer or to AudioClip::Load by extension, and
 * stores the result through Add. Of hit.ogg and hit.wav, both named hit, the later in sort order
 * stays.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"

namespace vk {

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    const std::string name = clip->Name();
    clips_[name] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    // The map's transparent comparison looks up a string_view without building a std::string.
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    log::Warning("No audio clip named \"" + std::string(name) + "\"");
    return nullptr;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

int AudioClipLibrary::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // A listing that breaks off midway adds nothing, because loading starts only after it is
    // complete.
    if (ec) {
        log::Error("Cannot read the sound folder " + folder + ": " + ec.message());
        return 0;
    }
    // Directory order is unspecified; sorting makes the winner among equal names the same on every
    // run.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const fs::path& f : files) {
        std::string ext = f.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        std::shared_ptr<AudioClip> clip;
        if (ext == ".json") clip = LoadSoundRecipe(f.string());
        else if (ext == ".wav" || ext == ".ogg") clip = AudioClip::Load(f.string());
        else continue;
        if (!clip) continue;
        Add(std::move(clip));
        // Counts stored files, so two with the same clip name count twice though one clip remains.
        ++added;
    }
    return added;
}

}  // namespace vk
