#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "social/deeplinks/FriendInviteLink.h"

#include <optional>
#include <string>

namespace Corvel {

class ShortcutRouter;

/// Receives every link that opens the game, at its start and while it runs, and hands on invitation links and
/// launcher shortcuts.
class DeepLinkService final : public AsyncService {
public:
    static constexpr const char* FreeChestShortcutHost = "freechest";
    static constexpr const char* StayShortcutHost = "stay";

    Event<FriendInviteLinkData> OnInviteLinkOpened;

    static bool IsShortcutToken(std::string_view token);

    void OnServiceInitialize() override;

    void HandleDeepLink(const std::string& url);
    /// The invitation that opened the game, or last reached it, until it has been dealt with.
    const std::optional<FriendInviteLinkData>& LastInvite() const { return _lastInvite; }
    void ResetLastInvite() { _lastInvite.reset(); }

private:
    void OnDispose() override;
    void CheckFriendInvite(const std::optional<Uri>& uri);
    void CheckShortcut(const Uri& uri);
    Task<> WaitForFeaturesThenRouteAsync();
    void RouteShortcut(const std::string& token);

    CachedService<ShortcutRouter> _shortcutRouter;
    std::string _pendingShortcutToken;
    bool _isWaitingForFeatures = false;
    std::optional<FriendInviteLinkData> _lastInvite;
};

} // namespace Corvel
