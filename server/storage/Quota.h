#pragma once

#include "server/core/Bounds.h"
#include "server/core/Database.h"

namespace Corvel::Server {

/// All that a user keeps in one store must fit into one answer, and a gRPC client takes 4 MiB.
constexpr size_t MaxBytesPerUser = 3 << 20;
constexpr size_t MaxObjectsPerUser = 256;

/// `usage` holds the number of the user's objects and the sum of their sizes.
inline void RequireWithinQuota(const Row& usage) {
    RequireAtMost(usage.Number(0), MaxObjectsPerUser, "The number of stored objects");
    RequireAtMost(usage.Number(1), MaxBytesPerUser, "The size of the stored objects");
}

} // namespace Corvel::Server
