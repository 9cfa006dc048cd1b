#pragma once

#include "gameplay/arena/mechanics/pads/MechanicPadView.h"

namespace Corvel {

class PlayerVfxInstanceView;

/// A tunnel's mouth: a dark hole in a ring of dug-up earth.
class TunnelView final : public MechanicPadView {
public:
    static Ref<TunnelView> Build(Node& parent);
    /// The molehill and the periscope that travel in place of the player.
    static Ref<PlayerVfxInstanceView> BuildMound(Node& parent);
    static Ref<ParticleSystem> BuildDiveBurst(Node& parent);
    static Ref<ParticleSystem> BuildEmergeBurst(Node& parent);

    /// Until the player has hopped in.
    float HideDelaySeconds() const override { return DiveSeconds; }

private:
    static constexpr float DiveSeconds = 0.28f;
};

} // namespace Corvel
