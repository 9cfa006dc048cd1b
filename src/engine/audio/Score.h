#pragma once

#include "engine/audio/SoundRecipe.h"

#include <vector>

namespace Corvel {

/// A recipe spelled out as notes in time. Times are in seconds.
struct Score {
    struct Note {
        const Instrument* instrument = nullptr;
        float start = 0.f;
        float length = 0.f;
        float frequency = 0.f;
        float slide = 0.f;
        float gain = 1.f;
        float pan = 0.f;
    };

    /// Throws `std::invalid_argument` for an unknown instrument, a word that is no note, or a step that is no time.
    static Score Of(const SoundRecipe& recipe);

    std::vector<Note> notes;
    /// Until the last echo has died, or of the loop.
    float duration = 0.f;
    bool loops = false;
    float echo = 0.f;
    float echoDelay = 0.f;
    int echoCount = 0;
    float level = 0.f;
};

/// The ratio of two frequencies that lie `semitones` apart.
float PitchOfSemitones(float semitones);

} // namespace Corvel
