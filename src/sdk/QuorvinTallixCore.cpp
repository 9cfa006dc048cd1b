/*
 * Keeps the SDK's modules in the engine's until-shutdown storage and hands routines to the
 * behaviour that runs them.
 */
#include "sdk/QuorvinTallixCore.h"

#include "engine/runtime/UntilShutdown.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "sdk/privacy/PrivacyManager.h"

namespace Corvel::Sdk {

CrashReportManager& QuorvinTallixCore::GetCrashReport() {
    return Engine::UntilShutdown<CrashReportManager>();
}

PrivacyManager& QuorvinTallixCore::GetPrivacy() {
    auto& privacy = Engine::UntilShutdown<Ref<PrivacyManager>>();
    // The stored reference starts empty, so the manager is built on the first call and reused
    // afterwards.
    if (!privacy) {
        privacy = MakeRef<PrivacyManager>();
    }
    return *privacy;
}

Task<> QuorvinTallixCore::StartRoutine(Task<> routine) {
    if (const auto host = QuorvinTallixBehaviour::Instance()) {
        return host->StartRoutine(std::move(routine));
    }
    routine.Stop();
    return routine;
}

} // namespace Corvel::Sdk
