#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// The server that a link points the game at: its "host:port", the key that it asks for, and the fingerprint of its
/// certificate, which the game trusts it by from the first contact on.
struct LinkedServer {
    std::string Address;
    std::string Key;
    std::string Fingerprint;

    bool operator==(const LinkedServer&) const = default;
};

/// An invitation link as it was opened: who invites, the one-time token that it may carry, and the server of the
/// inviting game, when the link names one.
struct FriendInviteLinkData {
    FriendInviteLinkData() = default;
    FriendInviteLinkData(std::string userId, std::optional<std::string> token,
                         std::optional<LinkedServer> server = std::nullopt)
        : UserId(std::move(userId)), Token(std::move(token)), Server(std::move(server)) {}

    std::string UserId;
    std::optional<std::string> Token;
    std::optional<LinkedServer> Server;

    bool HasToken() const { return Token && !Token->empty(); }
    bool operator==(const FriendInviteLinkData&) const = default;
};

/// An absolute link taken apart. The query stays encoded.
struct Uri {
    std::string Scheme;
    std::string Host;
    std::string Path;
    std::string Query;

    /// Nothing unless the text is an absolute link.
    static std::optional<Uri> TryParse(std::string_view text);
    /// As a browser counts them: "/i/abc/" has "/", "i/" and "abc/".
    std::vector<std::string> Segments() const;
};

/// The one place that writes and reads invitation links: "https://" host "/i/" user id, with an optional token; or,
/// from a game that knows its server, the game's own scheme, "invite", the user id, the token and that server, so that
/// a friend's game on another machine finds and trusts the same server. A server's own link is the game's scheme,
/// "server" and the server alone.
class FriendInviteLink {
public:
    /// The hosts of the game's own links, the default first. Read from the shipped settings.
    static const std::vector<std::string>& ClaimedHosts();
    static const std::string& DefaultHost();

    static std::string Build(const std::string& host, const std::string& userId, const std::string& token);
    static std::string Build(const LinkedServer& server, const std::string& userId, const std::string& token);
    /// The server's own link, which points a game at it with no invitation.
    static std::string Build(const LinkedServer& server);
    static std::optional<FriendInviteLinkData> TryParse(const std::optional<Uri>& uri);
    /// The server that a link names, an invitation or a server's own; none unless it names a well-formed address and
    /// a key.
    static std::optional<LinkedServer> TryParseServer(const std::optional<Uri>& uri);
    /// Whether a link means to name a server, well-formed or not.
    static bool NamesServer(const std::optional<Uri>& uri);
    /// "host:port": a host name, an IPv4 address or an IPv6 one in brackets, and a port from 1 to 65535. Nothing else:
    /// no user, no path, no space, control or direction characters, no letters outside ASCII.
    static bool IsServerAddress(std::string_view address);
    /// Whether a server's "host:port" names this computer's own loopback, which no other computer reaches by it.
    static bool IsOnThisComputerOnly(std::string_view address);
    /// The backend link's host when it is claimed, else the default.
    static std::string ExtractHost(std::string_view backendLink);
    static std::optional<std::string> ExtractToken(std::string_view backendLink);
    /// Decoded; the first exact match of the key wins. "+" stays "+".
    static std::optional<std::string> GetQueryValue(const Uri& uri, std::string_view key);
};

} // namespace Corvel
