#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "social/friends/FriendsCache.h"
#include "social/player/PlayerActivityStatus.h"

#include <functional>
#include <string>

namespace Corvel {

class CanvasGroup;
class FriendsService;
class ITimeController;
class Image;
class Label;
class LanguageManager;
class PartyModeService;
class PlayerAvatar;
class RectTransform;
class RoomInviteService;
class UIButtonView;

namespace Backend {
struct RoomInvitesOutgoingInvite;
}

enum class FriendsListItemType : std::uint8_t { PendingReceived, PendingSent, Online, Offline, Suggested };
enum class PartyPlayerStatus : std::uint8_t { None, Invited, Joined };

/// One person in the friends list: a friend, a request, a suggestion or a party member, with what can be done about
/// them. Rows are reused as the list scrolls, so each fill resets everything that the last one set.
class FriendsListFriendItem final : public AsyncBehaviour {
public:
    static constexpr float Height = 162.f;
    static constexpr Color OnlineBadgeColor{42.f / 255.f, 247.f / 255.f, 27.f / 255.f, 1.f};
    static constexpr Color OfflineBadgeColor{180.f / 255.f, 179.f / 255.f, 240.f / 255.f, 1.f};

    static Ref<FriendsListFriendItem> Build(Node& parent);
    /// Given the id of a suggested player whom the player adds.
    std::function<void(const std::string&)> AddFriendPressed;

    void LoadState(FriendsListItemType itemType, const Friend* entry, bool canManage, bool isPartyMember,
                   const std::string& partyTag, bool canKick, bool isSelf);

    FriendsListItemType ItemType() const { return _currentItemType; }
    const Friend& Shown() const { return _friend; }

    void SetInviteStatus(PartyPlayerStatus status);
    void UpdatePartyButtonState();
    void HideDeletionGroup();
    void ApplySelfHighlight(bool isSelf);

    bool IsJoinable(const PlayerActivityStatus& status) const;
    bool IsInOwnRoom(const PlayerActivityStatus& status) const;
    bool HasPendingJoinRequest(const std::string& userId) const;
    bool IsAlreadyInParty(const std::string& userId) const;
    bool IsPlayerInRealtimeRoom(const std::string& userId) const;
    bool IsOfflineWithoutPush(const std::string& userId) const;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;

    void OnInvitePressed();
    void OnDeletePressed();
    void OnConfirmPressed();
    void OnCancelPressed();
    void OnAddFriendPressed();
    void OnKickPressed();
    void OnJoinPartyPressed();
    void OnFriendAcceptedMyInvite(Backend::RoomInvitesOutgoingInvite invite);
    void OnPlayersInPartyUpdated();
    void OnFallbackFontsChanged();

    void KillTweens();
    void SetStatusText();
    void ShowIdentity(bool isSelf);
    /// The offline veil, the status badge and, for a request, no status line.
    void ShowTypeMarks(FriendsListItemType itemType);
    /// Back to the normal face at full size, as a reused row may have been left mid-flip.
    void ResetFaces(FriendsListItemType itemType);
    void ChooseActionButtons(FriendsListItemType itemType, bool canManage, bool isPartyMember);
    void HideInviteGroups();
    /// The join button, or its pending marker while a request to join waits.
    void ShowJoinButtons();
    std::string DisplayName() const;
    Tween FlipStep();
    const std::string& FriendId() const { return IdOf(_friend); }

    CachedService<FriendsService> _friendsService;
    CachedService<RoomInviteService> _roomInvites;
    CachedService<PartyModeService> _partyService;
    CachedService<LanguageManager> _languages;
    CachedService<ITimeController> _time;

    FriendsListItemType _currentItemType = FriendsListItemType::Online;
    Friend _friend;
    bool _hasFriend = false;
    Tween _flipAnim;
    bool _deleteToggle = false;
    bool _isPartyMember = false;
    bool _canManage = false;
    bool _isJoinPartyMode = false;

    Handle<RectTransform> _transform;
    Handle<Label> _friendNameLabel;
    Handle<Label> _friendStatusLabel;
    Handle<Label> _friendDeletionLabel;
    Handle<Node> _playerTag;
    Handle<Label> _playerTagLabel;
    Handle<PlayerAvatar> _avatar;
    Handle<Image> _statusBadge;
    Handle<Node> _statusBadgeDot;
    Handle<Node> _fakePendingButton;
    Handle<UIButtonView> _inviteButton;
    Handle<UIButtonView> _deleteButton;
    Handle<Image> _deleteButtonImage;
    Handle<UIButtonView> _confirmButton;
    Handle<UIButtonView> _cancelButton;
    Handle<UIButtonView> _addFriendButton;
    Handle<UIButtonView> _kickButton;
    Handle<UIButtonView> _joinPartyButton;
    Handle<Node> _joinPartyPendingButton;
    Handle<CanvasGroup> _item;
    Handle<CanvasGroup> _basicGroup;
    Handle<CanvasGroup> _offlineOverlay;
    Handle<CanvasGroup> _inviteButtonGroup;
    Handle<CanvasGroup> _pendingInviteButtonGroup;
    Handle<Node> _trophyBonusRoot;
    Handle<Image> _backgroundImage;
    Handle<Image> _backgroundOutlineImage;
    Color _defaultBackgroundColor{0.925f, 0.98f, 1.f, 1.f};
    Color _highlightedBackgroundColor{0.996f, 0.984f, 0.38f, 1.f};
    Color _defaultOutlineColor;
    Color _highlightedOutlineColor;
};

} // namespace Corvel
