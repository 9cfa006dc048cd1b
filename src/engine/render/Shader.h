#pragma once

#include "engine/object/Object.h"
#include "engine/render/GpuResource.h"
#include "engine/render/PropertyBlock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// A GLSL ES 3.0 program with its default values, from one file of assets/shaders/. See docs/rendering.md.
///
///     #pragma queue 3000
///     #pragma keywords GLOW
///     #pragma default _Color 1 1 1 1
///     #pragma default _Blend Alpha
///     #include "common.glsl"
///     uniform vec4 _Color;
///     VARYING vec2 vUv;
///     #ifdef VERTEX
///     void main() { vUv = aUv0.xy; gl_Position = ObjectToClip(aPosition); }
///     #else
///     void main() { fragColor = _Color; }
///     #endif
class Shader final : public Object {
public:
    /// The shader in assets/shaders/`name`.glsl. One that is missing is logged, and draws magenta.
    static Ref<Shader> Find(std::string_view name);

    Shader(std::string name, std::string_view source);

    const std::string& Name() const { return _name; }
    int Queue() const { return _queue; }
    const PropertyBlock& Defaults() const { return _defaults; }
    const std::vector<std::string>& Keywords() const { return _keywords; }
    /// The keyword's bit in a material's set; 0 for one that this shader does not declare.
    std::uint32_t KeywordBit(std::string_view keyword) const;
    /// The text to compile: includes expanded, pragmas taken out.
    const std::string& Code() const { return _code; }

private:
    friend class GpuShader;

    void Read(std::string_view source, std::vector<std::string>& included);
    void Include(const std::string& file, std::vector<std::string>& included);
    void ReadPragma(const std::vector<std::string>& words);

    std::string _name;
    int _queue;
    PropertyBlock _defaults;
    std::vector<std::string> _keywords;
    std::string _code;
    mutable GpuSlot _gpu;
};

} // namespace Corvel
