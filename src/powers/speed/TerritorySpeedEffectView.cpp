/*
 * Shows, colours and scales the particles of a territory boost; it starts hidden, in the owner's
 * own colours.
 */
#include "powers/speed/TerritorySpeedEffectView.h"

#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"

namespace Corvel {

void TerritorySpeedEffectView::Setup(IPlayer& owner, bool scaleWithOwner) {
    _owner = owner;
    Show(false);
    SetColor(owner);
    if (scaleWithOwner && _particle) {
        _particle->SetScaling(owner.CurrentScale());
    }
}

void TerritorySpeedEffectView::Show(bool isVisible) {
    // Owner() is the node that carries this component, while _owner is the player, so this
    // switches the effect and not the player.
    Owner().SetActive(isVisible);
}

void TerritorySpeedEffectView::SetColor(const IPlayer& zoneOwner) const {
    if (_particle) {
        _particle->ApplyVfxColors(zoneOwner.VfxColorProvider());
    }
}

} // namespace Corvel
