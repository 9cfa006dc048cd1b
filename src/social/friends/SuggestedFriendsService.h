#pragma once

#include "backend/client/records/PlayerData.h"
#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "engine/data/DateTime.h"
#include "engine/object/Event.h"
#include "social/friends/FriendsCache.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvel {

class FriendsService;
class ITimeController;
class NakamaService;
class PartyModeService;
class UIController;
enum class GameMode : uint8_t;

namespace Backend {
class CorvelSuggestedFriendsService;
}

/// The players whom the backend suggests as friends, fetched with a cooldown, without those already asked; and the
/// player's own opt-in to being suggested, which a run of declined suggestions ends for good.
class SuggestedFriendsService final : public AsyncService, public IDebuggable {
public:
    static constexpr int SuggestedFriendsCount = 6;
    static constexpr int CacheLifetimeSeconds = 600;
    static constexpr int MinRequestCooldownSeconds = 10;
    static constexpr int MaxTrackedPlayersCount = 8;
    static constexpr const char* OptInStatusKey = "sf_opt_in_status";
    static constexpr const char* AlreadyInvitedKey = "sf_already_invited";
    static constexpr const char* DeclinesInARowKey = "sf_declines_in_a_row";
    static constexpr const char* AutoOpenedKey = "p_sf_auto_opened";

    Event<> OnSuggestedFriendsUpdated;

    static bool IsSuggestedFriend(const Friend& entry);

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    const std::vector<Backend::PlayerData>& SuggestedFriends() const { return _cachedSuggestedFriends; }
    const std::vector<std::string>& AlreadyInvitedPlayers() const { return _alreadyInvitedPlayers; }
    bool OptInStatus() const { return _optInStatus; }
    void SetOptInStatus(bool optedIn);
    bool OptedOutForever() const;

    /// Always answers the cached list, fetched anew first when it is due.
    Task<std::vector<Backend::PlayerData>> RefreshSuggestedFriends(bool forceRefresh);
    void UpdateState();
    void SuggestionRejected();
    void AddToAlreadyInvitedPlayersList(const std::string& friendId);
    bool TryUpdateOptInStatus();

private:
    void OnDispose() override;
    bool TryStartSuggestedFriends();
    void HandleFriendsListUpdatedBeforeUnlock();
    void FilterSuggestedFriendsList();
    void OnGameFinished(GameMode mode);
    void OnFriendRequestAccepted(Friend entry);
    void OnRejectedFriendRequest(Friend entry);
    void OnFriendRequestSent(std::string friendId);
    void OnFriendsListUpdated();
    void OnUserAuthenticated(bool success);
    void OnPlayerOpenedLobby();
    Task<> WaitForLobbyAndTryOpenFriendsPopup();
    /// The lobby is up and settled, and the player has pressed nothing for a moment: a popup that opened by itself
    /// over START as it was pressed would take the press meant for START.
    bool IsLobbyCalm();
    void TryAutoOpenFriendsPopup();
    void LoadAlreadyInvitedPlayers();
    void SaveAlreadyInvitedPlayers() const;

    static constexpr float LobbyCalmSeconds = 1.5f;
    float _lobbyCalmSince = 0.f;
    CachedService<FriendsService> _friendsService;
    CachedService<NakamaService> _nakamaService;
    CachedService<ITimeController> _time;
    CachedService<PartyModeService> _partyService;
    CachedService<UIController> _ui;
    std::shared_ptr<Backend::CorvelSuggestedFriendsService> _suggestedFriendsNakamaService;
    std::vector<Backend::PlayerData> _cachedSuggestedFriends;
    std::vector<std::string> _alreadyInvitedPlayers;
    DateTime _lastSyncTimeUtc = DateTime::MinValue();
    bool _isRefreshing = false;
    bool _optInStatus = false;
    bool _isStarted = false;
    bool _isWaitingForUnlock = false;
};

} // namespace Corvel
