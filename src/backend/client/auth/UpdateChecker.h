#pragma once

#include "backend/client/auth/AuthContext.h"
#include "backend/client/auth/UpdateCheckCache.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Corvel::Backend {

/// A sign-in that a forced update stops, with the outcome that ends the start-up.
class UpdateRequiredException final : public std::runtime_error {
public:
    explicit UpdateRequiredException(NakamaInitEventArgs outcome)
        : std::runtime_error(outcome.ErrorMessage), Outcome(std::move(outcome)) {}

    NakamaInitEventArgs Outcome;
};

/// Asks whether this version may still be played, and has the game's resolver present the answer. Each check answers
/// the outcome that ends the start-up, or nothing when that may go on. No session is to be had before the server has
/// answered once, and none after it has asked for an update.
class UpdateChecker final : public Object {
public:
    using Verdict = std::optional<NakamaInitEventArgs>;

    explicit UpdateChecker(AuthContext context) : _context(std::move(context)) {}

    /// The cached answer for this version, of any age, if the settings keep one and the game has a resolver.
    std::optional<UpdateCheckCacheEntry> UsableCacheEntry() const;
    /// A fresh entry counts as the server's answer.
    Task<Verdict> ConsumeCachedUpdateCheckAsync(UpdateCheckCacheEntry entry, bool isFresh);
    /// Falls back on the cache when the call fails. Without a resolver there is no check.
    Task<Verdict> RunUpdateCheckAsync(CancellationToken token);
    /// Under a wall put up from the cache: asks the server again, and keeps its answer. True when the server has
    /// lifted the update since: the wall is taken down, and the start goes on.
    Task<bool> AskAgainUnderTheWallAsync(CancellationToken token);
    /// For every way of getting a session: asks the server unless it has answered since the start. Throws
    /// `UpdateRequiredException` under a forced update, and the call's own failure while the server cannot be reached.
    Task<> RequireAnswerAsync(CancellationToken token);
    /// The outcome of the forced update that stands. Once there is one, the server is not asked again.
    const Verdict& Block() const { return _block; }
    /// Lets the next forced update raise a wall of its own, and asks the server anew.
    void Reset();

private:
    /// Keeps the server's answer for the next start, or forgets the last one when it asks for nothing.
    void Keep(const UpdateCheckResponse& response) const;
    Task<Verdict> DecideAsync(UpdateCheckResponse response, std::string_view resolverFailure, CancellationToken token);
    /// Answers the address of the wall that is in force.
    std::string StartForcedUpdateResolver(const UpdateCheckResponse& response);
    NakamaInitEventArgs BuildUpdateRequiredArgs(std::string message, const std::string& updateUrl) const;

    AuthContext _context;
    Task<> _forcedUpdateWall;
    std::string _forcedUpdateUrl;
    bool _isAnswered = false;
    /// Why the server gave no answer, while it gives none.
    std::exception_ptr _outage;
    Verdict _block;
    /// The player chose to play on with this version, and is not asked again until the next start.
    bool _isRecommendationDeclined = false;
};

} // namespace Corvel::Backend
