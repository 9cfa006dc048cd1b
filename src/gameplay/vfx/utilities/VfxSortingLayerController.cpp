/*
 * Gives all the renderers it holds one shared sorting layer, picked by a single test of the
 * effect's start position; a later move does not change it until a method is called again.
 */
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"

#include "engine/render/Renderer.h"
#include "powers/shield/ShieldedAreaHelpers.h"

namespace Corvel {

bool VfxSortingLayerController::SetSortingLayer(Vector3 originPosition) {
    const bool isShielded = ShieldedAreaHelpers::IsInShieldedArea(originPosition);
    SetLayer(isShielded ? StandardLayer : MaskedLayer);
    return isShielded;
}

void VfxSortingLayerController::SetLayer(int sortingLayer) {
    for (const Handle<Renderer>& renderer : _renderers) {
        renderer->SetSortingLayer(sortingLayer);
    }
}

} // namespace Corvel
