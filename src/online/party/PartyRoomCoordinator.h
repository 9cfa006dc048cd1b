#pragma once

#include "core/services/CachedService.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "online/party/MultiplayerGameMode.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyKickReason.h"
#include "online/party/settings/PartyKickListManager.h"
#include "online/simulation/model/RuntimeConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

struct PartyHostOwnedSharedSettings;

/// The keys of the room and player properties that a party shares.
namespace PartyRoomKeys {
inline constexpr const char* GameMode = "game_mode";
inline constexpr const char* NextRoom = "NextRoom";
inline constexpr const char* ReadyPing = "ready_ping";
inline constexpr const char* Start = "start";
inline constexpr const char* Bots = "bots";
inline constexpr const char* LoadSimulation = "load_simulation";
inline constexpr const char* PendingRemoved = "pending_removed";
inline constexpr const char* Kick = "kick";
inline constexpr const char* KickReasons = "kick_reasons";
inline constexpr const char* MatchTime = "match_time";
inline constexpr const char* RespawnTime = "respawn_time";
inline constexpr const char* AllowOwnTrailHit = "allow_own_trail_hit";
inline constexpr const char* ConstantRotationSpeedEnabled = "constant_rotation_speed_enabled";
inline constexpr const char* ConstantRotationSpeedMultiplier = "constant_rotation_speed_multiplier";
inline constexpr const char* TeamBattleTeamCount = "tb_team_count";
inline constexpr const char* TeamBattlePlayersPerTeam = "tb_players_per_team";
inline constexpr const char* TeamBattleWinPercent = "tb_win_percent";
inline constexpr const char* TeamBattleSeats = "tb_seats";
inline constexpr const char* PlayerMoveSpeed = "player_ms";
inline constexpr const char* SpeedIncreaseOnKill = "speed_incr_on_kill";
inline constexpr const char* MaxSpeed = "max_speed";
inline constexpr const char* EdgeSlide = "edge_slide";
inline constexpr const char* FriendlyBotHandicap = "friendly_bot_handicap";
inline constexpr const char* HandicapAwareness = "handicap_awareness";
inline constexpr const char* ArenaSize = "arena_size";
inline constexpr const char* ArenaSegments = "arena_segments";
inline constexpr const char* ArenaName = "arena_name";
inline constexpr const char* TotalPlayers = "total_players";
// Player properties.
inline constexpr const char* Ready = "ready";
inline constexpr const char* Skin = "skin";
inline constexpr const char* Outfit = "outfit";
inline constexpr const char* TeamPick = "tb_team";
inline constexpr const char* RoomFilled = "room_filled";
} // namespace PartyRoomKeys

/// The one way in which party mode reads and writes its room: the room and player properties of the party's
/// protocol, typed, and the room's callbacks turned into events. It borrows the connection and owns the kick list.
class PartyRoomCoordinator final : public Object {
public:
    Event<DisconnectCause> OnClientDisconnected;
    Event<RoomPlayer> OnPlayerEnteredRoomReceived;
    Event<RoomPlayer> OnPlayerLeftRoomReceived;
    /// With the text of "kick".
    Event<std::string> OnKickSignalReceived;
    /// "start" came while the local player is ready.
    Event<> OnStartSignalReceived;
    Event<> OnLoadSimulationSignalReceived;
    Event<std::vector<Simulation::BotInfo>> OnBotsUpdated;
    Event<std::string> OnNextRoomUpdated;
    Event<bool> OnReadyPingSignalReceived;
    /// With the text of "pending_removed".
    Event<std::string> OnPendingRemovedSignalReceived;
    Event<MultiplayerGameMode> OnGameModeUpdated;
    /// After any change of the room's properties, once the events above are raised.
    Event<> OnRoomPropertiesUpdated;
    Event<RoomPlayer, bool> OnPlayerReadyChanged;
    /// The player's skin, outfit or nickname changed.
    Event<RoomPlayer> OnPlayerVisualPropertiesChanged;
    Event<RoomPlayer> OnMasterClientSwitchedReceived;

    // The connection.
    ConnectionState State() const;
    Ref<RoomClient> Client() const;
    std::string Region() const;
    bool IsMaster() const;
    void SetCustomRegion(std::string region);
    Task<Ref<RoomClient>> EnterRoomAsync(CancellationToken token, std::string roomName,
                                         std::optional<std::vector<std::string>> expectedUsers, bool canCreate);
    Task<> StartRegionUpdate();
    Task<> WaitForRegionUpdate();
    Task<bool> IsLinkAliveAsync(CancellationToken token);
    Task<> HangUpAsync();
    Task<> Disconnect();
    void SetReady(bool isReady);

    // The room.
    bool IsInRoom() const;
    bool IsRoomOpen() const;
    void SetRoomOpen(bool isOpen);
    void SetLocalPlayerAsMaster();
    /// Only the master can hand its role on.
    void HandMasterTo(const RoomPlayer& player);

    // Writes; nothing happens outside a room.
    void PublishStart();
    /// A start called off is over: kicks count again.
    void PublishStartCalledOff();
    void PublishLoadSimulation(const PartyHostOwnedSharedSettings& settings);
    void PublishBots(const std::vector<Simulation::BotInfo>& bots);
    void PublishNextRoom(const std::string& id);
    void PublishGameMode(MultiplayerGameMode mode);
    void PublishReadyPing(bool active);
    void PublishRoomFilled();

    // Reads; false when outside a room, missing or of another type.
    bool TryGetTotalPlayers(int& value) const;
    bool TryGetMatchTime(int& value) const;
    bool TryGetRespawnTime(int& value) const;
    bool TryGetTeamBattleWinPercent(int& value) const;
    bool TryGetArenaSegmentCount(int& value) const;
    bool TryGetAllowOwnTrailHit(bool& value) const;
    bool TryGetConstantRotationSpeedEnabled(bool& value) const;
    bool TryGetEdgeSlideEnabled(bool& value) const;
    bool TryGetHandicapAwarenessEnabled(bool& value) const;
    /// A stored float, double or int is read as a float.
    bool TryGetConstantRotationSpeedMultiplier(float& value) const;
    bool TryGetPlayerMoveSpeed(float& value) const;
    bool TryGetSpeedIncreaseOnKill(float& value) const;
    bool TryGetMaxPlayerSpeed(float& value) const;
    bool TryGetFriendlyBotHandicap(float& value) const;
    bool TryGetArenaSizeRaw(std::int64_t& value) const;
    bool TryGetArenaName(std::string& value) const;
    bool TryGetNextRoom(std::string& value) const;
    bool TryGetGameMode(MultiplayerGameMode& value) const;
    bool TryGetTeamBattleSeats(std::string& value) const;
    bool TryGetTeamBattleComposition(int& teamCount, int& playersPerTeam) const;
    /// Whether "start" is the bool true.
    bool IsStartSignalSet() const;

    // Members; empty or false outside a room.
    bool TryGetMasterUserId(std::string& userId) const;
    bool IsPlayerActiveInRoom(const std::string& userId) const;
    bool IsUserInRoom(const std::string& userId) const;
    std::vector<RoomPlayer> GetActivePlayersSortedByActorNumberExcludingKicked() const;
    std::vector<RoomPlayer> GetInactivePlayersExcludingKicked() const;
    bool LocalPlayerIsReady() const;
    std::optional<RoomPlayer> FindPlayer(const std::string& userId) const;

    // Expected users and the pending-removed list: the master's only.
    void SetExpectedUsers(const std::vector<std::string>& ids);
    void ClearExpectedUsers();
    std::vector<std::string> GetPendingRemovedList() const;
    void AddPendingRemoved(const std::vector<std::string>& ids);
    void AddPendingRemoved(const std::string& id);
    void RemovePendingRemoved(const std::string& id);

    // Kicks.
    void AddKick(const std::string& userId, PartyKickReason reason);
    void RemoveKick(const std::string& userId);
    bool IsKicked(const std::string& userId) const;
    PartyKickReason GetKickReason(const std::string& userId) const;
    bool KickSignalContainsLocalPlayer(const std::string& kickJson, const std::string& localUserId) const;
    /// Kicks every active player but this one whose "ready" is not true, and lists them.
    void KickNonReadyPlayers(std::vector<std::string>& kicked);

    void Initialize();
    /// Makes the coordinator the current client's one callback target.
    void RegisterRoomCallbacks();
    void UnregisterRoomCallbacks();
    void Dispose();

    /// The room's handlers; public so that tests can feed a change without a service.
    void HandleRoomPropertiesUpdate(const RoomProperties& changed);
    void HandlePlayerPropertiesUpdate(const RoomPlayer& player, const RoomProperties& changed);

private:
    /// The room's active or inactive players, in actor order, but for those kicked.
    std::vector<RoomPlayer> PlayersExcludingKicked(bool inactive) const;
    MultiplayerRoomService* Rooms() const;
    const RoomState* Room() const;
    void Write(RoomProperties changes);
    bool TryGetInt(const char* key, int& value) const;
    bool TryGetBool(const char* key, bool& value) const;
    bool TryGetFloat(const char* key, float& value) const;
    bool TryGetText(const char* key, std::string& value) const;
    void PublishPendingRemoved(const std::vector<std::string>& ids);

    void OnConnectionDropped(DisconnectCause cause);
    void OnPlayerEntered(const RoomPlayer& player);
    void OnPlayerLeft(const RoomPlayer& player);
    void OnMasterSwitched(const RoomPlayer& player);

    mutable CachedService<MultiplayerRoomService> _roomService;
    Handle<RoomClient> _registeredClient;
    bool _subscribed = false;
};

} // namespace Corvel
