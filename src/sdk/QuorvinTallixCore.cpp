#include "sdk/QuorvinTallixCore.h"

#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinTallixBehaviour.h"

namespace Corvel::Sdk {

CrashReportManager& QuorvinTallixCore::GetCrashReport() {
    return Engine::UntilShutdown<CrashReportManager>();
}

Task<> QuorvinTallixCore::StartRoutine(Task<> routine) {
    if (const auto host = QuorvinTallixBehaviour::Instance()) {
        return host->StartRoutine(std::move(routine));
    }
    routine.Stop();
    return routine;
}

} // namespace Corvel::Sdk
