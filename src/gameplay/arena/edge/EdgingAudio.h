#pragma once

#include "core/services/CachedService.h"
#include "engine/audio/AudioSource.h"

#include <array>

namespace Corvel {

class AudioManager;

/// The scrape of a player against the wall, which grows quieter as the player stalls.
class EdgingAudio {
public:
    void Start();
    void Stop(bool playOffSound);
    /// `pace` is the share of its speed that the player really makes.
    void UpdateVolume(float pace);

private:
    struct Voice {
        Ref<AudioSource> Source;
        float BaseVolume = 1.f;
    };

    Voice Play(std::string_view sound) const;

    CachedService<AudioManager> _audioManager;
    std::array<Voice, 2> _voices;
    float _volumeScale = 1.f;
    bool _isPlaying = false;
};

} // namespace Corvel
