#pragma once

#include "engine/render/Material.h"
#include "engine/render/device/PropertyChain.h"

#include <cstdint>
#include <vector>

namespace Corvel {

/// The programs of one shader: one for each set of keywords that has been drawn.
class GpuShader final : public GpuResource {
public:
    ~GpuShader() override;

    /// Makes the material's program current and gives it the values. False when it does not compile, which is logged
    /// once.
    static bool Use(const Material& material, const PropertyChain& values);

    /// What a draw with these values takes from the device, for a context that shares its objects: the program, and
    /// the textures that its samplers read, by unit, uploaded. No program when it does not compile.
    struct Prepared {
        unsigned program = 0;
        std::vector<unsigned> textures;
        /// What the textures are, by unit.
        std::vector<const Texture*> sampled;
        /// Whether the program is the variant for a main texture.
        bool textured = false;
    };
    static Prepared Prepare(const Material& material, const PropertyChain& values);
    /// The same into `prepared`, whose lists keep the room they had: a frame prepares its draws without allocating.
    static void Prepare(const Material& material, const PropertyChain& values, Prepared& prepared);
    /// The same for the shader with these keywords, sampling the textures given by unit, and white where there are
    /// fewer.
    static Prepared Prepare(const Shader& shader, std::uint32_t keywords, bool textured,
                            std::span<const Ref<Texture>> textures);

private:
    struct Uniform {
        PropertyId id;
        int location;
        unsigned type;
        /// What the program holds now.
        std::vector<Vector4> value;

        void Set(std::span<const Vector4> wanted);
    };
    struct Program {
        std::uint32_t keywords;
        bool textured;
        unsigned name;
        std::vector<Uniform> uniforms;
        /// By texture unit.
        std::vector<PropertyId> samplers;

        void FindUniforms(const Shader& shader);
    };

    static Program& ProgramFor(const Material& material, const PropertyChain& values);
    static Program& ProgramFor(const Shader& shader, std::uint32_t keywords, bool textured);
    Program& Variant(const Shader& shader, std::uint32_t keywords, bool textured);

    std::vector<Program> _programs;
};

} // namespace Corvel
