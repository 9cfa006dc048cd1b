/*
 * Runs the party lobby's screen, turning the party service's events into the state of its buttons,
 * texts, pedestals and trophy flight. Clicks mostly just tell the service, and the look follows
 * when its event comes back. _isHost, _isInReadyState and _isConnectingShown hold what the screen
 * shows, and the refresh methods read them, so a flag is set before its refresh is called. Waiting
 * work runs on the screen's lifetime token or on a token source that is restarted when a newer
 * request replaces an older one. OnOpen sets the pedestals up before the methods that use them.
 */
#include "online/lobby/PartyScreenView.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "online/lobby/NotificationTextHelper.h"
#include "online/lobby/PartyTooltipView.h"
#include "online/lobby/RoomInviteService.h"
#include "online/lobby/explainer/PartyExplainerPopupView.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/pedestals/PartyLayoutManager.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "online/lobby/promo/PartyPromoPopupView.h"
#include "online/lobby/ready/LeavePartyQuestion.h"
#include "online/lobby/ready/NotAllReadyPopup.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/party/VovedAdezidConfig.h"
#include "online/rooms/RoomClient.h"
#include "social/FriendsListPopupView.h"
#include "social/PartyLeaderboardsConfig.h"
#include "social/SuggestedFriendsConfig.h"
#include "social/friends/FriendsService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/widgets/PartyLeaderboardsButton.h"
#include "social/partyleaderboards/widgets/TrophiesFlyAnimation.h"
#include "social/player/NakamaPlayerService.h"
#include "ui/effects/RectEffects.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.2f;
constexpr float HeaderHideSeconds = 0.2f;
// For buttons blocked by the party; while connecting they are tinted at full alpha instead.
constexpr float DimmedButtonsAlpha = 0.4f;
constexpr float TrophyFlightDelaySeconds = 0.75f;
// Between the start of the normal flight, the bonus flight and the bonus animation, so that they
// overlap rather than queue.
constexpr float TrophyFlightGapSeconds = 0.3f;
constexpr float TrophyLandingSeconds = 0.2f;

// Starts from zero whatever the scale was, and runs on unscaled time, so a paused game does not
// hold it up. It neither activates the node nor ends a tween already running on it; that is the
// caller's part.
void PopIn(Node& node) {
    node.SetLocalScale(Vector3(0.f));
    Tween::Scale(node, 1.f, PopSeconds).Ease(Ease::OutBack).Unscaled();
}

// The node stays active until the shrink is over. Whoever shows it again sooner has to kill its
// tweens first, or the completion would still switch it off.
void PopOut(Node& node) {
    Tween::KillAll(node);
    Tween::Scale(node, 0.f, PopSeconds).Ease(Ease::InBack).Unscaled().OnComplete(&node, [&node] {
        node.SetActive(false);
    });
}

/// Asks this lobby whether the host may start, for as long as it exists.
struct LobbyStartConfirmation {
    // A named type rather than a lambda, so that OnDisable can recognise its own provider inside
    // the service.
    Handle<PartyScreenView> view;

    // With the lobby gone there is nobody to ask, so the start is let through.
    Task<bool> operator()() const { return view ? view->GetStartConfirmation() : FromResult(true); }
};

// An empty handle and a node without a button are both passed over, so callers need not check.
void SetInteractable(const Handle<Node>& node, bool interactable) {
    if (const auto button = node ? node->Get<Button>() : Handle<Button>{}) {
        button->SetInteractable(interactable);
    }
}

} // namespace

// The accessors below ask this on each call instead of keeping the answer. Without a feature
// manager the standard layout is used.
bool PartyScreenView::UsesAlternativeLayout() {
    return FeatureManager::Exists() && FeatureManager::Configuration().SuggestedFriends.Config().GetIsEnabledValue();
}

Handle<PartyLeaderboardsButton> PartyScreenView::LeaderboardButton() const {
    return UsesAlternativeLayout() ? _alternativeLeaderboardButton : _leaderboardButton;
}

Handle<Node> PartyScreenView::PartyButton() const {
    return UsesAlternativeLayout() ? _alternativePartyButton : _partyButton;
}

Handle<PartyTooltipView> PartyScreenView::Tooltip() const {
    return UsesAlternativeLayout() ? _alternativeTooltip : _tooltip;
}

bool PartyScreenView::IsFriendsButtonShown() const {
    return UsesAlternativeLayout();
}

void PartyScreenView::OnWake() {
    UIScreenViewWith<PartyScreenData>::OnWake();
    // Kept so that the shine can return to its built strength after the connecting look has
    // changed it.
    _startShineIntensity = _startShine ? _startShine->Settings().strength : 1.f;
}

// Each subscription here has its counterpart in OnDisable; a handler added to one belongs in the
// other, or it would stay attached to a screen that is off.
void PartyScreenView::OnEnable() {
    UIScreenViewWith<PartyScreenData>::OnEnable();
    if (_players.TryGet()) {
        _players->PlayerDataUpdated.Subscribe(this, &PartyScreenView::HandlePlayerDataUpdated);
    }
    if (_party.TryGet()) {
        PartyModeService& party = *_party;
        party.OnPlayerJoinedParty.Subscribe(this, &PartyScreenView::AssignPedestalForUser);
        party.OnPlayerLeftParty.Subscribe(this, &PartyScreenView::HandlePlayerLeftParty);
        party.OnPedestalsRefreshRequested.Subscribe(this, &PartyScreenView::UpdatePedestals);
        party.OnHostChanged.Subscribe(this, &PartyScreenView::HandleHostChanged);
        party.OnLocalReadyStateChanged.Subscribe(this, &PartyScreenView::HandleLocalReadyChanged);
        party.OnHostReadyStateChanged.Subscribe(this, &PartyScreenView::HandleHostReadyChanged);
        party.OnBotAddedToParty.Subscribe(this, &PartyScreenView::HandleBotAdded);
        party.OnGameSearchStarted.Subscribe(this, &PartyScreenView::HandleGameSearchStarted);
        party.OnGameSearchCancelled.Subscribe(this, &PartyScreenView::HandleGameSearchCancelled);
        party.OnInteractionsBlockedChanged.Subscribe(this, &PartyScreenView::HandleInteractionsBlockedChanged);
        party.OnConnectingToLobbyChanged.Subscribe(this, &PartyScreenView::HandleConnectingToLobbyChanged);
        party.OnReadyPingChanged.Subscribe(this, &PartyScreenView::HandleReadyPingChanged);
        party.OnPlayersInPartyUpdated.Subscribe(this, &PartyScreenView::UpdateButtonsCanvasState);
        party.StartConfirmationProvider = LobbyStartConfirmation{Handle<PartyScreenView>(*this)};
        // Events are missed while the screen is disabled. If the connection was finished
        // meanwhile, the connecting look is taken down here, with no minimum time.
        if (_isConnectingShown && !party.IsConnectingToLobby()) {
            ApplyConnectingVisuals(false);
        }
    }
    if (_trophiesFlyAnimation && LeaderboardButton()) {
        // The flight's counter drives the button of the layout in use now. The handle is captured
        // and the callback guarded, so a tick after the button has gone does nothing.
        _trophiesFlyAnimation->SetCounterTick(WhileAlive(
            LeaderboardButton(), [button = LeaderboardButton()](int count) { button->SetTrophyCountAnimated(count); }));
    }
}

void PartyScreenView::OnDisable() {
    // A delayed hide must not fire on a disabled screen; OnEnable catches up if the connection has
    // ended by then.
    CancelConnectingHide();
    if (_trophiesFlyAnimation) {
        _trophiesFlyAnimation->SetCounterTick({});
    }
    // The controller is asked first, so that a service that has already been unregistered is not
    // reached through the cache.
    if (ServiceController::IsRegistered<NakamaPlayerService>() && _players.TryGet()) {
        _players->PlayerDataUpdated.Unsubscribe(this, &PartyScreenView::HandlePlayerDataUpdated);
    }
    if (ServiceController::IsRegistered<PartyModeService>() && _party.TryGet()) {
        PartyModeService& party = *_party;
        party.OnPlayerJoinedParty.Unsubscribe(this, &PartyScreenView::AssignPedestalForUser);
        party.OnPlayerLeftParty.Unsubscribe(this, &PartyScreenView::HandlePlayerLeftParty);
        party.OnPedestalsRefreshRequested.Unsubscribe(this, &PartyScreenView::UpdatePedestals);
        party.OnHostChanged.Unsubscribe(this, &PartyScreenView::HandleHostChanged);
        party.OnLocalReadyStateChanged.Unsubscribe(this, &PartyScreenView::HandleLocalReadyChanged);
        party.OnHostReadyStateChanged.Unsubscribe(this, &PartyScreenView::HandleHostReadyChanged);
        party.OnBotAddedToParty.Unsubscribe(this, &PartyScreenView::HandleBotAdded);
        party.OnGameSearchStarted.Unsubscribe(this, &PartyScreenView::HandleGameSearchStarted);
        party.OnGameSearchCancelled.Unsubscribe(this, &PartyScreenView::HandleGameSearchCancelled);
        party.OnInteractionsBlockedChanged.Unsubscribe(this, &PartyScreenView::HandleInteractionsBlockedChanged);
        party.OnConnectingToLobbyChanged.Unsubscribe(this, &PartyScreenView::HandleConnectingToLobbyChanged);
        party.OnReadyPingChanged.Unsubscribe(this, &PartyScreenView::HandleReadyPingChanged);
        party.OnPlayersInPartyUpdated.Unsubscribe(this, &PartyScreenView::UpdateButtonsCanvasState);
        // Another lobby may have taken the question over meanwhile.
        const auto* provider = party.StartConfirmationProvider.target<LobbyStartConfirmation>();
        // The provider is null when the service holds none or one of another type. Comparing the
        // view as well leaves another lobby's question in place.
        if (provider && provider->view.Get() == this) {
            party.StartConfirmationProvider = nullptr;
        }
    }
    UIScreenViewWith<PartyScreenData>::OnDisable();
}

// Brings a possibly reused screen to the party's present state: popup closed, pedestals and
// buttons set afresh, then the lock, the joining friend, the trophies and the invitations.
void PartyScreenView::OnOpen() {
    _notAllReadyPopup->Close(true);
    if (_friends.TryGet()) {
        _friends->SetFrequentRefreshRate(true);
    }
    if (_invites.TryGet()) {
        _invites->SetFrequentRefreshRate(true);
    }
    const bool isHost = _party.TryGet() && _party->IsCurrentHost();
    // Has to come before the pedestals are counted and before the player status view takes the
    // layout.
    _layoutManager->Initialize();
    const auto pedestals = _layoutManager->Pedestals().size();
    // A wrong count is only logged, and the lobby opens with the pedestals it has.
    if (pedestals != static_cast<std::size_t>(PartyModeService::LobbySeats)) {
        Log::Error(fmt::format("[PartyMode] Lobby authors {} pedestals ", pedestals) +
                   fmt::format("but LobbySeats is {}.", PartyModeService::LobbySeats));
    }
    _playerStatusView->Initialize(_layoutManager);
    _friendsButton->SetActive(IsFriendsButtonShown());
    // Both buttons go off first, so that the one of the other layout does not stay from an earlier
    // opening.
    _partyButton->SetActive(false);
    _alternativePartyButton->SetActive(false);
    PartyButton()->SetActive(true);
    CancelConnectingHide();
    // The state is taken from the service, not from the last opening, and the minimum show time
    // counts from now.
    _isConnectingShown = _party.TryGet() && _party->IsConnectingToLobby();
    _connectingShownAt = Time::SinceStartup();
    // Not awaited, since a guest's line may have to wait for the host's profile.
    UpdateState(isHost).Forget();
    if (_party.TryGet() && _party->InteractionsBlocked()) {
        DisableButtons();
    } else {
        EnableButtons();
    }
    if (_header.TryGet()) {
        _header->Hide(/*instantly=*/false, /*fade=*/false, HeaderHideSeconds);
    }
    UpdatePedestals();
    UpdateButtonsCanvasState();
    // The invitations list asked for with the lobby waits for the lock: over it, the lock could not be answered.
    const bool openInvites = HasData() && Data().OpenInvites;
    // The lock shows while the configuration asks for it and no unlock is stored. One callback
    // goes on with the lobby, the other closes it, and neither runs once the screen has gone.
    if (FeatureManager::Exists() && FeatureManager::Configuration().VovedAdezid.Config().IsPartyRvLocked() &&
        !VandorStorage::GetBool(PartyPromoPopupView::RvUnlockedKey, false)) {
        _promoPopupView->OpenRvLock(WhileAlive(this,
                                               [this, openInvites] {
                                                   UpdateButtonsCanvasState();
                                                   // A friend's party that the player is on his way into
                                                   // needs no invitations of his own.
                                                   if (openInvites &&
                                                       !(_party.TryGet() && _party->InteractionsBlocked())) {
                                                       OpenFriendsListPopup(LifetimeToken(), true);
                                                   }
                                               }),
                                    WhileAlive(this, [this] { CloseLobbyImmediate(); }), _closeButton);
    }
    _readyPingHandler->Activate(isHost);
    // The friend being joined gets a pedestal at once, without waiting for the party to report
    // him.
    if (HasData() && !Data().PendingJoinFriendId.empty()) {
        AssignPedestalForUser(Data().PendingJoinFriendId);
    }
    UpdateLeaderboardButtonVisuals();
    // With the lock up, its callback opens the list instead, so the two places do not both open
    // it.
    if (openInvites && !IsLocked()) {
        OpenFriendsListPopup(LifetimeToken(), true);
    }
}

// Rewrites what depends on being host or guest. The host's line is set at once, while a guest's
// may wait for a name; if a newer call comes meanwhile, the wait is cancelled and nothing after it
// runs.
Task<> PartyScreenView::UpdateState(bool isHost) {
    // Only the latest state writes: an earlier guest's look at the host's name that answers late would name a host
    // who is gone, or give a host the guest's line.
    const CancellationToken token = _stateUpdate.InitTokenSource(LifetimeToken());
    // Set before the calls below, which read it.
    _isHost = isHost;
    // This also brings the button back for a host who is getting ready, so HandleLocalReadyChanged
    // calls SetReadyVisualState afterwards to take it away again.
    PartyButton()->SetActive(true);
    RefreshTooltip();
    SetupMainPedestal();
    UpdatePedestalHostMode();
    RefreshStartText();
    // Composed again on a change of language, as the lobby's other texts are.
    if (isHost) {
        _waitingStartText->SetLocalizedText(
            [] { return Localization::Translate("Multiplayer/pa_wait_for_other_players"); });
    } else {
        const std::string hostName = co_await GetCurrentHostNameAsync(token);
        _waitingStartText->SetLocalizedText(
            [hostName] { return NotificationTextHelper::FormatLocalized("Multiplayer/pa_wait_for_host", hostName); });
    }
    UpdateButtonsCanvasState();
}

void PartyScreenView::RefreshTooltip() {
    const auto tooltip = Tooltip();
    if (!tooltip) {
        return;
    }
    // The bubble of the other layout stays off: an enabled bubble shows itself on every friends or party update.
    for (const auto& other : {_tooltip, _alternativeTooltip}) {
        if (other && other != tooltip && other->Owner().ActiveSelf()) {
            other->HideImmediate();
            other->Owner().SetActive(false);
        }
    }
    // The bubble is for the host alone, and not while the lobby is still connecting.
    const bool shown = _isHost && !_isConnectingShown;
    if (shown) {
        tooltip->Owner().SetActive(true);
        tooltip->Show();
    } else {
        tooltip->HideImmediate();
        tooltip->Owner().SetActive(false);
    }
}

// One of the two texts shows at a time. The start text's term is set even while it is hidden, so
// it is right when the connecting text goes.
void PartyScreenView::RefreshStartText() {
    _startText->Owner().SetActive(!_isConnectingShown);
    _connectingText->Owner().SetActive(_isConnectingShown);
    // Terms, not their texts of the moment, so that they follow the language, also one taken on after the lobby was
    // built.
    _connectingText->SetTerm("Multiplayer/pa_reconnecting");
    _startText->SetTerm(_isHost ? "Multiplayer/pa_start" : "Multiplayer/pa_ready");
}

// Tries the nickname in the current room, then the player's profile, and gives an empty string if
// neither is there.
Task<std::string> PartyScreenView::GetCurrentHostNameAsync(CancellationToken token) {
    const std::string hostId = _party.TryGet() ? _party->CurrentHostId() : std::string();
    if (hostId.empty()) {
        co_return std::string();
    }
    const RoomClient* client = _rooms.TryGet() ? _rooms->Client().Get() : nullptr;
    // The room is read to the end before the wait below, so its pointer is not held across it.
    if (client && client->CurrentRoom()) {
        for (const auto& [actor, player] : client->CurrentRoom()->Players) {
            // A host whose nickname has not come yet is named by his profile, as his pedestal names him.
            if (player.UserId == hostId && !player.Nickname.empty()) {
                co_return player.Nickname;
            }
        }
    }
    if (!_players.TryGet()) {
        co_return std::string();
    }
    // A cancelled token ends the wait by throwing, so UpdateState does not go on to write an
    // outdated name.
    const auto data = co_await _players->GetPlayerData(hostId).WithCancellation(token);
    co_return data ? data->DisplayName.value_or("") : std::string();
}

// The ping handler keeps its own notion of who is host, so it has to be told apart from
// UpdateState.
void PartyScreenView::HandleHostChanged() {
    const bool isHost = _party->IsCurrentHost();
    UpdateState(isHost).Forget();
    _readyPingHandler->SetIsHost(isHost);
}

// UpdateState comes first because the two visual states choose their buttons by _isHost. Stepping
// back also clears the bots from their pedestals.
void PartyScreenView::HandleLocalReadyChanged(bool isReady) {
    UpdateState(_party->IsCurrentHost()).Forget();
    if (isReady) {
        SetReadyVisualState();
    } else {
        SetNotReadyVisualState();
        CleanupBotsPedestals();
    }
    _readyPingHandler->SetLocalReady(isReady);
}

void PartyScreenView::HandleHostReadyChanged(bool hostIsReady) {
    UpdateState(_party->IsCurrentHost()).Forget();
    if (hostIsReady) {
        SetSearchState();
    } else {
        ClearPedestalsForNotInPartyPlayers();
    }
}

void PartyScreenView::HandleBotAdded(const Simulation::BotInfo& botInfo) {
    AssignPedestalForBot(botInfo.PlayerNickname, botInfo.SkinId, botInfo.OutfitId, LifetimeToken()).Forget();
}

// The pedestals are brought up to date before the free ones are given their searching state. The
// ready look is usually on by now, and then its call does nothing.
void PartyScreenView::HandleGameSearchStarted() {
    UpdatePedestals();
    SetReadyVisualState();
    DisableButtons();
    SetSearchingStateForAvailablePedestals();
}

// Gives the buttons back but leaves the ready look, which goes when the local player's readiness
// does.
void PartyScreenView::HandleGameSearchCancelled() {
    EnableButtons();
    ClearPedestalsForNotInPartyPlayers();
}

void PartyScreenView::HandleInteractionsBlockedChanged(bool blocked) {
    if (blocked) {
        DisableButtons();
    } else {
        EnableButtons();
    }
}

void PartyScreenView::HandleReadyPingChanged(bool active) {
    _readyPingHandler->SetHostPingActive(active);
}

// With a room client the player is made ready at once; the flight mode checks are for starting
// without one. No look changes here: that follows from the service's ready event.
void PartyScreenView::ReadyClick() {
    if (!_party.TryGet()) {
        return;
    }
    if (_rooms.TryGet() && _rooms->Client()) {
        _party->SetMyselfReady(true);
        return;
    }
    const bool betterFlow =
        FeatureManager::Exists() && FeatureManager::Configuration().FlightModeBetterFlow.IsEnabled();
    if (!_flightMode.TryGet()) {
        _party->SetMyselfReady(true);
        return;
    }
    if (!betterFlow) {
        // The controller decides when, and whether, to run the callback, so it is guarded against
        // the screen having gone by then.
        _flightMode->TryStartGame(WhileAlive(this, [this] { _party->SetMyselfReady(true); }));
        return;
    }
    // In this flow the question is answered on the spot: the popup is shown, and the player has to
    // tap again.
    if (!_flightMode->CanStartGame()) {
        _flightMode->ShowInGamePopup();
        return;
    }
    _party->SetMyselfReady(true);
}

void PartyScreenView::CancelClick() {
    if (_party.TryGet()) {
        _party->SetMyselfReady(false);
    }
}

// The flag makes a second call do nothing. Both the ready event and the start of the search call
// this, and without it the pops would play again.
void PartyScreenView::SetReadyVisualState() {
    if (std::exchange(_isInReadyState, true)) {
        return;
    }
    // The host loses the side buttons and keeps the start button; a guest's start button gives way
    // to cancel.
    if (_isHost) {
        PopOut(*PartyButton());
        HideLeaderboardButtonAsync().Forget();
        if (_friendsButton->ActiveSelf()) {
            PopOut(*_friendsButton);
        }
        if (const auto tooltip = Tooltip()) {
            tooltip->Hide();
        }
        _startButton->Owner().SetActive(true);
        _cancelButton->Owner().SetActive(false);
    } else {
        _startButton->Owner().SetActive(false);
        _cancelButton->Owner().SetActive(true);
        PopIn(_cancelButton->Owner());
    }
    _closeButton->SetActive(false);
    _waitingStartText->Owner().SetActive(true);
    PopIn(_waitingStartText->Owner());
    if (const auto main = _layoutManager->GetMainPedestal()) {
        main->SetState(PartyPlayerState::Ready);
    }
}

Task<> PartyScreenView::HideLeaderboardButtonAsync() {
    // Stepping back from Ready while the trophies still fly keeps the button: the not-ready layout shows it.
    const CancellationToken token = _leaderboardHide.InitTokenSource(LifetimeToken());
    // The flying trophies are aimed at this button, so it stays until they have landed.
    co_await WaitUntil([this] { return !_trophyAnimationInProgress; }, token);
    // The button is fetched after the wait, and one that is already off is not popped out again.
    if (const auto button = LeaderboardButton(); button && button->Owner().ActiveSelf()) {
        PopOut(button->Owner());
    }
}

// Does nothing unless the ready look was on, so a repeated not-ready event does not replay the
// pops.
void PartyScreenView::SetNotReadyVisualState() {
    if (!std::exchange(_isInReadyState, false)) {
        return;
    }
    // Before anything is shown again, the pending hide is dropped, or it would pop the leaderboard
    // button out later.
    _leaderboardHide.ClearTokenSource();
    if (_isHost) {
        Node& party = *PartyButton();
        // A PopOut may still be running, and its completion would switch the button off after it
        // was brought back. The same holds for the two buttons below.
        Tween::KillAll(party);
        party.SetActive(true);
        PopIn(party);
        if (const auto button = LeaderboardButton()) {
            Tween::KillAll(button->Owner());
            // Follows the feature switch again, so a button that was hidden for good does not come
            // back with the others.
            button->Owner().SetActive(FeatureManager::Exists() &&
                                      FeatureManager::Configuration().PartyLeaderboards.IsEnabled());
            PopIn(button->Owner());
        }
        Tween::KillAll(*_friendsButton);
        _friendsButton->SetActive(IsFriendsButtonShown());
        PopIn(*_friendsButton);
        RefreshTooltip();
    }
    _startButton->Owner().SetActive(true);
    PopIn(_startButton->Owner());
    _closeButton->SetActive(true);
    PopIn(*_closeButton);
    _waitingStartText->Owner().SetActive(false);
    _cancelButton->Owner().SetActive(false);
    // While connecting, the main pedestal is left alone; ApplyConnectingVisuals sets it up again
    // when the look ends.
    if (!_isConnectingShown) {
        if (const auto main = _layoutManager->GetMainPedestal()) {
            main->SetState(PartyPlayerState::Joined);
        }
    }
}

void PartyScreenView::SetSearchState() {
    _layoutManager->SetSearchState();
}

void PartyScreenView::EnableButtons() {
    // The start button stays off while the connecting look is up, and ApplyConnectingVisuals gives
    // it back at the end.
    _startButton->SetInteractable(!_isConnectingShown);
    _cancelButton->SetInteractable(true);
    SetInteractable(PartyButton(), true);
    SetInteractable(_friendsButton, true);
    if (_modeButton) {
        _modeButton->SetInteractable(true);
    }
    if (const auto button = LeaderboardButton()) {
        button->SetInteractable(true);
    }
    UpdateButtonsCanvasState();
}

// Takes in the cancel button too, so a player cannot step back while interactions are blocked. The
// close button is not part of this.
void PartyScreenView::DisableButtons() {
    _startButton->SetInteractable(false);
    _cancelButton->SetInteractable(false);
    SetInteractable(PartyButton(), false);
    SetInteractable(_friendsButton, false);
    if (_modeButton) {
        _modeButton->SetInteractable(false);
    }
    if (const auto button = LeaderboardButton()) {
        button->SetInteractable(false);
    }
    UpdateButtonsCanvasState();
}

// Blocked buttons fade to 0.4, unless the connecting look is up: then alpha stays at 1 and the
// tint does the dimming, so that the two do not add up.
void PartyScreenView::UpdateButtonsCanvasState() {
    const bool blocked = _party.TryGet() && _party->InteractionsBlocked();
    _buttonsCanvasGroup->SetAlpha(!blocked || _isConnectingShown ? 1.f : DimmedButtonsAlpha);
    for (const auto& group : _connectingDimmedGroups) {
        // Taps on the dimmed groups are not taken while connecting.
        group->SetBlocksRaycasts(!_isConnectingShown);
    }
    const auto tint = [this](const Color& color) {
        GraphicTint::Apply(_buttonsCanvasGroup->Owner(), color);
        for (const auto& group : _connectingDimmedGroups) {
            GraphicTint::Apply(group->Owner(), color);
        }
    };
    if (_isConnectingShown) {
        tint(_connectingButtonsTint);
        _isConnectingTintApplied = true;
        SetShineIntensity(_connectingShineIntensity);
    } else if (_isConnectingTintApplied) {
        // The flag makes this run once after connecting, so ordinary updates do not write the tint
        // again.
        tint(Colors::White);
        _isConnectingTintApplied = false;
        SetShineIntensity(_startShineIntensity);
    } else {
        SetShineIntensity(_startShineIntensity);
    }
}

void PartyScreenView::SetShineIntensity(float alpha) {
    if (!_startShine) {
        return;
    }
    // The settings are changed in a copy and set as a whole, which keeps the other values of the
    // shine.
    ShineSettings settings = _startShine->Settings();
    settings.strength = alpha;
    _startShine->SetSettings(settings);
}

// Switches the whole connecting look at once. The flag changes before the refreshes, which read
// it, and a hide still waiting from an earlier connection is dropped so that it cannot end this
// one early.
void PartyScreenView::ApplyConnectingVisuals(bool shown) {
    CancelConnectingHide();
    _isConnectingShown = shown;
    _connectingShownAt = Time::SinceStartup();
    SetupMainPedestal();
    RefreshStartText();
    RefreshTooltip();
    // Needs both: no connecting look and no block from the party.
    _startButton->SetInteractable(!shown && !(_party.TryGet() && _party->InteractionsBlocked()));
    UpdateButtonsCanvasState();
}

// The look comes at once but goes only after its minimum time. An end without the look showing
// needs nothing.
void PartyScreenView::HandleConnectingToLobbyChanged(bool connecting) {
    if (connecting) {
        ApplyConnectingVisuals(true);
    } else if (_isConnectingShown) {
        HideConnectingVisualsAsync().Forget();
    }
}

Task<> PartyScreenView::HideConnectingVisualsAsync() {
    // With a minimum of 1 second and the look up for 0.4, it waits another 0.6; once the minimum
    // has passed it goes at once. Both the clock and the wait ignore the time scale.
    const double remaining = _connectingMinShowSeconds - (Time::SinceStartup() - _connectingShownAt);
    if (remaining > 0.0) {
        const CancellationToken token = _connectingHide.InitTokenSource(LifetimeToken());
        co_await Delay(static_cast<float>(remaining), token, /*ignoreTimeScale=*/true);
    }
    // Another screen may have come up during the wait. The flag then stays as it is, and OnEnable
    // or OnOpen puts it right on the way back.
    if (UiController.TryGet() && UiController->TryGetCurrentScreen<PartyScreenView>().Get() == this) {
        // This clears the source of the very token waited on above, but the wait is over by then,
        // so the task is not stopped by it.
        ApplyConnectingVisuals(false);
    }
}

void PartyScreenView::CancelConnectingHide() {
    _connectingHide.ClearTokenSource();
}

// The way out with a question; CloseLobbyImmediate runs if the player agrees and the screen is
// still there.
void PartyScreenView::TryCloseLobby() {
    AskBeforeLeavingTheParty(*this, LifetimeToken(), WhileAlive(this, [this] { CloseLobbyImmediate(); }));
}

// Leaves without asking, which the lock's refusal also uses. The pedestals are emptied before the
// service hears of it, so no player of this party is left standing on them.
void PartyScreenView::CloseLobbyImmediate() {
    for (const auto& pedestal : _layoutManager->Pedestals()) {
        pedestal->Reset();
    }
    if (_party.TryGet()) {
        _party->OnLobbyClosed();
    }
}

void PartyScreenView::OpenPartyInvites() {
    OpenFriendsListPopup(LifetimeToken(), true);
}

void PartyScreenView::OpenFriendsManagementPopup() {
    OpenFriendsListPopup(LifetimeToken(), false);
}

void PartyScreenView::OpenFriendsListPopup(CancellationToken token, bool showParty) {
    if (!UiController.TryGet()) {
        return;
    }
    using Mode = FriendsListPopupData::OpenMode;
    // The last argument is the opposite of showParty, so it is true just for the management list.
    FriendsListPopupData data(showParty ? Mode::FriendsToInvite : Mode::FriendsManagement, "party", !showParty);
    UiController
        ->OpenPopup<FriendsListPopupView>(std::move(token), std::move(data), {.Origin = UINavigationOrigin::Home})
        .Forget();
}

void PartyScreenView::OpenExplainer() {
    if (_party.TryGet()) {
        // The mode is set before the popup opens. Without a party service or a selector the popup
        // keeps the mode it had.
        if (const auto selector = ServiceController::TryGet<PartyModeSelector>()) {
            _explainerPopupView->SetMode(selector->CurrentGameMode());
        }
    }
    // The popup's node has to be active before it is opened.
    _explainerPopupView->Owner().SetActive(true);
    _explainerPopupView->Open();
}

void PartyScreenView::OpenDrawer() {
    if (_drawer) {
        _drawer->Open();
    }
}

Task<bool> PartyScreenView::GetStartConfirmation() {
    return _notAllReadyPopup->GetStartConfirmation();
}

Task<bool> PartyScreenView::WaitForRvLockResult() {
    return _promoPopupView->WaitForRvLockResult();
}

// The promo popup can also be shown without being a lock, so both questions are needed.
bool PartyScreenView::IsLocked() const {
    return _promoPopupView->IsShown() && _promoPopupView->IsRvLockMode();
}

// Both buttons go off first, so a change of layout leaves none behind. With the leaderboards
// switched off it stops there, and the stored last seen score is not touched.
void PartyScreenView::UpdateLeaderboardButtonVisuals() {
    _leaderboardButton->Owner().SetActive(false);
    _alternativeLeaderboardButton->Owner().SetActive(false);
    if (!FeatureManager::Exists() || !FeatureManager::Configuration().PartyLeaderboards.IsEnabled()) {
        return;
    }
    LeaderboardButton()->Owner().SetActive(true);
    RefreshTrophiesAndAnimateAsync(LifetimeToken()).Forget();
}

// Flies the trophies won since the lobby last showed them, in a normal and a bonus part, while the
// button counts up. With nothing won it just refreshes the button.
Task<> PartyScreenView::RefreshTrophiesAndAnimateAsync(CancellationToken token) {
    const auto button = LeaderboardButton();
    if (!_partyLeaderboards.TryGet() || !button) {
        co_return;
    }
    // HideLeaderboardButtonAsync waits for this flag to fall, so it is cleared after a
    // cancellation and after a logged error as well.
    _trophyAnimationInProgress = true;
    bool animates = false;
    try {
        PartyLeaderboardService& trophies = *_partyLeaderboards;
        const int lastSeen = trophies.LastSeenScore();
        const int current = trophies.CurrentScore();
        // From 10 to 17 with 3 pending, the bonus is 3: the normal flight covers 10 to 14 and the
        // bonus one 14 to 17. With 9 pending it is capped at the 7 gained, and a score that fell
        // gives 0 rather than a negative number.
        const int bonus = std::max(0, std::min(trophies.PendingBonusTrophies(), current - lastSeen));
        // Stored before the flight, so that leaving the lobby meanwhile does not fly them again.
        trophies.SetLastSeenScore(current);
        trophies.SetPendingBonusTrophies(0);
        animates = lastSeen < current;
        if (animates) {
            button->SetTrophiesBubbleVisible(true);
            // The button goes back to the old count, from which the flight counts up.
            button->SetTrophyCount(lastSeen);
            co_await Delay(TrophyFlightDelaySeconds, token, /*ignoreTimeScale=*/false);
            // A popup would cover the flight, so it waits until none is open; without a UI
            // controller it does not wait.
            co_await WaitUntil([this] { return !UiController.TryGet() || !UiController->CurrentPopup(); }, token);
            _trophiesFlyAnimation->SetCounterValuesToAnimate(lastSeen, current);
            const Handle<RectTransform> target(button->FlyTarget());
            // Awaited further down, not here, so that the bonus flight can set off while this one
            // is still under way.
            const Task<> normal =
                _trophiesFlyAnimation->PlayAsync(_trophyFlyOrigin, target, lastSeen, current - bonus, token);
            co_await Delay(TrophyFlightGapSeconds, token, /*ignoreTimeScale=*/false);
            std::optional<Task<>> extra;
            if (bonus >= 1) {
                extra =
                    _trophiesFlyAnimation->PlayAsync(_bonusTrophyFlyOrigin, target, current - bonus, current, token);
                co_await Delay(TrophyFlightGapSeconds, token, /*ignoreTimeScale=*/false);
                _trophiesFlyAnimation->PlayBonusTrophiesAnimation();
            }
            co_await normal;
            if (extra) {
                co_await *extra;
            }
            co_await Delay(TrophyLandingSeconds, token, /*ignoreTimeScale=*/false);
        }
        // Runs without a flight too, and replaces the counted number with the service's own.
        button->Refresh();
    } catch (const OperationCancelled&) {
        _trophyAnimationInProgress = false;
        // Cancelling is the ordinary way to end this when the lobby goes, so it is passed on and
        // not logged as an error.
        throw;
    } catch (const std::exception& error) {
        VandorLogger::LogError(std::string("Failed to fetch leaderboard data: ") + error.what(), LogCategory::General);
    }
    _trophyAnimationInProgress = false;
    // The button may have gone during the waits, so its handle is checked again. After a logged
    // error the bubble is still put away.
    if (animates && !token.IsCancelled() && button) {
        button->SetTrophiesBubbleVisible(false);
    }
}

// Plays one flight between the given counts. It leaves the stored scores and
// _trophyAnimationInProgress alone, so it neither uses up a real gain nor holds back the hiding of
// the button.
Task<> PartyScreenView::DebugPlayTrophyFlyAnimation(int fromValue, int toValue) {
    const auto button = LeaderboardButton();
    if (!button) {
        co_return;
    }
    button->SetTrophiesBubbleVisible(true);
    button->SetTrophyCount(fromValue);
    _trophiesFlyAnimation->SetCounterValuesToAnimate(fromValue, toValue);
    co_await _trophiesFlyAnimation->PlayAsync(_trophyFlyOrigin, button->FlyTarget(), fromValue, toValue,
                                              LifetimeToken());
    button->SetTrophiesBubbleVisible(false);
}

} // namespace Corvel
