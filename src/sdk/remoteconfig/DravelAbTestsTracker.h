#pragma once

#include "sdk/remoteconfig/QuorvinConfig.h"

namespace Corvel::Sdk {

/// Tells analytics which experiments a new configuration enters and leaves.
class DravelAbTestsTracker {
public:
    static void TrackAbTestModifications(const QuorvinConfig& saved, const QuorvinConfig& received);
};

} // namespace Corvel::Sdk
