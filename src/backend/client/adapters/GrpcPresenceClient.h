#pragma once

#include "backend/client/records/PlayerData.h"
#include "backend/client/transport/NakamaClientBase.h"

#include <cstdint>
#include <string>

namespace Corvel::Backend {

enum class PresenceInstallationMutexStatus { Ok, Conflict };

struct PresencePingResult {
    PresenceInstallationMutexStatus InstallationMutexStatus = PresenceInstallationMutexStatus::Ok;
    std::int64_t NextPingInSeconds = 0;
};

/// The call of the presence heartbeat.
class GrpcPresenceClient final : public NakamaClientBase {
public:
    /// With an installation id, the server tells whether another installation is playing on this account.
    Task<PresencePingResult> PresencePingAsync(PresenceStatus status, PresenceMetadata metadata,
                                               std::string installationIdMutex, CancellationToken token = {});
};

} // namespace Corvel::Backend
