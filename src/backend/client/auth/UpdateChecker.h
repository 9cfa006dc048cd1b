#pragma once

#include "backend/client/auth/AuthContext.h"
#include "backend/client/auth/UpdateCheckCache.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {

/// Asks whether this version may still be played, and has the game's resolver present the answer. Each check answers
/// the outcome that ends the start-up, or nothing when that may go on.
class UpdateChecker final : public Object {
public:
    using Verdict = std::optional<NakamaInitEventArgs>;

    explicit UpdateChecker(AuthContext context) : _context(std::move(context)) {}

    /// The cached answer for this version, of any age, if the settings keep one and the game has a resolver.
    std::optional<UpdateCheckCacheEntry> UsableCacheEntry() const;
    Task<Verdict> ConsumeCachedUpdateCheckAsync(UpdateCheckCacheEntry entry);
    /// Falls back on the cache when the call fails. Without a resolver there is no check.
    Task<Verdict> RunUpdateCheckAsync(CancellationToken token);
    /// Lets the next forced update raise a wall of its own.
    void Reset() { _forcedUpdateWall = {}; }

private:
    Task<Verdict> DecideAsync(UpdateCheckResponse response, std::string_view resolverFailure, CancellationToken token);
    /// Answers the address of the wall that is in force.
    std::string StartForcedUpdateResolver(const UpdateCheckResponse& response);
    NakamaInitEventArgs BuildUpdateRequiredArgs(std::string message, const std::string& updateUrl) const;

    AuthContext _context;
    Task<> _forcedUpdateWall;
    std::string _forcedUpdateUrl;
};

} // namespace Corvel::Backend
