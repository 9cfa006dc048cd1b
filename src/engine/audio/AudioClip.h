#pragma once

#include "engine/audio/Score.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Corvel {

class AudioBuffer;

/// A recipe ready to be played. Its length is known at once; its samples are made when they are first needed.
class AudioClip final : public Object {
public:
    /// Throws `std::invalid_argument` for a faulty recipe.
    explicit AudioClip(const SoundRecipe& recipe);

    float Duration() const { return _score.duration; }
    bool Loops() const { return _score.loops; }
    /// Left and right in turn. A worker thread may call this, to spare the main one the wait.
    std::span<const std::int16_t> Samples() const;
    /// The samples on the device, which must be open.
    const std::shared_ptr<AudioBuffer>& Buffer();

private:
    Score _score;
    mutable std::once_flag _rendered;
    mutable std::vector<std::int16_t> _samples;
    std::shared_ptr<AudioBuffer> _buffer;
};

} // namespace Corvel
