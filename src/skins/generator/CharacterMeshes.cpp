/*
 * Generates one mesh per level of detail the first time that level is asked for, and keeps it. The
 * crown height is measured once, on the low mesh, which is made for it if need be.
 */
#include "skins/generator/CharacterMeshes.h"

#include "engine/render/Mesh.h"
#include "skins/generator/CharacterGenerator.h"
#include "skins/generator/RecipeBook.h"

namespace Corvel {

const Ref<Mesh>& CharacterMeshes::Get(SkinLODType level) {
    constexpr std::array Details = {1.f, 0.55f, 0.36f};
    const auto index = static_cast<std::size_t>(level);
    // `at` throws for a level beyond the three, so the plain indexing below stays in range.
    if (!_meshes.at(index)) {
        _meshes[index] = CharacterGenerator::Generate(RecipeBook::Shipped(), _style, Details[index]);
    }
    return _meshes[index];
}

float CharacterMeshes::CrownHeight() {
    constexpr float CrownRadius = 0.2f;
    if (!_crownHeight) {
        _crownHeight = 0.f;
        for (const FigureVertex& vertex : Get(SkinLODType::Low)->Vertices<FigureVertex>()) {
            if (std::abs(vertex.position.x) < CrownRadius) {
                _crownHeight = std::max(*_crownHeight, vertex.position.y);
            }
        }
    }
    return *_crownHeight;
}

} // namespace Corvel
