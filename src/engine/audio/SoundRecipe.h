#pragma once

#include "engine/data/Fields.h"

#include <array>
#include <string>
#include <vector>

namespace Corvel {

/// How a note sounds: a few sine waves and a band of noise under one envelope. Times are in seconds.
struct Instrument {
    /// Each is a multiple of the note's frequency, a gain, and how many times faster than the note it decays.
    std::vector<std::array<float, 3>> Partials;
    /// The gain of noise around the note's frequency, and how narrow its band is.
    float Noise = 0.f;
    float Resonance = 1.f;
    float Attack = 0.004f;
    /// The time in which a note falls to about a third; zero holds it.
    float Decay = 0.f;
    /// The fade after the note's end.
    float Release = 0.03f;
    /// A note starts this many semitones off and settles in about `BendTime`.
    float Bend = 0.f;
    float BendTime = 0.02f;
    /// In semitones, and in hertz.
    float Vibrato = 0.f;
    float VibratoRate = 6.f;

    CORVEL_FIELDS(Partials, Noise, Resonance, Attack, Decay, Release, Bend, BendTime, Vibrato, VibratoRate)
};

/// One instrument's line of a recipe. Times are in beats.
struct SoundLayer {
    /// A name in assets/sounds/instruments.json.
    std::string Voice;
    /// One word a step: a note ("F#4"), a chord ("C4+E4"), a rest ("."), or "-" to hold the last. "|" is ignored.
    std::string Notes;
    float Start = 0.f;
    float Step = 0.1f;
    /// Each step is this many times as long as the one before.
    float Stretch = 1.f;
    /// Semitones that every note glides over its length.
    float Slide = 0.f;
    float Gain = 1.f;
    /// From -1, left, to 1, right.
    float Pan = 0.f;

    CORVEL_FIELDS(Voice, Notes, Start, Step, Stretch, Slide, Gain, Pan)
};

/// A sound effect or a piece of music, and how it is played.
struct SoundRecipe {
    std::vector<SoundLayer> Layers;
    /// Beats a minute; at 60 a beat is a second.
    float Tempo = 60.f;
    /// Above zero, the sound is a seamless loop of this many beats, which every layer repeats to fill.
    float Loop = 0.f;
    /// The gain of the echo, and its delay in beats.
    float Echo = 0.f;
    float EchoDelay = 0.09f;
    /// The sound is scaled so that its loudest tenth of a second has this RMS level, in dB below full scale.
    float Level = -20.f;
    /// Each play is detuned at random by up to this many semitones.
    float Detune = 0.f;
    /// A request sooner than this after the last, in seconds, is dropped.
    float MinInterval = 0.03f;
    /// One more than this takes the place of the oldest.
    int MaxInstances = 4;

    CORVEL_FIELDS(Layers, Tempo, Loop, Echo, EchoDelay, Level, Detune, MinInterval, MaxInstances)
};

} // namespace Corvel
