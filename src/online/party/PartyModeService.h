#pragma once

#include "core/services/IService.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <string>
#include <vector>

namespace Corvel {

/// What was remembered of a player from an earlier party.
struct PartyPreviousPlayerData {
    std::string DisplayName;
    std::string SkinId;
    std::string OutfitId;
};

/// Playing with friends in one room.
// TODO(online/party): everything but what the home screen, the friends list and the party leaderboard call; until
// then there is never a party, and every party action does nothing
class PartyModeService final : public Object, public IService {
public:
    static constexpr int MaxPartySize = 6;

    Event<> OnPlayerOpenedLobby;
    /// With the user id of the player who came in. Never raised while party play is off.
    Event<std::string> OnPlayerJoinedParty;
    Event<> OnPlayersInPartyUpdated;
    Event<> OnInviteRequestsUpdated;

    void OnServiceInitialize() override {}

    bool IsInPartyRoom() const { return !PartyRoom().empty(); }
    const std::vector<std::string>& PlayersInParty() const { return _playersInParty; }
    const std::vector<std::string>& ExpectedReturningPlayers() const { return _expectedReturningPlayers; }
    const std::string& CurrentHostId() const { return _currentHostId; }
    bool IsCurrentHost() const { return false; }
    /// Empty when there is no party.
    const std::string& PartyRoom() const { return _partyRoom; }
    bool InteractionsBlocked() const { return false; }
    bool CanKickExpectedPlayers() const { return false; }

    void OpenLobby(bool /*openInvites*/) {}
    Task<> SendInviteAsync(std::string /*friendId*/) { co_return; }
    void KickPlayer(const std::string& /*userId*/) {}
    bool HasPartySeatFor(const std::string& userId) const;
    bool IsInvitePending(const std::string& /*userId*/) const { return false; }
    Task<> JoinFriendPartyDirect(std::string /*hostUserId*/, std::string /*roomId*/) { co_return; }
    bool TryGetCachedPreviousPlayerData(const std::string& /*userId*/, PartyPreviousPlayerData& /*data*/) const {
        return false;
    }

private:
    std::vector<std::string> _playersInParty;
    std::vector<std::string> _expectedReturningPlayers;
    std::string _currentHostId;
    std::string _partyRoom;
};

} // namespace Corvel
