#pragma once

#include "backend/client/transport/NakamaClientBase.h"
#include "engine/data/DateTime.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

/// A JSON document as the backend holds it.
struct CorvelStorageObject {
    std::string Collection;
    std::string Key;
    std::string UserId;
    std::string Value;
    std::string Version;
    std::optional<DateTime> UpdateTimeUtc;
};

struct CorvelStorageObjectAck {
    std::string Collection;
    std::string Key;
    std::string Version;
    std::string UserId;
    /// On the server's clock; a server that does not say leaves it empty.
    std::optional<DateTime> UpdateTimeUtc;
};

struct CorvelStorageWriteObject {
    std::string Collection;
    std::string Key;
    std::string Value;
    /// The condition of the write: the stored version, "*" for "must not exist", or empty for none.
    std::string Version;
};

/// The calls of the versioned storage. An empty list, collection, key or owner throws `std::invalid_argument`.
class GrpcCorvelStorageClient final : public NakamaClientBase {
public:
    static constexpr std::string_view Subject = "storage";

    /// A key without an object is left out. Another account's objects need that account's session token.
    Task<std::vector<CorvelStorageObject>> ReadObjectsAsync(std::string collection, std::vector<std::string> keys,
                                                            std::string userId, std::optional<std::string> sessionToken,
                                                            CancellationToken token);
    /// All or nothing. The backend refuses a version that does not match as an invalid argument.
    Task<std::vector<CorvelStorageObjectAck>> WriteObjectsAsync(std::vector<CorvelStorageWriteObject> objects,
                                                                CancellationToken token);
};

} // namespace Corvel::Backend
