#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Corvel::Server {

class BareClient;

/// Another player on the same server, for journeys of the whole game, which see no wire messages. Every call blocks
/// and throws unless the server accepts it.
class TestPeer {
public:
    TestPeer(std::string_view url, std::string_view serverKey, const std::string& deviceId);
    ~TestPeer();
    TestPeer(TestPeer&&) noexcept;
    TestPeer& operator=(TestPeer&&) noexcept;

    const std::string& UserId() const;

    void SetProfile(std::string_view name, std::string_view avatarId);
    void SetCountry(std::string_view countryCode);
    /// On a board that the server runs, by its instance id; the best score stays.
    void SubmitScore(std::string_view board, int64_t score);
    /// Online, or in a party lobby when a room is given.
    void Ping(std::string_view roomId = {});
    void SendFriendRequest(std::string_view userId, std::string_view source = {});
    void AcceptFriendRequest(std::string_view userId);
    void RemoveFriend(std::string_view userId);
    /// Lets the server suggest this player to others.
    void OfferAsSuggestion();
    /// The server's link, with its token.
    std::string CreateInvite();
    /// Of another player's link: true when it made the two friends.
    bool RedeemInvite(std::string_view token);
    /// The version that this player's game reports when its session starts.
    void SetClientVersion(std::string_view version);
    /// Into a party room; true when the server took it.
    bool InviteToRoom(std::string_view roomId, std::string_view inviteeId, int64_t ttlSeconds = 20,
                      std::string_view region = "eu");
    bool RequestToJoin(std::string_view roomId, std::string_view hostId, int64_t ttlSeconds = 20);
    void AnswerInvitation(std::string_view roomId, std::string_view inviterId, bool accept);
    /// Of this player's invitation to that friend; -1 when there is none.
    int OutgoingInvitationStatus(std::string_view roomId, std::string_view inviteeId);
    int OutgoingJoinRequestStatus(std::string_view roomId, std::string_view hostId);

private:
    std::unique_ptr<BareClient> _client;
};

} // namespace Corvel::Server
