/*
 * Keeps the screen's confetti built but inactive until it is played; stopping clears the particles
 * and hides the node again. Playing and stopping both do nothing while no effect has been built.
 */
#include "characters/shop/CharactersShopScreenView.h"

#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"
#include "meta/levelend/Celebration.h"

namespace Corvel {

void CharactersShopScreenView::BuildConfetti(Node& parent) {
    _confetti = Celebration::BuildConfetti(parent);
    _confetti->Owner().SetActive(false);
}

void CharactersShopScreenView::PlayConfetti() const {
    if (_confetti) {
        _confetti->Owner().SetActive(true);
        Celebration::Play(*_confetti, "ConfettiSmall");
    }
}

void CharactersShopScreenView::StopConfetti() const {
    if (_confetti) {
        _confetti->StopAndClear();
        _confetti->Owner().SetActive(false);
    }
}

} // namespace Corvel
