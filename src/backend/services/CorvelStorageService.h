/*
 * Forwards batched reads and writes of storage objects to the gRPC client from ReadyClient(),
 * without merging, caching or resolving conflicts between versions.
 */
#pragma once

#include "backend/services/game/CorvelFacade.h"
#include "backend/services/game/GrpcCorvelStorageClient.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// The game's way to the versioned storage.
class CorvelStorageService final : public CorvelFacade<GrpcCorvelStorageClient> {
public:
    using CorvelFacade::CorvelFacade;

    // No session token and an empty one are different values here, and the difference is passed on
    // to the client. The last parameter is the unrelated cancellation token.
    Task<std::vector<CorvelStorageObject>>
    ReadObjectsAsync(const std::string& collection, const std::vector<std::string>& keys, const std::string& userId,
                     const std::optional<std::string>& sessionToken, const CancellationToken& token = {}) const {
        return ReadyClient().ReadObjectsAsync(collection, keys, userId, sessionToken, token);
    }

    // CorvelNakamaGrpcErrors does not count a version mismatch as transient.
    Task<std::vector<CorvelStorageObjectAck>> WriteObjectsAsync(const std::vector<CorvelStorageWriteObject>& objects,
                                                                const CancellationToken& token = {}) const {
        return ReadyClient().WriteObjectsAsync(objects, token);
    }
};

} // namespace Corvel::Backend
