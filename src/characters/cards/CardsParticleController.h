#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

/// Flies gained cards from where they were won to an icon.
// TODO(characters/cards): the bursts, and the icon's bump at each arrival
class CardsParticleController final : public Component {
public:
    CardsParticleController(Handle<Node> /*effectTarget*/, Handle<Node> /*iconGroup*/) {}

    void PlayBurst(const Handle<Node>& /*source*/, float /*delay*/, int /*count*/, Action /*onHit*/ = {}) {}
};

} // namespace Corvel
