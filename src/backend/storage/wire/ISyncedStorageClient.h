/*
 * Sets out the backend calls of the storage as an interface over plain records, without wire
 * types. An implementation supplies the four virtual calls, and the single-key read is built on
 * one of them.
 */
#pragma once

#include "backend/client/transport/NakamaClientBase.h"
#include "backend/storage/wire/SyncedStorageRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// The calls of the synchronised storage. None retries, waits or logs.
class ISyncedStorageClient : public NakamaClientBase {
public:
    virtual Task<PutObjectsAtomicResult> PutObjectsAtomicAsync(std::string installationId,
                                                               std::vector<SyncedStorageObject> objects,
                                                               CancellationToken token) = 0;
    /// Keys that the backend lacks are left out. With a session token it reads that account's.
    virtual Task<GetObjectsResult> GetObjectsAsync(std::vector<std::string> keys, CancellationToken token,
                                                   std::optional<std::string> sessionToken = {}) = 0;
    // Its answer feeds `CompleteSyncAsync`, which sends back the tokens of the overrides received
    // here.
    virtual Task<SynchronizeResult> SynchronizeAsync(std::string installationId, CancellationToken token) = 0;
    virtual Task<CompleteSyncResult> CompleteSyncAsync(std::string installationId,
                                                       ByStorageKey<std::string> overrideTokens,
                                                       std::vector<SyncedStorageObject> objects,
                                                       CancellationToken token) = 0;

    // Not virtual: it goes through `GetObjectsAsync`, so each implementation gets it for free.
    // Empty when the backend has no entry for the key.
    Task<std::optional<SyncedStorageObject>> GetObjectAsync(std::string key, CancellationToken token,
                                                            std::optional<std::string> sessionToken = {});
};

} // namespace Corvel::Backend
