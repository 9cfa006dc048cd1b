/*
 * Builds materials from a shader's defaults and keeps one shared material per shader name. Depth
 * and stencil settings are stored as ordinary properties, so they travel with the other values
 * when a material is copied.
 */
#include "engine/render/Material.h"

#include <map>

namespace Corvel {
namespace {

std::map<std::string, Ref<Material>, std::less<>> shared;

} // namespace

// The base reads the defaults before `shader` is moved from; name and queue then come from
// `_shader`, which is declared ahead of them.
Material::Material(Ref<Shader> shader)
    : PropertyBlock(shader->Defaults()), _shader(std::move(shader)), _name(_shader->Name()), _queue(_shader->Queue()) {}

Ref<Material> Material::Create(std::string_view shaderName) {
    return MakeRef<Material>(Shader::Find(shaderName));
}

const Ref<Material>& Material::Shared(std::string_view shaderName) {
    const auto found = shared.find(shaderName);
    // Map entries do not move when others are added, so the returned reference holds until
    // `ForgetShared`.
    return (found != shared.end() ? found : shared.emplace(shaderName, Create(shaderName)).first)->second;
}

void Material::ForgetShared() {
    shared.clear();
}

Ref<Material> Material::Clone() const {
    auto copy = MakeRef<Material>(_shader);
    copy->CopyPropertiesFrom(*this);
    // `CopyPropertiesFrom` leaves the name alone, so it is copied here.
    copy->_name = _name;
    return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
    PropertyBlock::operator=(other);
    _shader = other._shader;
    _queue = other._queue;
    // The bits are numbered by the shader, so they mean something only together with it.
    _keywords = other._keywords;
}

void Material::SetKeyword(std::string_view keyword, bool enabled) {
    const std::uint32_t bit = _shader->KeywordBit(keyword);
    _keywords = enabled ? _keywords | bit : _keywords & ~bit;
}

void Material::SetDepth(CompareFunction test, bool write) {
    SetInt(ShaderProperty::ZTest, static_cast<int>(test));
    SetInt(ShaderProperty::ZWrite, write ? 1 : 0);
}

void Material::SetStencil(int reference, CompareFunction test, StencilOperation onPass, int readMask, int writeMask) {
    SetInt(ShaderProperty::StencilRef, reference);
    SetInt(ShaderProperty::StencilComp, static_cast<int>(test));
    SetInt(ShaderProperty::StencilPass, static_cast<int>(onPass));
    SetInt(ShaderProperty::StencilReadMask, readMask);
    SetInt(ShaderProperty::StencilWriteMask, writeMask);
}

} // namespace Corvel
