#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The match of the offline team battle, which runs in its own scene.
// TODO(meta/events/teambattle): the arena, its players, zones and bots; as it stands no team match can be played
class TeamBattleGameplay final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// Whether a team match can be started.
    static bool IsAvailable() { return false; }
    float MatchDurationInSeconds() const { return 0.f; }
};

} // namespace Corvel
