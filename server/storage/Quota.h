#pragma once

#include "server/core/Bounds.h"
#include "server/core/Database.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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

    /// Before the write, on a shared database, which is measured only now and then: refuses as on a full disk a write
    /// that would take the data past `storage_mb` with what it adds, counted at once so that writes at the same moment
    /// cannot pass the bound together; and counts it if not. `growth` reads what the write adds to what the user
    /// keeps, and is read only where it counts.
    template <class Growth>
    void Admit(Growth growth) const {
        if (MustAdmit()) {
            Admit(static_cast<int64_t>(growth()));
        }
    }

    /// Refuses, undoing the write, what leaves the user past its quota; or, while the server's data takes more than
    /// `storage_mb` of server.conf, or the accounts below regulars keep their share of it (`Standing::HasRoom`),
    /// keeping more than before, as on a full disk.
    void Require() const;

private:
    Row Usage() const;
    bool MustAdmit() const;
    void Admit(int64_t growth) const;

    Call& _call;
    Sql _usage;
    /// What the user kept before the write, when the server's data is past its bound, or what the accounts of its
    /// standing may keep together is reached.
    std::optional<int64_t> _before;
    /// What the user kept before the write, when what the accounts of its standing keep together is near their share.
    std::optional<int64_t> _keptBefore;
    /// What the user kept before the write, so that what it adds is told at once to the measure of what its prefixes
    /// keep.
    std::optional<int64_t> _prefixesBefore;
};

} // namespace Corvel::Server
