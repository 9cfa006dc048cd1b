#pragma once

#include "gameplay/arena/mechanics/boost/GroundSpeedBoostDataModel.h"
#include "gameplay/arena/mechanics/pads/MechanicRuntime.h"

namespace Corvel {

/// The speed pads of a match.
class GroundSpeedBoostRuntime final : public MechanicRuntime {
public:
    GroundSpeedBoostRuntime(GroundSpeedBoostDataModel data, const GameplayMechanicsLoadedVisuals& visuals,
                            const Ref<GameplayMechanicsVfxPool>& vfxPool);

    const GroundSpeedBoostDataModel& Data() const { return _data; }
    /// Hides a boost while its player jumps or dives. The speed stays.
    void SuppressForJump(const Player& player) const;

private:
    Ref<MechanicState> CreateState(Player& player) override;

    GroundSpeedBoostDataModel _data;
};

} // namespace Corvel
