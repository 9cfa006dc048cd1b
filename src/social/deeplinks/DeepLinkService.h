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
/// launcher shortcuts. A link that names another server than the game's offers to move the game there first.
class DeepLinkService final : public AsyncService {
public:
    static constexpr const char* FreeChestShortcutHost = "freechest";
    static constexpr const char* StayShortcutHost = "stay";
    /// Opens the help page, which the game's own server serves while the game runs.
    static constexpr const char* HelpShortcutHost = "help";
    /// Of a server's own link, which points the game at it.
    static constexpr const char* ServerLinkHost = "server";

    Event<FriendInviteLinkData> OnInviteLinkOpened;

    static bool IsShortcutToken(std::string_view token);

    void OnServiceInitialize() override;

    void HandleDeepLink(const std::string& url);
    /// The invitation that opened the game, or last reached it, until it has been dealt with.
    const std::optional<FriendInviteLinkData>& LastInvite() const { return _lastInvite; }
    void ResetLastInvite() { _lastInvite.reset(); }

private:
    void OnDispose() override;
    /// True when the link is done with: it names another server, which the player is offered to move to.
    bool CheckServer(const std::string& url, const Uri& uri);
    static void OfferServer(const LinkedServer& server, const std::string& reopen);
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
