#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synthesiser.h"

namespace Corvel {

AudioClip::AudioClip(const SoundRecipe& recipe) : _score(Score::Of(recipe)) {}

std::span<const std::int16_t> AudioClip::Samples() const {
    std::call_once(_rendered, [this] { _samples = Synthesiser::Render(_score); });
    return _samples;
}

const std::shared_ptr<AudioBuffer>& AudioClip::Buffer() {
    if (!_buffer) {
        _buffer = std::make_shared<AudioBuffer>(Samples());
    }
    return _buffer;
}

} // namespace Corvel
