#pragma once

#include "engine/data/DateTime.h"

#include <cstdint>

namespace Corvel::Sdk {

/// The clock of the backend packages.
class ITrustedTimeService {
public:
    virtual ~ITrustedTimeService() = default;

    /// The device's time, shifted by the debug offset.
    virtual DateTime UtcNow() = 0;
    /// Unix seconds: a time server's once one has answered, and the device's until then.
    virtual std::int64_t Timestamp() const = 0;
};

} // namespace Corvel::Sdk
