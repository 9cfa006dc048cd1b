#pragma once

#include "backend/client/records/UpdateCheck.h"
#include "engine/data/DateTime.h"

#include <optional>
#include <string_view>

namespace Corvel::Backend {

struct UpdateCheckCacheEntry {
    UpdateCheckResponse Response;
    DateTime CachedAtUtc;
    /// 0 is for ever.
    std::optional<int> TtlMinutesAtWrite;

    double AgeMinutes() const { return (DateTime::UtcNow() - CachedAtUtc).TotalMinutes(); }
    /// By the shorter of this life and the one that it was written with.
    bool IsFresh(int ttlMinutes) const;
};

/// The last answer that asked for an update, kept for the version that it was about.
class UpdateCheckCache {
public:
    static std::optional<UpdateCheckCacheEntry> TryRead(std::string_view currentVersion);
    static void Persist(std::string_view version, const UpdateCheckResponse& response, int ttlMinutes);
    static void Clear();
};

} // namespace Corvel::Backend
