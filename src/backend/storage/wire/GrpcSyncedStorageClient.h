/*
 * Declares the gRPC implementation of the storage calls, which adds no state of its own to the
 * base class.
 */
#pragma once

#include "backend/storage/wire/ISyncedStorageClient.h"

namespace Corvel::Backend {

/// Turns the storage's records into the backend's messages and back. A status that it does not know throws
/// `std::out_of_range`.
class GrpcSyncedStorageClient final : public ISyncedStorageClient {
public:
    Task<PutObjectsAtomicResult> PutObjectsAtomicAsync(std::string installationId,
                                                       std::vector<SyncedStorageObject> objects,
                                                       CancellationToken token) override;
    // The default for `sessionToken` belongs to the interface's declaration and is not inherited,
    // so a call through this type has to pass it.
    Task<GetObjectsResult> GetObjectsAsync(std::vector<std::string> keys, CancellationToken token,
                                           std::optional<std::string> sessionToken) override;
    Task<SynchronizeResult> SynchronizeAsync(std::string installationId, CancellationToken token) override;
    Task<CompleteSyncResult> CompleteSyncAsync(std::string installationId, ByStorageKey<std::string> overrideTokens,
                                               std::vector<SyncedStorageObject> objects,
                                               CancellationToken token) override;

private:
    // Defined in the source file, so it can be instantiated only there.
    template <class Request>
    static Request RequestFrom(const std::string& installationId);
};

} // namespace Corvel::Backend
