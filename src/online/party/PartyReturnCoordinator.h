#pragma once

#include "core/services/CachedService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"
#include "online/party/settings/CachedPlayerData.h"
#include "social/player/PlayerActivityStatus.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class FriendsService;

/// Whom the party waits for after a match or a drop: the players expected back, when each was last added, how the
/// players of the previous game looked, and the host who started it. Players are given up when their friend status
/// shows that they left, or once they have stayed away too long.
class PartyReturnCoordinator final : public Object {
public:
    static constexpr float ExpectedPlayerTimeoutSeconds = 120.f;
    static constexpr float PollIntervalSeconds = 5.f;
    /// How long after the last match a party still meets again.
    static constexpr float BetweenGamesReturnLimitSeconds = 120.f;

    using Remover = std::function<void(const std::string&)>;
    using CycleCondition = std::function<bool()>;
    using Broadcaster = std::function<void(const std::vector<std::string>&)>;

    const std::vector<std::string>& ExpectedReturningPlayers() const { return _expectedReturningPlayers; }
    bool IsExpected(const std::string& userId) const;
    bool IsOriginalHostExpected() const;
    const std::string& OriginalHostId() const { return _originalHostId; }
    void SetOriginalHost(std::string userId) { _originalHostId = std::move(userId); }
    bool IsPolling() const { return _isPolling; }

    /// Appends the player when absent; the time is set again in any case. Times are seconds since start-up.
    void AddExpectedPlayer(const std::string& userId, double addedTime);
    /// Whether he was expected.
    bool RemoveExpectedPlayer(const std::string& userId, bool& removedOriginalHost);
    void ClearExpectedPlayers();
    void ClearPreviousPlayerData();
    void ClearBetweenGamesState();

    void CachePlayerData(const std::string& userId, std::string displayName, std::string skinId, std::string outfitId);
    bool TryGetCachedPreviousPlayerData(const std::string& userId, CachedPlayerData& data) const;

    /// A friend who is neither in a party nor playing has gone; of anybody else nothing is known.
    bool ShouldRemoveExpectedPlayerForActivity(const std::string& userId) const;
    /// Every few seconds, while players are expected: gives up those who left or are overdue, through `remove`, and
    /// hands them to `broadcast`. A cycle in which `canProcessCycle` answers false is skipped. Runs once at a time.
    Task<> PollExpectedPlayersActivityAsync(CancellationToken token, float timeoutSeconds, Remover remove,
                                            CycleCondition canProcessCycle, Broadcaster broadcast);
    /// One cycle of the poll, at that time.
    std::vector<std::string> CollectGoneExpectedPlayers(double now, float timeoutSeconds) const;

    /// Whether the time between the last match and now is past the limit, by the last-seen time of this player's
    /// presence; never for a party of one.
    static bool HasBetweenGamesReturnTimedOut(int playersInPreviousMatch);
    static bool HasBetweenGamesReturnTimedOut(int playersInPreviousMatch,
                                              const std::optional<PlayerActivityStatus>& status,
                                              std::int64_t nowUnixSeconds);

private:
    std::vector<std::string> _expectedReturningPlayers;
    std::map<std::string, double> _expectedPlayerAddedTime;
    std::map<std::string, CachedPlayerData> _previousPlayerDataCache;
    std::string _originalHostId;
    bool _isPolling = false;
    CachedService<FriendsService> _friendsService;
};

} // namespace Corvel
