/*
 * Suggests one player as a friend in a banner after a finished game, when enough games and enough
 * quiet time have passed. A suggestion that is due waits for the home or party screen to be clear,
 * then becomes the single pending one, and no other is started while it is held. Confirming,
 * declining or a matching friend event clears it; a banner that was merely ignored leaves it
 * pending, to be shown again when a home or party screen opens. The game count and activity time
 * that pace all this are kept in VandorStorage.
 */
#include "social/friends/MatchedFriendService.h"

#include "chests/ChestsController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "features/FeatureManager.h"
#include "meta/home/HomeScreenView.h"
#include "online/lobby/NotificationTextHelper.h"
#include "online/lobby/PartyScreenView.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/SuggestedFriendsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/friends/SuggestedFriendsService.h"
#include "social/notifications/LiveNotificationService.h"
#include "ui/framework/UIController.h"

#include <charconv>

namespace Corvel {
namespace {

// Needs an existing FeatureManager; IsEnabled tests for that before it calls here.
const SuggestedFriendsConfig& Config() {
    return FeatureManager::Configuration().SuggestedFriends.Config();
}

bool IsHomeOrParty(const Handle<UIScreenView>& screen) {
    return screen && (dynamic_cast<HomeScreenView*>(&*screen) || dynamic_cast<PartyScreenView*>(&*screen));
}

} // namespace

bool MatchedFriendService::IsEnabled() {
    return FeatureManager::Exists() && Config().IsMatchedFriendEnabled();
}

int MatchedFriendService::LastSuggestionGamesCount() {
    return VandorStorage::GetInt(LastSuggestionGamesCountKey);
}

// The whole text must parse as a number. Empty text or something like "12x" gives 0, which the
// cooldown check treats as activity very long ago.
std::int64_t MatchedFriendService::LastFriendsActivityTimestamp() {
    const std::string text = VandorStorage::GetString(LastFriendsActivityKey);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::int64_t MatchedFriendService::CurrentUtcTimestamp() const {
    return _time->UtcNow().ToUnixSeconds();
}

// When the feature is off nothing is subscribed, so no handler here runs and no suggestion starts.
// The setting is read once, at this point.
void MatchedFriendService::OnServiceInitialize() {
    if (!IsEnabled()) {
        return;
    }
    _isSubscribed = true;
    EventBus::GameFinishedAllModes.Subscribe(this, &MatchedFriendService::OnGameEnded);
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendsListUpdated.Subscribe(this, &MatchedFriendService::OnFriendListUpdated);
        friends->OnFriendRequestSent.Subscribe(this, &MatchedFriendService::OnFriendRequestSent);
        friends->OnFriendRequestReceived.Subscribe(this, &MatchedFriendService::OnFriendRequestReceived);
        friends->OnRejectedFriendRequest.Subscribe(this, &MatchedFriendService::OnRejectedFriendRequest);
        friends->OnFriendAdded.Subscribe(this, &MatchedFriendService::OnFriendAdded);
    }
    if (const auto& ui = _ui.TryGet()) {
        ui->ScreenOpened.Subscribe(this, &MatchedFriendService::OnScreenOpened);
    }
}

void MatchedFriendService::OnDispose() {
    // The flag guards only the event bus; the friends and screen events are dropped by subscriber,
    // whether or not they were registered.
    if (_isSubscribed) {
        EventBus::GameFinishedAllModes.Unsubscribe(this, &MatchedFriendService::OnGameEnded);
    }
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendsListUpdated.UnsubscribeAll(this);
        friends->OnFriendRequestSent.UnsubscribeAll(this);
        friends->OnFriendRequestReceived.UnsubscribeAll(this);
        friends->OnRejectedFriendRequest.UnsubscribeAll(this);
        friends->OnFriendAdded.UnsubscribeAll(this);
    }
    if (const auto& ui = _ui.TryGet()) {
        ui->ScreenOpened.UnsubscribeAll(this);
    }
    _pendingSuggestion.reset();
}

// Each list update restarts the cooldown. With a cooldown of 3600 seconds and an update at 10000,
// no suggestion is due before 13600.
void MatchedFriendService::OnFriendListUpdated() {
    VandorStorage::SetString(LastFriendsActivityKey, std::to_string(CurrentUtcTimestamp()));
}

void MatchedFriendService::OnGameEnded(GameMode mode) {
    // The first multiplayer game, if played in party mode, only sets the starting count and starts
    // no suggestion. With a cadence of 5, the next one is due once the total reaches 6.
    if (mode == GameMode::PartyMode && MultiplayerAnalyticsHelper::GetMultiplayerGameCount() == 1) {
        VandorStorage::SetInt(LastSuggestionGamesCountKey, 1);
        return;
    }
    if (_suggestedFriends.TryGet() && _suggestedFriends->OptInStatus()) {
        TryShowMatchedFriendSuggestion().Forget();
    }
}

// Checks the conditions once, waits for a suitable screen, then checks again what may have changed
// during the wait.
Task<> MatchedFriendService::TryShowMatchedFriendSuggestion() {
    const int onlineGames = MultiplayerAnalyticsHelper::GetMultiplayerGameCount();
    const int total = AnalyticsHelper::GetGameCount() + onlineGames;
    const auto& friends = _friendsService.TryGet();
    // The order matters: friends is tested before it is dereferenced. The last condition spaces
    // suggestions by games of both kinds: after one at a total of 20 with a cadence of 5, the next
    // needs a total of 25.
    const bool isDue =
        !_pendingSuggestion && onlineGames >= 1 && friends &&
        friends->TotalFriendsCount() < Config().MatchedFriendTargetCount &&
        CurrentUtcTimestamp() - LastFriendsActivityTimestamp() >= Config().MatchedFriendActivityCooldownSeconds &&
        total - LastSuggestionGamesCount() >= Config().MatchedFriendCadence;
    if (!isDue) {
        co_return;
    }
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    co_await WaitUntil([this] { return CanShowSuggestionNow(); }, token);
    co_await Delay(ShowDelaySeconds, token, /*ignoreTimeScale=*/false);
    const auto& suggestions = _suggestedFriends.TryGet();
    // A popup, a chest flow or another screen may have come up during the delay. Leaving here
    // keeps the stored count as it was, so a later finished game can try again.
    if (!CanShowSuggestionNow() || !suggestions || suggestions->SuggestedFriends().empty()) {
        co_return;
    }
    // This is the total from before the wait, so games finished in the meantime count towards the
    // next suggestion.
    VandorStorage::SetInt(LastSuggestionGamesCountKey, total);
    // Copied before the player is marked as invited, so the suggestion does not depend on what
    // that call does to the list.
    const Backend::PlayerData suggestion = suggestions->SuggestedFriends().front();
    suggestions->AddToAlreadyInvitedPlayersList(suggestion.Id);
    _pendingSuggestion = suggestion;
    ShowSuggestion(suggestion);
}

// True only on a home or party screen with no popup open and no chest flow running. A missing UI
// controller counts as not ready, while a missing chest controller does not stand in the way.
bool MatchedFriendService::CanShowSuggestionNow() const {
    const auto& ui = _ui.TryGet();
    if (!ui || ui->CurrentPopup()) {
        return false;
    }
    if (const auto chests = ServiceController::TryGet<ChestsController>(); chests && chests->IsChestFlowActive()) {
        return false;
    }
    return IsHomeOrParty(ui->CurrentScreen());
}

void MatchedFriendService::ShowSuggestion(const Backend::PlayerData& suggestion) {
    const auto& banners = _liveNotifications.TryGet();
    if (!banners) {
        return;
    }
    // A player without a display name is shown by id.
    NotificationRequest request(NotificationTextHelper::FormatLocalized("Multiplayer/fl_matched_friend_body",
                                                                        suggestion.DisplayName.value_or(suggestion.Id),
                                                                        NameColor),
                                -1.f);
    request.TargetUserId = suggestion.Id;
    // The banner takes a Friend, so the suggested player is wrapped in one marked NotFriend.
    request.Player = Friend{.Player = suggestion, .CreatedAtUnix = 0, .Status = FriendStatus::NotFriend};
    request.PresentedAction = [] { MultiplayerTrackingHelper::TrackMatchedFriendSuggestionShown(); };
    // The handler needs its own copy of the id: the parameter may refer to the pending suggestion
    // itself, which the handler clears before it sends the request.
    const std::string id = suggestion.Id;
    request.ConfirmAction = WhileAlive(this, [this, id] {
        _pendingSuggestion.reset();
        if (const auto& friends = _friendsService.TryGet()) {
            friends->SendFriendRequest(id, LifetimeToken(), {{"source", "matched_friends"}}).Forget();
        }
    });
    request.CancelAction = WhileAlive(this, [this] {
        _pendingSuggestion.reset();
        if (const auto& suggestions = _suggestedFriends.TryGet()) {
            suggestions->SuggestionRejected();
        }
        MultiplayerTrackingHelper::TrackMatchedFriendSuggestionDeclined();
    });
    // Unlike the two handlers above, this one keeps the suggestion pending, which is what lets
    // OnScreenOpened bring it back.
    request.IgnoredAction = [] { MultiplayerTrackingHelper::TrackMatchedFriendSuggestionIgnored(); };
    banners->Show(std::move(request));
}

// Brings back a suggestion that is still unanswered. If a banner for that player already exists,
// no second one is asked for.
void MatchedFriendService::OnScreenOpened(const Handle<UIScreenView>& screen) {
    const auto& banners = _liveNotifications.TryGet();
    if (_pendingSuggestion && IsHomeOrParty(screen) && banners &&
        !banners->HasNotificationForUser(_pendingSuggestion->Id)) {
        ReshowPendingSuggestion().Forget();
    }
}

Task<> MatchedFriendService::ReshowPendingSuggestion() {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    co_await WaitUntil([this] { return CanShowSuggestionNow(); }, token);
    co_await Delay(ShowDelaySeconds, token, /*ignoreTimeScale=*/false);
    const auto& banners = _liveNotifications.TryGet();
    // The suggestion may have been answered or dropped, or its banner shown, while this task
    // waited, so all of it is tested again before the optional is read.
    if (_pendingSuggestion && CanShowSuggestionNow() && banners &&
        !banners->HasNotificationForUser(_pendingSuggestion->Id)) {
        ShowSuggestion(*_pendingSuggestion);
    }
}

// Covers a request sent from anywhere, not just from the banner. It only clears the suggestion and
// leaves any banner to itself, unlike DropIfPending.
void MatchedFriendService::OnFriendRequestSent(std::string friendId) {
    if (_pendingSuggestion && _pendingSuggestion->Id == friendId) {
        _pendingSuggestion.reset();
    }
}

// Ends the suggestion and takes down its banner when the entry is the suggested player; entries
// for others change nothing.
void MatchedFriendService::DropIfPending(const Friend& entry) {
    if (!_pendingSuggestion || _pendingSuggestion->Id != IdOf(entry)) {
        return;
    }
    _pendingSuggestion.reset();
    if (const auto& banners = _liveNotifications.TryGet()) {
        // The id comes from the entry, as the pending suggestion is already empty here.
        banners->DismissForUser(IdOf(entry));
    }
}

void MatchedFriendService::OnFriendRequestReceived(Friend entry) {
    DropIfPending(entry);
}

void MatchedFriendService::OnRejectedFriendRequest(Friend entry) {
    DropIfPending(entry);
}

void MatchedFriendService::OnFriendAdded(Friend entry) {
    DropIfPending(entry);
}

} // namespace Corvel
