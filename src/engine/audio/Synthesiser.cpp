/*
 * Renders a score into interleaved 16-bit stereo. Each note is mixed into a buffer of float
 * frames, block by block, as a sum of sine partials and filtered noise under one envelope. Echoes
 * of the whole mix are added next, and one gain then brings the result to the level asked for.
 * Positions wrap at the end of the buffer throughout, so its length decides what a loop sounds
 * like at its seam.
 */
#include "engine/audio/Synthesiser.h"

#include "engine/math/Vector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <span>

namespace Corvel {

namespace {

constexpr float SampleRate = Synthesiser::SampleRate;
constexpr float Pi = std::numbers::pi_v<float>;
/// Pitch is worked out once for so many samples, and gains ramp across them.
constexpr int BlockSize = 32;
/// Partials fade out towards this, which keeps high notes soft and free of aliasing.
constexpr float HighestFrequency = 12000.f;
constexpr float LoudnessWindow = 0.1f;

using Block = std::array<float, BlockSize>;

size_t FramesIn(float seconds) {
    return static_cast<size_t>(std::lround(seconds * SampleRate));
}

// A sine wave read from a table. Phase and gain carry over from block to block, so that a change
// of frequency or gain makes no jump, and the gain starts at zero.
class Oscillator {
public:
    void AddTo(Block& block, float frequency, float gain) {
        // Shared by all oscillators and built once, even when several threads render at the same
        // time.
        static const Table table = MakeTable();
        constexpr double PhasesPerTurn = 4294967296.;
        // Full up to 6000 Hz, half at 9000 and nothing from 12000 on.
        const float headroom = std::clamp(2.f - 2.f * frequency / HighestFrequency, 0.f, 1.f);
        // A whole turn is 2^32, so the unsigned phase wraps by itself at the end of each one. A
        // frequency of a hundredth of the sample rate adds a hundredth of that, and a turn takes
        // 100 samples.
        const auto increment =
            static_cast<std::uint32_t>(std::min(frequency, HighestFrequency) / SampleRate * PhasesPerTurn);
        const float ramp = (gain * headroom - _gain) / BlockSize;
        for (float& sample : block) {
            _gain += ramp;
            _phase += increment;
            // The top 13 bits of the phase pick one of the 8192 entries.
            sample += _gain * table[_phase >> (32 - TableBits)];
        }
    }

private:
    static constexpr int TableBits = 13;
    using Table = std::array<float, 1 << TableBits>;

    static Table MakeTable() {
        Table table{};
        for (size_t index = 0; index < table.size(); ++index) {
            table[index] = std::sin(2.f * Pi * static_cast<float>(index) / table.size());
        }
        return table;
    }

    std::uint32_t _phase = 0;
    float _gain = 0.f;
};

/// White noise through a state-variable band-pass filter, about as loud as a sine wave wherever the band lies.
class NoiseBand {
public:
    explicit NoiseBand(std::uint32_t seed) : _random(seed) {}

    void AddTo(Block& block, float frequency, float resonance, float gain) {
        const float slope = std::tan(Pi * std::min(frequency, HighestFrequency) / SampleRate);
        // Solves the filter's feedback loop for the current sample instead of using the last one,
        // which keeps it steady at high frequencies. Resonance is a divisor here and below, so it
        // must be above zero.
        const float feedback = 1.f / (1.f + slope * (slope + 1.f / resonance));
        const float smoothing = 1.f - std::exp(-2.f * Pi * HissRatio * frequency / SampleRate);
        // The power that the filter lets through grows with slope times resonance, so the gain is
        // divided by the root of that. Four times the resonance needs half the gain.
        const float ramp = (gain / std::sqrt(slope * resonance) - _gain) / BlockSize;
        for (float& sample : block) {
            const float white = 2.f * static_cast<float>(_random()) / static_cast<float>(std::minstd_rand::max()) - 1.f;
            const float band = feedback * (_band + slope * (white - _low));
            // Both filter states move on only after the band has been worked out from their old
            // values.
            _band = 2.f * band - _band;
            _low += 2.f * slope * band;
            _gain += ramp;
            _softened += smoothing * (band - _softened);
            sample += _gain * _softened;
        }
    }

private:
    /// The band's upper skirt hisses; it is rolled off from this many times its frequency.
    static constexpr float HissRatio = 2.f;

    std::minstd_rand _random;
    float _softened = 0.f;
    float _band = 0.f;
    float _low = 0.f;
    float _gain = 0.f;
};

// The product of a rise over the attack and a fall over the release, which begins at the note's
// end. With a length of 0.5 and a release of 0.03, a note past its attack is full at 0.5 seconds,
// half at 0.515 and silent at 0.53.
float Gate(const Score::Note& note, float time) {
    const Instrument& instrument = *note.instrument;
    const float closing = note.length + instrument.Release - time;
    return glm::smoothstep(0.f, instrument.Attack, time) * glm::smoothstep(0.f, instrument.Release, closing);
}

float FrequencyAt(const Score::Note& note, float time) {
    const Instrument& instrument = *note.instrument;
    const float bend = instrument.Bend * std::exp(-time / instrument.BendTime);
    const float vibrato = instrument.Vibrato * std::sin(2.f * Pi * instrument.VibratoRate * time);
    // The offsets are added up in semitones and turned into a ratio once. A slide of 12 is 6
    // semitones up halfway through and an octave up at the note's end, where it stays during the
    // release.
    return note.frequency * PitchOfSemitones(bend + vibrato + note.slide * std::min(time / note.length, 1.f));
}

/// What runs past the end comes round to the start, which is what makes a loop seamless.
void MixNote(std::span<Vector2> frames, const Score::Note& note, std::uint32_t seed) {
    const Instrument& instrument = *note.instrument;
    // Pan turns into an angle from 0 to a quarter turn, so that the squares of both sides add up
    // to 1 and loudness stays even. The middle gives each side about 0.707.
    const float angle = (note.pan + 1.f) * Pi / 4.f;
    const Vector2 sides = note.gain * Vector2(std::cos(angle), std::sin(angle));
    std::vector<Oscillator> oscillators(instrument.Partials.size());
    NoiseBand noise(seed);

    size_t position = FramesIn(note.start) % frames.size();
    for (size_t done = 0; done < FramesIn(note.length + instrument.Release); done += BlockSize) {
        // The time at the block's end, as that is where the gain ramps arrive.
        const float time = static_cast<float>(done + BlockSize) / SampleRate;
        const float frequency = FrequencyAt(note, time);
        const float gate = Gate(note, time);
        // Once Decay has passed, a partial with a haste of 1 is at 0.37 and one with 2 at 0.14.
        // Without a decay the exponent is zero and the gain holds.
        const float decay = instrument.Decay > 0.f ? -time / instrument.Decay : 0.f;
        Block block{};
        for (size_t index = 0; index < oscillators.size(); ++index) {
            const auto [ratio, gain, haste] = instrument.Partials[index];
            oscillators[index].AddTo(block, frequency * ratio, gate * gain * std::exp(decay * haste));
        }
        if (instrument.Noise > 0.f) {
            noise.AddTo(block, frequency, instrument.Resonance, gate * instrument.Noise * std::exp(decay));
        }
        for (const float sample : block) {
            frames[position] += sides * sample;
            position = position + 1 == frames.size() ? 0 : position + 1;
        }
    }
}

/// Echoes lean left and right in turn, which gives a sound its width.
void AddEchoes(std::vector<Vector2>& frames, const Score& score) {
    constexpr float FarSide = 0.35f;
    constexpr float Falloff = 0.45f;
    // Every echo is taken from this copy. Reading from the frames being written would echo the
    // echoes too.
    const std::vector<Vector2> dry = frames;
    Vector2 gain = score.echo * Vector2(1.f, FarSide);
    for (int echo = 1; echo <= score.echoCount; ++echo) {
        size_t position = FramesIn(score.echoDelay * static_cast<float>(echo)) % frames.size();
        for (const Vector2 frame : dry) {
            frames[position] += gain * frame;
            position = position + 1 == frames.size() ? 0 : position + 1;
        }
        // Swapping the sides moves the lean across. An echo of 0.5 starts at 0.5 left and 0.175
        // right, and the next has about 0.079 and 0.225.
        gain = Falloff * Vector2(gain.y, gain.x);
    }
}

float GainToReach(float level, std::span<const Vector2> frames) {
    const size_t window = FramesIn(LoudnessWindow);
    double energy = 0.;
    double loudest = 0.;
    float peak = 0.f;
    for (size_t index = 0; index < frames.size(); ++index) {
        // A running sum over the last tenth of a second: each frame is added as it enters the
        // window and taken off as it leaves. A sound shorter than the window is measured as if
        // silence filled the rest.
        energy += glm::dot(frames[index], frames[index]);
        energy -= index < window ? 0.f : glm::dot(frames[index - window], frames[index - window]);
        loudest = std::max(loudest, energy);
        peak = std::max({peak, std::abs(frames[index].x), std::abs(frames[index].y)});
    }
    // Silence has no level to raise, and both divisions below would be by zero.
    if (peak == 0.f) {
        return 0.f;
    }
    const auto rms = static_cast<float>(std::sqrt(loudest / static_cast<double>(window * Synthesiser::Channels)));
    // A level of -20 asks for an RMS of 0.1, so a sound measured at 0.05 is doubled. If that would
    // lift its peak above PeakLimit, the smaller gain wins and the sound stays quieter than asked.
    return std::min(std::pow(10.f, level / 20.f) / rms, Synthesiser::PeakLimit / peak);
}

} // namespace

std::vector<std::int16_t> Synthesiser::Render(const Score& score) {
    // A loop has exactly its own length, and at least one frame, since positions are taken modulo
    // the size. Other sounds get a spare block, because notes are mixed in whole blocks and the
    // last may run past the end and wrap onto the start.
    std::vector<Vector2> frames(score.loops ? std::max<size_t>(FramesIn(score.duration), 1)
                                            : FramesIn(score.duration) + BlockSize);
    // Default seeding gives the same numbers each time, so a score renders to the same noise
    // whenever it is made.
    std::mt19937 seeds;
    for (const Score::Note& note : score.notes) {
        MixNote(frames, note, static_cast<std::uint32_t>(seeds()));
    }
    // Comes before the gain is measured, so that the echoes count towards level and peak.
    AddEchoes(frames, score);

    const float gain = GainToReach(score.level, frames) * std::numeric_limits<std::int16_t>::max();
    std::vector<std::int16_t> samples;
    samples.reserve(frames.size() * Channels);
    for (const Vector2 frame : frames) {
        samples.push_back(static_cast<std::int16_t>(frame.x * gain));
        samples.push_back(static_cast<std::int16_t>(frame.y * gain));
    }
    return samples;
}

} // namespace Corvel
