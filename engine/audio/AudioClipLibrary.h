#pragma once
// The game's clips by name: recorded files and sounds rendered from recipes.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vk {

class AudioClipLibrary {
public:
    // A clip with the same name replaces the earlier one. nullptr is ignored.
    void Add(std::shared_ptr<const AudioClip> clip);
    // nullptr when no clip has that name (logged, so a misspelt name shows up).
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::vector<std::string> Names() const;
    size_t Size() const { return clips_.size(); }

    // Loads every .wav and .ogg file and renders every .json recipe of a folder (not its
    // subfolders), in name order. A file that fails is logged and skipped. Returns the number
    // of clips added.
    int LoadFolder(const std::string& folder);

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace vk
