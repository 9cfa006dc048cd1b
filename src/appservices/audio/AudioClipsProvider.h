#pragma once

#include "core/assets/AssetsProvider.h"
#include "engine/audio/AudioClip.h"

namespace Corvel {

/// Leases the clips of the music. A clip's key is its recipe's path under assets/.
class AudioClipsProvider final : public AssetsProvider<AudioClip> {
public:
    /// Adds every recipe of assets/sounds/music/ to the asset catalogue.
    static void RegisterAssets();
};

} // namespace Corvel
