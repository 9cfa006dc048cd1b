#include "engine/audio/Score.h"

#include "engine/data/JsonSerializer.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace Corvel {

namespace {

constexpr int SemitonesPerOctave = 12;
constexpr int EchoCount = 4;
/// Keeps the sum of many steps from squeezing one more note in at the end of a loop.
constexpr double LoopSlack = 1e-3;

/// None when their table cannot be read, which is said once: every sound is then silence.
const std::map<std::string, Instrument>& Instruments() {
    static const auto all = [] {
        try {
            return JsonSerializer::LoadAsset<std::map<std::string, Instrument>>("sounds/instruments.json");
        } catch (const std::runtime_error& failure) {
            Log::Warning(
                fmt::format("The game plays in silence, as its instruments cannot be read: {}", failure.what()));
            return std::map<std::string, Instrument>();
        }
    }();
    return all;
}

const Instrument& InstrumentNamed(const std::string& name) {
    const auto& all = Instruments();
    const auto found = all.find(name);
    if (found == all.end()) {
        throw std::invalid_argument("\"" + name + "\" is no instrument");
    }
    return found->second;
}

float FrequencyOf(const std::string& note) {
    constexpr std::string_view Scale = "C.D.EF.G.A.B";
    constexpr float FrequencyOfC0 = 16.3516f;
    const size_t degree = note.empty() || note[0] == '.' ? std::string_view::npos : Scale.find(note[0]);
    const int accidental = note.size() != 3 ? 0 : (note[1] == '#') - (note[1] == 'b');
    if (degree == std::string_view::npos || note.size() != (accidental == 0 ? 2 : 3) || !std::isdigit(note.back())) {
        throw std::invalid_argument("\"" + note + "\" is no note");
    }
    const int semitones = (note.back() - '0') * SemitonesPerOctave + static_cast<int>(degree) + accidental;
    return FrequencyOfC0 * PitchOfSemitones(static_cast<float>(semitones));
}

/// Starts the notes of a chord such as "C4+E4" at `start`, in seconds, held for no time yet.
void AddChord(Score& score, const SoundLayer& layer, const Instrument& instrument, const std::string& chord,
              float start) {
    for (const std::string& name : Strings::Split(chord, "+")) {
        score.notes.push_back({&instrument, start, 0.f, FrequencyOf(name), layer.Slide, layer.Gain, layer.Pan});
    }
}

/// Adds the layer's notes once, from `time` in beats, and answers when they end. A word is a chord, "." a rest, "-"
/// holds the last chord one step longer and "|" is a bar line, for the reader.
double AddPass(Score& score, const SoundLayer& layer, double time, double secondsPerBeat) {
    const Instrument& instrument = InstrumentNamed(layer.Voice);
    size_t firstHeld = score.notes.size();
    double step = layer.Step;
    for (const std::string& word : Strings::SplitNonEmpty(layer.Notes, " ")) {
        if (word == "|") {
            continue;
        }
        if (word != "-") {
            firstHeld = score.notes.size();
        }
        if (word != "-" && word != ".") {
            AddChord(score, layer, instrument, word, static_cast<float>(time * secondsPerBeat));
        }
        for (size_t index = firstHeld; index < score.notes.size(); ++index) {
            score.notes[index].length += static_cast<float>(step * secondsPerBeat);
        }
        time += step;
        step *= layer.Stretch;
    }
    return time;
}

void AddLayer(Score& score, const SoundLayer& layer, const SoundRecipe& recipe) {
    double time = layer.Start;
    do {
        const double end = AddPass(score, layer, time, 60. / recipe.Tempo);
        if (end <= time) {
            throw std::invalid_argument("the layer of \"" + layer.Voice + "\" takes no time");
        }
        time = end;
    } while (time - layer.Start < recipe.Loop - LoopSlack);
}

} // namespace

Score Score::Of(const SoundRecipe& recipe) {
    const float secondsPerBeat = 60.f / recipe.Tempo;
    Score score{
        .loops = recipe.Loop > 0.f,
        .echo = recipe.Echo,
        .echoDelay = recipe.EchoDelay * secondsPerBeat,
        .echoCount = recipe.Echo > 0.f ? EchoCount : 0,
        .level = recipe.Level,
    };
    // Without instruments, silence of the recipe's length.
    for (const SoundLayer& layer : Instruments().empty() ? std::vector<SoundLayer>() : recipe.Layers) {
        AddLayer(score, layer, recipe);
    }
    float end = 0.f;
    for (const Note& note : score.notes) {
        end = std::max(end, note.start + note.length + note.instrument->Release);
    }
    const float echoes = static_cast<float>(score.echoCount) * score.echoDelay;
    score.duration = score.loops ? recipe.Loop * secondsPerBeat : end + echoes;
    return score;
}

float PitchOfSemitones(float semitones) {
    return std::exp2(semitones / SemitonesPerOctave);
}

} // namespace Corvel
