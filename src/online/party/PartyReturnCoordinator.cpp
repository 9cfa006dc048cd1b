/*
 * Keeps the list of players the party waits for, and decides when to stop waiting for one. The
 * list and the map of times change together, and the poll reads both through
 * CollectGoneExpectedPlayers, which only names those who are gone. Taking them off is left to the
 * caller's `remove`, and the poll ends once the list is empty or its token is cancelled. The
 * static timeout check stands apart and rests on the local player's presence alone.
 */
#include "online/party/PartyReturnCoordinator.h"

#include "engine/async/Waits.h"
#include "engine/data/DateTime.h"
#include "engine/runtime/Time.h"
#include "social/friends/FriendsService.h"
#include "social/player/PlayerActivityService.h"

#include <algorithm>

namespace Corvel {

bool PartyReturnCoordinator::IsExpected(const std::string& userId) const {
    return std::ranges::find(_expectedReturningPlayers, userId) != _expectedReturningPlayers.end();
}

bool PartyReturnCoordinator::IsOriginalHostExpected() const {
    return !_originalHostId.empty() && IsExpected(_originalHostId);
}

// Adding a player again keeps his place but restarts his wait: under a limit of 120 s, one added
// at 10 and again at 100 is overdue after 220, not 130.
void PartyReturnCoordinator::AddExpectedPlayer(const std::string& userId, double addedTime) {
    if (userId.empty()) {
        return;
    }
    if (!IsExpected(userId)) {
        _expectedReturningPlayers.push_back(userId);
    }
    _expectedPlayerAddedTime[userId] = addedTime;
}

bool PartyReturnCoordinator::RemoveExpectedPlayer(const std::string& userId, bool& removedOriginalHost) {
    removedOriginalHost = false;
    _expectedPlayerAddedTime.erase(userId);
    if (std::erase(_expectedReturningPlayers, userId) == 0) {
        return false;
    }
    removedOriginalHost = !_originalHostId.empty() && userId == _originalHostId;
    return true;
}

void PartyReturnCoordinator::ClearExpectedPlayers() {
    _expectedReturningPlayers.clear();
    _expectedPlayerAddedTime.clear();
}

void PartyReturnCoordinator::ClearPreviousPlayerData() {
    _previousPlayerDataCache.clear();
}

// The original host's id is not part of this and stays until SetOriginalHost replaces it.
void PartyReturnCoordinator::ClearBetweenGamesState() {
    ClearExpectedPlayers();
    ClearPreviousPlayerData();
}

void PartyReturnCoordinator::CachePlayerData(const std::string& userId, std::string displayName, std::string skinId,
                                             std::string outfitId) {
    _previousPlayerDataCache[userId] = {std::move(displayName), std::move(skinId), std::move(outfitId)};
}

bool PartyReturnCoordinator::TryGetCachedPreviousPlayerData(const std::string& userId, CachedPlayerData& data) const {
    const auto found = _previousPlayerDataCache.find(userId);
    if (found == _previousPlayerDataCache.end()) {
        data = {};
        return false;
    }
    data = found->second;
    return true;
}

bool PartyReturnCoordinator::ShouldRemoveExpectedPlayerForActivity(const std::string& userId) const {
    const auto& friends = _friendsService.TryGet();
    const auto* entry = friends ? friends->GetFriend(userId) : nullptr;
    // Without a friend entry there is no status to judge by, so such a player is given up by the
    // time limit alone.
    if (!entry) {
        return false;
    }
    const PlayerActivityType type = PlayerActivityService::GetFriendStatus(entry->Player).Type;
    return type == PlayerActivityType::Offline || type == PlayerActivityType::Online;
}

std::vector<std::string> PartyReturnCoordinator::CollectGoneExpectedPlayers(double now, float timeoutSeconds) const {
    std::vector<std::string> gone;
    for (auto id = _expectedReturningPlayers.rbegin(); id != _expectedReturningPlayers.rend(); ++id) {
        const auto added = _expectedPlayerAddedTime.find(*id);
        // The limit itself still counts as in time: with 120 s, a player is overdue only beyond
        // 120.
        const bool overdue = added != _expectedPlayerAddedTime.end() && now - added->second > timeoutSeconds;
        if (overdue || ShouldRemoveExpectedPlayerForActivity(*id)) {
            gone.push_back(*id);
        }
    }
    return gone;
}

Task<> PartyReturnCoordinator::PollExpectedPlayersActivityAsync(CancellationToken token, float timeoutSeconds,
                                                                Remover remove, CycleCondition canProcessCycle,
                                                                Broadcaster broadcast) {
    // A second call ends at once and its callbacks go unused; players added meanwhile are picked
    // up by the poll already running.
    if (_isPolling) {
        co_return;
    }
    _isPolling = true;
    try {
        while (!_expectedReturningPlayers.empty() && !token.IsCancelled()) {
            // The wait comes first, so a player just added has one interval to return before he is
            // judged.
            co_await Wait::UnscaledSeconds(PollIntervalSeconds, token);
            if (canProcessCycle && !canProcessCycle()) {
                continue;
            }
            const auto gone = CollectGoneExpectedPlayers(Time::SinceStartup(), timeoutSeconds);
            // `gone` is a list of its own, so `remove` may change the expected players during the
            // walk.
            for (const auto& id : gone) {
                remove(id);
            }
            broadcast(gone);
        }
    } catch (...) {
        // A cancelled wait can leave by exception; with the flag still set, no later poll could
        // start.
        _isPolling = false;
        throw;
    }
    _isPolling = false;
}

bool PartyReturnCoordinator::HasBetweenGamesReturnTimedOut(int playersInPreviousMatch) {
    const auto activity = ServiceController::TryGet<PlayerActivityService>();
    return HasBetweenGamesReturnTimedOut(playersInPreviousMatch,
                                         activity ? activity->CurrentStatus() : std::optional<PlayerActivityStatus>(),
                                         DateTime::UtcNow().ToUnixSeconds());
}

bool PartyReturnCoordinator::HasBetweenGamesReturnTimedOut(int playersInPreviousMatch,
                                                           const std::optional<PlayerActivityStatus>& status,
                                                           std::int64_t nowUnixSeconds) {
    // An unknown last-seen time counts as in time, so the party is not closed for lack of data.
    if (playersInPreviousMatch <= 1 || !status || !status->LastSeen) {
        return false;
    }
    return static_cast<double>(nowUnixSeconds - *status->LastSeen) > BetweenGamesReturnLimitSeconds;
}

} // namespace Corvel
