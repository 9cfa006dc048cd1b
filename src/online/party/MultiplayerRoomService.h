#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "online/rooms/RoomClient.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class NakamaPlayerService;
class NakamaService;
class SkinController;
namespace Backend {
struct PlayerData;
}

enum class ConnectionState : std::int32_t { Disconnected = 0, Disconnecting = 1, Connecting = 2, InRoom = 3 };

/// Whether a join takes back a seat that the room still holds for this user, or joins by name.
enum class RoomJoinFlow : std::int32_t { Rejoin = 0, ColdJoin = 1 };
enum class RoomJoinAction : std::int32_t { Wait = 0, Reauth = 1, SwapFlow = 2, Stop = 3 };

struct RoomError;

/// What the join loop does after a failed attempt.
class RoomJoinPolicy {
public:
    static RoomJoinAction GetAction(RoomJoinFlow flow, const RoomError& error);
    static bool CanSwapFlow(RoomJoinFlow flow, std::int32_t errorClass);
    static RoomJoinFlow SwapFlow(RoomJoinFlow flow);
    /// The record is a seat in that room for that user, and has not expired at `now` (unix seconds).
    static bool HasSeat(const std::optional<RoomReconnectionRecord>& record, const std::string& roomName,
                        const std::string& userId, std::int64_t now);
};

/// The one connection that the game keeps to the realtime room service for party mode: the region, custom
/// authentication with the backend's session, entering a named room with retries, pumping the client each frame, and
/// keeping the seat's reconnection record fresh.
class MultiplayerRoomService final : public Object, public IService, public IDisposable {
public:
    static constexpr const char* BestRegionKey = "BestRegion";
    static constexpr const char* RegionsSummaryKey = "RegionSummary";
    static constexpr const char* RegionsSummaryLastUpdateKey = "RegionUpdated";
    static constexpr int RegionUpdateInterval = 86400;
    static constexpr float SaveReconnectInfoCooldown = 2.f;
    static constexpr const char* DefaultRegion = "us";
    static constexpr const char* AuthParamUserIdKey = "userId";
    static constexpr const char* AuthParamTokenKey = "token";
    static constexpr int PlayerTtlSeconds = 120;
    static constexpr int MaxPlayers = 20;
    /// The room logic that runs the lockstep relay beside a party room.
    static constexpr const char* PluginName = "CorvelLockstep";

    /// The team picked in the debug menu; -1 for none.
    static inline int DebugTeamPick = -1;
    /// Seconds from 1970-01-01 to 2025-01-01, UTC.
    static constexpr std::int64_t Year_2025_Minus_Unix_Epoch = 1735689600;

    Event<DisconnectCause> OnClientDisconnected;

    void OnServiceInitialize() override;
    void Dispose() override;

    /// None when disconnected.
    const Ref<RoomClient>& Client() const { return _client; }
    /// The players of the current room who have not dropped out, the local player among them; 0 outside a room.
    int ActivePlayersInRoom() const;
    const std::string& Region() const { return _region; }
    ConnectionState State() const { return _state; }

    /// Enters the named room, by taking back a held seat or by joining (and, when allowed, creating) it. Throws.
    Task<Ref<RoomClient>> EnterRoomAsync(CancellationToken token, std::string roomName,
                                         std::optional<std::vector<std::string>> expectedUsers, bool canCreate);
    /// Takes the seat back after a drop; none when there is no seat.
    Task<Ref<RoomClient>> TryReconnect(std::string roomName, CancellationToken token);
    /// Leaves the room and disconnects.
    Task<> Disconnect();
    /// Disconnects but keeps the seat, for a rejoin.
    Task<> HangUpAsync();
    /// Whether the service says anything within 2 s.
    Task<bool> IsLinkAliveAsync(CancellationToken token);

    Task<> StartRegionUpdate();
    Task<> WaitForRegionUpdate();
    void SetCustomRegion(std::string region);
    /// The stored best region while it is younger than a day, else a fresh ping's.
    static Task<std::string> TryUpdateRegion();

    bool IsMaster() const;
    bool IsInRoom() const;
    void SetReady(bool isReady);
    void SetTeamPick(int teamId);
    void PublishTeamPick();
    void UpdatePlayerSkin();
    void UpdatePlayerNickname();

    /// The players of the current room, active and inactive; empty outside a room.
    std::vector<RoomPlayer> RoomPlayers() const;

    /// The settings of the room service for this environment.
    static RoomAppSettings GetRoomSettings();
    RoomAuthValues GetAuthValues(const std::string& userId) const;
    static std::int32_t GetIntTimestamp();

private:
    struct Completion;

    RoomRequest BuildArguments(const std::string& roomName, const std::string& region, const std::string& userId,
                               std::optional<std::vector<std::string>> expectedUsers, CancellationToken token) const;
    bool TryGetSeat(const std::string& roomName, const std::string& userId) const;
    /// The player's id once online and signed in to the backend; throws a room error otherwise.
    Task<std::string> SignInForRoomsAsync(CancellationToken token);
    /// Joins by the player's seat or afresh, and on a failure waits, signs in again or swaps the flow, as the join
    /// policy says, up to the last attempt.
    Task<Ref<RoomClient>> JoinWithRetriesAsync(std::string roomName, std::string userId,
                                               std::optional<std::vector<std::string>> expectedUsers, bool canCreate,
                                               Ref<RoomClient> before, CancellationToken token);
    /// The flow of the next attempt, after the wait or the new sign-in that `action` asks; rethrows on Stop.
    Task<RoomJoinFlow> PrepareRetryAsync(RoomJoinFlow flow, RoomJoinAction action, std::exception_ptr failure,
                                         CancellationToken token);
    Task<Ref<RoomClient>> ColdJoinAsync(std::string roomName, std::string userId,
                                        std::optional<std::vector<std::string>> expectedUsers, bool canCreate,
                                        CancellationToken token);
    Task<Ref<RoomClient>> RejoinAsync(std::string roomName, std::string userId, CancellationToken token);
    void FinishJoin();
    /// Makes the client that a join brought in the current one, unless another join took a room since `before`: then
    /// that room stays the current one, this client leaves its own, and the join ends as cancelled.
    void AdoptJoined(Ref<RoomClient> joined, const Ref<RoomClient>& before);
    /// Forgets the client and the connection after a failed join, unless another join took a room since `before`.
    void FailJoin(const Ref<RoomClient>& before);
    Task<> RunRegionUpdateAsync(std::shared_ptr<Completion> completion);

    Task<> StartUpdatingClientAsync();
    Task<> StopUpdatingClientAsync();
    Task<> ServiceLoopAsync(Ref<RoomClient> client, CancellationToken token, std::shared_ptr<Completion> stopped);
    /// Only the current client's drop disconnects the service.
    void OnDisconnected(const Handle<RoomClient>& raised, DisconnectCause cause);
    void HandlePlayerDataUpdated(const Backend::PlayerData& data);
    void RegisterCallbacks(RoomClient& client);
    void UnregisterCallbacks(RoomClient& client);

    Ref<RoomClient> _client;
    Ref<RoomClient> _previousClient;
    Handle<RoomClient> _callbackTarget;
    std::string _region = DefaultRegion;
    ConnectionState _state = ConnectionState::Disconnected;
    std::optional<CancellationSource> _serviceCts;
    std::shared_ptr<Completion> _serviceStopped;
    std::shared_ptr<Completion> _regionUpdate;

    CachedService<SkinController> _skins;
    CachedService<NakamaPlayerService> _playerService;
    CachedService<NakamaService> _nakama;
};

} // namespace Corvel
