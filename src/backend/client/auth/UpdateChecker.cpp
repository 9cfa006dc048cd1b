/*
 * Asks the server whether this version may run, falls back on the cached answer when the call
 * fails, and turns a demand for an update into the verdict that ends the start-up.
 * RunUpdateCheckAsync and ConsumeCachedUpdateCheckAsync hand such answers to DecideAsync, which
 * keeps a forced update in _block and starts its wall, or puts a recommendation to the resolver
 * and waits. RequireAnswerAsync is the gate before a sign-in and goes by the _block, _isAnswered
 * and _outage that the checks leave behind. AskAgainUnderTheWallAsync can take a forced update
 * back, and Reset clears the state for a new start.
 */
#include "backend/client/auth/UpdateChecker.h"

#include "backend/client/adapters/GrpcUpdateCheckClient.h"
#include "backend/client/auth/AuthHelpers.h"
#include "engine/data/Enum.h"
#include "engine/runtime/Application.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {
namespace {

// Runs without anybody awaiting it, so it takes its arguments by value, to outlive the caller's,
// and logs the resolver's exceptions itself. Whatever the resolver answers, _block stays as it is.
Task<> PresentForcedUpdateAsync(Ref<IUpdateCheckResolver> resolver, UpdateCheckResponse response) {
    const std::string blockStands = "; the server block remains authoritative.";
    try {
        if (co_await resolver->Resolve(response, {}) == UpdateCheckResolution::Proceed) {
            NakamaLogger::Auth().Warn("Update check resolver returned Proceed for Force action" + blockStands);
        }
    } catch (const OperationCancelled&) {
        NakamaLogger::Auth().Info("Update check resolver cancelled while presenting a Force update" + blockStands);
    } catch (const std::exception&) {
        NakamaLogger::Auth().Exception(std::current_exception(),
                                       "Update check resolver failed while presenting a Force update" + blockStands);
    }
}

} // namespace

std::optional<UpdateCheckCacheEntry> UpdateChecker::UsableCacheEntry() const {
    const bool isUsed = _context.Settings.UpdateCheckOncePerVersion && UpdateCheckResolverRegistry::Registered();
    return isUsed ? UpdateCheckCache::TryRead(Application::Version) : std::nullopt;
}

Task<UpdateChecker::Verdict> UpdateChecker::ConsumeCachedUpdateCheckAsync(UpdateCheckCacheEntry entry, bool isFresh) {
    // A stale entry is still acted upon, but leaves the question open, so that RequireAnswerAsync
    // asks the server later.
    _isAnswered = _isAnswered || isFresh;
    return DecideAsync(entry.Response, "Update check resolver threw on cached response; treating as Proceed.", {});
}

Task<UpdateChecker::Verdict> UpdateChecker::RunUpdateCheckAsync(CancellationToken token) {
    if (_block) {
        co_return _block;
    }
    if (!UpdateCheckResolverRegistry::Registered()) {
        // Counts as answered, or else RequireAnswerAsync would find no answer after this check and
        // throw at every sign-in.
        _isAnswered = true;
        co_return std::nullopt;
    }
    const auto call =
        _context.Server->GetClient<GrpcUpdateCheckClient>()->UpdateCheck(WirePlatform, Application::Version, token);
    co_await BackendWaits::Ended(call);
    // Cancellation is kept out of this branch: it is neither an outage nor a reason to replay the
    // cache.
    if (call.Failure() && !GrpcCallCancellation::IsCancellation(call.Failure())) {
        constexpr std::string_view Failed = "Update check call failed; falling back to cache if available.";
        // A game that cannot reach its server plays on, so that is no fault of its own; nor is a server that refuses
        // the game's key, which the sign-in then meets and tells the player of. Only a server that could not be
        // reached leaves the question open.
        const bool isOutage = AuthNetworkFailureClassifier::IsLikelyTransientNetworkFailure(call.Failure());
        if (isOutage) {
            NakamaLogger::Auth().Warn(
                fmt::format("{} {}", Failed, AuthNetworkFailureClassifier::Summarize(call.Failure())));
            // Kept for RequireAnswerAsync, which throws it to the sign-in as the reason.
            _outage = call.Failure();
        } else if (HasStatus(call.Failure(), RpcStatus::Unauthenticated)) {
            NakamaLogger::Auth().Warn(fmt::format("{} The server refused the game's key: {}", Failed,
                                                  ErrorAs<RpcError>(call.Failure())->Detail()));
        } else {
            NakamaLogger::Auth().Exception(call.Failure(), Failed);
        }
        // An answer once had is not lost to a later outage.
        _isAnswered = _isAnswered || !isOutage;
        const auto entry = UsableCacheEntry();
        if (!entry) {
            co_return std::nullopt;
        }
        NakamaLogger::Auth().Info(
            fmt::format("Replaying cached update check (age {:.1f} min, action={}) after RPC failure.",
                        entry->AgeMinutes(), Enum::Name(entry->Response.Action)));
        co_return co_await ConsumeCachedUpdateCheckAsync(*entry, /*isFresh=*/false);
    }

    const UpdateCheckResponse response = call.Result();
    // Set before the resolver is awaited, so that a RequireAnswerAsync that comes meanwhile does
    // not ask a second time.
    _isAnswered = true;
    Keep(response);
    if (response.Action == UpdateCheckAction::None) {
        co_return std::nullopt;
    }
    co_return co_await DecideAsync(response, "Update check resolver threw; proceeding to auth.", token);
}

Task<bool> UpdateChecker::AskAgainUnderTheWallAsync(CancellationToken token) {
    const auto call =
        _context.Server->GetClient<GrpcUpdateCheckClient>()->UpdateCheck(WirePlatform, Application::Version, token);
    co_await BackendWaits::Ended(call);
    if (call.Failure()) {
        NakamaLogger::Auth().Info("The server could not be asked again under the wall; the kept answer stays.");
        co_return false;
    }
    const UpdateCheckResponse response = call.Result();
    // Stored before the decision, so the next start sees the new answer even when the wall stays
    // up.
    Keep(response);
    // Anything milder than Force lifts the wall, a mere recommendation included; that one is
    // stored but not presented here.
    if (response.Action == UpdateCheckAction::Force) {
        co_return false;
    }
    NakamaLogger::Auth().Info("The server has lifted the forced update that the last start kept; the wall goes.");
    _block.reset();
    _forcedUpdateWall = {};
    if (const auto resolver = UpdateCheckResolverRegistry::Registered()) {
        resolver->Lift();
    }
    co_return true;
}

void UpdateChecker::Keep(const UpdateCheckResponse& response) const {
    if (response.Action == UpdateCheckAction::None) {
        // Does not depend on the setting, so an entry that was stored while the setting was on
        // goes too.
        UpdateCheckCache::Clear();
    } else if (_context.Settings.UpdateCheckOncePerVersion) {
        UpdateCheckCache::Persist(Application::Version, response, _context.Settings.UpdateCheckCacheTtlMinutes);
    }
}

Task<> UpdateChecker::RequireAnswerAsync(CancellationToken token) {
    if (!_isAnswered && !_block) {
        NakamaLogger::Auth().Info(
            "The server has not said yet whether this version may play; asking before signing in.");
        co_await RunUpdateCheckAsync(token);
    }
    // Looked at before _isAnswered, because a forced update from the cache sets _block while the
    // server is still unreachable. The caller then learns of the update and not of the outage.
    if (_block) {
        throw UpdateRequiredException(*_block);
    }
    if (!_isAnswered) {
        // Rethrowing a null exception_ptr is undefined behaviour, hence the substitute when no
        // outage was recorded.
        std::rethrow_exception(_outage ? _outage : std::make_exception_ptr(std::runtime_error("No update check.")));
    }
}

void UpdateChecker::Reset() {
    // The old address may stay behind, since StartForcedUpdateResolver overwrites it when it
    // starts the next wall.
    _forcedUpdateWall = {};
    _isAnswered = false;
    _outage = {};
    _block.reset();
    _isRecommendationDeclined = false;
}

Task<UpdateChecker::Verdict> UpdateChecker::DecideAsync(UpdateCheckResponse response, std::string_view resolverFailure,
                                                        CancellationToken token) {
    if (response.Action == UpdateCheckAction::Force) {
        // The wall is started but not awaited, so the verdict comes back while the resolver is
        // still showing it. This stands before the check for a declined recommendation, so that an
        // earlier Proceed cannot hide a forced update.
        _block = BuildUpdateRequiredArgs("Forced update required by server", StartForcedUpdateResolver(response));
        co_return _block;
    }
    if (_isRecommendationDeclined) {
        co_return std::nullopt;
    }
    try {
        if (co_await UpdateCheckResolverRegistry::Registered()->Resolve(response, token) ==
            UpdateCheckResolution::Block) {
            co_return BuildUpdateRequiredArgs("Update required (resolver returned Block)", response.UpdateUrl);
        }
        // Reached when the resolver did not answer Block. If it throws, this stays false and the
        // next recommendation is put to the player again.
        _isRecommendationDeclined = true;
    } catch (const std::exception&) {
        NakamaLogger::Auth().Exception(std::current_exception(), resolverFailure);
    }
    co_return std::nullopt;
}

std::string UpdateChecker::StartForcedUpdateResolver(const UpdateCheckResponse& response) {
    // One wall at a time: if a wall for address A is still up when a Force with address B arrives,
    // A is returned, and the verdict names the same address as the wall.
    if (_forcedUpdateWall.IsCompleted()) {
        _forcedUpdateUrl = response.UpdateUrl;
        _forcedUpdateWall = PresentForcedUpdateAsync(UpdateCheckResolverRegistry::Registered(), response);
    } else if (response.UpdateUrl != _forcedUpdateUrl) {
        NakamaLogger::Auth().Warn("Force update URL changed while its resolver UI was still running; the existing wall "
                                  "and its URL remain authoritative for this attempt.");
    } else {
        NakamaLogger::Auth().Debug("Force update resolver is already running; reusing its update wall.");
    }
    return _forcedUpdateUrl;
}

NakamaInitEventArgs UpdateChecker::BuildUpdateRequiredArgs(std::string message, const std::string& updateUrl) const {
    // With an address, "Forced update required by server" goes on as ". Update URL: " and the
    // address; without one the message stays as it came.
    if (!updateUrl.empty()) {
        message += ". Update URL: " + updateUrl;
    }
    return {NakamaInitResult::UpdateRequired, _context.Settings.Environment, _context.Sessions->UserId(), message,
            updateUrl};
}

} // namespace Corvel::Backend
