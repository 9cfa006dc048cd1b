#include "engine/render/Shader.h"

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderState.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

#include <charconv>
#include <iterator>
#include <map>
#include <sstream>

namespace Corvel {
namespace {

// A keyword's place in the list is its bit in a 32-bit set, so a 33rd would have no bit.
constexpr std::size_t MostKeywords = 32;

constexpr std::string_view MissingShader = R"(#include "common.glsl"
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(aPosition); }
#else
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif)";

// Holds a reference to each shader, so one stays alive here after its last user lets go.
std::map<std::string, Ref<Shader>, std::less<>> loaded;

std::optional<std::string> ReadSource(const std::string& file) {
    auto text = Files::ReadIfExists(Paths::Asset("shaders/" + file));
    if (!text || text->empty()) {
        Log::Error(fmt::format("The shader file '{}' is missing.", file));
        // What it draws would be missing or magenta.
        Application::EndForDamagedInstall("assets/shaders/" + file);
    }
    return text;
}

std::vector<std::string> SplitWords(const std::string& line) {
    // Without a "//" the search gives npos, and substr then takes the whole line.
    std::istringstream stream(line.substr(0, line.find("//")));
    return {std::istream_iterator<std::string>(stream), {}};
}

/// A number, or the name of a blend mode, cull mode, comparison or stencil operation.
std::optional<float> ParseValue(std::string_view word) {
    // A name's place in its list is its value, so "Additive" is 3, and moving a name changes what
    // shaders get. The lists are searched in order and the first match wins: "Off" stands in two
    // of them, which works because it is 0 in both.
    static const std::vector<std::vector<std::string_view>> enumerations = {
        {"Off", "On"},
        {"Off", "Front", "Back"},
        {"Opaque", "Alpha", "Premultiplied", "Additive", "Multiply"},
        {"Disabled", "Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual", "GreaterEqual", "Always"},
        {"Keep", "Zero", "Replace", "Increment", "Decrement", "Invert", "IncrementWrap", "DecrementWrap"},
    };
    for (const auto& names : enumerations) {
        if (const auto found = std::ranges::find(names, word); found != names.end()) {
            return static_cast<float>(found - names.begin());
        }
    }
    float number = 0.f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // The number must fill the whole word: "0.5" passes, "0.5f" does not.
    return error == std::errc() && end == word.data() + word.size() ? std::optional(number) : std::nullopt;
}

std::optional<Vector4> ParseVector(std::span<const std::string> words) {
    if (words.empty() || words.size() > 4) {
        return std::nullopt;
    }
    // Components without a word stay 0, so "Alpha" alone becomes (1, 0, 0, 0).
    Vector4 vector(0.f);
    for (int index = 0; const std::string& word : words) {
        const auto value = ParseValue(word);
        if (!value) {
            return std::nullopt;
        }
        vector[index++] = *value;
    }
    return vector;
}

} // namespace

Ref<Shader> Shader::Find(std::string_view name) {
    if (const auto found = loaded.find(name); found != loaded.end()) {
        return found->second;
    }
    const auto source = ReadSource(fmt::format("{}.glsl", name));
    auto shader = MakeRef<Shader>(std::string(name), source ? std::string_view(*source) : MissingShader);
    loaded.emplace(name, shader);
    return shader;
}

Shader::Shader(std::string name, std::string_view source) : _name(std::move(name)), _queue(RenderQueue::Geometry) {
    std::vector<std::string> included;
    Read(source, included);
}

std::uint32_t Shader::KeywordBit(std::string_view keyword) const {
    const auto found = std::ranges::find(_keywords, keyword);
    // The second keyword declared has index 1 and so the bit 1 << 1 = 2. Bits follow the order of
    // declaration, included files among them.
    return found == _keywords.end() ? 0 : 1u << (found - _keywords.begin());
}

// The #line marks make the compiler's messages read "file:line", where file 0 is the shader and n its nth include.
void Shader::Read(std::string_view source, std::vector<std::string>& included) {
    // Taken before any nested include grows the list: 0 for the shader itself, 1 for its first
    // include, which was added just before it is read.
    const std::size_t fileNumber = included.size();
    _code += fmt::format("#line 1 {}\n", fileNumber);
    std::istringstream lines{std::string(source)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.starts_with("#include \"")) {
            const std::size_t start = line.find('"') + 1;
            Include(line.substr(start, line.find('"', start) - start), included);
            _code += fmt::format("#line {} {}", number + 1, fileNumber);
        } else if (line.starts_with("#pragma ")) {
            ReadPragma(SplitWords(line));
        } else {
            _code += line;
        }
        _code += '\n';
    }
}

void Shader::Include(const std::string& file, std::vector<std::string>& included) {
    if (std::ranges::find(included, file) != included.end()) {
        return;
    }
    // Added before the file is read, so that files which include each other end here instead of
    // recursing forever.
    included.push_back(file);
    Read(ReadSource(file).value_or(""), included);
}

void Shader::ReadPragma(const std::vector<std::string>& words) {
    const std::string_view kind = words.size() > 2 ? std::string_view(words[1]) : "";
    const auto arguments = std::span(words).subspan(kind.empty() ? 0 : 2);
    // A line that would pass the limit is refused whole: with 30 keywords declared, a line of
    // three more adds none.
    if (kind == "keywords" && _keywords.size() + arguments.size() <= MostKeywords) {
        _keywords.insert(_keywords.end(), arguments.begin(), arguments.end());
    } else if (const auto queue = kind == "queue" ? ParseVector(arguments) : std::nullopt) {
        _queue = static_cast<int>(queue->x);
    } else if (const auto value = kind == "default" ? ParseVector(arguments.subspan(1)) : std::nullopt) {
        // For "_Color 1 1 1 1" the first argument is the property's name and the rest its vector.
        // A name without values does not parse and is logged instead.
        _defaults.SetVector(std::string_view(arguments.front()), *value);
    } else {
        Log::Error(fmt::format("Shader '{}' cannot use \"{}\".", _name, fmt::join(words, " ")));
    }
}

} // namespace Corvel
