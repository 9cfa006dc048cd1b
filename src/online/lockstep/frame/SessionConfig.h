#pragma once

#include "engine/data/Fields.h"

namespace Corvel::Lockstep {

/// The kit's own settings of a session, the same on every client.
struct SessionConfig {
    static constexpr int MaxPlayerCount = 20;
    static constexpr int MaxUpdateFPS = 240;

    int UpdateFPS = 60;
    int PlayerCount = 1;
    /// Ticks between two checksums.
    int ChecksumInterval = 60;
    CORVEL_FIELDS(UpdateFPS, PlayerCount, ChecksumInterval)

    constexpr bool IsValid() const {
        return UpdateFPS >= 1 && UpdateFPS <= MaxUpdateFPS && PlayerCount >= 1 && PlayerCount <= MaxPlayerCount &&
               ChecksumInterval >= 1;
    }
};

} // namespace Corvel::Lockstep
