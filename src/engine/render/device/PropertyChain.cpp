/*
 * Looks a property up through the blocks that apply to a draw, where the first block that has it
 * wins outright. The chain keeps pointers, not copies, so the blocks must outlive it.
 */
#include "engine/render/device/PropertyChain.h"

#include "engine/render/Material.h"
#include "engine/render/Rendering.h"

namespace Corvel {

PropertyChain::PropertyChain(const Draw& draw, const PropertyBlock& view)
    : _blocks{draw.properties, draw.material, &view, &Rendering::Globals()}, _mainTexture(draw.texture) {}

std::span<const Vector4> PropertyChain::Vectors(PropertyId id) const {
    for (const PropertyBlock* block : _blocks) {
        // An empty array counts as unset and falls through to the next block.
        if (const auto found = block != nullptr ? block->GetVectors(id) : std::span<const Vector4>(); !found.empty()) {
            return found;
        }
    }
    return {};
}

const Texture* PropertyChain::FindTexture(PropertyId id) const {
    // The draw's own texture beats even the renderer's block, but for the main texture alone.
    if (_mainTexture != nullptr && id == ShaderProperty::MainTexture) {
        return _mainTexture;
    }
    for (const PropertyBlock* block : _blocks) {
        if (const Texture* found = block != nullptr ? block->GetTexture(id) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

} // namespace Corvel
