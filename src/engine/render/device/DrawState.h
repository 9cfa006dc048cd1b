#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/device/GpuMesh.h"
#include "engine/render/device/PipelineState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Material;
class RenderTexture;
class Shader;

/// What a software driver compiles a program again for, of one draw: the shader and its keywords, how each texture
/// that it samples is stored and sampled (not which texture it is), how it blends, culls and tests, the layout of the
/// vertices, and the target's samples and depth. Two draws with the same state share what the driver compiled. It is
/// written as one line of text, so that a start can hand the next one what it drew, and found by a key of bytes that
/// tells apart what the text does.
struct DrawState {
    /// A texture as the driver tells it apart: by storage, by whether each side is a power of two, and by sampling.
    struct Sampled {
        TextureFormat format = TextureFormat::Rgba8;
        bool powerOfTwoWidth = true;
        bool powerOfTwoHeight = true;
        TextureFilter filter = TextureFilter::Bilinear;
        TextureWrap wrap = TextureWrap::Clamp;

        static Sampled Of(const Texture& texture);
        /// A small texture that the driver takes for any texture of this kind.
        Ref<Texture> MakeStandIn() const;
    };

    std::string shader;
    std::vector<std::string> keywords;
    bool textured = false;
    /// By texture unit.
    std::vector<Sampled> textures;
    PipelineState pipeline;
    std::vector<VertexField> layout;
    std::array<std::size_t, Mesh::StreamCount> strides{};
    int samples = 1;
    bool depth = true;

    static DrawState Of(const Material& material, bool textured, std::span<const Texture* const> sampled,
                        const PipelineState& pipeline, const Mesh& mesh, const RenderTexture& target);
    /// Nothing for a line that does not describe a state.
    static std::optional<DrawState> FromText(std::string_view line);
    std::string ToText() const;

    /// Replaces `key` with the identity of the state that `Of` makes of a draw's parts: what its text tells apart, in
    /// bytes, written without allocating once the key has the room. A frame finds the states drawn before at no cost.
    static void WriteKey(std::string& key, const Material& material, bool textured,
                         std::span<const Texture* const> sampled, const PipelineState& pipeline, const Mesh& mesh,
                         const RenderTexture& target);
    /// The same for this state, drawn with `shader`, which it names.
    void WriteKey(std::string& key, const Shader& shader) const;
    /// Finds a key by a view of it.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
    };

    std::uint32_t KeywordBits(const Shader& on) const;
    /// One triangle with this layout, whose corners all lie at the origin: all that a driver compiles a draw for.
    GpuMesh::Copy Triangle() const;
};

/// What a start drew, in the order first drawn: until it had given all that it compiles ahead, and the first states
/// after, which are the first screen's later ones and the first match's. Written a state a line, with "later" between
/// the two; a line that is not a state is passed over.
struct StartStates {
    /// A start's first screens draw a few dozen states, and the first match as many: more are not kept for the next.
    static constexpr std::size_t MostFirst = 96;
    static constexpr std::size_t MostLater = 64;

    std::vector<DrawState> first;
    std::vector<DrawState> later;

    static StartStates FromText(std::string_view text);
    std::string ToText() const;
    std::size_t Count() const { return first.size() + later.size(); }
    /// These states, then those of an earlier list that these lack, each in the part that list kept it in, up to the
    /// most of each part: a start that only visits home keeps the first match's states for the next empty cache, and
    /// what a start no longer draws falls off the end.
    StartStates KeepingUnreached(const StartStates& earlier) const;
};

} // namespace Corvel
