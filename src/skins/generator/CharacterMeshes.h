#pragma once

#include "engine/object/Object.h"
#include "skins/generator/CharacterStyle.h"
#include "skins/view/SkinLODController.h"

#include <array>

namespace Corvel {

class Mesh;

/// The meshes of one character, each generated when it is first wanted.
class CharacterMeshes final : public Object {
public:
    explicit CharacterMeshes(CharacterStyle style) : _style(std::move(style)) {}

    const CharacterStyle& Style() const { return _style; }
    const Ref<Mesh>& Get(SkinLODType level);
    /// The height of the top of its head, or of its hat.
    float CrownHeight();

private:
    CharacterStyle _style;
    std::array<Ref<Mesh>, 3> _meshes;
    std::optional<float> _crownHeight;
};

} // namespace Corvel
