#include "social/player/PlayerActivityService.h"

#include "backend/client/transport/RpcError.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/profile/PresenceService.h"
#include "core/lifecycle/AppLifecycleService.h"
#include "core/logging/VandorLogger.h"
#include "core/time/TrustedTime.h"
#include "engine/async/Waits.h"
#include "social/session/NakamaService.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace Corvel {
namespace {

constexpr std::int64_t DefaultRetrySecs = 15;
constexpr std::int64_t MinPingIntervalSecs = 5;
constexpr std::int64_t OfflineGraceSecs = 120;

PlayerActivityType TypeBeforeGoingQuiet(const PlayerActivityStatus& status) {
    if (status.GameStartTime || status.LastSeen) {
        return PlayerActivityType::Playing;
    }
    return status.RoomId.empty() ? PlayerActivityType::Online : PlayerActivityType::InParty;
}

} // namespace

PlayerActivityStatus PlayerActivityService::GetFriendStatus(const std::optional<Backend::PlayerData>& friendData) {
    if (!friendData) {
        return PlayerActivityStatus::CreateOffline();
    }
    const bool isInGrace = TrustedTime::Timestamp() - friendData->LastActiveUnix < OfflineGraceSecs;
    if (!friendData->Presence) {
        return friendData->Online || isInGrace ? PlayerActivityStatus::CreateOnline()
                                               : PlayerActivityStatus::CreateOffline();
    }
    PlayerActivityStatus status = PlayerActivityStatus::FromPresence(*friendData->Presence);
    if (status.Type == PlayerActivityType::Offline && isInGrace) {
        status.Type = TypeBeforeGoingQuiet(status);
    }
    return status;
}

void PlayerActivityService::OnServiceInitialize() {
    _nakamaService->OnUserAuthenticated.Subscribe(this, &PlayerActivityService::OnUserAuthenticated);
    _appLifecycle->OnPauseChanged.Subscribe(this, &PlayerActivityService::OnPauseChanged);
    _notificationPermission->OnAuthorizationStateChanged.Subscribe(this,
                                                                   &PlayerActivityService::OnAuthorizationStateChanged);
    OnUserAuthenticated(_nakamaService->IsReady());
}

void PlayerActivityService::SetStatus(PlayerActivityStatus status) {
    _currentStatus = std::move(status);
    if (std::exchange(_hasStartedHeartbeatLoop, true)) {
        PingCurrentAsync().Forget();
    } else {
        RunHeartbeatAsync().Forget();
    }
}

void PlayerActivityService::OnDispose() {
    if (const auto& session = _nakamaService.TryGet()) {
        session->OnUserAuthenticated.UnsubscribeAll(this);
    }
    if (const auto& lifecycle = _appLifecycle.TryGet()) {
        lifecycle->OnPauseChanged.UnsubscribeAll(this);
    }
    if (const auto& permission = _notificationPermission.TryGet()) {
        permission->OnAuthorizationStateChanged.UnsubscribeAll(this);
    }
}

void PlayerActivityService::OnUserAuthenticated(bool success) {
    if (success) {
        SetStatus(_currentStatus.value_or(PlayerActivityStatus::CreateOnline()));
    }
}

void PlayerActivityService::OnPauseChanged(bool paused) {
    if (paused) {
        PingAsync(PlayerActivityStatus::CreateOffline(_currentStatus), {}).Forget();
    } else if (_currentStatus) {
        PingCurrentAsync().Forget();
    }
}

void PlayerActivityService::OnAuthorizationStateChanged() {
    PingCurrentAsync().Forget();
}

Task<> PlayerActivityService::RunHeartbeatAsync() {
    while (true) {
        const std::int64_t seconds = std::max(co_await PingCurrentAsync(), MinPingIntervalSecs);
        co_await Wait::UnscaledSeconds(static_cast<float>(seconds), LifetimeToken());
    }
}

Task<std::int64_t> PlayerActivityService::PingCurrentAsync() {
    if (!_currentStatus) {
        _currentStatus = PlayerActivityStatus::CreateOnline();
    }
    // A game that runs on in the background (a minimised window) stays as away as its pause made it.
    if (const auto& lifecycle = _appLifecycle.TryGet(); lifecycle && lifecycle->IsPaused()) {
        return PingAsync(PlayerActivityStatus::CreateOffline(_currentStatus), LifetimeToken());
    }
    _currentStatus->PushPermission = _notificationPermission->AuthorizationState();
    return PingAsync(*_currentStatus, LifetimeToken());
}

Task<std::int64_t> PlayerActivityService::PingAsync(PlayerActivityStatus status, CancellationToken token) {
    const auto& session = _nakamaService.TryGet();
    const auto presence = Backend::CorvelNakamaPackage::TryGet<Backend::PresenceService>();
    if (!session || !session->IsReady() || !presence) {
        co_return DefaultRetrySecs;
    }
    status.PushPermission = _notificationPermission->AuthorizationState();
    const auto result = co_await presence->PingNowAsync(status.ToPresenceStatus(), status.ToMetadata(), token);
    if (result.IsFailure()) {
        token.ThrowIfCancelled();
        // A call that failed is said by the presence service itself, once.
        if (result.GetError().Code != Backend::PresenceError::RequestFailed &&
            !Backend::FoundNoServer(result.GetError().Exception)) {
            VandorLogger::LogWarning("Presence ping failed: " + result.GetError().ToString(), LogCategory::Nakama);
        }
        co_return DefaultRetrySecs;
    }
    if (result.Value().InstallationMutexStatus == Backend::PresenceInstallationMutexStatus::Conflict) {
        OnInstallationConflict();
    } else {
        _conflictsInARow = 0;
    }
    co_return result.Value().NextPingInSeconds;
}

/// The backend holds a device's last ping for a while after it quits, so a lone conflict may be a computer that
/// the player has just left. Each ping of this one replaces that, so only a second conflict in a row shows that the
/// other device pinged again: the account really plays on both. That is said once for as long as both play; a reply
/// without a conflict ends it, and the pings go on as before.
void PlayerActivityService::OnInstallationConflict() {
    ++_conflictsInARow;
    if (_conflictsInARow == 1) {
        VandorLogger::Log("Presence: another device of this account pinged lately; it may just have quit",
                          LogCategory::Nakama);
    } else if (_conflictsInARow == 2) {
        VandorLogger::LogWarning("Presence installation mutex CONFLICT (account active on another device)",
                                 LogCategory::Nakama);
    }
}

} // namespace Corvel
