#pragma once

#include "online/lockstep/core/DataBlob.h"
#include "online/lockstep/session/ReplayRecord.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <optional>

namespace Corvel {

/// A whole recorded match as a JSON file: the kit's record of its set-up, inputs and checksums.
struct VandorReplayFile {
    std::optional<Lockstep::DataBlob> LockstepReplay;
    CORVEL_FIELDS(LockstepReplay)

    VandorReplayFile() = default;
    explicit VandorReplayFile(const Lockstep::ReplayRecord& record);

    /// None without a record; throws a simulation error for a damaged one.
    std::optional<Lockstep::ReplayRecord> Record() const;
    /// The configuration the match was played with; none without a record or when it does not read back.
    std::optional<Simulation::RuntimeConfig> GetRecordedRuntimeConfig() const;
};

} // namespace Corvel
