#pragma once

#include "core/async/AsyncWatcher.h"
#include "core/services/CachedService.h"
#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "ui/framework/UIScreenView.h"

#include <cstdint>
#include <string>

namespace Corvel {

class Button;
class CanvasGroup;
class FlightModeController;
class FriendsService;
class HeaderView;
class Label;
class MultiplayerRoomService;
class NakamaPlayerService;
class NotAllReadyPopup;
class PartyDrawerPanel;
class PartyExplainerPopupView;
class PartyLayoutManager;
class PartyLobbyBackgroundController;
class PartyLeaderboardService;
class PartyLeaderboardsButton;
class PartyModeService;
class PartyPedestal;
class PartyPlayersStatusView;
enum class PartyPlayerState : std::uint8_t;
class PartyPromoPopupView;
class PartyTooltipView;
class ReadyPingHandler;
class RectTransform;
class RoomInviteService;
class ShineEffect;
class SkinController;
class TrophiesFlyAnimation;
struct RoomPlayer;

namespace Backend {
struct PlayerData;
}
namespace Simulation {
struct BotInfo;
}

/// What the party service opens the lobby with.
struct PartyScreenData : ScreenData {
    /// A user whose pedestal is taken as soon as the lobby opens; may be empty.
    std::string PendingJoinFriendId;
    /// Opens the list of friends to invite right away.
    bool OpenInvites = false;
};

/// The party lobby: the local player on the first pedestal, the party's other members, returning players and bots on
/// the others. The host starts from here and a guest says it is ready. The party service owns the party; this screen
/// shows it.
class PartyScreenView final : public UIScreenViewWith<PartyScreenData> {
public:
    /// A banner stands between the close and menu buttons, which leave the lobby and open its panel.
    float LiveNotificationSideRoom() const override;

    static Ref<PartyScreenView> Build(Node& parent);

    bool IsHost() const { return _isHost; }

    // The screen's controls.
    void ReadyClick();
    void CancelClick();
    void CloseLobby() { TryCloseLobby(); }
    void TryCloseLobby();
    /// Resets the pedestals and hands the lobby back to the party service, which opens home.
    void CloseLobbyImmediate();
    void OpenPartyInvites();
    void OpenFriendsManagementPopup();
    void OpenFriendsListPopup(CancellationToken token, bool showParty);
    void OpenExplainer();
    /// The party menu, up from the bottom edge.
    void OpenDrawer();
    const Handle<PartyDrawerPanel>& Drawer() const { return _drawer; }

    void EnableButtons();
    void DisableButtons();
    void UpdateButtonsCanvasState();
    /// Asked by the party service before the host starts a game: false keeps the party in the lobby.
    Task<bool> GetStartConfirmation();
    /// True once the party may be entered; false when the player closed the rewarded-video lock.
    Task<bool> WaitForRvLockResult();
    /// Whether party play still waits behind its video lock, which stands in front of all the lobby opens by itself.
    bool IsLocked() const;
    Task<> UpdateState(bool isHost);
    void SetReadyVisualState();
    void SetNotReadyVisualState();
    void SetSearchState();
    void UpdateLeaderboardButtonVisuals();
    /// Flies the trophies won since the lobby last showed them into the leaderboard button.
    Task<> RefreshTrophiesAndAnimateAsync(CancellationToken token);
    Task<> DebugPlayTrophyFlyAnimation(int fromValue, int toValue);
    bool IsTrophyAnimationInProgress() const { return _trophyAnimationInProgress; }

    // Who stands where.
    void UpdatePedestals();
    void AssignPedestalForUser(const std::string& userId);
    /// A friend who took the invitation, shown as coming until he is in the room.
    void AssignPedestalForComingInvitee(const std::string& userId);
    void ShowMemberOnPedestal(const std::string& userId, PartyPlayerState state);
    void AssignPedestalForBetweenGamesPlayer(const std::string& userId, const std::string& playerName,
                                             const std::string& cachedSkinId, const std::string& cachedOutfitId);
    Task<> AssignPedestalForBot(std::string botName, std::string skinId, std::string outfitId, CancellationToken token);
    void HandlePlayerLeftParty(const std::string& userId);
    void HandlePlayerDataUpdated(const Backend::PlayerData& playerData);
    void SetupMainPedestal();
    void UpdatePedestalHostMode();
    void CleanupBotsPedestals();
    void ClearAllPedestals();
    /// Hides the skin effects of every pedestal, while the player changes skin.
    void ClearMainPedestal();
    void ClearPlayerPedestal(const std::string& userId);
    void ClearPedestalsForNotInPartyPlayers();
    void SetSearchingStateForAvailablePedestals();
    std::string TryGetSkin(const RoomPlayer& player) const;
    std::string TryGetOutfit(const RoomPlayer& player) const;
    std::string BuildMissingPedestalMessage(const RoomPlayer& player) const;
    std::string BuildMissingBotPedestalMessage() const;
    void PrintPedestalStates() const;

    const Handle<PartyLayoutManager>& LayoutManager() const { return _layoutManager; }

private:
    void OnOpen() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnWake() override;

    Handle<PartyLeaderboardsButton> LeaderboardButton() const;
    /// The variant's own party button, tooltip and leaderboard button.
    static bool UsesAlternativeLayout();
    Handle<Node> PartyButton() const;
    Handle<PartyTooltipView> Tooltip() const;

    void HandleHostChanged();
    void HandleLocalReadyChanged(bool isReady);
    void HandleHostReadyChanged(bool hostIsReady);
    void HandleBotAdded(const Simulation::BotInfo& botInfo);
    void HandleGameSearchStarted();
    void HandleGameSearchCancelled();
    void HandleInteractionsBlockedChanged(bool blocked);
    void HandleConnectingToLobbyChanged(bool connecting);
    void HandleReadyPingChanged(bool active);
    void RefreshTooltip();
    void RefreshStartText();
    void ApplyConnectingVisuals(bool shown);
    Task<> HideConnectingVisualsAsync();
    void CancelConnectingHide();
    Task<> HideLeaderboardButtonAsync();
    Task<std::string> GetCurrentHostNameAsync(CancellationToken token);
    void SetShineIntensity(float alpha);
    bool IsFriendsButtonShown() const;
    Handle<PartyPedestal> FindPedestalForMember(const std::string& userId) const;

    CachedService<SkinController> _skins;
    CachedService<FriendsService> _friends;
    CachedService<HeaderView> _header;
    CachedService<MultiplayerRoomService> _rooms;
    CachedService<RoomInviteService> _invites;
    CachedService<PartyModeService> _party;
    CachedService<NakamaPlayerService> _players;
    CachedService<FlightModeController> _flightMode;
    CachedService<PartyLeaderboardService> _partyLeaderboards;

    Handle<PartyPlayersStatusView> _playerStatusView;
    Handle<PartyLayoutManager> _layoutManager;
    Handle<Button> _startButton;
    Handle<Label> _startText;
    Handle<Label> _connectingText;
    Handle<ShineEffect> _startShine;
    Handle<Button> _cancelButton;
    Handle<Node> _partyButton;
    Handle<Node> _friendsButton;
    Handle<Button> _modeButton;
    Handle<Node> _modePill;
    Handle<PartyLobbyBackgroundController> _background;
    Handle<Node> _closeButton;
    Handle<Label> _waitingStartText;
    Handle<PartyTooltipView> _tooltip;
    Handle<PartyExplainerPopupView> _explainerPopupView;
    Handle<PartyDrawerPanel> _drawer;
    Handle<Node> _menuButton;
    Handle<PartyPromoPopupView> _promoPopupView;
    Handle<CanvasGroup> _buttonsCanvasGroup;
    std::vector<Handle<CanvasGroup>> _connectingDimmedGroups;
    Handle<NotAllReadyPopup> _notAllReadyPopup;
    Handle<ReadyPingHandler> _readyPingHandler;
    Handle<PartyLeaderboardsButton> _leaderboardButton;
    Handle<TrophiesFlyAnimation> _trophiesFlyAnimation;
    Handle<RectTransform> _trophyFlyOrigin;
    Handle<RectTransform> _bonusTrophyFlyOrigin;
    Handle<PartyLeaderboardsButton> _alternativeLeaderboardButton;
    Handle<Node> _alternativePartyButton;
    Handle<PartyTooltipView> _alternativeTooltip;

    float _connectingMinShowSeconds = 0.5f;
    Color _connectingButtonsTint{0.85f, 0.85f, 0.85f, 1.f};
    float _connectingShineIntensity = 0.09f;

    bool _isHost = false;
    bool _isInReadyState = false;
    bool _trophyAnimationInProgress = false;
    bool _isConnectingShown = false;
    double _connectingShownAt = 0.0;
    AsyncWatcher _connectingHide;
    /// The latest host and guest state, whose guest line waits for the host's name.
    AsyncWatcher _stateUpdate;
    /// The ready layout's hiding of the leaderboard button, which waits for the trophies to land.
    AsyncWatcher _leaderboardHide;
    bool _isConnectingTintApplied = false;
    float _startShineIntensity = 1.f;
};

} // namespace Corvel
