/*
 * Implements the single-key read on top of the batch read.
 */
#include "backend/storage/wire/ISyncedStorageClient.h"

namespace Corvel::Backend {

Task<std::optional<SyncedStorageObject>> ISyncedStorageClient::GetObjectAsync(std::string key, CancellationToken token,
                                                                              std::optional<std::string> sessionToken) {
    RequireText(key, "Key", "key");
    const GetObjectsResult result = co_await GetObjectsAsync({key}, token, sessionToken);
    const SyncedStorageObject* const found = FindByStorageKey(result.Objects, key);
    // `found` points into the local `result`, so the object is copied out before that ends.
    co_return found ? std::optional(*found) : std::nullopt;
}

} // namespace Corvel::Backend
