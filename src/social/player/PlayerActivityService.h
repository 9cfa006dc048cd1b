#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "social/player/PlayerActivityStatus.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Corvel {

class AppLifecycleService;
class NakamaService;

/// Tells friends what the player is doing: at each change, and then as often as the backend asks.
class PlayerActivityService final : public AsyncService {
public:
    /// A friend who has only just gone quiet still counts as doing what it did.
    static PlayerActivityStatus GetFriendStatus(const std::optional<Backend::PlayerData>& friendData);

    void OnServiceInitialize() override;

    const std::optional<PlayerActivityStatus>& CurrentStatus() const { return _currentStatus; }
    /// Sends nothing.
    void SetCurrentStatus(PlayerActivityStatus status) { _currentStatus = std::move(status); }
    void SetStatus(PlayerActivityStatus status);

private:
    void OnDispose() override;
    void OnUserAuthenticated(bool success);
    void OnPauseChanged(bool paused);
    void OnAuthorizationStateChanged();

    Task<> RunHeartbeatAsync();
    // These answer the seconds until the next ping is due.
    Task<std::int64_t> PingCurrentAsync();
    Task<std::int64_t> PingAsync(PlayerActivityStatus status, CancellationToken token);
    void OnInstallationConflict();

    CachedService<NakamaService> _nakamaService;
    CachedService<AppLifecycleService> _appLifecycle;
    CachedService<NotificationPermissionService> _notificationPermission;
    std::optional<PlayerActivityStatus> _currentStatus;
    bool _hasStartedHeartbeatLoop = false;
    /// Replies that found another device of the account, since the last that did not.
    int _conflictsInARow = 0;
};

} // namespace Corvel
