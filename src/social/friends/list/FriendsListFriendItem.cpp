/*
 * Fills a reusable list row for a person and turns presses on its buttons into calls on the
 * friends, invite and party services. LoadState is the entry point: it stops running tweens,
 * stores the entry and the mode flags, resets the visuals, then picks the action buttons and the
 * status line from those flags. While the row is enabled, service events re-run parts of that
 * choice for the stored person. Removing a friend is a two-step flow: OnDeletePressed flips the
 * row to a question and sets _deleteToggle, which decides what the confirm and cancel buttons mean
 * until HideDeletionGroup flips it back. Services are looked up at each use, and a missing one
 * makes that step do nothing or take a default.
 */
#include "social/friends/list/FriendsListFriendItem.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/localization/LanguageManager.h"
#include "core/time/ITimeController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/Strings.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/Markup.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/lobby/RoomInviteService.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "social/friends/FriendsService.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"
#include "social/player/PlayerActivityService.h"
#include "ui/components/buttons/UIButtonView.h"
#include "utils/formatting/TextFormatHelper.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

// Length of each scale or fade around the flip, and of the trophy bonus shrinking away.
constexpr float StepSeconds = 0.2f;
// The swap callbacks at 0.6 s in both flip sequences rest on this and StretchSeconds: the flip is
// inserted at 0.35, stretches until 0.45 and turns until 0.75, so it is edge-on at 0.6. Changing
// either constant means moving those callbacks too.
constexpr float FlipSeconds = 0.3f;
constexpr float StretchSeconds = 0.1f;
constexpr float StretchedHeight = 1.1f;

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

// Alpha is written even when the group is being switched off, so a later SetActive alone brings it
// back with a known opacity.
void SetGroup(const Handle<CanvasGroup>& group, bool isActive, float alpha) {
    if (group) {
        group->Owner().SetActive(isActive);
        group->SetAlpha(alpha);
    }
}

void SetActive(const Handle<Node>& node, bool isActive) {
    if (node) {
        node->SetActive(isActive);
    }
}

// Switches the whole node that owns the component. For a Handle<Node> the plain overload above
// wins, since a non-template is preferred over an equally good template.
template <class T>
void SetActive(const Handle<T>& component, bool isActive) {
    if (component) {
        component->Owner().SetActive(isActive);
    }
}

// Lowering first matters for translations written in capitals: ONLINE becomes online, then Online.
std::string Capitalised(std::string text) {
    return Localization::Capitalize(Localization::ToLower(text));
}

} // namespace

// Clicks are wired once for the row's life, however often it is refilled, so handlers must read
// the current friend and flags when pressed. The kick and join buttons are optional; the other
// five must be set before waking.
void FriendsListFriendItem::OnWake() {
    _inviteButton->Click.Subscribe(this, &FriendsListFriendItem::OnInvitePressed);
    _deleteButton->Click.Subscribe(this, &FriendsListFriendItem::OnDeletePressed);
    _confirmButton->Click.Subscribe(this, &FriendsListFriendItem::OnConfirmPressed);
    _cancelButton->Click.Subscribe(this, &FriendsListFriendItem::OnCancelPressed);
    _addFriendButton->Click.Subscribe(this, &FriendsListFriendItem::OnAddFriendPressed);
    if (_kickButton) {
        _kickButton->Click.Subscribe(this, &FriendsListFriendItem::OnKickPressed);
    }
    if (_joinPartyButton) {
        _joinPartyButton->Click.Subscribe(this, &FriendsListFriendItem::OnJoinPartyPressed);
    }
}

// Service events are tied to being enabled, not to being filled, so the handlers check _hasFriend
// themselves. Anything subscribed here needs its counterpart in OnDisable.
void FriendsListFriendItem::OnEnable() {
    if (const auto& invites = _roomInvites.TryGet()) {
        invites->OnFriendAcceptedMyInvite.Subscribe(this, &FriendsListFriendItem::OnFriendAcceptedMyInvite);
    }
    if (const auto& party = _partyService.TryGet()) {
        party->OnPlayersInPartyUpdated.Subscribe(this, &FriendsListFriendItem::OnPlayersInPartyUpdated);
    }
    if (const auto& languages = _languages.TryGet()) {
        languages->FallbackFontsChanged.Subscribe(this, &FriendsListFriendItem::OnFallbackFontsChanged);
    }
}

void FriendsListFriendItem::OnDisable() {
    if (const auto& invites = _roomInvites.TryGet()) {
        invites->OnFriendAcceptedMyInvite.UnsubscribeAll(this);
    }
    if (const auto& party = _partyService.TryGet()) {
        party->OnPlayersInPartyUpdated.UnsubscribeAll(this);
    }
    if (const auto& languages = _languages.TryGet()) {
        languages->FallbackFontsChanged.UnsubscribeAll(this);
    }
}

// The tween callbacks capture this row and touch its nodes, so they must not outlive it.
void FriendsListFriendItem::OnDispose() {
    KillTweens();
}

void FriendsListFriendItem::OnFriendAcceptedMyInvite(Backend::RoomInvitesOutgoingInvite invite) {
    // The event isn't addressed to one row, so the invitee is compared with the friend shown here.
    // An invite may come without an invitee.
    if (_hasFriend && invite.Invitee && invite.Invitee->Id == FriendId()) {
        UpdatePartyButtonState();
    }
}

void FriendsListFriendItem::OnPlayersInPartyUpdated() {
    // A party member's row has its invite groups hidden by ChooseActionButtons, and refreshing
    // them here could bring them back.
    if (_hasFriend && !_isPartyMember) {
        UpdatePartyButtonState();
    }
}

void FriendsListFriendItem::OnFallbackFontsChanged() {
    // Without a player profile the name is empty, so there is nothing to set again.
    if (_hasFriend && _friend.Player) {
        _friendNameLabel->SetText(DisplayName());
    }
}

void FriendsListFriendItem::KillTweens() {
    // The sequence goes first, as its callbacks would otherwise still swap faces; the loop then
    // stops what runs on the nodes one by one.
    _flipAnim.Kill();
    _flipAnim = {};
    for (Node* node : {&_item->Owner(), &_transform->Owner(), &_basicGroup->Owner(), &_deleteButton->Owner(),
                       &_friendDeletionLabel->Owner(), &_confirmButton->Owner(), &_cancelButton->Owner(),
                       &_addFriendButton->Owner(), &_inviteButtonGroup->Owner(), &_pendingInviteButtonGroup->Owner(),
                       &_friendNameLabel->Owner(), &_friendStatusLabel->Owner()}) {
        Tween::KillAll(*node);
    }
    // Fades are started on the canvas group or image itself rather than on its node, so the loop
    // above doesn't cover them.
    Tween::KillAll(*_item);
    Tween::KillAll(*_basicGroup);
    Tween::KillAll(*_deleteButtonImage);
}

// Tests

bool FriendsListFriendItem::IsInOwnRoom(const PlayerActivityStatus& status) const {
    const auto& party = _partyService.TryGet();
    // The empty check comes first because a friend with no room and a party with no room would
    // otherwise compare equal and count as sharing one.
    return !status.RoomId.empty() && party && status.RoomId == party->PartyRoom();
}

bool FriendsListFriendItem::IsJoinable(const PlayerActivityStatus& status) const {
    // Without a party service IsInOwnRoom is false, so a friend who is in a party then counts as
    // joinable.
    return status.Type == PlayerActivityType::InParty && !IsInOwnRoom(status);
}

bool FriendsListFriendItem::HasPendingJoinRequest(const std::string& userId) const {
    const auto& invites = _roomInvites.TryGet();
    // Requests stay in the list with other statuses too, so an answered one must not keep the
    // pending marker up.
    return invites && std::ranges::any_of(invites->OutgoingJoinRequests(), [&](const auto& request) {
               return request.Friend && request.Friend->Id == userId &&
                      request.Status == Backend::InvitationStatus::Pending;
           });
}

bool FriendsListFriendItem::IsAlreadyInParty(const std::string& userId) const {
    const auto& party = _partyService.TryGet();
    return party && Contains(party->PlayersInParty(), userId);
}

bool FriendsListFriendItem::IsPlayerInRealtimeRoom(const std::string& userId) const {
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    // A player who is still listed in the room but inactive doesn't count as present, which leaves
    // this check open for inviting them again.
    return rooms && rooms->IsInRoom() && std::ranges::any_of(rooms->RoomPlayers(), [&](const RoomPlayer& player) {
               return player.UserId == userId && !player.IsInactive;
           });
}

bool FriendsListFriendItem::IsOfflineWithoutPush(const std::string& userId) const {
    // The answer depends on the type this row was last filled with, not on the id alone, so
    // _currentItemType must be set first. An online row gives false for any id.
    return _currentItemType == FriendsListItemType::Offline && _friendsService.TryGet() &&
           !_friendsService->CanReceiveOfflineInvite(userId);
}

// Filling

void FriendsListFriendItem::LoadState(FriendsListItemType itemType, const Friend* entry, bool canManage,
                                      bool isPartyMember, const std::string& partyTag, bool canKick, bool isSelf) {
    // Must come before any reset: a flip still running from the previous person would go on
    // writing scales, alphas and active flags over the new state.
    KillTweens();
    _hasFriend = entry != nullptr;
    // The entry is copied, so the caller's pointer need not outlive this call.
    _friend = entry ? *entry : Friend{};
    _currentItemType = itemType;
    _isPartyMember = isPartyMember;
    _canManage = canManage;
    _isJoinPartyMode = false;
    // An empty fill leaves the visuals as they were; the cleared _hasFriend makes the event
    // handlers ignore the row.
    if (!entry) {
        return;
    }
    _item->SetAlpha(1.f);
    _transform->Owner().SetLocalScale(Vector3(1.f));
    ShowIdentity(isSelf);
    ShowTypeMarks(itemType);
    ResetFaces(itemType);
    if (_playerTag) {
        _playerTag->SetActive(!partyTag.empty());
        _playerTagLabel->SetText(partyTag);
    }
    SetActive(_kickButton, canKick);
    // A managed online row can offer both removal and joining, so join mode is settled here,
    // before ChooseActionButtons reads it. Rows that aren't managed get theirs inside that method.
    if (canManage && itemType == FriendsListItemType::Online) {
        _isJoinPartyMode = IsJoinable(PlayerActivityService::GetFriendStatus(_friend.Player));
    }
    // Both join controls start hidden, and ShowJoinButtons brings one back if it applies.
    // Otherwise a reused row would keep the last friend's.
    SetActive(_joinPartyButton, false);
    SetActive(_joinPartyPendingButton, false);
    ChooseActionButtons(itemType, canManage, isPartyMember);

    _friendDeletionLabel->SetText(Strings::Replace(Localization::Translate("Multiplayer/fl_remove_confirm"), "{0}",
                                                   Markup::Literal(DisplayName())));
    _friendDeletionLabel->Owner().SetActive(false);
    // Has to precede SetStatusText, which shows this button again for a suggestion.
    SetActive(_addFriendButton, false);
    _deleteToggle = false;
    SetStatusText();
}

void FriendsListFriendItem::ShowIdentity(bool isSelf) {
    _avatar->ShowProfile(_friend.Player ? _friend.Player->AvatarId : std::string());
    ApplySelfHighlight(isSelf);
    _friendNameLabel->SetText(DisplayName());
}

void FriendsListFriendItem::ShowTypeMarks(FriendsListItemType itemType) {
    const bool isOffline = itemType == FriendsListItemType::Offline;
    // The alpha is restored along with the active flag, since the removal flip sets this overlay
    // to 0 on an offline row.
    SetGroup(_offlineOverlay, isOffline, isOffline ? 1.f : 0.f);
    const bool hasBadge = itemType == FriendsListItemType::Online || isOffline;
    // The badge's parent is switched, so whatever else it holds disappears along with the badge.
    _statusBadge->Owner().Parent()->SetActive(hasBadge);
    _statusBadgeDot->SetActive(isOffline);
    _statusBadge->SetColor(itemType == FriendsListItemType::Online ? OnlineBadgeColor : OfflineBadgeColor);
    // A request has no status line, and its name sits in the middle of the row.
    const bool isPending =
        itemType == FriendsListItemType::PendingReceived || itemType == FriendsListItemType::PendingSent;
    _friendStatusLabel->Owner().SetActive(!isPending);
}

void FriendsListFriendItem::ResetFaces(FriendsListItemType itemType) {
    SetGroup(_basicGroup, true, 1.f);
    _basicGroup->Owner().SetLocalScale(Vector3(1.f));
    _deleteButtonImage->SetColor(Colors::White);
    _deleteButton->Owner().SetLocalScale(Vector3(1.f));
    _friendStatusLabel->Owner().SetLocalScale(Vector3(1.f));
    _friendNameLabel->Owner().SetLocalScale(Vector3(1.f));
    // These two buttons serve both a received request and the removal question. Here they show for
    // the request; for a friend they stay hidden until the flip's callback activates them.
    SetActive(_confirmButton, itemType == FriendsListItemType::PendingReceived);
    SetActive(_cancelButton, itemType == FriendsListItemType::PendingReceived);
    // OnAddFriendPressed also turns this marker on, so writing it for each type clears it when the
    // row is reused.
    _fakePendingButton->SetActive(itemType == FriendsListItemType::PendingSent);
    for (Node* node : {&_friendDeletionLabel->Owner(), &_confirmButton->Owner(), &_cancelButton->Owner()}) {
        node->SetLocalScale(Vector3(1.f));
    }
}

void FriendsListFriendItem::ChooseActionButtons(FriendsListItemType itemType, bool canManage, bool isPartyMember) {
    // The cases run in order of priority: a party member gets no actions; a managed joinable
    // friend gets delete and join; a request, a suggestion or any other managed row gets at most
    // delete; what remains is a friend who can't be managed here, offered joining or an
    // invitation.
    const bool isFriendRow = itemType == FriendsListItemType::Online || itemType == FriendsListItemType::Offline;
    if (isPartyMember) {
        HideInviteGroups();
        SetActive(_deleteButton, false);
    } else if (_isJoinPartyMode) {
        HideInviteGroups();
        SetActive(_deleteButton, true);
        ShowJoinButtons();
    } else if (!isFriendRow || canManage) {
        SetActive(_deleteButton, canManage && isFriendRow);
        HideInviteGroups();
    } else {
        SetActive(_deleteButton, false);
        if (IsJoinable(PlayerActivityService::GetFriendStatus(_friend.Player))) {
            HideInviteGroups();
            // Set before the buttons so that the flag matches what is shown; the flip code reads
            // it to hide and restore the join button.
            _isJoinPartyMode = true;
            ShowJoinButtons();
        } else {
            UpdatePartyButtonState();
        }
    }
}

void FriendsListFriendItem::HideInviteGroups() {
    // Alpha stays 1 although the group is hidden, because SetInviteStatus later switches just the
    // active flag.
    SetGroup(_inviteButtonGroup, false, 1.f);
    SetGroup(_pendingInviteButtonGroup, false, 1.f);
}

void FriendsListFriendItem::ShowJoinButtons() {
    // At most one of the two shows. A friend already in the party with no pending request gets
    // neither.
    const bool pending = HasPendingJoinRequest(FriendId());
    SetActive(_joinPartyButton, !pending && !IsAlreadyInParty(FriendId()));
    SetActive(_joinPartyPendingButton, pending);
}

std::string FriendsListFriendItem::DisplayName() const {
    // A profile without a name yet shows none, never the raw user id.
    return _friend.Player ? _friend.Player->DisplayName.value_or("") : std::string();
}

void FriendsListFriendItem::SetStatusText() {
    switch (_currentItemType) {
    case FriendsListItemType::Online: {
        // Needs _isPartyMember and _canManage from LoadState, as does the choice of party wording
        // below.
        if (_isPartyMember) {
            _friendStatusLabel->SetText({});
            return;
        }
        const PlayerActivityStatus status = PlayerActivityService::GetFriendStatus(_friend.Player);
        if (status.Type == PlayerActivityType::Playing) {
            _friendStatusLabel->SetText(Localization::Translate("Multiplayer/pa_playing"));
        } else if (IsJoinable(status)) {
            _friendStatusLabel->SetText(
                Localization::Translate(_canManage ? "Multiplayer/pa_in_party" : "Multiplayer/pa_in_other_party"));
        } else {
            // A friend in the player's own party room lands here: the status is InParty, but
            // IsJoinable is false.
            _friendStatusLabel->SetText(Capitalised(Localization::Translate("Multiplayer/fl_section_online")));
        }
        return;
    }
    case FriendsListItemType::PendingReceived:
    case FriendsListItemType::PendingSent:
        _friendStatusLabel->SetText({});
        return;
    case FriendsListItemType::Offline: {
        const auto time = _time.TryGet();
        const std::int64_t now = time ? time->UtcNow().ToUnixSeconds() : 0;
        const std::int64_t lastActive = _friend.Player ? _friend.Player->LastActiveUnix : 0;
        // At least a minute is shown. With now 1030 and last activity 1000 the difference of 30
        // becomes 60; a last activity ahead of the clock, or a missing time service with now at 0,
        // also gives 60.
        const auto elapsed = TimeSpan::FromSeconds(static_cast<double>(std::max<std::int64_t>(now - lastActive, 60)));
        _friendStatusLabel->SetText(Strings::Replace(Localization::Translate("Multiplayer/fl_last_online"), "{0}",
                                                     TextFormatHelper::TimeSpanToString(elapsed, 1, false, true)));
        return;
    }
    case FriendsListItemType::Suggested:
        // The one case that changes a button as well as the text, undoing the hiding done just
        // before in LoadState.
        SetActive(_addFriendButton, true);
        // A suggestion says why it is there.
        _friendStatusLabel->SetText(Localization::Translate("Multiplayer/fl_suggested_status"));
        return;
    }
    // Each enumerator returns above, so this is reached just by a value outside the enum.
    throw std::out_of_range("_currentItemType");
}

void FriendsListFriendItem::UpdatePartyButtonState() {
    const auto& party = _partyService.TryGet();
    const std::string& id = FriendId();
    // Any one obstacle hides both invite groups: being active in the same room, already in the
    // party, no seat left, or offline and unable to receive an invite. Without a party service the
    // seat test passes.
    const bool canInvite = !IsPlayerInRealtimeRoom(id) && !IsAlreadyInParty(id) &&
                           (!party || party->HasPartySeatFor(id)) && !IsOfflineWithoutPush(id);
    if (canInvite) {
        SetInviteStatus(party && party->IsInvitePending(id) ? PartyPlayerStatus::Invited : PartyPlayerStatus::None);
        return;
    }
    HideInviteGroups();
}

void FriendsListFriendItem::SetInviteStatus(PartyPlayerStatus status) {
    // None shows the invite button, Invited shows the pending group, and Joined hides both.
    _inviteButtonGroup->Owner().SetActive(status == PartyPlayerStatus::None);
    _inviteButtonGroup->SetInteractable(status == PartyPlayerStatus::None);
    _pendingInviteButtonGroup->Owner().SetActive(status == PartyPlayerStatus::Invited);
    const auto& party = _partyService.TryGet();
    // The bonus is advertised while the party has at most one player. With one player and a
    // configured bonus above 0 it shows; once a second joins, it shrinks away.
    const bool showsBonus = status == PartyPlayerStatus::None && (!party || party->PlayersInParty().size() <= 1) &&
                            PartyTrophiesFormula::ConfiguredBonus() > 0;
    if (showsBonus) {
        // An earlier shrink may have left the scale at 0, so activating the node alone could show
        // nothing.
        _trophyBonusRoot->SetLocalScale(Vector3(1.f));
        _trophyBonusRoot->SetActive(true);
    } else if (_trophyBonusRoot->ActiveSelf()) {
        // The node stays active until the shrink completes, so a second call in that time comes
        // here again and replaces the running tween instead of adding another.
        Tween::KillAll(*_trophyBonusRoot);
        Tween::Scale(*_trophyBonusRoot, 0.f, StepSeconds).Ease(Ease::InBack).OnComplete(this, [this] {
            _trophyBonusRoot->SetActive(false);
        });
    }
}

// Both colours are written whether or not the row is the player's own, so a reused row loses the
// highlight. Either image may be absent.
void FriendsListFriendItem::ApplySelfHighlight(bool isSelf) {
    if (_backgroundImage) {
        _backgroundImage->SetColor(isSelf ? _highlightedBackgroundColor : _defaultBackgroundColor);
    }
    if (_backgroundOutlineImage) {
        _backgroundOutlineImage->SetColor(isSelf ? _highlightedOutlineColor : _defaultOutlineColor);
    }
}

// Buttons

void FriendsListFriendItem::OnInvitePressed() {
    // The pending look appears at once, without waiting for the send, whose result isn't awaited.
    // Later party updates run UpdatePartyButtonState, which sets the look from the service's own
    // state.
    SetInviteStatus(PartyPlayerStatus::Invited);
    if (const auto& party = _partyService.TryGet()) {
        party->SendInviteAsync(FriendId()).Forget();
    }
}

void FriendsListFriendItem::OnConfirmPressed() {
    const auto& friends = _friendsService.TryGet();
    if (!friends) {
        return;
    }
    // The same button answers the removal question or accepts a request; the flag tells which face
    // is showing.
    if (_deleteToggle) {
        friends->RemoveFriend(FriendId());
    } else {
        friends->AcceptFriendRequest(FriendId(), LifetimeToken()).Forget();
    }
}

void FriendsListFriendItem::OnCancelPressed() {
    // In the removal question this flips back without touching the friendship; otherwise it
    // declines the request.
    if (_deleteToggle) {
        HideDeletionGroup();
    } else if (const auto& friends = _friendsService.TryGet()) {
        friends->DeclineFriendRequest(FriendId());
    }
}

void FriendsListFriendItem::OnAddFriendPressed() {
    // The callback is optional, and calling an empty std::function would throw.
    if (AddFriendPressed) {
        AddFriendPressed(FriendId());
    }
    if (const auto& friends = _friendsService.TryGet()) {
        friends->SendFriendRequest(FriendId(), LifetimeToken(), {{"source", "suggested_friends"}}).Forget();
    }
    // Swaps the button for the pending marker straight away, which also prevents a second press
    // from sending the request again.
    SetActive(_addFriendButton, false);
    _fakePendingButton->SetActive(true);
}

void FriendsListFriendItem::OnKickPressed() {
    const auto& party = _partyService.TryGet();
    // Players who are expected back can be removed too, not just those present. An id in neither
    // list is ignored.
    if (party &&
        (Contains(party->PlayersInParty(), FriendId()) || Contains(party->ExpectedReturningPlayers(), FriendId()))) {
        party->KickPlayer(FriendId());
    }
}

void FriendsListFriendItem::OnJoinPartyPressed() {
    // Read anew at the press, as the friend may have changed or left the room since the row was
    // filled.
    const PlayerActivityStatus status = PlayerActivityService::GetFriendStatus(_friend.Player);
    if (status.RoomId.empty()) {
        return;
    }
    SetActive(_joinPartyButton, false);
    // A room that accepts direct joins is entered without asking, so no pending marker follows;
    // otherwise a request is sent and the marker replaces the button.
    if (status.AcceptsDirectJoin) {
        if (const auto& party = _partyService.TryGet()) {
            party->JoinFriendPartyDirect(FriendId(), status.RoomId).Forget();
        }
        return;
    }
    if (const auto& invites = _roomInvites.TryGet()) {
        invites->RequestJoinParty(FriendId(), status.RoomId).Forget();
    }
    SetActive(_joinPartyPendingButton, true);
}

// The flip between the row's face and its removal question

Tween FriendsListFriendItem::FlipStep() {
    // Gives a sequence of 0.4 s for the callers to insert: the stretch, then the turn. The sound
    // and haptic wait for the turn to start.
    Node& row = _transform->Owner();
    return Tween::Sequence()
        .Append(Tween::ScaleY(row, StretchedHeight, StretchSeconds).Ease(Ease::InSine))
        .Append(Tween::Progress(this, FlipSeconds,
                                [this](float t) {
                                    // Maps progress to a width that closes and reopens: at t = 0
                                    // width 1 and height 1.1; at 0.5 width 0 and height 1.05; at 1
                                    // width 1 and height 1.0, so the stretch is undone by the end.
                                    // The absolute value keeps the second half from being
                                    // mirrored.
                                    const float v = -1.f + 2.f * t;
                                    _transform->Owner().SetLocalScale(
                                        {std::abs(v), StretchedHeight - (v + 1.f) / 20.f, 1.f});
                                })
                    .Ease(Ease::InOutCubic)
                    .OnStart(this, [] {
                        AudioManager::TryPlay("MissionReplace");
                        AbstractHapticController::TryPlay(HapticGroups::UiSmallImpact);
                    }));
}

void FriendsListFriendItem::OnDeletePressed() {
    // Set before the animation, so a confirm press is read as removal from the moment the button
    // appears.
    _deleteToggle = true;
    if (_isJoinPartyMode) {
        SetActive(_joinPartyButton, false);
    }
    // A flip back may still be running, and its callback would switch the faces the wrong way.
    _flipAnim.Kill();
    const auto scaleOut = [](Node& node) { return Tween::Scale(node, 0.f, StepSeconds).Ease(Ease::InBack); };
    const auto scaleIn = [](Node& node) { return Tween::Scale(node, 1.f, StepSeconds).Ease(Ease::OutBack); };
    // The old face leaves first, the row flips from 0.35 to 0.75, and the question grows in
    // afterwards. The last tween starts at 0.95 and lasts 0.2, so the handle is cleared at 1.15.
    _flipAnim = Tween::Sequence()
                    .Insert(0.f, scaleOut(_friendNameLabel->Owner()))
                    .Insert(0.1f, scaleOut(_friendStatusLabel->Owner()))
                    .Insert(0.2f, Tween::Fade(*_basicGroup, 0.f, StepSeconds).Ease(Ease::OutCubic))
                    .Insert(0.2f, Tween::Fade(*_deleteButtonImage, 0.f, StepSeconds).Ease(Ease::OutCubic))
                    .Insert(0.35f, FlipStep())
                    .InsertCallback(0.6f, this,
                                    [this] {
                                        // The overlay is active on offline rows alone; its alpha
                                        // is cleared so that it doesn't veil the question.
                                        if (_currentItemType == FriendsListItemType::Offline) {
                                            _offlineOverlay->SetAlpha(0.f);
                                        }
                                        _basicGroup->Owner().SetActive(false);
                                        _deleteButton->Owner().SetActive(false);
                                        for (Node* node : {&_friendDeletionLabel->Owner(), &_confirmButton->Owner(),
                                                           &_cancelButton->Owner()}) {
                                            node->SetActive(true);
                                            // Starts them at zero size, for the scale-in tweens
                                            // that follow once the turn has ended.
                                            node->SetLocalScale(Vector3(0.f));
                                        }
                                    })
                    .Insert(0.75f, scaleIn(_friendDeletionLabel->Owner()))
                    .Insert(0.85f, scaleIn(_confirmButton->Owner()))
                    .Insert(0.95f, scaleIn(_cancelButton->Owner()))
                    .InsertCallback(1.15f, this, [this] { _flipAnim = {}; });
}

void FriendsListFriendItem::HideDeletionGroup() {
    // Cleared at once, so the two shared buttons stop meaning removal while they are still
    // shrinking.
    _deleteToggle = false;
    _flipAnim.Kill();
    const auto scaleOut = [](Node& node) { return Tween::Scale(node, 0.f, StepSeconds).Ease(Ease::InBack); };
    const auto scaleIn = [](Node& node) { return Tween::Scale(node, 1.f, StepSeconds).Ease(Ease::OutBack); };
    // The reverse of OnDeletePressed with the same timing: the question shrinks, the faces swap at
    // 0.6 while the row is edge-on, and status and name grow back from the zero scale that the
    // first flip left.
    _flipAnim = Tween::Sequence()
                    .Insert(0.f, scaleOut(_friendDeletionLabel->Owner()))
                    .Insert(0.1f, scaleOut(_cancelButton->Owner()))
                    .Insert(0.2f, scaleOut(_confirmButton->Owner()))
                    .Insert(0.35f, FlipStep())
                    .InsertCallback(0.6f, this,
                                    [this] {
                                        if (_currentItemType == FriendsListItemType::Offline) {
                                            _offlineOverlay->SetAlpha(1.f);
                                        }
                                        _basicGroup->Owner().SetActive(true);
                                        _deleteButton->Owner().SetActive(true);
                                        for (Node* node : {&_friendDeletionLabel->Owner(), &_confirmButton->Owner(),
                                                           &_cancelButton->Owner()}) {
                                            node->SetActive(false);
                                        }
                                        if (_isJoinPartyMode) {
                                            // Looked up when the faces swap, not when cancel was
                                            // pressed, because a join request or the party may
                                            // have changed while the question was open.
                                            const bool pending = HasPendingJoinRequest(FriendId());
                                            SetActive(_joinPartyButton, !pending && !IsAlreadyInParty(FriendId()));
                                            SetActive(_joinPartyPendingButton, pending);
                                        }
                                        // Both start transparent, as their nodes were just
                                        // activated and the fades to full opacity don't begin
                                        // until 0.75.
                                        _deleteButtonImage->SetColor(Colors::White.WithAlpha(0.f));
                                        _basicGroup->SetAlpha(0.f);
                                    })
                    .Insert(0.75f, Tween::Fade(*_basicGroup, 1.f, StepSeconds).Ease(Ease::OutCubic))
                    .Insert(0.75f, Tween::Fade(*_deleteButtonImage, 1.f, StepSeconds).Ease(Ease::OutCubic))
                    .Insert(0.85f, scaleIn(_friendStatusLabel->Owner()))
                    .Insert(0.95f, scaleIn(_friendNameLabel->Owner()))
                    .InsertCallback(1.15f, this, [this] { _flipAnim = {}; });
}

} // namespace Corvel
