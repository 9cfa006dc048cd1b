#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "online/party/MultiplayerGameMode.h"
#include "online/party/PartyKickReason.h"
#include "online/party/errors/PartyModeErrorHandler.h"
#include "online/party/errors/RoomError.h"
#include "online/party/maps/ArenaCatalog.h"
#include "online/party/maps/MapRotation.h"
#include "online/party/settings/BotSkinsConfig.h"
#include "online/party/settings/CachedPlayerData.h"
#include "online/party/settings/PartyHostOwnedSharedSettings.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomPlayer.h"
#include "online/simulation/model/RuntimeConfig.h"
#include "online/simulation/teams/TeamBattleSeatUtils.h"
#include "utils/text/FallbackScriptDetector.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvel {

namespace Simulation {
class ArenaConfig;
class SimulationAssets;
struct MatchSettings;
} // namespace Simulation

namespace Backend {
struct RoomInvitesIncomingInvite;
struct RoomInvitesOutgoingInvite;
struct RoomInvitesOutgoingJoinRequest;
} // namespace Backend

class FriendsService;
class GameManager;
class NakamaService;
class PartyBotFiller;
class PartyModeSelector;
class PartyScreenView;
class PartyReturnCoordinator;
class PartyRoomCoordinator;
class PlayerActivityService;
class RandomStream;
class RoomInviteService;
class UIController;
class AppLifecycleService;

/// What was remembered of a player from an earlier party.
using PartyPreviousPlayerData = CachedPlayerData;

/// Playing with friends in one room: this player's side of a party of up to six, hosted by one of them. It keeps who is
/// in the party and in which order, who hosts, who is ready, the selected mode, the kicks and the presence status, and
/// it meets a dropped connection or a pause. Its events drive the party lobby.
class PartyModeService final : public AsyncBehaviour, public IService {
public:
    static constexpr int MaxPartySize = 6;
    static constexpr int LobbySeats = 6;
    static constexpr float StartSimulationTimeout = 25.f;
    static constexpr float TimeoutToJoinRoomForFriend = 5.f;
    /// How long the lobby shows a friend who took the invitation as coming, at most: as long as the party keeps a
    /// seat for a member who is away.
    static constexpr float ComingInviteeSeconds = 120.f;
    static constexpr float BotAnnouncementDuration = 3.f;
    static constexpr float LobbyReconnectWindow = 15.f;
    static constexpr float PauseReconnectThreshold = 10.f;
    /// How long a member who became host waits before saying so: a host whose game closed takes a server of its own
    /// with it a moment after its leave, and the party is then gone rather than hosted.
    static constexpr float NewHostToastDelay = 1.5f;
    /// Set once the player has seen the home button's mark of party mode.
    static constexpr const char* PartyIndicatorSeenKey = "PartyIndicatorSeen";

    PartyModeService();
    ~PartyModeService() override;

    Event<> OnPlayerOpenedLobby;
    /// The member list or the expected list changed.
    Event<> OnPlayersInPartyUpdated;
    Event<> OnInviteRequestsUpdated;
    /// With the user id of a player, not this one, who became a member.
    Event<std::string> OnPlayerJoinedParty;
    Event<std::string> OnPlayerLeftParty;
    /// Anything that the lobby's pedestals show changed.
    Event<> OnPedestalsRefreshRequested;
    Event<> OnHostChanged;
    Event<bool> OnLocalReadyStateChanged;
    Event<bool> OnHostReadyStateChanged;
    Event<Simulation::BotInfo> OnBotAddedToParty;
    Event<> OnGameSearchStarted;
    Event<> OnGameSearchCancelled;
    Event<bool> OnInteractionsBlockedChanged;
    Event<bool> OnConnectingToLobbyChanged;
    /// A guest received the host's ready ping.
    Event<bool> OnReadyPingChanged;
    Event<> OnTeamBattleSeatsUpdated;
    Event<> OnViewTargetDied;
    Event<> OnViewTargetRespawned;

    void OnServiceInitialize() override;

    // The lobby.
    /// Opens a new lobby with this player as host; its room is made with the first invitation.
    void OpenLobby(bool openInvites);
    /// The lobby screen closed: disbands, and goes home.
    void OnLobbyClosed();
    /// The friends list and the invitations back to their ordinary refresh, which an open lobby makes frequent: for
    /// every way out of the lobby that leaves no lobby behind.
    void ResetRefreshIntervals();
    /// Leaves the party's room and forgets its members. `backHome` tells friends that this player is online again;
    /// a member on the way to the party's next room stays the party's for them.
    Task<> DisbandParty(bool backHome = true);
    /// From a match or the game flow: disbands and returns to the default mode.
    void ForceClosePartyMode(bool showError);

    // Members and host.
    const std::vector<std::string>& PlayersInParty() const { return _playersInParty; }
    const std::vector<std::string>& ExpectedReturningPlayers() const;
    /// The expected players who are on their way to this room, as between two matches: what the lobby shows of them.
    /// One whose connection to this room ended keeps his seat in it for a while, but is gone until he comes back.
    std::vector<std::string> AwaitedReturningPlayers() const;
    bool HasPartySeatFor(const std::string& userId) const;
    /// A player still in the room whom the party does not take: kicked and not yet gone, or waiting for a seat that a
    /// full party does not have.
    bool IsTurnedAway(const std::string& userId) const;
    /// The bots shown on the lobby's free pedestals.
    int VisibleBotCount() const;
    /// Humans and bots of the coming match.
    int MatchPlayers() const;
    const std::string& CurrentHostId() const { return _currentHostId; }
    bool IsCurrentHost() const;
    /// There is a party, and no match of it runs.
    bool IsLobbyLive() const;
    /// Empty when there is no party.
    const std::string& PartyRoom() const { return _partyRoom; }
    bool IsInPartyRoom() const { return !_partyRoom.empty(); }
    CancellationToken PartyToken() const;
    bool CanKickExpectedPlayers() const;
    bool IsLocalPlayerReady() const { return _localReady; }

    // Ready.
    void SetMyselfReady(bool ready);
    void SendReadyPing();
    void ResetReadyPing();

    // Kicks.
    void KickPlayer(const std::string& userId);
    void RemoveKick(const std::string& userId);

    // Joining and inviting.
    Task<> SendInviteAsync(std::string friendId);
    bool IsInvitePending(const std::string& userId) const;
    Task<> JoinFriendPartyDirect(std::string hostUserId, std::string roomId);
    /// Region and expected users may be none.
    Task<> JoinPartyAsGuest(std::string hostUserId, std::string roomId, std::optional<std::string> region,
                            std::optional<std::vector<std::string>> expectedUsers,
                            PartyModeErrorHandler::JoinFallback fallback);
    void JoinFriendParty(const std::string& friendUserId, const std::string& roomId, std::optional<std::string> region);
    bool CheckIfInviteeIsInTheRoom(const std::string& userId) const;
    /// Friends who took the host's invitation and are on their way into the room, as a newcomer who first unlocks
    /// party play: the lobby shows them coming until they arrive, the start fills the match, or the wait runs out.
    std::vector<std::string> ComingInvitees() const;
    /// Makes sure that the party has its room; true when in it.
    Task<bool> EnsureRoomRoom(PartyErrorPhase errorPhase, bool canCreate);
    bool TryGetCachedPreviousPlayerData(const std::string& userId, PartyPreviousPlayerData& data) const;
    /// Opens the lobby screen again over whatever was put above it.
    Task<> ReturnToLobbyScreenAsync(CancellationToken token);
    /// After a match: back to the lobby, in the party's next room when friends played along.
    void RecreateRoom();

    // Flags.
    bool InteractionsBlocked() const { return _interactionsBlocked; }
    void SetInteractionsBlocked(bool blocked);
    bool IsConnectingToLobby() const { return _isConnectingToLobby; }
    void SetConnectingToLobby(bool connecting);
    /// Debug: a party of one still plays online.
    bool ForceOnlineMatch = false;
    /// Asked by the host before a start; set by the lobby screen.
    std::function<Task<bool>()> StartConfirmationProvider;

    // Modes, settings, bots and seats.
    MultiplayerGameMode CurrentGameMode() const;
    PartyHostOwnedSharedSettings HostOwnedSettings;
    PartyBotFiller& BotFiller() { return *_botFiller; }
    PartyRoomCoordinator& RoomCoordinator() { return *_roomCoordinator; }
    /// The arenas that a map may name.
    ArenaCatalog& GetArenaCatalog();
    /// This player's backend id, or the offline stand-in.
    std::string LocalUserId() const;
    bool HasTeamBattleSeats() const { return _hasTeamBattleSeats; }
    const std::map<std::string, Simulation::TeamBattleSeat>& TeamBattleHumanSeats() const {
        return _teamBattleHumanSeats;
    }
    bool TryGetTeamBattleBotSeat(int botIndex, Simulation::TeamBattleSeat& seat) const;
    void ResolveTeamBattleComposition(const Simulation::RuntimeConfig& runtimeConfig);
    void RefreshTeamBattleSeats(const Simulation::RuntimeConfig& runtimeConfig);
    void ApplyTeamBattleSeatsJson(const std::string& json);
    void ClearTeamBattleSeats();
    void ApplyTeamBattleSeats(Simulation::RuntimePlayer& runtimePlayer, Simulation::RuntimeConfig& runtimeConfig) const;
    int TeamBattleTeamCount() const { return _teamBattleTeamCount; }
    int TeamBattlePlayersPerTeam() const { return _teamBattlePlayersPerTeam; }

    /// Debug overrides of the team battle's shape; below 1 for none.
    static inline int DebugOverrideTeamBattleTeamCount = -1;
    static inline int DebugOverrideTeamBattlePlayersPerTeam = -1;
    /// Debug overrides of the match; below 1, or empty, for none.
    static inline int DebugOverrideMatchTimeSeconds = -1;
    static inline int DebugOverrideMaxPlayers = -1;
    static inline std::string DebugOverrideArenaName;
    /// The arena's radius in whole units; 0 or less for none.
    static inline int DebugOverrideArenaSize = 0;

    // The view target of a running match, for the match screen.
    void NotifyViewTargetDied() { OnViewTargetDied.Raise(); }
    void NotifyViewTargetRespawned() { OnViewTargetRespawned.Raise(); }

private:
    void OnDispose() override;

    void CreateParty();
    void EnsureSelectedModeAvailable();
    void SelectMode(MultiplayerGameMode mode);
    void OpenPartyAsHost();
    Task<> OpenHostLobbyAsync();
    /// None when it did not open.
    Task<Handle<PartyScreenView>> OpenPartyScreenAsync(CancellationToken token, std::string pendingJoinFriendId,
                                                       bool openInvites);
    void UpdatePartyStatus();

    void AddPlayerToParty(const std::string& userId);
    void RemovePlayerFromParty(const std::string& userId);
    /// On a member that is not the master: seats, in the order they came, those in the room who came while the party
    /// looked full here and whom the master has not turned away, as far as seats are free now.
    void SeatWaitingPlayers();
    void SetPlayersInPartyToActualOnesInTheRoom();
    static void WarmUpFonts(FallbackScript scripts);
    /// Whether it moved.
    bool MoveHostToFront();

    void SetCurrentHost(const std::string& userId);
    /// What friends read of this player follows the end of a wait for the party.
    void UpdateStatusOnceNobodyIsExpected();
    void OnBecameHost();
    Task<> TellBecameHostAsync();
    void SyncHostFromRoomRoom();
    void PromoteCurrentRoomMasterToHost();
    bool IsOriginalHostExpectedBack() const;
    void CancelStart();
    static void CancelSource(std::optional<CancellationSource>& source);
    static void ShowToast(const char* key, const char* fallback);
    static bool Contains(const std::vector<std::string>& ids, const std::string& id);

    // The start of a match.
    void TriggerGameStart();
    Task<> TriggerGameStartAsync();
    void StartLocalMatch();
    Task<> StartPartyMode(Simulation::RuntimeConfig runtimeConfig);
    /// Clears the lobby's popups and banners, notes the host and the members as they are, and withdraws the host's
    /// pending invitations.
    void SettleLobbyForStart();
    /// Without a room: the bots are made here and the match loads at once.
    Task<> StartAloneAsync(Simulation::RuntimeConfig runtimeConfig, CancellationToken startToken);
    /// In a room: closes it, fills it with bots, and the host signals the load.
    Task<> StartInRoomAsync(Simulation::RuntimeConfig runtimeConfig, CancellationToken startToken);
    void CallOffStart();
    Task<> RefreshHostOwnedSettings(Simulation::RuntimeConfig runtimeConfig, CancellationToken token);
    Task<> FillRoomMultiplayerBots(float duration, CancellationToken token);
    Task<> HandleLoadSimulationSignalAsync(CancellationToken token);
    void ReadTeamBattleShape(const PartyRoomCoordinator& room, const Simulation::RuntimeConfig& runtimeConfig);
    Task<> LoadSimulation(Simulation::RuntimeConfig runtimeConfig, Ref<RoomClient> client);
    Task<std::shared_ptr<const Simulation::ArenaConfig>>
    ResolveSourceArena(const Simulation::MatchSettings* settings, std::string arenaName, CancellationToken token);
    int ResolveTotalPlayers(const Simulation::RuntimeConfig& runtimeConfig, const MapEntry* map) const;
    /// The selected mode's configuration, as the lobby's selector has it.
    const Simulation::RuntimeConfig& SelectedRuntimeConfig();
    Simulation::SimulationAssets& Assets();
    void SubscribeToModeSelector();
    void ForwardBotAdded(const Simulation::BotInfo& bot);
    static int ResolveTeamBattleHumanTeams(int teamCount, int humanCount);
    int ResolveTeamPick(const std::string& userId) const;
    /// Each member's team pick, or no pick where it names no team of this battle.
    std::vector<int> TeamPicksOf(const std::vector<std::string>& humans) const;
    /// With no picks: the members in a random order, seated as the shape says; of two teams, a coin names which is
    /// which.
    Simulation::TeamBattleSeating SeatAtRandom(std::vector<std::string>& humans,
                                               const Simulation::TeamBattleScenarioInfo& shape, int botCount,
                                               Lockstep::RandomStream& stream, RandomStream& random) const;
    /// Keeps the seats and shares them with the room through the host's settings.
    void KeepTeamBattleSeats(const std::vector<std::string>& humans, Simulation::TeamBattleSeating seating);

    void TrackExpectedReturningPlayer(const std::string& userId);
    void DropExpectedReturningPlayer(const std::string& userId);
    /// Gives an expected player up: the room stops keeping his seat, and the host goes to the master if it was he.
    void RemoveExpectedPlayerIfPresent(const std::string& userId);
    void RepublishExpectedUsers();
    void EnsureExpectedPlayersPoll();
    void CachePreviousPlayer(const RoomPlayer& player);

    Task<> CheckNewcomerVersionAsync(std::string userId);
    Task<> LeaveKickedPartyAsync(std::string hostId, PartyKickReason reason);
    /// Home, unless it is the screen that stands already.
    void OpenHome();
    void ShowKickedToast(const std::string& hostId);

    Task<> ReconnectLobbyAsync(DisconnectCause cause);
    /// True while the lobby's room still answers; a dead link is hung up.
    Task<bool> KeepsLobbyLinkAsync(CancellationToken token);
    /// Once the internet is back, joins the party's room again within the reconnect window.
    Task<> RejoinLobbyRoomAsync(DisconnectCause cause, CancellationToken partyToken, CancellationToken token);
    void PublishRoomAsHost();
    /// A host handed the room by the member who reached it first names the next room and the mode there, which that
    /// member did not, and goes on with a start that it asked for while the room was not its own.
    void TakeTheRoomAsHost();
    /// A member who holds the room while the party's host is in it hands it to him: also when the host came in while
    /// this member was still joining, before it heard of anyone entering.
    void HandTheRoomToItsHost();
    void FollowHostRoomSettings();
    Task<bool> JoinRoomRoomAsync(CancellationToken token, PartyErrorPhase phase,
                                 std::optional<std::vector<std::string>> expectedUsers, bool canCreate,
                                 PartyModeErrorHandler::JoinFallback fallback);
    Task<> SendInviteFlowAsync(std::string friendId);
    Task<> JoinAsGuestInLobbyAsync(std::string hostUserId, std::string roomId,
                                   std::optional<std::vector<std::string>> expectedUsers,
                                   PartyModeErrorHandler::JoinFallback fallback);
    void FinishGuestJoin(const std::string& roomId);
    Task<bool> WaitForLobbyRvLock(Handle<PartyScreenView> screen);
    /// The region of the friend's party, when its presence names that room.
    std::optional<std::string> FriendPartyRegion(const std::string& friendUserId, const std::string& roomId) const;
    Task<> AddInviteeAsync(std::string inviteeId);
    /// Shows a friend who took the invitation as coming, until he arrives or the wait runs out.
    Task<> ExpectInviteeAsync(std::string inviteeId);
    void ForgetComingInvitees();
    void HandleFriendAcceptedMyInvite(const Backend::RoomInvitesOutgoingInvite& invite);
    void HandleIncomingInviteAccepted(const Backend::RoomInvitesIncomingInvite& invite);
    void HandleJoinRequestAccepted(const Backend::RoomInvitesOutgoingJoinRequest& request);
    void HandleJoinRequestRejected(const Backend::RoomInvitesOutgoingJoinRequest& request);

    // Room events.
    void HandleRoomDisconnected(DisconnectCause cause);
    void HandlePlayerEnteredRoom(const RoomPlayer& player);
    void HandlePlayerLeftRoom(const RoomPlayer& player);
    void HandleKickSignal(const std::string& kickJson);
    void RememberKicked(const std::string& userId);
    void HandleStartSignal();
    void HandleLoadSimulationSignal();
    void HandleBotsUpdated(const std::vector<Simulation::BotInfo>& bots);
    void HandleNextRoomUpdated(const std::string& nextRoom);
    void HandleReadyPing(bool active);
    void HandlePendingRemoved(const std::string& json);
    void HandleRoomPropertiesUpdated();
    void HandlePlayerReadyChanged(const RoomPlayer& player, bool ready);
    void HandlePlayerVisualPropertiesChanged(const RoomPlayer& player);
    void HandleMasterClientSwitched(const RoomPlayer& player);
    void HandleGameModeUpdated(MultiplayerGameMode mode);
    void HandleModeSelected(MultiplayerGameMode mode);
    void HandlePauseChanged(bool paused);
    void HandleGameModeChanged(GameMode mode);
    Task<> RecreateRoomAsync();
    void ExpectPlayers(const std::vector<std::string>& userIds);
    /// With the lobby open again: a new party under the same host, in the room named for the party's return when
    /// there is one to rejoin, else in a fresh room.
    Task<> ReopenPartyAsync(std::vector<std::string> previous, bool rejoins);
    /// Back in the next room: waits for the previous players who are neither here nor given up.
    void ExpectPreviousPlayersBack(const std::vector<std::string>& previous);
    Task<> ReturnAfterMatchAsync();
    /// One more game with each member, once a match with them is over.

    std::string _partyRoom;
    std::string _currentHostId;
    std::vector<std::string> _playersInParty;
    /// Those that this game kicked, until they leave the room: the room's kick list names them only once the room
    /// service has echoed it.
    std::vector<std::string> _kickedHere;
    Ref<PartyReturnCoordinator> _returnCoordinator;
    std::set<std::string> _invitesPreparing;
    std::optional<CancellationSource> _partyTokenSource;
    std::optional<CancellationSource> _startGameTokenSource;
    std::optional<CancellationSource> _lobbyReconnectCts;
    bool _waitingForHostToSetMyselfReady = false;
    /// Whether the room service last named this player the room's master.
    bool _holdsTheRoom = false;
    std::string _nextRoomId;
    std::string _joiningAsGuestRoomId;
    /// Who took the invitation and is on the way into the room.
    std::vector<std::string> _comingInvitees;
    std::string _directJoinRoomId;
    bool _interactionsBlocked = false;
    bool _isConnectingToLobby = false;
    bool _localReady = false;
    bool _openInvites = false;
    MultiplayerGameMode _selectedMode = MultiplayerGameMode::PaintBrawl;
    BotSkinsConfig _botSkinsConfig;

    int _teamBattleTeamCount = 2;
    int _teamBattlePlayersPerTeam = 3;
    std::map<std::string, Simulation::TeamBattleSeat> _teamBattleHumanSeats;
    std::vector<Simulation::TeamBattleSeat> _teamBattleBotSeats;
    bool _hasTeamBattleSeats = false;

    std::map<MultiplayerGameMode, std::optional<MapRotation>> _mapRotations;
    std::shared_ptr<Simulation::SimulationAssets> _assets;
    std::unique_ptr<ArenaCatalog> _arenaCatalog;
    Ref<PartyRoomCoordinator> _roomCoordinator;
    /// Made with the service, so that the debug menu can reach it before the party starts.
    Ref<PartyBotFiller> _botFiller = MakeRef<PartyBotFiller>(_botSkinsConfig);
    bool _initialized = false;

    CachedService<NakamaService> _nakama;
    CachedService<FriendsService> _friends;
    CachedService<PlayerActivityService> _activity;
    CachedService<RoomInviteService> _invites;
    CachedService<UIController> _ui;
    CachedService<AppLifecycleService> _lifecycle;
    CachedService<PartyModeSelector> _modeSelector;
    CachedService<GameManager> _games;
    GameMode _lastGameMode = GameMode::None;
    Handle<PartyModeSelector> _subscribedSelector;
};

} // namespace Corvel
