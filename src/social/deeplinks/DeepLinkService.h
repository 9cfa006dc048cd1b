#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "social/deeplinks/FriendInviteLink.h"

#include <optional>
#include <string>

namespace Corvel {

class ModalDialog;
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
    /// A match under way stops for a question or a notice about a link, as its pause button stops it, and the pause
    /// panel takes the player back to it once that is answered.
    static void HoldTheMatch();

    void OnServiceInitialize() override;

    void HandleDeepLink(const std::string& url);
    /// Offers the server that a link named while the game was still loading, once the player can answer it, and
    /// completes when the player has; from then on a link's offer shows at once.
    Task<> OfferWaitingServerAsync(CancellationToken token);
    /// The invitation that opened the game, or last reached it, until it has been dealt with.
    const std::optional<FriendInviteLinkData>& LastInvite() const { return _lastInvite; }
    void ResetLastInvite() { _lastInvite.reset(); }

private:
    void OnDispose() override;
    /// A move to another server: the link that asks for it, and the one that the game opens again once it plays there.
    /// The server to move to; none for a link that means to name one and is damaged, which the player is told of.
    struct ServerOffer {
        std::optional<LinkedServer> Server;
        std::string Reopen;
        std::string Link;

        /// Whether it asks the same of the player: the same server, and the same link to open once there.
        bool AsksAsMuchAs(const ServerOffer& other) const { return Server == other.Server && Reopen == other.Reopen; }
    };

    /// True when the link is done with: it names another server, which the player is offered to move to, or it is a
    /// damaged link to one.
    bool CheckServer(const std::string& url, const Uri& uri);
    void ShowOrKeep(ServerOffer offer);
    /// One question at a time: a link opened again while its question stands asks nothing more, and another link's
    /// question takes the place of the one that stands.
    Handle<ModalDialog> Ask(ServerOffer offer);
    Handle<ModalDialog> OfferServer(const ServerOffer& offer);
    /// Moves to the offered server once it has answered, and where it does not, says so and stays.
    Task<> MoveAsync(ServerOffer offer);
    static Handle<ModalDialog> RefuseDamagedLink(const ServerOffer& offer);
    void CheckFriendInvite(const std::optional<Uri>& uri);
    void CheckShortcut(const Uri& uri);
    Task<> WaitForFeaturesThenRouteAsync();
    void RouteShortcut(const std::string& token);

    CachedService<ShortcutRouter> _shortcutRouter;
    std::string _pendingShortcutToken;
    bool _isWaitingForFeatures = false;
    std::optional<FriendInviteLinkData> _lastInvite;
    /// Until the game can show it: a dialog made while it loads would go with the loading scene, unseen.
    std::optional<ServerOffer> _waitingOffer;
    /// The question on screen, and what it asks.
    Handle<ModalDialog> _question;
    std::optional<ServerOffer> _asked;
    bool _canOffer = false;
    /// The offered server is being asked whether it answers.
    bool _isTrying = false;
};

} // namespace Corvel
