/*
 * Registers the music recipes as audio clips that are loaded on request.
 */
#include "appservices/audio/AudioClipsProvider.h"

#include "engine/assets/Assets.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace Corvel {

void AudioClipsProvider::RegisterAssets() {
    const std::string folder = "sounds/music/";
    for (const auto& file : Files::List(Paths::Asset(folder), ".json")) {
        const std::string key = folder + file.filename().string();
        // The key is captured by value because the loop's string is gone when the catalogue calls
        // the loader. A file theme.json gets the key "sounds/music/theme.json", and is not read
        // here.
        Assets::Register(key, [key] { return MakeRef<AudioClip>(JsonSerializer::LoadAsset<SoundRecipe>(key)); });
    }
}

} // namespace Corvel
