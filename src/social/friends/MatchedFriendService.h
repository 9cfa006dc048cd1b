/*
 * Declares a final async service whose private handlers take finished games, changes to the friend
 * list and its requests, and opened screens. Its state between those calls is one pending player
 * at most and a subscription flag. The two tasks are coroutines, so a caller either awaits them or
 * lets them run on.
 */
#pragma once

#include "backend/client/records/PlayerData.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "social/friends/FriendsCache.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel {

class FriendsService;
class ITimeController;
class LiveNotificationService;
class SuggestedFriendsService;
class UIController;
class UIScreenView;
// The fixed underlying type lets this declaration stand in for the full enum, so OnGameEnded can
// take a GameMode by value without its header. The type must match the one in the definition.
enum class GameMode : uint8_t;

/// Now and then after a game, offers a player with few friends the backend's first suggestion as a friend, in a
/// banner on the home or party screen.
class MatchedFriendService final : public AsyncService {
public:
    static constexpr const char* LastSuggestionGamesCountKey = "p_sf_last_mf_games_count";
    static constexpr const char* LastFriendsActivityKey = "p_last_friend_activity_time";
    static constexpr float ShowDelaySeconds = 0.4f;
    static constexpr const char* NameColor = "#3A58DA";

    static bool IsEnabled();

    void OnServiceInitialize() override;

    static int LastSuggestionGamesCount();
    static std::int64_t LastFriendsActivityTimestamp();

private:
    void OnDispose() override;
    void OnGameEnded(GameMode mode);
    void OnFriendListUpdated();
    void OnFriendRequestSent(std::string friendId);
    void OnFriendRequestReceived(Friend entry);
    void OnRejectedFriendRequest(Friend entry);
    void OnFriendAdded(Friend entry);
    void OnScreenOpened(const Handle<UIScreenView>& screen);
    void DropIfPending(const Friend& entry);

    Task<> TryShowMatchedFriendSuggestion();
    Task<> ReshowPendingSuggestion();
    bool CanShowSuggestionNow() const;
    void ShowSuggestion(const Backend::PlayerData& suggestion);
    std::int64_t CurrentUtcTimestamp() const;

    CachedService<FriendsService> _friendsService;
    CachedService<SuggestedFriendsService> _suggestedFriends;
    CachedService<LiveNotificationService> _liveNotifications;
    CachedService<UIController> _ui;
    CachedService<ITimeController> _time;
    // Holds its own copy of the player, so later changes to the list that it came from don't reach
    // it.
    std::optional<Backend::PlayerData> _pendingSuggestion;
    bool _isSubscribed = false;
};

} // namespace Corvel
