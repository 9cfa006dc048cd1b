/*
 * Drives a popup that lists either friends to manage or friends to invite, in one scroller fed by
 * one of two data providers. Service events that change the rows only set a dirty flag;
 * OnLateUpdate then reloads the list or brings in the empty state. Adding a suggested friend arms
 * a scroll anchor, which holds the suggested section in place across reloads until the requests
 * show up as outgoing. OnOpen picks its title and counts its rows by the mode that Initialize
 * sets, so Initialize has to come first. A separate indicator switches its node by the online
 * friends.
 */
#include "social/FriendsListPopupView.h"

#include "economy/header/HeaderView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "online/lobby/RoomInviteService.h"
#include "online/party/PartyModeService.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/SuggestedFriendsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/friends/SuggestedFriendsService.h"
#include "social/friends/invite/FriendInvitePopupController.h"
#include "social/friends/list/FriendsListFriendItem.h"
#include "social/friends/list/FriendsManagementDataProvider.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"
#include "social/player/NakamaPlayerService.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel {
namespace {

constexpr float HeaderFadeSeconds = 0.2f;

// Asks for the configured value alone, which SuggestedFriendsConfig also turns on through a
// friend's unlock. The mode setters use it to decide on the layout, while IsSuggestedEnabled asks
// the feature itself.
bool IsSuggestedConfigured() {
    return FeatureManager::Exists() && FeatureManager::Configuration().SuggestedFriends.Config().GetIsEnabledValue();
}

bool IsSuggestedEnabled() {
    return FeatureManager::Exists() && FeatureManager::Configuration().SuggestedFriends.IsEnabled();
}

} // namespace

void UIColorVariant::SetNormalColor() const {
    if (Target) {
        Target->SetColor(Normal);
    }
}

void UIColorVariant::SetAliveColor() const {
    if (Target) {
        Target->SetColor(AliveColor);
    }
}

// The callback captures a bare this; the provider that holds it is a member and is destroyed with
// the view.
FriendsListPopupView::FriendsListPopupView()
    : _friendsManagementDataProvider(std::make_unique<FriendsManagementDataProvider>(
          [this](const std::string& friendId) { OnSuggestedFriendAddPressed(friendId); })),
      _friendsToInviteDataProvider(std::make_unique<FriendsToInviteDataProvider>()) {}

// Defined here because the header only forward-declares the provider types, and unique_ptr needs
// them complete to delete them.
FriendsListPopupView::~FriendsListPopupView() = default;

void FriendsListPopupView::OnWake() {
    // Matches the initial value of _isManagementMode; the mode setters change the flag and the
    // source together.
    _scroller->SetSource(*this, *_friendsManagementDataProvider);
    _addFriendsButton->Click.Subscribe(this, &FriendsListPopupView::OnAddFriendsPressed);
    _noThanksView->Click.Subscribe(this, &FriendsListPopupView::OnNoThanksClicked);
}

// Each subscription has its counterpart in OnDisable, so a new one must be added in both. A
// service that is absent now is skipped until the next enable.
void FriendsListPopupView::OnEnable() {
    const auto markDirty = [this] { MarkListDirty(); };
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendsListUpdated.Subscribe(this, markDirty);
        friends->OnFriendOnline.Subscribe(this, [this](const Friend&) { MarkListDirty(); });
        // A failed request may never appear among the outgoing ones, which is what ShowList waits
        // for, so the anchor is released here instead.
        friends->OnFailedToSendFriendRequest.Subscribe(this, &FriendsListPopupView::DisarmScrollAnchor);
    }
    if (const auto& invites = _roomInviteService.TryGet()) {
        invites->OnInvitesListUpdated.Subscribe(this, markDirty);
    }
    if (const auto& party = _partyService.TryGet()) {
        party->OnPlayersInPartyUpdated.Subscribe(this, markDirty);
        party->OnInviteRequestsUpdated.Subscribe(this, markDirty);
    }
    if (const auto& suggested = _suggestedFriendsService.TryGet()) {
        suggested->OnSuggestedFriendsUpdated.Subscribe(this, markDirty);
    }
    if (const auto& players = _playerService.TryGet()) {
        players->PlayerDataUpdated.Subscribe(this, [this](const auto&...) { MarkListDirty(); });
    }
}

// Unsubscribes by owner, which also covers the lambdas that OnEnable registered.
void FriendsListPopupView::OnDisable() {
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendsListUpdated.UnsubscribeAll(this);
        friends->OnFriendOnline.UnsubscribeAll(this);
        friends->OnFailedToSendFriendRequest.UnsubscribeAll(this);
    }
    if (const auto& invites = _roomInviteService.TryGet()) {
        invites->OnInvitesListUpdated.UnsubscribeAll(this);
    }
    if (const auto& party = _partyService.TryGet()) {
        party->OnPlayersInPartyUpdated.UnsubscribeAll(this);
        party->OnInviteRequestsUpdated.UnsubscribeAll(this);
    }
    if (const auto& suggested = _suggestedFriendsService.TryGet()) {
        suggested->OnSuggestedFriendsUpdated.UnsubscribeAll(this);
    }
    if (const auto& players = _playerService.TryGet()) {
        players->PlayerDataUpdated.UnsubscribeAll(this);
    }
}

// Running tweens act on these nodes, and the fades' completion callbacks use the view's members,
// so they are stopped before the base class disposes of the popup.
void FriendsListPopupView::OnDispose() {
    Tween::KillAll(*_emptyGroup);
    Tween::KillAll(_emptyGroup->Owner());
    Tween::KillAll(*_defaultGroup);
    Tween::KillAll(_addFriendsButton->Owner());
    UIPopupView::OnDispose();
}

void FriendsListPopupView::Initialize(const FriendsListPopupData& data) {
    switch (data.Mode) {
    case FriendsListPopupData::OpenMode::FriendsManagement:
        SetFriendsManagementMode();
        break;
    case FriendsListPopupData::OpenMode::FriendsToInvite:
        SetFriendsToInviteMode();
        break;
    default:
        // Reached only by a value outside the enum's names, so that the popup never opens with a
        // stale mode.
        throw std::out_of_range("Mode");
    }
    SetOpenSource(data.OpenSource, data.TrackOpening);
}

// The source is kept even when the opening isn't tracked, because the invite panel receives it
// later from OnAddFriendsPressed.
void FriendsListPopupView::SetOpenSource(const std::string& source, bool trackOpening) {
    _openSource = source;
    if (trackOpening) {
        MultiplayerTrackingHelper::TrackFriendsTabOpened(source);
    }
}

void FriendsListPopupView::SetFriendsManagementMode() {
    _isManagementMode = true;
    _scroller->SetSource(*this, *_friendsManagementDataProvider);
    _trophyRoot->SetActive(false);
    ShowAddFriendsRow(true);
    // The source and the add-friends row are already set by now, so without configured suggestions
    // only the refresh and the colours are left out.
    if (!IsSuggestedConfigured()) {
        return;
    }
    if (IsSuggestedEnabled() && _suggestedFriendsService.TryGet()) {
        // Not awaited: the popup opens with what it has, and OnSuggestedFriendsUpdated marks the
        // list dirty when it is raised.
        _suggestedFriendsService->RefreshSuggestedFriends(false).Forget();
    }
    for (const UIColorVariant& variant : _colorVariants) {
        variant.SetNormalColor();
    }
}

void FriendsListPopupView::SetFriendsToInviteMode() {
    _isManagementMode = false;
    _scroller->SetSource(*this, *_friendsToInviteDataProvider);
    _trophyRoot->SetActive(false);
    // Without configured suggestions the add-friends row and the colours stay as they were, and
    // the trophy tag stays hidden.
    if (!IsSuggestedConfigured()) {
        return;
    }
    ShowAddFriendsRow(false);
    for (const UIColorVariant& variant : _colorVariants) {
        variant.SetAliveColor();
    }
    const auto& friends = _friendsService.TryGet();
    // Needs a positive bonus and a friend count known to be zero; with no friends service the tag
    // stays hidden.
    _trophyRoot->SetActive(PartyTrophiesFormula::ConfiguredBonus() > 0 && friends && friends->TotalFriendsCount() == 0);
}

int FriendsListPopupView::RowCount() const {
    return _isManagementMode ? _friendsManagementDataProvider->TotalCellCount()
                             : _friendsToInviteDataProvider->GetNumberOfCells(*_scroller);
}

// Turns true halfway through the fade-in, not at its start, so a caller asking right after the
// last row goes still gets false.
bool FriendsListPopupView::ShowsEmptyState() const {
    return _emptyGroup->Owner().ActiveSelf() && _emptyGroup->Alpha() > 0.5f;
}

void FriendsListPopupView::OnOpen() {
    // An anchor left from an earlier opening would otherwise shift the first reload of this one.
    DisarmScrollAnchor();
    if (const auto& friends = _friendsService.TryGet()) {
        friends->SetFrequentRefreshRate(true);
        friends->PrefetchInviteLink();
    }
    if (const auto& invites = _roomInviteService.TryGet()) {
        invites->SetFrequentRefreshRate(true);
    }
    const auto& header = _header.TryGet();
    // Remembers whether the header was showing, so that OnClose brings back only a header that
    // this popup hid.
    _hidingHeaderView = header && header->IsActive();
    if (_hidingHeaderView) {
        header->Hide(/*instantly=*/false, /*fade=*/true, HeaderFadeSeconds);
    }
    Node& addFriends = _addFriendsButton->Owner();
    // The button starts at 0.8 of its size, waits 0.15 s and grows for another 0.15 s, so it
    // settles 0.3 s after opening.
    addFriends.SetLocalScale(Vector3(0.8f));
    Tween::Scale(addFriends, 1.f, FadeSeconds).Ease(Ease::OutBack).Delay(FadeSeconds).Unscaled();

    const auto& friends = _friendsService.TryGet();
    const auto& suggested = _suggestedFriendsService.TryGet();
    // The hint is for a player with no friends and no requests, and only when there is at least
    // one suggestion to add.
    _addFriendsTooltip->SetActive(IsSuggestedEnabled() && friends && friends->TotalFriendsCount() == 0 &&
                                  friends->TotalRequestsCount() == 0 && suggested &&
                                  !suggested->SuggestedFriends().empty());
    if (RowCount() == 0) {
        _emptyGroup->SetAlpha(0.f);
        _defaultGroup->SetAlpha(0.f);
        // Both groups start invisible and the choice is left to OnLateUpdate, so rows that arrive
        // before it runs lead straight to the list.
        _dirty = true;
    } else {
        // With rows at hand the list shows at once, and the alphas are set outright to undo what
        // an earlier opening left.
        _emptyGroup->Owner().SetActive(false);
        _emptyGroup->SetAlpha(0.f);
        _defaultGroup->Owner().SetActive(true);
        _defaultGroup->SetAlpha(1.f);
        _scroller->Reload(0.f);
    }
    _title->SetText(
        Localization::Translate(_isManagementMode ? "Multiplayer/fl_popup_title" : "Multiplayer/fl_popup_title2"));
}

void FriendsListPopupView::OnClose() {
    if (const auto& friends = _friendsService.TryGet()) {
        friends->ResetRefreshInterval();
    }
    if (const auto& invites = _roomInviteService.TryGet()) {
        invites->ResetRefreshInterval();
    }
    if (_hidingHeaderView && _header.TryGet()) {
        _header->Show(/*showPlus=*/true, /*instantly=*/false, /*fade=*/true, HeaderFadeSeconds, /*opaqueBkg=*/false);
    }
    _hidingHeaderView = false;
    _openSource.clear();
}

// Runs after the frame's events, so several changes in one frame cost a single reload. The panel
// also fades against the invite panel here: at a visibility of 0.25 its alpha is 0.75.
void FriendsListPopupView::OnLateUpdate() {
    _panelGroup->SetAlpha(1.f - _invitePopup->Visibility());
    if (!_dirty) {
        if (_scrollPositionToKeep) {
            // While the anchor is armed, it follows the player's own scrolling, so a later reload
            // doesn't pull the list back to where add was pressed.
            _scrollPositionToKeep = _scroller->ScrollPosition();
        }
        return;
    }
    // Cleared before the reload, so a change marked during it is handled in the next late update.
    _dirty = false;
    if (RowCount() > 0) {
        ShowList();
    } else if (_emptyGroup->Alpha() < 0.5f) {
        // An empty state at half opacity or more counts as showing, and further updates without
        // rows leave it alone.
        ShowEmptyState();
    }
}

void FriendsListPopupView::ShowList() {
    // The reload comes first, because the section's offset below must be measured on the new rows.
    _scroller->Reload(0.f);
    if (_scrollPositionToKeep) {
        // Moves the position by as much as the section moved. If the section went from 400 to 520
        // and the position was 500, it becomes 520 - 400 + 500 = 620.
        _scroller->SetScrollPosition(GetSuggestedSectionOffset() - _suggestedSectionOffsetToKeep +
                                     *_scrollPositionToKeep);
        if (AreInvitedFriendsPending()) {
            DisarmScrollAnchor();
        } else {
            // Both values are taken anew together; keeping the old offset of 400 would add the
            // same 120 again at the next reload.
            _scrollPositionToKeep = _scroller->ScrollPosition();
            _suggestedSectionOffsetToKeep = GetSuggestedSectionOffset();
        }
    }
    // Skips the transition when the list is already in view, so an ordinary update reloads it
    // without any fade.
    if (!_defaultGroup->Owner().ActiveSelf() || _emptyGroup->Alpha() > 0.5f || _defaultGroup->Alpha() < 0.5f) {
        Tween::KillAll(*_emptyGroup);
        Tween::KillAll(_emptyGroup->Owner());
        Tween::Scale(_emptyGroup->Owner(), 0.5f, FadeSeconds).Ease(Ease::InCubic).Unscaled();
        // The list is activated and faded in only after the empty state has gone, so the whole
        // change takes two fades, 0.3 s.
        Tween::Fade(*_emptyGroup, 0.f, FadeSeconds).Ease(Ease::InCubic).Unscaled().OnComplete(this, [this] {
            _defaultGroup->Owner().SetActive(true);
            _emptyGroup->Owner().SetActive(false);
            Tween::Fade(*_defaultGroup, 1.f, FadeSeconds).Ease(Ease::OutCubic).Unscaled();
        });
    }
}

// The reverse of ShowList: the list fades out first, and the completion callback swaps the active
// nodes and grows the empty state from half size.
void FriendsListPopupView::ShowEmptyState() {
    Tween::KillAll(*_defaultGroup);
    Tween::Fade(*_defaultGroup, 0.f, FadeSeconds).Ease(Ease::InCubic).Unscaled().OnComplete(this, [this] {
        Node& empty = _emptyGroup->Owner();
        empty.SetLocalScale(Vector3(0.5f));
        empty.SetActive(true);
        _defaultGroup->Owner().SetActive(false);
        Tween::Scale(empty, 1.f, FadeSeconds).Ease(Ease::OutBack).Unscaled();
        Tween::Fade(*_emptyGroup, 1.f, FadeSeconds).Ease(Ease::OutCubic).Unscaled();
    });
}

void FriendsListPopupView::OnAddFriendsPressed() {
    _invitePopup->Appear(_openSource);
}

// Called by the management provider's add callback. It records the position and the section's
// offset before the new request can change the rows; a second press takes both again and adds its
// id to the set.
void FriendsListPopupView::OnSuggestedFriendAddPressed(const std::string& friendId) {
    _invitedFriendIds.insert(friendId);
    _scrollPositionToKeep = _scroller->ScrollPosition();
    _suggestedSectionOffsetToKeep = GetSuggestedSectionOffset();
}

float FriendsListPopupView::GetSuggestedSectionOffset() const {
    const int rows = RowCount();
    if (rows == 0) {
        return 0.f;
    }
    const int start = _friendsManagementDataProvider->SuggestedSectionStartIndex();
    // The section can start past the last row. With 5 rows and a start of 5, row 4 is measured
    // with 1 instead of 0, and the index stays in range.
    return _scroller->PositionOf(std::min(start, rows - 1), 0.f, start >= rows ? 1.f : 0.f);
}

// True once each invited id is among the outgoing requests, which is when the anchor has done its
// work. An empty set also gives true.
bool FriendsListPopupView::AreInvitedFriendsPending() const {
    const auto& friends = _friendsService.TryGet();
    if (!friends) {
        // Without the service no request can be confirmed, so the anchor holds unless nobody was
        // invited.
        return _invitedFriendIds.empty();
    }
    return std::ranges::all_of(_invitedFriendIds, [&](const std::string& id) {
        return std::ranges::any_of(friends->OutgoingRequests(), [&](const Friend& entry) { return IdOf(entry) == id; });
    });
}

void FriendsListPopupView::DisarmScrollAnchor() {
    _scrollPositionToKeep.reset();
    _invitedFriendIds.clear();
}

void FriendsListPopupView::OnNoThanksClicked() {
    if (const auto& ui = GetUIController()) {
        ui->ClosePopup(this, /*notifyPopupClosed=*/true, /*useTransition=*/true);
    }
}

void OnlineFriendsIndicator::OnEnable() {
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendsListUpdated.Subscribe(this, &OnlineFriendsIndicator::Refresh);
    }
    // Called once by hand, since changes made while the component was disabled raised no call
    // here.
    Refresh();
}

void OnlineFriendsIndicator::OnDisable() {
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendsListUpdated.Unsubscribe(this, &OnlineFriendsIndicator::Refresh);
    }
}

// A missing friends service counts as nobody online and hides the node.
void OnlineFriendsIndicator::Refresh() {
    const auto& friends = _friendsService.TryGet();
    if (Root) {
        Root->SetActive(friends && !friends->OnlineFriends().empty());
    }
}

} // namespace Corvel
