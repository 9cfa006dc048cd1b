/*
 * Switches the pad's art between waiting and being used, by driving the particle systems and the
 * animator that BuildPad has stored.
 */
#include "gameplay/arena/mechanics/pads/MechanicPadView.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"

namespace Corvel {

void MechanicPadView::OnPlaced() {
    _sortingLayerController->SetSortingLayer(Owner().Position());
    // Pads are reused, so a burst from an earlier use may be left over.
    _mainParticleSystem->StopAndClear();
    _idleVfx->Play();
}

void MechanicPadView::PlayActivation(Color color) {
    _sortingLayerController->SetSortingLayer(Owner().Position());
    // The colour has to be set before the burst starts.
    VFXUtilities::SetParticleColor(_mainParticleSystem, color);
    _mainParticleSystem->Play();
    _animator->Play("Pump");
}

void MechanicPadView::HideIdleVfx() {
    _idleVfx->StopAndClear();
}

} // namespace Corvel
