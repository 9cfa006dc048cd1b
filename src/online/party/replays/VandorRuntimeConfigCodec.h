#pragma once

#include "online/lockstep/core/DataBlob.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <optional>

namespace Corvel {

/// Packs a match configuration into the development files that keep a match: compressed, as Base64 text.
class VandorRuntimeConfigCodec {
public:
    static std::optional<Lockstep::DataBlob> Encode(const std::optional<Simulation::RuntimeConfig>& config);
    /// None for a missing or empty blob, and, with an error logged, for one that does not read back.
    static std::optional<Simulation::RuntimeConfig> Decode(const std::optional<Lockstep::DataBlob>& blob);
};

} // namespace Corvel
