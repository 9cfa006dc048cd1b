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

    Program& Variant(const Shader& shader, std::uint32_t keywords, bool textured);

    std::vector<Program> _programs;
};

} // namespace Corvel
