/*
 * Turns a draw into a record of what the driver compiles for, and that record into a line of text
 * or a key of bytes. `DrawState::Of` gathers the record from live objects, `ToText` and `FromText`
 * carry it from one start to the next, and `StartStates` keeps such lines in two ordered parts.
 * Both `WriteKey` overloads go through the same helpers, so a draw and the state recorded for it
 * give equal bytes. Text and key must tell the same things apart, so a new field belongs in `Of`,
 * in both forms and in the reader's bounds.
 */
#include "engine/render/device/DrawState.h"

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <type_traits>
#include <unordered_set>

namespace Corvel {
namespace {

/// Each side of a stand-in: a power of two or not, as the texture it stands for.
constexpr int PowerOfTwoSide = 4;
constexpr int OtherSide = 3;
// A single word, so no state's line of nine words can be equal to it.
constexpr std::string_view LaterLine = "later";

/// Each number of a group stays below its bound: the enums' counts, and the masks' and sizes' ranges.
constexpr std::array<int, 5> SampledBounds{2, 2, 2, 3, 2};
// In the order `ToText` writes them: blend, colour mask, cull, mirrored, depth test and write,
// then the stencil's test, three operations and two masks. An enum that gains a value needs its
// bound raised here, or lines that use the value are refused.
constexpr std::array<int, 12> PipelineBounds{5, 16, 3, 2, 9, 2, 9, 8, 8, 8, 256, 256};
constexpr std::array<int, 3> FieldBounds{7, 6, Mesh::StreamCount};
constexpr std::array<int, Mesh::StreamCount> StrideBounds{1024, 1024};
// Lets through 0 to 64.
constexpr std::array<int, 1> SampleBounds{65};

// Keeps empty parts: "a,,b" gives three and an empty text gives one, so callers can count the
// parts and refuse the empty ones. The parts are views into `text` and live no longer than its
// characters do.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

/// The numbers of a dotted group, one for each bound and each below it.
template <std::size_t Count>
std::optional<std::array<int, Count>> Numbers(std::string_view group, const std::array<int, Count>& bounds) {
    const std::vector<std::string_view> parts = Split(group, '.');
    if (parts.size() != Count) {
        return std::nullopt;
    }
    std::array<int, Count> numbers{};
    for (std::size_t index = 0; index < Count; ++index) {
        const std::string_view part = parts[index];
        int& value = numbers[index];
        // `from_chars` stops at the first character that is no digit, so "12x" gives 12 without an
        // error; comparing `end` refuses it. It accepts a minus sign too, hence the check for
        // negative values.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size() || value < 0 || value >= bounds[index]) {
            return std::nullopt;
        }
    }
    return numbers;
}

/// A shader's or keyword's name, which names a file too.
bool IsName(std::string_view word) {
    // The allowed characters leave out the space, comma and dot that separate a line's parts, so a
    // name cannot shift the words after it. `isalnum` is undefined for a negative `char`, hence
    // the cast.
    return !word.empty() && std::ranges::all_of(word, [](char each) {
        return std::isalnum(static_cast<unsigned char>(each)) || each == '_' || each == '-';
    });
}

/// A list that may be empty, written as "-".
std::vector<std::string_view> Items(std::string_view list) {
    // Without the test for "-", an empty list would come back as one item.
    return list == "-" ? std::vector<std::string_view>() : Split(list, ',');
}

// Writes "-" for no items, which `Items` reads back as none, so the word is there even when the
// list is empty and the count of words in a line stays fixed.
template <class Each, class Write>
void Join(std::string& text, const std::vector<Each>& items, Write write) {
    if (items.empty()) {
        text += '-';
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        text += index > 0 ? "," : "";
        write(items[index]);
    }
}

// Serves the flags as well as the enums: fmt would print a bool as "true" or "false", which
// `Numbers` cannot read.
template <class Enum>
int Number(Enum value) {
    return static_cast<int>(value);
}

// Copies the value as it lies in memory, so the bytes depend on the type's width and the machine's
// byte order: good for comparing keys within a run, while the text is the form to store. The
// assertion does not rule out padding, so records are given to it one field at a time.
template <class T>
void Append(std::string& key, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A zero ends the shader's name, which holds none, and each list starts with its length.
void StartKey(std::string& key, std::string_view shader, std::uint32_t keywords, bool textured, std::size_t textures) {
    // Clearing leaves the string's capacity in place, which lets a key that is used again be
    // filled without allocating.
    key.clear();
    key.append(shader);
    key.push_back('\0');
    Append(key, keywords);
    Append(key, textured);
    Append(key, textures);
}

// The textures carry no unit number: their order in the key is the order of the units, so the same
// two kinds swapped make another key.
void AppendSampled(std::string& key, const DrawState::Sampled& sampled) {
    Append(key, sampled.format);
    Append(key, sampled.powerOfTwoWidth);
    Append(key, sampled.powerOfTwoHeight);
    Append(key, sampled.filter);
    Append(key, sampled.wrap);
}

// Field by field, since a record's padding holds anything; the stencil's reference, as in the text, is left out.
void EndKey(std::string& key, const PipelineState& pipeline, std::span<const VertexField> layout,
            const std::array<std::size_t, Mesh::StreamCount>& strides, int samples, bool depth) {
    Append(key, pipeline.blend);
    Append(key, pipeline.colorMask);
    Append(key, pipeline.faces.cull);
    Append(key, pipeline.faces.mirrored);
    Append(key, pipeline.depth.test);
    Append(key, pipeline.depth.write);
    const PipelineState::Stencil& stencil = pipeline.stencil;
    Append(key, stencil.test);
    Append(key, stencil.pass);
    Append(key, stencil.fail);
    Append(key, stencil.depthFail);
    Append(key, stencil.readMask);
    Append(key, stencil.writeMask);
    Append(key, layout.size());
    for (const VertexField& field : layout) {
        Append(key, field.attribute);
        Append(key, field.format);
        Append(key, field.stream);
    }
    // The array has a fixed size, so it needs no length before it as the layout does.
    Append(key, strides);
    Append(key, samples);
    Append(key, depth);
}

} // namespace

// Reduces a texture to its kind. One of 640 by 512 gives false for the width and true for the
// height, the same as one of 300 by 4.
DrawState::Sampled DrawState::Sampled::Of(const Texture& texture) {
    return {.format = texture.Format(),
            .powerOfTwoWidth = std::has_single_bit(static_cast<unsigned>(texture.Width())),
            .powerOfTwoHeight = std::has_single_bit(static_cast<unsigned>(texture.Height())),
            .filter = texture.Filter(),
            .wrap = texture.Wrap()};
}

// Picks sides that `Of` would judge as it judged the original's: 4 has a single bit and 3 has not,
// so the kind of a 640 by 512 texture yields one of 3 by 4. Its pixels are not filled in here.
Ref<Texture> DrawState::Sampled::MakeStandIn() const {
    auto texture = MakeRef<Texture>(powerOfTwoWidth ? PowerOfTwoSide : OtherSide,
                                    powerOfTwoHeight ? PowerOfTwoSide : OtherSide, format);
    texture->SetFilter(filter);
    texture->SetWrap(wrap);
    return texture;
}

// The material must have a shader, and no entry of `sampled` may be null, since both are
// dereferenced unchecked. Vectors are copied, so the state does not depend on the mesh or material
// afterwards.
DrawState DrawState::Of(const Material& material, bool textured, std::span<const Texture* const> sampled,
                        const PipelineState& pipeline, const Mesh& mesh, const RenderTexture& target) {
    const Shader& shader = *material.GetShader();
    DrawState state{.shader = shader.Name(),
                    .textured = textured,
                    .pipeline = pipeline,
                    .layout = {mesh.Layout().begin(), mesh.Layout().end()},
                    .samples = target.Samples(),
                    .depth = target.HasDepth()};
    // Keeps names instead of bits, because a bit means something only to the shader that assigned
    // it; `KeywordBits` turns them back. Walking the shader's own list gives one order for one set
    // of keywords, and so one text.
    for (const std::string& keyword : shader.Keywords()) {
        if ((material.KeywordBits() & shader.KeywordBit(keyword)) != 0) {
            state.keywords.push_back(keyword);
        }
    }
    for (const Texture* texture : sampled) {
        state.textures.push_back(Sampled::Of(*texture));
    }
    for (int stream = 0; stream < Mesh::StreamCount; ++stream) {
        state.strides[stream] = mesh.Stride(stream);
    }
    return state;
}

// Must give the bytes that `Of` followed by the other overload would give, without building the
// state's strings and vectors. The parameters of `StartKey` and `EndKey` fix the width of each
// number, whatever type the getters return.
void DrawState::WriteKey(std::string& key, const Material& material, bool textured,
                         std::span<const Texture* const> sampled, const PipelineState& pipeline, const Mesh& mesh,
                         const RenderTexture& target) {
    StartKey(key, material.GetShader()->Name(), material.KeywordBits(), textured, sampled.size());
    for (const Texture* texture : sampled) {
        AppendSampled(key, Sampled::Of(*texture));
    }
    std::array<std::size_t, Mesh::StreamCount> strides{};
    for (int stream = 0; stream < Mesh::StreamCount; ++stream) {
        strides[stream] = mesh.Stride(stream);
    }
    EndKey(key, pipeline, mesh.Layout(), strides, target.Samples(), target.HasDepth());
}

// The parameter hides the member of the same name, hence `this->shader`. The argument serves only
// to turn keyword names into bits, and the key matches a draw's only if it is the shader that the
// state names.
void DrawState::WriteKey(std::string& key, const Shader& shader) const {
    StartKey(key, this->shader, KeywordBits(shader), textured, textures.size());
    for (const Sampled& each : textures) {
        AppendSampled(key, each);
    }
    EndKey(key, pipeline, layout, strides, samples, depth);
}

// Nine words with one space between: shader, keywords, textured, textures, pipeline, layout,
// strides, samples, depth. A shader "sky" with no keywords or textures and one attribute may give
// "sky - 0 - 0.15.0.0.0.0.0.0.0.0.255.255 0.3.0 12.0 1 1". The order within each dotted group is
// the one `FromText` indexes by.
std::string DrawState::ToText() const {
    std::string text = shader + ' ';
    Join(text, keywords, [&](const std::string& keyword) { text += keyword; });
    text += textured ? " 1 " : " 0 ";
    Join(text, textures, [&](const Sampled& each) {
        text += fmt::format("{}.{}.{}.{}.{}", Number(each.format), Number(each.powerOfTwoWidth),
                            Number(each.powerOfTwoHeight), Number(each.filter), Number(each.wrap));
    });
    const PipelineState::Stencil& stencil = pipeline.stencil;
    // The stencil's reference is given at each draw, and compiled for by none.
    text += fmt::format(" {}.{}.{}.{}.{}.{}.{}.{}.{}.{}.{}.{} ", Number(pipeline.blend), pipeline.colorMask,
                        Number(pipeline.faces.cull), Number(pipeline.faces.mirrored), Number(pipeline.depth.test),
                        Number(pipeline.depth.write), Number(stencil.test), Number(stencil.pass), Number(stencil.fail),
                        Number(stencil.depthFail), stencil.readMask, stencil.writeMask);
    Join(text, layout, [&](const VertexField& field) {
        text += fmt::format("{}.{}.{}", Number(field.attribute), Number(field.format), field.stream);
    });
    // Both strides are written by index, as `FromText` reads them: another stream would need a
    // place here, there and in `StrideBounds`, or no line could be read back.
    text += fmt::format(" {}.{} {} {}", strides[0], strides[1], samples, Number(depth));
    return text;
}

// Refuses the whole line at the first part that does not fit, so numbers are cast to enums only
// after their bounds are checked. The comparison at the end catches what parses but is not spelled
// as `ToText` spells it: strides of "012.0" read as 12 and 0, are written back as "12.0", and so
// fail.
std::optional<DrawState> DrawState::FromText(std::string_view line) {
    const std::vector<std::string_view> words = Split(line, ' ');
    if (words.size() != 9 || !IsName(words[0]) || (words[2] != "0" && words[2] != "1")) {
        return std::nullopt;
    }
    DrawState state{.shader = std::string(words[0]), .textured = words[2] == "1"};
    for (const std::string_view keyword : Items(words[1])) {
        if (!IsName(keyword)) {
            return std::nullopt;
        }
        state.keywords.emplace_back(keyword);
    }
    for (const std::string_view each : Items(words[3])) {
        const auto numbers = Numbers(each, SampledBounds);
        if (!numbers) {
            return std::nullopt;
        }
        const auto& n = *numbers;
        state.textures.push_back({.format = static_cast<TextureFormat>(n[0]),
                                  .powerOfTwoWidth = n[1] != 0,
                                  .powerOfTwoHeight = n[2] != 0,
                                  .filter = static_cast<TextureFilter>(n[3]),
                                  .wrap = static_cast<TextureWrap>(n[4])});
    }
    const auto pipeline = Numbers(words[4], PipelineBounds);
    if (!pipeline) {
        return std::nullopt;
    }
    const auto& p = *pipeline;
    state.pipeline = {.blend = static_cast<BlendMode>(p[0]),
                      .colorMask = p[1],
                      .faces = {.cull = static_cast<CullMode>(p[2]), .mirrored = p[3] != 0},
                      .depth = {.test = static_cast<CompareFunction>(p[4]), .write = p[5] != 0},
                      .stencil = {.test = static_cast<CompareFunction>(p[6]),
                                  .pass = static_cast<StencilOperation>(p[7]),
                                  .fail = static_cast<StencilOperation>(p[8]),
                                  .depthFail = static_cast<StencilOperation>(p[9]),
                                  .readMask = p[10],
                                  .writeMask = p[11]}};
    for (const std::string_view each : Items(words[5])) {
        const auto numbers = Numbers(each, FieldBounds);
        // Zero is within the format's bound, but the format's number is also the count of floats
        // given to GL, and an attribute of none cannot be drawn.
        if (!numbers || (*numbers)[1] == 0) {
            return std::nullopt;
        }
        state.layout.push_back({.attribute = static_cast<VertexAttribute>((*numbers)[0]),
                                .format = static_cast<VertexFormat>((*numbers)[1]),
                                .stream = (*numbers)[2]});
    }
    const auto strides = Numbers(words[6], StrideBounds);
    const auto samples = Numbers(words[7], SampleBounds);
    if (!strides || !samples || (words[8] != "0" && words[8] != "1")) {
        return std::nullopt;
    }
    state.strides = {static_cast<std::size_t>((*strides)[0]), static_cast<std::size_t>((*strides)[1])};
    state.samples = (*samples)[0];
    state.depth = words[8] == "1";
    // Only what this build could have written: it is read back as the next start's work.
    return state.ToText() == line ? std::optional(state) : std::nullopt;
}

// Lines before "later" go to the first part, and all of them do if that line is missing. The empty
// piece after the last newline is no state and is skipped like any other such line. The counts are
// not capped here.
StartStates StartStates::FromText(std::string_view text) {
    StartStates states;
    std::vector<DrawState>* part = &states.first;
    for (const std::string_view line : Split(text, '\n')) {
        if (line == LaterLine) {
            part = &states.later;
        } else if (std::optional<DrawState> state = DrawState::FromText(line)) {
            part->push_back(std::move(*state));
        }
    }
    return states;
}

std::string StartStates::ToText() const {
    std::string text;
    for (const DrawState& state : first) {
        text += state.ToText() + '\n';
    }
    // Written even when nothing follows, so the two parts stay apart when read back.
    text += fmt::format("{}\n", LaterLine);
    for (const DrawState& state : later) {
        text += state.ToText() + '\n';
    }
    return text;
}

// Compares states by text, which needs no shader loaded. The caps limit only what is added: this
// start's own states are all kept, even beyond them. With 90 first states here and 10 unreached
// earlier ones, 6 are added to make 96 and the last 4 are dropped.
StartStates StartStates::KeepingUnreached(const StartStates& earlier) const {
    StartStates kept = *this;
    std::unordered_set<std::string> reached;
    // Both parts count as reached, so a state that has moved from one part to the other since the
    // earlier list is not kept twice.
    for (const std::vector<DrawState>* part : {&first, &later}) {
        for (const DrawState& state : *part) {
            reached.insert(state.ToText());
        }
    }
    const auto keep = [&](const std::vector<DrawState>& from, std::vector<DrawState>& into, std::size_t most) {
        for (const DrawState& state : from) {
            if (into.size() >= most) {
                return;
            }
            // Inserting also marks what was just taken, so a repeat within the earlier list is
            // added once. The cap is tested before this, so a state turned away from a full first
            // part can still enter through the later one.
            if (reached.insert(state.ToText()).second) {
                into.push_back(state);
            }
        }
    };
    keep(earlier.first, kept.first, MostFirst);
    keep(earlier.later, kept.later, MostLater);
    return kept;
}

std::uint32_t DrawState::KeywordBits(const Shader& on) const {
    std::uint32_t bits = 0;
    for (const std::string& keyword : keywords) {
        bits |= on.KeywordBit(keyword);
    }
    return bits;
}

// `resize` fills with zero bytes, which read as zeros in each format: a stride of 12 gives 36
// bytes, and a stream with no stride stays empty.
GpuMesh::Copy DrawState::Triangle() const {
    constexpr int Corners = 3;
    GpuMesh::Copy copy{.strides = strides, .layout = layout, .indices = {0, 1, 2}, .range = {.indexCount = Corners}};
    for (int stream = 0; stream < Mesh::StreamCount; ++stream) {
        copy.streams[stream].resize(strides[stream] * Corners);
    }
    return copy;
}

} // namespace Corvel
