/*
 * Suggests one friend to invite in a small bubble, or shows a general invitation or a trophy bonus
 * when there is nobody to suggest. Show drives it: it picks a friend, lets ResolveDisplayState
 * choose what to display, and calls ApplyState only if that differs from what is on screen, so
 * frequent service events do not restart the animation. The last state and friend id are the
 * memory for that comparison, and whatever hides the bubble sets the state to None so that the
 * next Show draws again. A click sends the invitation, shrinks the bubble and then calls Show for
 * the next candidate.
 */
#include "online/lobby/PartyTooltipView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/lobby/RoomInviteService.h"
#include "online/party/FriendPlayHistory.h"
#include "online/party/PartyModeService.h"
#include "social/FriendsListPopupView.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/SuggestedFriendsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"
#include "social/player/PlayerActivityService.h"
#include "ui/framework/UIController.h"

#include <algorithm>

namespace Corvel {

namespace {

const std::string& FriendIdOf(const Backend::Friend& entry) {
    // The empty string is static because the function returns a reference, which must outlive the
    // call. Otherwise the reference points into the entry and is good only as long as the entry
    // is.
    static const std::string none;
    return entry.Player ? entry.Player->Id : none;
}

} // namespace

// Each service is optional, and the view works without those that are absent. Every subscription
// made here needs its counterpart in OnDisable.
void PartyTooltipView::OnEnable() {
    _button->Clicked.Subscribe(this, &PartyTooltipView::OnClick);
    if (_friends.TryGet()) {
        _friends->OnFriendsListUpdated.Subscribe(this, &PartyTooltipView::Refresh);
        _friends->OnFriendOnline.Subscribe(this, &PartyTooltipView::OnFriendPresence);
        _friends->OnFriendOffline.Subscribe(this, &PartyTooltipView::OnFriendPresence);
    }
    if (_invites.TryGet()) {
        _invites->OnInvitesListUpdated.Subscribe(this, &PartyTooltipView::Refresh);
    }
    if (_party.TryGet()) {
        _party->OnPlayersInPartyUpdated.Subscribe(this, &PartyTooltipView::Refresh);
        _party->OnInviteRequestsUpdated.Subscribe(this, &PartyTooltipView::Refresh);
    }
}

void PartyTooltipView::OnDisable() {
    _button->Clicked.Unsubscribe(this, &PartyTooltipView::OnClick);
    // Registration is checked before the service is fetched, because a service may already be gone
    // when the view is disabled during shutdown.
    if (ServiceController::IsRegistered<FriendsService>() && _friends.TryGet()) {
        _friends->OnFriendsListUpdated.Unsubscribe(this, &PartyTooltipView::Refresh);
        _friends->OnFriendOnline.Unsubscribe(this, &PartyTooltipView::OnFriendPresence);
        _friends->OnFriendOffline.Unsubscribe(this, &PartyTooltipView::OnFriendPresence);
    }
    if (ServiceController::IsRegistered<RoomInviteService>() && _invites.TryGet()) {
        _invites->OnInvitesListUpdated.Unsubscribe(this, &PartyTooltipView::Refresh);
    }
    if (ServiceController::IsRegistered<PartyModeService>() && _party.TryGet()) {
        _party->OnPlayersInPartyUpdated.Unsubscribe(this, &PartyTooltipView::Refresh);
        _party->OnInviteRequestsUpdated.Unsubscribe(this, &PartyTooltipView::Refresh);
    }
    // Forgetting the state makes the first Show after enabling apply it afresh. Releasing the
    // press matters as well: a view disabled under the finger may get no pointer-up, and the
    // parent button would stay disabled.
    _currentDisplayState = TooltipDisplayState::None;
    SetPressed(false);
}

// Without a party service the lobby counts as not full.
bool PartyTooltipView::IsLobbyFull() const {
    return _party.TryGet() && static_cast<int>(_party->PlayersInParty().size()) >= PartyModeService::LobbySeats;
}

// Returns the invitable friend with the most games played together, or nothing if all are filtered
// out. The result is a copy, so it stays valid when the friends list changes.
std::optional<Backend::Friend> PartyTooltipView::BestIn(const std::vector<Backend::Friend>& friends, bool allowPlaying,
                                                        const std::map<std::string, int>& gamesPlayed) const {
    std::optional<Backend::Friend> best;
    int bestCount = -1;
    for (const Backend::Friend& entry : friends) {
        const std::string& id = FriendIdOf(entry);
        // This also drops entries without player data, as their id is empty, so callers may use
        // Player on the result without a check.
        if (id.empty() || (_party.TryGet() && _party->IsInvitePending(id))) {
            continue;
        }
        if (_party.TryGet() && std::ranges::find(_party->PlayersInParty(), id) != _party->PlayersInParty().end()) {
            continue;
        }
        const PlayerActivityType activity = PlayerActivityService::GetFriendStatus(entry.Player).Type;
        // A friend in a party is never suggested, while one who is playing passes only if the
        // caller allows it.
        if (activity == PlayerActivityType::InParty || (activity == PlayerActivityType::Playing && !allowPlaying)) {
            continue;
        }
        // An offline friend needs the friends service to agree that he can get an offline
        // invitation.
        if (activity == PlayerActivityType::Offline && !(_friends.TryGet() && _friends->CanReceiveOfflineInvite(id))) {
            continue;
        }
        const auto found = gamesPlayed.find(id);
        const int count = found == gamesPlayed.end() ? 0 : found->second;
        // Starting from -1 lets a friend with no recorded games win, and the strict comparison
        // keeps the earlier entry on a tie. Counts of 0, 3 and 3 choose the second friend.
        if (count > bestCount) {
            best = entry;
            bestCount = count;
        }
    }
    return best;
}

// The passes rank availability above history: online and not playing, then online and playing,
// then offline. A free friend with 0 shared games is therefore chosen before a playing one with
// 20.
std::optional<Backend::Friend> PartyTooltipView::ChooseFriend(const std::map<std::string, int>& gamesPlayed) const {
    if (!_friends.TryGet()) {
        return std::nullopt;
    }
    if (auto best = BestIn(_friends->OnlineFriends(), false, gamesPlayed)) {
        return best;
    }
    if (auto best = BestIn(_friends->OnlineFriends(), true, gamesPlayed)) {
        return best;
    }
    return BestIn(_friends->OfflineFriends(), true, gamesPlayed);
}

void PartyTooltipView::Show() {
    // The tap animation calls Show itself when it ends, so an event arriving in the meantime must
    // not bring the bubble back early.
    if (IsTapHiding()) {
        return;
    }
    if (IsLobbyFull()) {
        Hide();
        return;
    }
    const auto found = ChooseFriend(FriendPlayHistory::Load());
    if (found) {
        // The avatar is loaded only for a different friend. The data below is replaced every time,
        // so that the online badge and later clicks use the latest entry.
        if (!_currentFriendData || FriendIdOf(*_currentFriendData) != FriendIdOf(*found)) {
            _currentFriendData = found;
            _playerAvatar->ShowProfile(found->Player->AvatarId);
        }
        _currentFriendData = found;
        _onlineStatusBadge->SetActive(PlayerActivityService::GetFriendStatus(found->Player).Type !=
                                      PlayerActivityType::Offline);
    } else {
        _currentFriendData.reset();
    }
    const TooltipDisplayState state = ResolveDisplayState();
    const std::string friendId = _currentFriendData ? FriendIdOf(*_currentFriendData) : std::string();
    const bool friendChanged = state == TooltipDisplayState::Player && friendId != _currentDisplayFriendId;
    // A new friend counts as a change even though the state is still Player. The check for an
    // inactive bubble covers the case where it was switched off while state and friend stayed the
    // same.
    if (state != _currentDisplayState || friendChanged || !_bubble->ActiveSelf()) {
        _currentDisplayState = state;
        _currentDisplayFriendId = friendId;
        ApplyState(state);
    }
}

// The order of the rules decides. A chosen friend wins over everything, then the trophy bonus for
// a player without friends, then Invite whenever suggested friends are disabled. Only after that
// can a lack of friends or a party of more than one hide the bubble. With suggestions enabled,
// five friends and none to invite, a party of 1 gives Invite and a party of 2 gives Hidden.
TooltipDisplayState PartyTooltipView::ResolveDisplayState() const {
    if (_currentFriendData) {
        return TooltipDisplayState::Player;
    }
    const int friendCount = _friends.TryGet() ? _friends->TotalFriendsCount() : 0;
    const bool hasRoots = _normalRoot && _trophyBoostRoot;
    if (FeatureManager::Exists()) {
        if (PartyTrophiesFormula::ConfiguredBonus() >= 1 && friendCount == 0 && hasRoots) {
            return TooltipDisplayState::TrophyBoost;
        }
        if (!FeatureManager::Configuration().SuggestedFriends.Config().GetIsEnabledValue()) {
            return TooltipDisplayState::Invite;
        }
    }
    const std::size_t partySize = _party.TryGet() ? _party->PlayersInParty().size() : 0;
    if (friendCount == 0 || partySize > 1) {
        return TooltipDisplayState::Hidden;
    }
    return TooltipDisplayState::Invite;
}

void PartyTooltipView::ApplyState(TooltipDisplayState state) {
    // Any running scale animation is stopped first, so that two of them do not drive the same
    // bubble.
    _scaleTween.Kill();
    if (_normalRoot && _trophyBoostRoot) {
        _trophyBoostRoot->SetActive(state == TooltipDisplayState::TrophyBoost);
        _normalRoot->SetActive(state != TooltipDisplayState::TrophyBoost);
    }
    if (state == TooltipDisplayState::Hidden) {
        _inviteContainer->SetActive(false);
        _playerContainer->SetActive(false);
        // The bubble is shrunk to nothing but not switched off, so if it was active, Show finds it
        // active with the same state and does not apply Hidden again.
        _bubble->SetLocalScale(Vector3(0.f));
        return;
    }
    _inviteContainer->SetActive(!_currentFriendData);
    _playerContainer->SetActive(static_cast<bool>(_currentFriendData));
    if (_currentFriendData) {
        _playerName->SetText(_currentFriendData->Player->DisplayName.value_or(""));
    }
    _bubble->SetActive(IsEnabled());
    // The scale is set to zero so that each change of state or friend pops in from nothing, even
    // if the bubble was already at full size.
    _bubble->SetLocalScale(Vector3(0.f));
    _scaleTween = Tween::Scale(*_bubble, 1.f, ShowSeconds).Ease(Ease::OutBack).Unscaled();
}

void PartyTooltipView::Hide() {
    // The memory is cleared before the animation ends, so a Show during the shrinking sees a
    // change and ApplyState replaces the animation. The bubble is switched off only on completion,
    // to keep the shrinking visible.
    _currentDisplayState = TooltipDisplayState::None;
    _currentDisplayFriendId.clear();
    _scaleTween.Kill();
    if (!_bubble->ActiveSelf()) {
        return;
    }
    _scaleTween = Tween::Scale(*_bubble, 0.f, ShowSeconds).Ease(Ease::InBack).Unscaled().OnComplete(this, [this] {
        _bubble->SetActive(false);
    });
}

// Reaches the same end as Hide in one step, for when no animation should be seen.
void PartyTooltipView::HideImmediate() {
    _currentDisplayState = TooltipDisplayState::None;
    _currentDisplayFriendId.clear();
    _scaleTween.Kill();
    _bubble->SetLocalScale(Vector3(0.f));
    _bubble->SetActive(false);
}

void PartyTooltipView::OnClick() {
    if (_currentFriendData) {
        // The id is copied because sending the invitation can lead to updates that replace the
        // current friend.
        const std::string friendId = FriendIdOf(*_currentFriendData);
        if (_party.TryGet() && _party->IsInvitePending(friendId)) {
            // A second tap on a friend already invited ends here, without sending, sound or
            // haptics.
            return;
        }
        _currentDisplayState = TooltipDisplayState::None;
        _scaleTween.Kill();
        _tapHideTween = Tween::Scale(*_bubble, 0.f, TapHideSeconds)
                            .Ease(Ease::InBack)
                            .Unscaled()
                            .Link(Owner())
                            .OnComplete(this, [this] {
                                // The handle is cleared before Show, which turns back while a tap
                                // animation is running. By then a pending invitation makes BestIn
                                // skip this friend, so the bubble returns with another candidate
                                // or a general state.
                                _tapHideTween = {};
                                Show();
                            });
        if (_party.TryGet()) {
            // The invitation goes out at once and does not wait for the bubble to shrink.
            _party->SendInviteAsync(friendId).Forget();
        }
    } else if (_ui.TryGet()) {
        // With no friend chosen, the bubble is a general invitation, so the click opens the
        // friends list to pick somebody.
        _ui->OpenPopup<FriendsListPopupView>(
               LifetimeToken(), FriendsListPopupData(FriendsListPopupData::OpenMode::FriendsToInvite, "party", false),
               {.Origin = UINavigationOrigin::Home})
            .Forget();
    }
    if (_haptics.TryGet()) {
        _haptics->Play(HapticGroups::UiDefaultClick, LegacyHapticGroups::Light);
    }
    if (_audio.TryGet()) {
        _audio->Play(_tapSound);
    }
}

// Darkens the listed graphics, skipping empty entries, and disables the parent button during the
// press so that it does not react to the same touch. Each press must therefore be followed by a
// release.
void PartyTooltipView::SetPressed(bool pressed) {
    _isPressed = pressed;
    for (const auto& graphic : _darkenOnPointerDown) {
        if (graphic) {
            graphic->SetColor(pressed ? PressedColor : Colors::White);
        }
    }
    if (ParentButton) {
        ParentButton->SetEnabled(!pressed);
    }
}

void PartyTooltipView::OnPointerDown(PointerEvent& /*event*/) {
    SetPressed(true);
}

void PartyTooltipView::OnPointerUp(PointerEvent& /*event*/) {
    SetPressed(false);
}

void PartyTooltipView::OnPointerExit(PointerEvent& /*event*/) {
    // The pointer can leave without having pressed, and then the colours and the parent button are
    // left alone.
    if (_isPressed) {
        SetPressed(false);
    }
}

} // namespace Corvel
