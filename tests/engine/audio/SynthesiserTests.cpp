/*
 * Renders sound recipes to clips and measures the samples, so that a bad effect or track shows up
 * as a number and not by ear. Recording turns a clip into one channel of doubles and offers peak,
 * mean, loudness and pitch strength; ExpectCleanAndEven holds these to shared limits. The tests
 * apply it to the named effects and the music files, then check tuning and the refusal of faulty
 * notes.
 */
#include "engine/audio/Sounds.h"
#include "engine/audio/Synthesiser.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <complex>
#include <numbers>
#include <numeric>
#include <set>

namespace Corvel {
namespace {

// Divides 16-bit samples into the range from -1 up to just under 1: -32768 becomes -1.
constexpr double FullScale = 32768.;

/// The left channel of a clip, and what can be measured on it.
class Recording {
public:
    explicit Recording(const AudioClip& clip) {
        for (size_t index = 0; index < clip.Samples().size(); index += Synthesiser::Channels) {
            _samples.push_back(clip.Samples()[index] / FullScale);
        }
    }

    double Peak() const { return std::max(std::ranges::max(_samples), -std::ranges::min(_samples)); }
    double Mean() const { return std::accumulate(_samples.begin(), _samples.end(), 0.) / std::ssize(_samples); }
    double First() const { return _samples.front(); }
    double Last() const { return _samples.back(); }

    /// The RMS of the loudest tenth of a second, in dB.
    double Loudness() const {
        // Windows start a quarter of their length apart, so a loud passage is not split between
        // two. Those that run past the end are cut short but still divided by the full length, and
        // so read quieter. The inner product sums squares, hence the factor 10: a mean square of
        // 0.01 gives -20 dB.
        constexpr ptrdiff_t Window = Synthesiser::SampleRate / 10;
        double loudest = 0.;
        for (ptrdiff_t start = 0; start < std::ssize(_samples); start += Window / 4) {
            const auto begin = _samples.begin() + start;
            const auto end = _samples.begin() + std::min(start + Window, std::ssize(_samples));
            loudest = std::max(loudest, std::inner_product(begin, end, begin, 0.));
        }
        return 10. * std::log10(loudest / Window);
    }

    double LargestStep() const {
        double largest = 0.;
        for (size_t index = 1; index < _samples.size(); ++index) {
            largest = std::max(largest, std::abs(_samples[index] - _samples[index - 1]));
        }
        return largest;
    }

    // Correlates the samples with a rotating phasor, one bin of a Fourier transform. The sum is
    // not normalised and grows with the clip's length, so compare strengths within one clip.
    double StrengthAt(double hertz) const {
        std::complex<double> sum;
        for (int index = 0; index < std::ssize(_samples); ++index) {
            sum += _samples[index] * std::polar(1., 2. * std::numbers::pi * hertz * index / Synthesiser::SampleRate);
        }
        return std::abs(sum);
    }

private:
    std::vector<double> _samples;
};

void ExpectCleanAndEven(const AudioClip& clip) {
    const Recording recording(clip);
    EXPECT_LE(recording.Peak(), Synthesiser::PeakLimit + 0.001);
    EXPECT_GT(recording.Loudness(), -34.);
    EXPECT_LT(recording.Loudness(), -15.);
    EXPECT_NEAR(recording.Mean(), 0., 0.003);
    if (clip.Loops()) {
        // A loop jumps from its last sample back to its first; that jump may be no larger than a
        // step found within the clip.
        EXPECT_LE(std::abs(recording.First() - recording.Last()), recording.LargestStep());
    } else {
        EXPECT_NEAR(recording.First(), 0., 0.01);
        EXPECT_NEAR(recording.Last(), 0., 0.001);
    }
}

TEST(Synthesiser, EveryEffectIsItsOwnAudibleAndFreeOfClicksAndClipping) {
    std::set<std::vector<std::int16_t>> heard;
    for (const std::string_view name : Sounds::Names()) {
        SCOPED_TRACE(name);
        const Ref<AudioClip> clip = Sounds::Clip(name);
        ExpectCleanAndEven(*clip);
        // The set refuses a sample sequence it already holds, so two effects that render alike
        // fail here.
        EXPECT_TRUE(heard.emplace(clip->Samples().begin(), clip->Samples().end()).second);
    }
    EXPECT_FALSE(heard.empty());
}

TEST(Synthesiser, EveryTrackLoopsCleanlyAndItsTwoVersionsKeepInStep) {
    const auto load = [](const std::string& name) {
        return MakeRef<AudioClip>(JsonSerializer::LoadAsset<SoundRecipe>("sounds/music/" + name));
    };
    for (const auto& file : Files::List(Paths::Asset("sounds/music"), "-calm.json")) {
        SCOPED_TRACE(file);
        const std::string name = file.filename();
        const auto calm = load(name);
        // Cuts at the first hyphen: "night-calm.json" pairs with "night-match.json".
        const auto match = load(name.substr(0, name.find('-')) + "-match.json");
        EXPECT_TRUE(calm->Loops() && match->Loops());
        EXPECT_EQ(calm->Duration(), match->Duration());
        ExpectCleanAndEven(*calm);
        ExpectCleanAndEven(*match);
    }
}

TEST(Synthesiser, PlaysNotesInTuneAtTheLevelAskedFor) {
    const SoundRecipe recipe{.Layers = {{.Voice = "whistle", .Notes = "A4+C#5 - - - -"}}, .Level = -23.f};
    const Recording chord(*MakeRef<AudioClip>(recipe));
    EXPECT_NEAR(chord.Loudness(), -23., 0.3);
    // Each note must stand ten times stronger than a neighbour one semitone off: A#4 above the A4,
    // C5 below the C#5.
    EXPECT_GT(chord.StrengthAt(440.), 10. * chord.StrengthAt(466.2));
    EXPECT_GT(chord.StrengthAt(554.4), 10. * chord.StrengthAt(523.3));
}

TEST(Score, RefusesAFaultyLayer) {
    // In turn: an unknown voice, a letter that is no note, a note without an octave, a chord
    // missing its second note, and a bar line with no notes.
    const SoundLayer layers[]{{"kazoo", "C4"}, {"bell", "H4"}, {"bell", "C"}, {"bell", "C4+"}, {"bell", "|"}};
    for (const SoundLayer& layer : layers) {
        EXPECT_THROW(Score::Of({.Layers = {layer}, .Loop = 4.f}), std::invalid_argument) << layer.Notes;
    }
}

} // namespace
} // namespace Corvel
