#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// An invitation link as it was opened: who invites, and the one-time token that it may carry.
struct FriendInviteLinkData {
    FriendInviteLinkData() = default;
    FriendInviteLinkData(std::string userId, std::optional<std::string> token)
        : UserId(std::move(userId)), Token(std::move(token)) {}

    std::string UserId;
    std::optional<std::string> Token;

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

/// The one place that writes and reads invitation links: "https://" host "/i/" user id, with an optional token.
class FriendInviteLink {
public:
    /// The hosts of the game's own links, the default first. Read from the shipped settings.
    static const std::vector<std::string>& ClaimedHosts();
    static const std::string& DefaultHost();

    static std::string Build(const std::string& host, const std::string& userId, const std::string& token);
    static std::optional<FriendInviteLinkData> TryParse(const std::optional<Uri>& uri);
    /// The backend link's host when it is claimed, else the default.
    static std::string ExtractHost(std::string_view backendLink);
    static std::optional<std::string> ExtractToken(std::string_view backendLink);
    /// Decoded; the first exact match of the key wins. "+" stays "+".
    static std::optional<std::string> GetQueryValue(const Uri& uri, std::string_view key);
};

} // namespace Corvel
