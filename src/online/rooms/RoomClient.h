#pragma once

#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "online/rooms/NetworkConditioner.h"
#include "online/rooms/RoomExceptions.h"
#include "online/rooms/RoomPlayer.h"
#include "online/rooms/RoomRequest.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace Corvel {

class Json;
class RoomConnection;

/// The shared state of the room that a client is in.
struct RoomState {
    std::string Name;
    std::string Region;
    /// Whether the room takes new players.
    bool IsOpen = true;
    int MaxPlayers = 0;
    int MasterClientActorNumber = 0;
    RoomProperties Properties;
    std::vector<std::string> ExpectedUsers;
    /// Active and inactive players, by actor number.
    std::map<int, RoomPlayer> Players;
};

/// The best region that a ping of all regions found.
struct RoomRegionPing {
    std::string BestRegion;
    std::string Summary;
};

/// One connection to the realtime room service: a region, a room in it, and the properties that its members share.
/// Everything it hears is applied and raised when it is serviced, once a frame, on the main thread; every change of a
/// property comes back to its writer too.
class RoomClient final : public Object {
public:
    /// The key under which a change of a player's nickname shows among its changed properties.
    static constexpr const char* NicknameKey = "@nickname";

    RoomClient();
    ~RoomClient() override;

    Event<DisconnectCause> Disconnected;
    /// With the keys that changed and their new values.
    Event<RoomProperties> RoomPropertiesUpdated;
    Event<RoomPlayer, RoomProperties> PlayerPropertiesUpdated;
    Event<RoomPlayer> PlayerEnteredRoom;
    /// Also when the player became inactive; `IsInactive` says which.
    Event<RoomPlayer> PlayerLeftRoom;
    Event<RoomPlayer> MasterClientSwitched;

    /// Pings every region of the name server and answers the best. Throws when none answers.
    static Task<RoomRegionPing> PingRegionsAsync(RoomAppSettings settings, CancellationToken token);

    /// Connects, authenticates, and joins the named room or creates it. Throws the room exceptions.
    Task<> ConnectToRoomAsync(RoomRequest request);
    /// Takes back the seat of the request's reconnection record, or joins as the record's user.
    Task<> ReconnectToRoomAsync(RoomRequest request);

    /// Applies what has arrived and raises its events, then sends what is queued.
    void Service();
    /// Sends what is queued at once.
    void SendOutgoingCommands();

    /// Leaves the room for good, or keeps the seat when `becomeInactive`.
    void LeaveRoom(bool becomeInactive);
    /// Ends the connection; the room keeps the seat for its time to live unless the room was left first.
    void Disconnect();
    /// As a connection is lost: nothing goes out or comes in any more, so that the service times the player out while
    /// the seat stays active, and this client then ends the connection as timed out. For testing the way back.
    void SimulateConnectionLoss();
    /// Sends and listens again, if the simulated loss has not yet ended the connection.
    void EndSimulatedConnectionLoss() { _silentSince.reset(); }
    bool IsSimulatingConnectionLoss() const { return _silentSince.has_value(); }

    bool IsConnected() const;
    bool InRoom() const;
    /// None outside a room.
    const RoomState* CurrentRoom() const;
    const RoomPlayer* LocalPlayer() const;
    const RoomPlayer* FindPlayer(int actorNumber) const;
    const std::string& Region() const { return _region; }
    const std::string& UserId() const { return _userId; }
    /// When anything last came from the service, on the steady clock.
    std::chrono::steady_clock::time_point LastReceiveTime() const { return _lastReceive; }

    /// Writes into the room and sends it with the next service; the last write wins.
    void SetRoomProperties(RoomProperties changes);
    void SetLocalPlayerProperties(RoomProperties changes);
    void SetNickname(std::string nickname);
    void SetRoomOpen(bool isOpen);
    void SetMasterClient(int actorNumber);
    /// Reserves seats for these users; an empty list clears them.
    void SetExpectedUsers(std::vector<std::string> userIds);

    /// A packet of the match's relay, which runs beside the room; sent at once.
    void SendRelay(std::span<const std::uint8_t> packet);
    /// The next packet that the relay sent, if any has come.
    std::optional<std::vector<std::uint8_t>> TakeRelayPacket();
    /// Lays lag, jitter and loss over the relay's packets both ways; none for the network as it is.
    void SetNetworkCondition(std::optional<NetworkCondition> condition);

    /// The live room as a record that expires `seconds` from now; none outside a room.
    std::optional<RoomReconnectionRecord> CurrentReconnectionRecord(int seconds) const;

    /// The record the client keeps across connections, in the preference store.
    static std::optional<RoomReconnectionRecord> LoadReconnectionRecord();
    static void SaveReconnectionRecord(const RoomReconnectionRecord& record);
    static void ResetReconnectionRecord();

private:
    Task<> JoinAsync(RoomRequest request, bool rejoin);
    /// Where a room lives that another server of the community holds.
    struct Home {
        std::string Address;
        std::string Pin;
    };
    /// Joins on the connection just made; or, when it may move and the service holds the room elsewhere, answers
    /// where.
    Task<std::optional<Home>> JoinHereAsync(RoomRequest request, bool rejoin, bool mayMove);
    void Apply(const std::string& message);
    void ApplyRoomProperties(const Json& message);
    void ApplyPlayerProperties(const Json& message);
    void ApplyPlayerEntered(const Json& message);
    void ApplyPlayerLeft(const Json& message);
    void ApplyMasterClient(const Json& message);
    /// An echoed message comes back to this client, which holds a virtual clock until something has.
    void Send(std::string message, bool echoed = true);
    void Drop(DisconnectCause cause);
    void SendRelayNow(std::span<const std::uint8_t> packet);
    void SendHeldRelayPackets();

    std::shared_ptr<RoomConnection> _connection;
    /// Since when a simulated loss has kept the connection silent.
    std::optional<std::chrono::steady_clock::time_point> _silentSince;
    std::optional<RoomState> _room;
    int _localActor = 0;
    bool _joining = false;
    std::string _region;
    std::string _userId;
    std::string _appVersion;
    std::chrono::steady_clock::time_point _lastReceive{};
    struct Outgoing {
        std::string Message;
        bool Echoed = false;
    };
    std::vector<Outgoing> _outgoing;
    std::vector<std::string> _incoming;
    std::deque<std::vector<std::uint8_t>> _relayInbox;
    NetworkConditioner _relayOut;
    NetworkConditioner _relayIn;
};

} // namespace Corvel
