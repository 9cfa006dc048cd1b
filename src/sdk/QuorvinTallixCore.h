#pragma once

#include "engine/async/Task.h"
#include "sdk/crash/CrashReportManager.h"

namespace Corvel::Sdk {

class PrivacyManager;

/// The SDK's modules, which last until the engine's shutdown.
class QuorvinTallixCore {
public:
    static CrashReportManager& GetCrashReport();
    static PrivacyManager& GetPrivacy();

    /// Ties a routine to the SDK's own object, which outlives every scene. Without that object it is stopped at once.
    static Task<> StartRoutine(Task<> routine);
};

} // namespace Corvel::Sdk
