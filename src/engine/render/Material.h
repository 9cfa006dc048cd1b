#pragma once

#include "engine/object/Object.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/RenderState.h"
#include "engine/render/Shader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel {

/// A shader with its values, keywords and queue. It starts with the shader's defaults.
class Material final : public Object, public PropertyBlock {
public:
    explicit Material(Ref<Shader> shader);

    /// A new material of the named shader: "unlit", "sprite", "additive", "toy" or any other in assets/shaders/.
    static Ref<Material> Create(std::string_view shaderName);
    /// The one material of that shader with its defaults, for all who change nothing on it.
    static const Ref<Material>& Shared(std::string_view shaderName);
    static void ForgetShared();

    Ref<Material> Clone() const;
    /// Takes the other's shader, values, keywords and queue.
    void CopyPropertiesFrom(const Material& other);

    const Ref<Shader>& GetShader() const { return _shader; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    int Queue() const { return _queue; }
    void SetQueue(int queue) { _queue = queue; }

    /// A keyword that the shader does not declare is ignored.
    void SetKeyword(std::string_view keyword, bool enabled);
    void EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
    void DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }
    bool IsKeywordEnabled(std::string_view keyword) const { return (_keywords & _shader->KeywordBit(keyword)) != 0; }
    std::uint32_t KeywordBits() const { return _keywords; }

    Color MainColor() const { return GetColor(ShaderProperty::MainColor); }
    void SetMainColor(Color color) { SetColor(ShaderProperty::MainColor, color); }
    Texture* MainTexture() const { return GetTexture(ShaderProperty::MainTexture); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(ShaderProperty::MainTexture, std::move(texture)); }

    void SetBlend(BlendMode mode) { SetInt(ShaderProperty::Blend, static_cast<int>(mode)); }
    void SetCull(CullMode mode) { SetInt(ShaderProperty::Cull, static_cast<int>(mode)); }
    void SetDepth(CompareFunction test, bool write);
    void SetStencil(int reference, CompareFunction test, StencilOperation onPass = StencilOperation::Keep,
                    int readMask = 255, int writeMask = 255);

private:
    Ref<Shader> _shader;
    std::string _name;
    int _queue;
    std::uint32_t _keywords = 0;
};

} // namespace Corvel
