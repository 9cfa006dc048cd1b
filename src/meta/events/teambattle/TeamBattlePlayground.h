#pragma once

#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// The arena of the offline team battle.
// TODO(meta/events/teambattle): everything but what edge riding calls; its scene needs a MapEdgeSparksVfxController
class TeamBattlePlayground final : public Component, public IService {
public:
    void OnServiceInitialize() override {}

    PointSpan Points() const { return {}; }
};

} // namespace Corvel
