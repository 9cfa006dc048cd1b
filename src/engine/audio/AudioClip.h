#pragma once

#include "engine/async/Task.h"
#include "engine/audio/Score.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Corvel {

class AudioBuffer;

/// A recipe ready to be played. Its length is known at once; its samples are made when they are first needed.
class AudioClip final : public Object {
public:
    /// Throws `std::invalid_argument` for a faulty recipe.
    explicit AudioClip(const SoundRecipe& recipe);

    float Duration() const;
    bool Loops() const;
    /// Makes the samples on the worker thread, if there is a device to play them.
    Task<> PrepareAsync() const;
    /// Left and right in turn. A worker thread may call this, to spare the main one the wait.
    std::span<const std::int16_t> Samples() const;
    /// The samples on the device, which must be open.
    const std::shared_ptr<AudioBuffer>& Buffer();

private:
    struct Synthesis;

    /// Shared with the worker thread, which may outlast the clip.
    std::shared_ptr<Synthesis> _synthesis;
    std::shared_ptr<AudioBuffer> _buffer;
};

} // namespace Corvel
