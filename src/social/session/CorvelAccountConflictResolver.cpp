/*
 * Settles a clash between two accounts by fetching the incoming account's saves and handing them
 * to the merge policy, which answers with a choice. ResolveAsync drives this: PreviewAsync obtains
 * a session for the other account under a deadline, and ReadIncomingPlayerDataAsync uses that
 * session to read the saves. An empty optional from either means that the reason is already
 * logged, and it becomes Abort. Cancellation by the caller is passed on as an exception instead of
 * being turned into a choice.
 */
#include "social/session/CorvelAccountConflictResolver.h"

#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/CorvelStorageService.h"
#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/runtime/Engine.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {
namespace {

constexpr float PreviewDeadlineSeconds = 15.f;
// Must stay longer than the preview deadline: at 30 s against 15 s, the deadline cancels the
// simulated wait before it can end.
constexpr float SimulatedDelaySeconds = 30.f;
constexpr const char* SaveCollection = "PlayerData";

struct ResolverDebugSwitches {
    bool SimulatePreviewTimeout = false;
};

void Report(std::string_view message) {
    VandorLogger::LogError(fmt::format("[NakamaSdk] {}", message), LogCategory::Nakama);
}

void Report(const Backend::AccountConflict& conflict, std::string_view message) {
    Report(fmt::format("account conflict on {}{}", conflict.Provider, message));
}

} // namespace

void CorvelAccountConflictResolver::Register() {
    Backend::AccountConflictResolverRegistry::Register(MakeRef<CorvelAccountConflictResolver>());
}

void CorvelAccountConflictResolver::SetDebugSimulatePreviewTimeout(bool simulate) {
    Engine::UntilShutdown<ResolverDebugSwitches>().SimulatePreviewTimeout = simulate;
}

bool CorvelAccountConflictResolver::DebugSimulatePreviewTimeout() {
    return Engine::UntilShutdown<ResolverDebugSwitches>().SimulatePreviewTimeout;
}

Task<AccountConflictChoice> CorvelAccountConflictResolver::ResolveAsync(Backend::AccountConflict conflict,
                                                                        CancellationToken token) {
    token.ThrowIfCancelled();
    // Cleared before anything can abort, so that SwitchIncomingObjects does not offer the saves of
    // an earlier conflict after this one fails.
    _switchIncomingObjects.reset();
    // ReadIncomingPlayerDataAsync uses _mergePolicy without a check of its own and relies on this
    // one.
    if (!_mergePolicy || !_onMergeConflict) {
        Report(
            conflict,
            fmt::format(
                ": {}. This resolver was created without a merge popup (settings/registry path), so it cannot ask the "
                "player. Aborting instead of discarding an account. Pass a per-call resolver to LinkOrMerge*Async.",
                conflict.Reason));
        co_return AccountConflictChoice::Abort;
    }
    try {
        const std::optional<StorageObjects> incoming = co_await PreviewAsync(conflict, token);
        // Only a missing result aborts here. An empty list of saves would still go to the policy.
        if (!incoming) {
            co_return AccountConflictChoice::Abort;
        }
        const AccountConflictChoice choice = co_await _mergePolicy->ResolveAsync(*incoming, _onMergeConflict, token);
        if (choice == AccountConflictChoice::SwitchToIncomingAccount) {
            _switchIncomingObjects = incoming;
        }
        co_return choice;
    } catch (const OperationCancelled&) {
        // Throws if the caller cancelled. Otherwise the cancellation arose further down, and it is
        // logged and ends as Abort.
        token.ThrowIfCancelled();
        Report(conflict, ": incoming account preview was cancelled by the transport, aborting the merge");
    } catch (const std::exception& error) {
        Report(conflict, fmt::format(" could not be resolved, aborting the merge: {}: {}",
                                     Backend::ErrorTypeName(std::current_exception()), error.what()));
    }
    co_return AccountConflictChoice::Abort;
}

Task<std::optional<CorvelAccountConflictResolver::StorageObjects>>
CorvelAccountConflictResolver::PreviewAsync(Backend::AccountConflict conflict, CancellationToken token) {
    // Trips on the caller's token or on the deadline, whichever comes first. The one limit spans
    // the preview and the storage read, so a preview that takes 10 s leaves 5 s for the read.
    const auto deadline = CancellationSource::Linked({token});
    deadline.CancelAfter(PreviewDeadlineSeconds);
    try {
        const auto preview = co_await conflict.PreviewIncomingAsync(deadline.Token());
        if (preview.UserId.empty() || preview.SessionToken.empty()) {
            Report(conflict, ": incoming preview returned no session, cannot compare saves. Aborting.");
            co_return std::nullopt;
        }
        if (DebugSimulatePreviewTimeout()) {
            co_await Wait::UnscaledSeconds(SimulatedDelaySeconds, deadline.Token());
        }
        // Awaited inside the try, so that a timeout during the read is also handled below.
        co_return co_await ReadIncomingPlayerDataAsync(preview, deadline.Token());
    } catch (const OperationCancelled&) {
        // The caller's token cancels the linked source as well, so a cancelled deadline alone does
        // not prove a timeout. If neither is cancelled, the cancellation came from elsewhere and
        // ResolveAsync deals with it.
        if (token.IsCancelled() || !deadline.IsCancelled()) {
            throw;
        }
        Report(conflict, fmt::format(": incoming account preview timed out after {}s, aborting the merge",
                                     PreviewDeadlineSeconds));
        co_return std::nullopt;
    }
}

Task<std::optional<CorvelAccountConflictResolver::StorageObjects>>
CorvelAccountConflictResolver::ReadIncomingPlayerDataAsync(Backend::AccountConflictIncomingPreview preview,
                                                           CancellationToken token) {
    const auto storage = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelStorageService>();
    if (!storage || !storage->IsReady()) {
        Report("gRPC Storage client is not ready, cannot read the incoming account's saves. Aborting.");
        co_return std::nullopt;
    }
    const std::vector<std::string> keys = _mergePolicy->GetStorageKeys();
    if (keys.empty()) {
        Report("no server data types registered, cannot compare saves. Aborting.");
        co_return std::nullopt;
    }
    // Reads with the preview's user id and session token, because these saves belong to the other
    // account and not to the one signed in.
    co_return co_await storage->ReadObjectsAsync(SaveCollection, keys, preview.UserId, preview.SessionToken, token);
}

} // namespace Corvel
