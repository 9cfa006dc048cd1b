/*
 * Declares the popup that manages friends or fills a party, the data it opens with, and a marker
 * for online friends. Build creates the nodes and fills the handles, Initialize chooses a mode,
 * and the open, update and close hooks do the rest. The mode flag, the dirty flag and the scroll
 * anchor are the state that the hooks share, so a change to one hook usually concerns the others.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvel {

class CanvasGroup;
class FriendInvitePopupController;
class FriendsManagementDataProvider;
class FriendsService;
class FriendsToInviteDataProvider;
class Graphic;
class HeaderView;
class Label;
class NakamaPlayerService;
class PartyModeService;
class RecyclingList;
class RoomInviteService;
class SuggestedFriendsService;
class UIButtonView;

// Default-constructed data opens the management mode, with no source and no tracking.
struct FriendsListPopupData : PopupData {
    enum class OpenMode { FriendsToInvite, FriendsManagement };

    FriendsListPopupData() = default;
    FriendsListPopupData(OpenMode mode, std::string openSource, bool trackOpening)
        : Mode(mode), OpenSource(std::move(openSource)), TrackOpening(trackOpening) {}

    OpenMode Mode = OpenMode::FriendsManagement;
    /// Where it was opened from, for analytics: "settings", "party", "auto_open", "notification".
    std::string OpenSource;
    bool TrackOpening = false;
};

/// A graphic that takes one colour in the management mode and another while a party is being filled.
struct UIColorVariant {
    // May be empty; both setters then do nothing.
    Handle<Graphic> Target;
    Color Normal;
    Color AliveColor;

    void SetNormalColor() const;
    void SetAliveColor() const;
};

/// The one screen through which the player manages friends and fills a party: requests, online and offline friends
/// and suggested players; or the party and the friends who can still join it.
class FriendsListPopupView final : public UIPopupViewWith<FriendsListPopupData> {
public:
    // The length of one fade. Changing between the list and the empty state takes two in a row.
    static constexpr float FadeSeconds = 0.15f;

    // Fills the handles before it wakes the view, because OnWake already uses the scroller and the
    // buttons.
    static Ref<FriendsListPopupView> Build(Node& parent);

    FriendsListPopupView();
    ~FriendsListPopupView() override;

    void SetOpenSource(const std::string& source, bool trackOpening);
    // Only sets a flag, so it is cheap to call repeatedly; the rows change in the next
    // OnLateUpdate.
    void MarkListDirty() { _dirty = true; }
    void OnAddFriendsPressed();
    void OnSuggestedFriendAddPressed(const std::string& friendId);
    void OnNoThanksClicked();

    bool ShowsEmptyState() const;
    int RowCount() const;
    const FriendInvitePopupController& InvitePanel() const { return *_invitePopup; }

private:
    void OnWake() override;
    void Initialize(const FriendsListPopupData& data) override;
    void OnOpen() override;
    void OnClose() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;
    void OnLateUpdate() override;

    void SetFriendsManagementMode();
    void SetFriendsToInviteMode();
    // Also resizes the list: its height is 880 with the row, and 880 + 170 plus the column's
    // spacing without it.
    void ShowAddFriendsRow(bool show);
    void ShowList();
    void ShowEmptyState();
    float GetSuggestedSectionOffset() const;
    bool AreInvitedFriendsPending() const;
    void DisarmScrollAnchor();

    // The services may be absent, so each use tests TryGet first.
    CachedService<FriendsService> _friendsService;
    CachedService<RoomInviteService> _roomInviteService;
    CachedService<PartyModeService> _partyService;
    CachedService<SuggestedFriendsService> _suggestedFriendsService;
    CachedService<NakamaPlayerService> _playerService;
    CachedService<HeaderView> _header;

    Handle<CanvasGroup> _panelGroup;
    Handle<Label> _title;
    std::vector<UIColorVariant> _colorVariants;
    // The alphas of this group and the next also tell which state is showing, with 0.5 as the
    // border, so changing them elsewhere affects the transitions.
    Handle<CanvasGroup> _emptyGroup;
    Handle<CanvasGroup> _defaultGroup;
    Handle<RecyclingList> _scroller;
    Handle<Node> _body;
    Handle<Node> _addFriendsRow;
    Handle<UIButtonView> _addFriendsButton;
    Handle<Node> _addFriendsTooltip;
    Handle<UIButtonView> _noThanksView;
    Handle<Node> _trophyRoot;
    Handle<FriendInvitePopupController> _invitePopup;

    bool _dirty = false;
    bool _hidingHeaderView = false;
    // Has to agree with the scroller's source, since RowCount picks its provider by this flag.
    bool _isManagementMode = true;
    // Holding a value means that the anchor is armed; a position of 0 counts as armed too.
    std::optional<float> _scrollPositionToKeep;
    // Means something only while _scrollPositionToKeep holds a value; DisarmScrollAnchor leaves it
    // as it is.
    float _suggestedSectionOffsetToKeep = 0.f;
    // Friends added since the anchor was armed. Being a set, it counts a friend pressed twice
    // once.
    std::set<std::string> _invitedFriendIds;
    // Both providers live as long as the view, so a change of mode only swaps the scroller's
    // source.
    std::unique_ptr<FriendsManagementDataProvider> _friendsManagementDataProvider;
    std::unique_ptr<FriendsToInviteDataProvider> _friendsToInviteDataProvider;
    std::string _openSource;
};

/// A small marker that shows while at least one friend is online.
class OnlineFriendsIndicator final : public Component {
public:
    // May be left empty, in which case Refresh changes nothing.
    Handle<Node> Root;

    void Refresh();

private:
    void OnEnable() override;
    void OnDisable() override;

    CachedService<FriendsService> _friendsService;
};

} // namespace Corvel
