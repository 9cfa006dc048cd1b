#pragma once

#include "core/async/VandorBehaviour.h"

namespace Corvel {

/// A punch on an icon, as a crown lands on it.
class TeamBattleIconImpactView final : public VandorBehaviour {
public:
    static constexpr float PunchSeconds = 0.3f;

    void Impact();
};

} // namespace Corvel
