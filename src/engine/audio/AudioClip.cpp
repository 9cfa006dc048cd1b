/*
 * Turns a recipe into a score at construction and into samples on first demand. Both sit in one
 * shared block, so a background job can finish its rendering even after the clip is gone.
 */
#include "engine/audio/AudioClip.h"

#include "engine/async/Threads.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synthesiser.h"

#include <mutex>

namespace Corvel {

struct AudioClip::Synthesis {
    std::span<const std::int16_t> Samples() {
        // Whichever thread comes first renders, and others wait here until it is done. Nothing
        // changes the vector afterwards, so the spans stay valid while the block lives.
        std::call_once(rendered, [this] { samples = Synthesiser::Render(score); });
        return samples;
    }

    Score score;
    std::once_flag rendered;
    std::vector<std::int16_t> samples;
};

AudioClip::AudioClip(const SoundRecipe& recipe) : _synthesis(std::make_shared<Synthesis>()) {
    _synthesis->score = Score::Of(recipe);
}

float AudioClip::Duration() const {
    return _synthesis->score.duration;
}

bool AudioClip::Loops() const {
    return _synthesis->score.loops;
}

Task<> AudioClip::PrepareAsync() const {
    return AudioDevice::IsOpen() ? Background::Run([synthesis = _synthesis] { synthesis->Samples(); }) : Task<>();
}

std::span<const std::int16_t> AudioClip::Samples() const {
    return _synthesis->Samples();
}

const std::shared_ptr<AudioBuffer>& AudioClip::Buffer() {
    if (!_buffer) {
        _buffer = std::make_shared<AudioBuffer>(Samples());
    }
    return _buffer;
}

} // namespace Corvel
