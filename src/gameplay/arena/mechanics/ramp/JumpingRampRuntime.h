#pragma once

#include "gameplay/arena/mechanics/jumps/JumpingState.h"
#include "gameplay/arena/mechanics/pads/MechanicRuntime.h"
#include "gameplay/arena/mechanics/ramp/JumpingRampDataModel.h"

namespace Corvel {

/// The ramps of a match.
class JumpingRampRuntime final : public MechanicRuntime {
public:
    JumpingRampRuntime(JumpingRampDataModel data, const GameplayMechanicsResolvedBlock& plan,
                       const GameplayMechanicsLoadedVisuals& visuals, const Ref<GameplayMechanicsVfxPool>& vfxPool);

    const JumpingRampDataModel& Data() const { return _data; }

private:
    Ref<MechanicState> CreateState(Player& player) override;

    JumpingRampDataModel _data;
    JumpRules _rules;
};

} // namespace Corvel
