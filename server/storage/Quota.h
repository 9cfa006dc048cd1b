#pragma once

#include "server/core/Bounds.h"
#include "server/core/Database.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Corvel::Server {

class Call;

/// All that a user keeps in one store must fit into one answer, and a gRPC client takes 4 MiB.
constexpr size_t MaxBytesPerUser = 3 << 20;
constexpr size_t MaxObjectsPerUser = 256;
/// What an account keeps in each store in its first day: a stranger's many new accounts take no more of the disk than
/// that, and a player's whole save is some tens of KiB.
constexpr size_t MaxBytesPerNewUser = 256 << 10;
constexpr int64_t NewUserSeconds = 24 * 60 * 60;

/// A write to one of a user's stores, within what the user may keep. `usage` reads the number of the user's objects,
/// the sum of their sizes and when the account was made, for the user `?1`.
class StoreQuota {
public:
    StoreQuota(Call& call, Sql usage);

    /// Refuses, undoing the write, what leaves the user past its quota; or, while the server's data takes more than
    /// `storage_mb` of server.conf, keeping more than before, as on a full disk.
    void Require() const;

private:
    Row Usage() const;

    Call& _call;
    Sql _usage;
    /// What the user kept before the write, when the server's data is past its bound.
    std::optional<int64_t> _before;
};

} // namespace Corvel::Server
