#pragma once

#include "gameplay/arena/mechanics/jumps/JumpingState.h"
#include "gameplay/arena/mechanics/pads/MechanicRuntime.h"
#include "gameplay/arena/mechanics/tunnel/TunnelDataModel.h"

namespace Corvel {

/// The tunnels of a match.
class TunnelRuntime final : public MechanicRuntime {
public:
    TunnelRuntime(TunnelDataModel data, const GameplayMechanicsResolvedBlock& plan,
                  const GameplayMechanicsLoadedVisuals& visuals, const Ref<GameplayMechanicsVfxPool>& vfxPool);

    const TunnelDataModel& Data() const { return _data; }

private:
    Ref<MechanicState> CreateState(Player& player) override;

    TunnelDataModel _data;
    JumpRules _rules;
};

} // namespace Corvel
