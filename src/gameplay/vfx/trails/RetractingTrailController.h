#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "qa/performance/ProfilerMarkerHelper.h"

namespace Corvel {

class Player;

/// Is offered every death, to draw the victim's trail back into its killer. It is switched off for good, and declines.
class RetractingTrailController final : public Object, public IService {
public:
    static constexpr bool IsEnabled() { return false; }

    void OnServiceInitialize() override {}

    bool TryStartRetract(Player& /*dyingPlayer*/, const Handle<Player>& /*killer*/) {
        const auto scope = ProfilerMarkerHelper::Auto("RetractingTrail.TryStartRetract");
        return IsEnabled();
    }
};

} // namespace Corvel
