/*
 * Sends one presence ping and reads back the installation check and the delay until the next ping,
 * replacing unknown enumeration numbers in either direction with a default instead of throwing.
 */
#include "backend/client/adapters/GrpcPresenceClient.h"

#include "engine/data/Enum.h"
#include "wire/Rpc.h"
#include "wire/profile.pb.h"

#include <string>

namespace Corvel::Backend {

Task<PresencePingResult> GrpcPresenceClient::PresencePingAsync(PresenceStatus status, PresenceMetadata metadata,
                                                               std::string installationIdMutex,
                                                               CancellationToken token) {
    Wire::PresencePingReq request;
    // The cast relies on both enumerations using the same numbers.
    request.set_status(Enum::IsDefined(status) ? static_cast<Wire::PresenceStatus>(status) : Wire::PresenceOffline);
    // The field is left unset without an id, so the server is not asked about other installations.
    if (!installationIdMutex.empty()) {
        request.set_installation_id_mutex(installationIdMutex);
    }
    request.mutable_metadata()->insert(metadata.begin(), metadata.end());

    const auto response = co_await CallAsync(Rpc::PresencePing, request, {token});
    // An unknown number counts as Ok, so only an explicit Conflict is reported as one.
    const auto mutex = Enum::FromNumber<PresenceInstallationMutexStatus>(response.installation_mutex_status());
    co_return PresencePingResult{mutex.value_or(PresenceInstallationMutexStatus::Ok), response.next_ping_in_secs()};
}

} // namespace Corvel::Backend
