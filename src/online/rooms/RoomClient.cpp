/*
 * Keeps one client's link to a room service: it joins over a RoomConnection, mirrors the room from
 * the service's messages and raises events about changes. Service must be called regularly, as it
 * applies what arrived, notices a lost link, releases delayed relay packets and sends the queue.
 * Requests such as property changes are queued and do not touch the mirror; it follows when the
 * service reports them. Relay packets bypass that queue and pass through a conditioner in each
 * direction. While a join runs, it alone reads the connection.
 */
#include "online/rooms/RoomClient.h"

#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "core/time/TrustedTime.h"
#include "engine/async/Waits.h"
#include "engine/data/Json.h"
#include "engine/data/codec/Encoding.h"
#include "online/rooms/RoomConnection.h"
#include "online/rooms/RoomWire.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

constexpr const char* ReconnectionRecordKey = "RoomReconnectionRecord";
constexpr auto AnswerTimeout = std::chrono::seconds(10);
// A ping goes out after a second without sending, so a healthy but idle link gets its echoes well
// within the ten seconds of silence that count as lost.
constexpr auto KeepAliveInterval = std::chrono::seconds(1);
constexpr auto SilenceTimeout = std::chrono::seconds(10);

std::string Message(std::string_view op, std::initializer_list<JsonMember> members = {}) {
    Json message = Json::MakeObject(members);
    message.Set("op", Json(op));
    return message.Dump();
}

Json Strings(const std::vector<std::string>& items) {
    Json list = Json::MakeArray();
    for (const auto& item : items) {
        list.Add(Json(item));
    }
    return list;
}

std::vector<std::string> StringsOf(const Json* list) {
    std::vector<std::string> items;
    if (list && list->IsArray()) {
        for (const Json& item : list->Items()) {
            if (item.IsString()) {
                items.push_back(item.AsString());
            }
        }
    }
    return items;
}

std::string Text(const Json& message, std::string_view key) {
    const Json* value = message.Find(key);
    return value && value->IsString() ? value->AsString() : std::string();
}

// Absent, non-integer and zero all read as 0, so callers cannot tell them apart. Flag and Text
// likewise fall back to false and empty.
std::int64_t Number(const Json& message, std::string_view key) {
    const Json* value = message.Find(key);
    return value && value->IsInteger() ? value->AsInt64() : 0;
}

bool Flag(const Json& message, std::string_view key) {
    const Json* value = message.Find(key);
    return value && value->IsBool() && value->AsBool();
}

// Leaves IsMasterClient to the caller, since only the room knows the master's actor number.
RoomPlayer PlayerOf(const Json& json, int localActor) {
    RoomPlayer player;
    player.ActorNumber = static_cast<int>(Number(json, "actor"));
    player.UserId = Text(json, "userId");
    player.Nickname = Text(json, "nickname");
    player.IsInactive = Flag(json, "inactive");
    player.IsLocal = player.ActorNumber == localActor;
    if (const Json* properties = json.Find("props")) {
        player.Properties = RoomWire::DecodeProperties(*properties);
    }
    return player;
}

std::string AuthMessage(const RoomRequest& request) {
    Json parameters = Json::MakeObject();
    for (const auto& [key, value] : request.Auth.Parameters) {
        parameters.Set(key, Json(value));
    }
    return Message("auth", {{"userId", Json(request.Auth.UserId)},
                            {"params", std::move(parameters)},
                            {"appVersion", Json(request.Settings.AppVersion)},
                            {"region", Json(request.Settings.FixedRegion)}});
}

std::string JoinMessage(const RoomRequest& request, bool rejoin) {
    // Only a first join without JoinOnly may create the room; a rejoin never does, whatever
    // JoinOnly says.
    Json join = Json::MakeObject({{"room", Json(request.RoomName)},
                                  {"create", Json(!request.JoinOnly && !rejoin)},
                                  {"rejoin", Json(rejoin)},
                                  {"playerTtl", Json(static_cast<std::int64_t>(request.PlayerTtlSeconds))},
                                  {"emptyTtl", Json(static_cast<std::int64_t>(request.EmptyRoomTtlSeconds))},
                                  {"maxPlayers", Json(static_cast<std::int64_t>(request.MaxPlayers))},
                                  {"plugin", Json(request.PluginName)}});
    if (request.ExpectedUsers) {
        join.Set("expected", Strings(*request.ExpectedUsers));
    }
    join.Set("op", Json("join"));
    return join.Dump();
}

// A refusal without a code, or an answer that is no JSON, is reported as 32755, so the exception
// never carries 0 from here.
void ThrowUnlessAuthed(const std::string& answer) {
    const auto authed = Json::TryParse(answer);
    if (!authed || Text(*authed, "op") != "authed") {
        const auto code = authed ? Number(*authed, "code") : 0;
        throw RoomOperationException(
            static_cast<std::int16_t>(code ? code : 32755),
            RoomWire::RefusalText(authed ? &*authed : nullptr, "The room service refused the player"));
    }
}

Json JoinedAnswer(const std::string& answer) {
    auto joined = Json::TryParse(answer);
    if (!joined || Text(*joined, "op") != "joined") {
        // Unreadable text gives -2, while a readable refusal passes on its own code, or 0 when it
        // names none.
        const auto code = joined ? Number(*joined, "code") : -2;
        throw RoomOperationException(
            static_cast<std::int16_t>(code),
            RoomWire::RefusalText(joined ? &*joined : nullptr, "The room service gave no room"));
    }
    return std::move(*joined);
}

RoomState RoomStateOf(const Json& room, int localActor, const std::string& region) {
    RoomState state;
    state.Name = Text(room, "name");
    state.Region = region;
    state.IsOpen = Flag(room, "open");
    state.MaxPlayers = static_cast<int>(Number(room, "maxPlayers"));
    // Read before the players, because each player's master flag is worked out against it below.
    state.MasterClientActorNumber = static_cast<int>(Number(room, "master"));
    if (const Json* properties = room.Find("props")) {
        state.Properties = RoomWire::DecodeProperties(*properties);
    }
    state.ExpectedUsers = StringsOf(room.Find("expected"));
    if (const Json* players = room.Find("players"); players && players->IsArray()) {
        for (const Json& item : players->Items()) {
            RoomPlayer player = PlayerOf(item, localActor);
            player.IsMasterClient = player.ActorNumber == state.MasterClientActorNumber;
            state.Players[player.ActorNumber] = std::move(player);
        }
    }
    return state;
}

void Merge(RoomProperties& into, const RoomProperties& changes) {
    for (const auto& [key, value] : changes) {
        // An empty value is the mark for removal, so it deletes the key instead of being stored.
        if (std::holds_alternative<std::monostate>(value)) {
            into.erase(key);
        } else {
            into[key] = value;
        }
    }
}

/// Waits a frame at a time until the connection has something, or has ended.
Task<> WaitForAnswer(std::shared_ptr<RoomConnection> connection, std::vector<std::string>* arrived,
                     CancellationToken token) {
    // The limit covers one answer, not the whole join: signing in and joining each get their own
    // ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + AnswerTimeout;
    while (true) {
        token.ThrowIfCancelled();
        for (auto& message : connection->TakeArrived()) {
            // A keep-alive's echo answers nothing.
            if (message != R"({"op":"pong"})") {
                arrived->push_back(std::move(message));
            }
        }
        // Checked before the end of the connection, so an answer that arrived just before the link
        // closed is still delivered. One pass may collect several messages, and the caller must
        // deal with those after the first.
        if (!arrived->empty()) {
            co_return;
        }
        if (const auto cause = connection->Ended()) {
            throw RoomDisconnectException(*cause);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw RoomOperationTimeoutException("The room service did not answer in time");
        }
        co_await Wait::NextFrame(token);
    }
}

} // namespace

RoomClient::RoomClient() = default;

// Closes the link without raising Disconnected, as Drop would.
RoomClient::~RoomClient() {
    if (_connection) {
        _connection->Close(DisconnectCause::DisconnectByClientLogic);
    }
}

Task<RoomRegionPing> RoomClient::PingRegionsAsync(RoomAppSettings settings, CancellationToken token) {
    if (settings.NameServer.empty()) {
        throw RoomDisconnectException(DisconnectCause::ExceptionOnConnect, "No room service is configured");
    }
    const auto connection = std::make_shared<RoomConnection>(settings.NameServer, settings.Fingerprint);
    connection->Start();
    std::vector<std::string> arrived;
    // This loop has no deadline of its own: it ends when the connection is up, has ended, or the
    // wait is cancelled.
    while (!connection->IsConnected()) {
        if (const auto cause = connection->Ended()) {
            throw RoomDisconnectException(*cause, "The room service did not answer");
        }
        co_await Wait::NextFrame(token);
    }
    // Timed from after the connection is up, so the ping leaves out the cost of connecting. The
    // answer is polled once a frame, so the figure may be up to about a frame too long.
    const auto sentAt = std::chrono::steady_clock::now();
    connection->Send(Message("regions"), true);
    co_await WaitForAnswer(connection, &arrived, token);
    const auto roundTrip = std::chrono::steady_clock::now() - sentAt;
    const auto answer = Json::TryParse(arrived.front());
    if (!answer || Text(*answer, "op") != "regions") {
        throw RoomOperationException(-2, "The name server gave no regions");
    }
    const auto regions = StringsOf(answer->Find("regions"));
    if (regions.empty()) {
        throw RoomOperationException(-1, "The name server lists no region");
    }
    // One service serves every region it lists, so the first is as near as any.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(roundTrip).count();
    co_return RoomRegionPing{.BestRegion = regions.front(),
                             .Summary = Json::MakeObject({{"region", Json(regions.front())},
                                                          {"ping", Json(static_cast<std::int64_t>(milliseconds))}})
                                            .Dump()};
}

Task<> RoomClient::ConnectToRoomAsync(RoomRequest request) {
    return JoinAsync(std::move(request), false);
}

Task<> RoomClient::ReconnectToRoomAsync(RoomRequest request) {
    return JoinAsync(std::move(request), true);
}

Task<> RoomClient::JoinAsync(RoomRequest request, bool rejoin) {
    if (request.Settings.NameServer.empty()) {
        throw RoomDisconnectException(DisconnectCause::ExceptionOnConnect, "No room service is configured");
    }
    // A community of several servers holds each room on one of them; another sends the player there, once.
    for (int hop = 0;; ++hop) {
        // Replaces any earlier connection quietly, without a Disconnected event. The room and both
        // queues go with it, so nothing meant for the old server reaches the new one.
        if (_connection) {
            _connection->Close(DisconnectCause::DisconnectByClientLogic);
        }
        _room.reset();
        _incoming.clear();
        _outgoing.clear();
        _silentSince.reset();
        _connection = std::make_shared<RoomConnection>(request.Settings.NameServer, request.Settings.Fingerprint);
        // Only the first hop may be redirected. A second "elsewhere" is treated as a failed join
        // and throws, so two servers cannot send a player back and forth forever.
        const auto elsewhere = co_await JoinHereAsync(request, rejoin, hop == 0);
        if (!elsewhere) {
            co_return;
        }
        // The rest of the request stays as it was, so the next round signs in again and repeats
        // the same join or rejoin at the new address.
        request.Settings.NameServer = elsewhere->Address;
        request.Settings.Fingerprint = elsewhere->Pin;
    }
}

Task<std::optional<RoomClient::Home>> RoomClient::JoinHereAsync(RoomRequest request, bool rejoin, bool mayMove) {
    // A shared copy keeps the connection alive across the waits below, even if Drop resets the
    // member meanwhile.
    const auto connection = _connection;
    const auto token = request.Token;
    // Makes Service stand aside. Otherwise it could take the answers off the connection before
    // WaitForAnswer sees them.
    _joining = true;
    try {
        connection->Start();
        while (!connection->IsConnected()) {
            if (const auto cause = connection->Ended()) {
                throw RoomDisconnectException(*cause, "Could not reach the room service");
            }
            co_await Wait::NextFrame(token);
        }
        // Remembered for CurrentReconnectionRecord, which needs them after the request is gone.
        _region = request.Settings.FixedRegion;
        _userId = request.Auth.UserId;
        _appVersion = request.Settings.AppVersion;
        connection->Send(AuthMessage(request), true);
        std::vector<std::string> arrived;
        co_await WaitForAnswer(connection, &arrived, token);
        ThrowUnlessAuthed(arrived.front());
        // WaitForAnswer returns as soon as the list holds anything, so a leftover sign-in answer
        // would be taken for the answer to the join.
        arrived.clear();
        connection->Send(JoinMessage(request, rejoin), true);
        co_await WaitForAnswer(connection, &arrived, token);
        if (const auto moved = Json::TryParse(arrived.front()); mayMove && moved && Text(*moved, "op") == "elsewhere") {
            _joining = false;
            connection->Close(DisconnectCause::DisconnectByClientLogic);
            co_return Home{Text(*moved, "address"), Text(*moved, "pin")};
        }
        const Json joined = JoinedAnswer(arrived.front());
        // Must be known before the room is built, since it decides which player is marked local.
        _localActor = static_cast<int>(Number(joined, "actor"));
        const Json* room = joined.Find("room");
        if (!room || !room->IsObject()) {
            throw RoomOperationException(-2, "The room service gave no room");
        }
        _room = RoomStateOf(*room, _localActor, _region);
        // Whatever came with the answer is news for the first service.
        for (std::size_t index = 1; index < arrived.size(); ++index) {
            _incoming.push_back(std::move(arrived[index]));
        }
    } catch (...) {
        // Every failure, cancellation included, lets Service run again, closes the link and leaves
        // no half-built room before the caller sees the exception.
        _joining = false;
        connection->Close(DisconnectCause::DisconnectByClientLogic);
        _room.reset();
        throw;
    }
    _joining = false;
    co_return std::nullopt;
}

void RoomClient::Service() {
    // While it joins, what arrives is the join's own answer.
    if (!_connection || _joining) {
        return;
    }
    if (_silentSince) {
        // Lost on the way, until the silence has lasted as long as a real loss takes to be noticed.
        _connection->TakeArrived();
        if (std::chrono::steady_clock::now() - *_silentSince > SilenceTimeout) {
            Drop(DisconnectCause::ClientTimeout);
        }
        return;
    }
    for (auto& message : _connection->TakeArrived()) {
        _incoming.push_back(std::move(message));
    }
    // Works on a separate list, because applying a message may raise events whose handlers drop
    // the connection and so clear the member.
    auto incoming = std::exchange(_incoming, {});
    for (const auto& message : incoming) {
        Apply(message);
        // A "bye" or an event handler may have dropped the connection; the remaining messages then
        // belong to nothing.
        if (!_connection) {
            return;
        }
    }
    // Looked at after the messages, so what the service sent before the end is still applied.
    if (const auto cause = _connection->Ended()) {
        Drop(*cause);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Any received message counts as a sign of life, keep-alive echoes included.
    if (_connection->IsConnected() && now - _connection->LastReceive() > SilenceTimeout) {
        Drop(DisconnectCause::ClientTimeout);
        return;
    }
    SendHeldRelayPackets();
    // Pings only when nothing is queued, as a queued message will itself keep the link alive. A
    // connection that has sent nothing yet pings at once.
    if (const auto sent = _connection->LastSend();
        _outgoing.empty() && _connection->IsConnected() && (!sent || now - *sent > KeepAliveInterval)) {
        _outgoing.push_back({Message("ping"), false});
    }
    SendOutgoingCommands();
}

void RoomClient::SendOutgoingCommands() {
    // During a simulated loss the queue is thrown away, not saved for later, just as a dead link
    // would lose it.
    if (!_connection || _silentSince) {
        _outgoing.clear();
        return;
    }
    for (const auto& [message, echoed] : std::exchange(_outgoing, {})) {
        _connection->Send(message, echoed);
    }
}

// Only queues; the message leaves with the next SendOutgoingCommands. Without a live connection it
// is dropped and the caller is not told.
void RoomClient::Send(std::string message, bool echoed) {
    if (!_connection || !_connection->IsConnected()) {
        return;
    }
    _outgoing.push_back({std::move(message), echoed});
}

void RoomClient::Apply(const std::string& text) {
    const auto message = Json::TryParse(text);
    // Without a room there is nothing to update, so messages still arriving after LeaveRoom are
    // ignored, "bye" among them.
    if (!message || !message->IsObject() || !_room) {
        return;
    }
    const std::string op = Text(*message, "op");
    if (op == "relay") {
        if (auto packet = Encoding::TryFromBase64(Text(*message, "data"))) {
            // Goes through the incoming conditioner, which may lose or delay it. TakeRelayPacket
            // collects it when due.
            _relayIn.Push({packet->begin(), packet->end()}, std::chrono::steady_clock::now());
        }
        return;
    }
    if (op == "bye") {
        Drop(static_cast<DisconnectCause>(Number(*message, "cause")));
        return;
    }
    if (op == "error") {
        // Nothing of the request was applied, and nobody else heard of it.
        VandorLogger::LogWarning(fmt::format("[RoomClient] The room service refused a request ({}): {}",
                                             Number(*message, "code"), Text(*message, "message")),
                                 LogCategory::Multiplayer);
        return;
    }
    if (op == "room_props") {
        ApplyRoomProperties(*message);
    } else if (op == "player_props") {
        ApplyPlayerProperties(*message);
    } else if (op == "entered") {
        ApplyPlayerEntered(*message);
    } else if (op == "left") {
        ApplyPlayerLeft(*message);
    } else if (op == "master") {
        ApplyMasterClient(*message);
    } else if (op == "room_open") {
        _room->IsOpen = Flag(*message, "value");
    } else if (op == "expected") {
        _room->ExpectedUsers = StringsOf(message->Find("users"));
    }
}

void RoomClient::ApplyRoomProperties(const Json& message) {
    RoomProperties changes;
    if (const Json* properties = message.Find("props")) {
        changes = RoomWire::DecodeProperties(*properties);
    }
    // Merged before the event, so handlers see the new state in the room. The changes passed along
    // still hold the empty values, which tells handlers what was removed.
    Merge(_room->Properties, changes);
    RoomPropertiesUpdated.Raise(changes);
}

void RoomClient::ApplyPlayerProperties(const Json& message) {
    const auto found = _room->Players.find(static_cast<int>(Number(message, "actor")));
    if (found == _room->Players.end()) {
        return;
    }
    RoomProperties changes;
    if (const Json* properties = message.Find("props")) {
        changes = RoomWire::DecodeProperties(*properties);
        Merge(found->second.Properties, changes);
    }
    if (const Json* nickname = message.Find("nickname"); nickname && nickname->IsString()) {
        found->second.Nickname = nickname->AsString();
        // A new nickname is reported among the changes under NicknameKey, but is stored in its own
        // field and not in the player's properties.
        changes[NicknameKey] = nickname->AsString();
    }
    // Handlers get a copy, because one that drops the connection would destroy the room and the
    // player in it.
    const RoomPlayer player = found->second;
    PlayerPropertiesUpdated.Raise(player, changes);
}

void RoomClient::ApplyPlayerEntered(const Json& message) {
    const Json* json = message.Find("player");
    if (!json) {
        return;
    }
    RoomPlayer player = PlayerOf(*json, _localActor);
    player.IsMasterClient = player.ActorNumber == _room->MasterClientActorNumber;
    _room->Players[player.ActorNumber] = player;
    // The player has arrived, so the place kept for them is no longer expected.
    std::erase(_room->ExpectedUsers, player.UserId);
    PlayerEnteredRoom.Raise(player);
}

void RoomClient::ApplyPlayerLeft(const Json& message) {
    const auto found = _room->Players.find(static_cast<int>(Number(message, "actor")));
    if (found == _room->Players.end()) {
        return;
    }
    // Copied before the erase, so the event can still describe a player who is gone. An inactive
    // player stays in the room's list, merely marked, and the event is raised for both cases.
    RoomPlayer player = found->second;
    player.IsInactive = Flag(message, "inactive");
    if (player.IsInactive) {
        found->second.IsInactive = true;
    } else {
        _room->Players.erase(found);
    }
    PlayerLeftRoom.Raise(player);
}

void RoomClient::ApplyMasterClient(const Json& message) {
    _room->MasterClientActorNumber = static_cast<int>(Number(message, "actor"));
    for (auto& [actor, player] : _room->Players) {
        player.IsMasterClient = actor == _room->MasterClientActorNumber;
    }
    // The flags are updated in any case, but the event is raised only when the new master is a
    // known player.
    if (const RoomPlayer* master = FindPlayer(_room->MasterClientActorNumber)) {
        const RoomPlayer copy = *master;
        MasterClientSwitched.Raise(copy);
    }
}

void RoomClient::Drop(DisconnectCause cause) {
    // A second call finds no connection and does nothing, so each connection raises Disconnected
    // at most once.
    if (!_connection) {
        return;
    }
    _connection->Close(cause);
    _connection.reset();
    _silentSince.reset();
    _room.reset();
    _incoming.clear();
    _outgoing.clear();
    _relayOut.Clear();
    _relayIn.Clear();
    // Raised last, when all state is cleared, so a handler sees a client that is out of the room
    // and can begin a new join without losing it to this cleanup.
    Disconnected.Raise(cause);
}

void RoomClient::SendRelay(std::span<const std::uint8_t> packet) {
    if (!InRoom()) {
        return;
    }
    if (_relayOut.IsActive()) {
        _relayOut.Push({packet.begin(), packet.end()}, std::chrono::steady_clock::now());
        // Sends at once whatever is already due, so a packet without delay need not wait for the
        // next Service.
        SendHeldRelayPackets();
        return;
    }
    SendRelayNow(packet);
}

void RoomClient::SendRelayNow(std::span<const std::uint8_t> packet) {
    // A simulated loss swallows relay packets too, though they never enter the outgoing queue.
    if (_silentSince) {
        return;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(packet.data()), packet.size());
    _connection->Send(Message("relay", {{"data", Json(Encoding::ToBase64Url(bytes))}}));
}

void RoomClient::SendHeldRelayPackets() {
    const auto now = std::chrono::steady_clock::now();
    while (auto packet = _relayOut.TakeDue(now)) {
        // Packets that come due outside a room are still taken off the queue, and so discarded.
        if (InRoom()) {
            SendRelayNow(*packet);
        }
    }
}

void RoomClient::SetNetworkCondition(std::optional<NetworkCondition> condition) {
    _relayOut.SetCondition(condition);
    _relayIn.SetCondition(condition);
    // Clearing the condition makes held packets due at once. They must go now, because later
    // packets skip the conditioner and would overtake them.
    SendHeldRelayPackets();
}

std::optional<std::vector<std::uint8_t>> RoomClient::TakeRelayPacket() {
    const auto now = std::chrono::steady_clock::now();
    // Moves everything due into the inbox but returns one packet, oldest first, so callers repeat
    // the call until it gives none.
    while (auto arrived = _relayIn.TakeDue(now)) {
        _relayInbox.push_back(std::move(*arrived));
    }
    if (_relayInbox.empty()) {
        return std::nullopt;
    }
    auto packet = std::move(_relayInbox.front());
    _relayInbox.pop_front();
    return packet;
}

void RoomClient::LeaveRoom(bool becomeInactive) {
    if (!InRoom()) {
        return;
    }
    _outgoing.push_back({Message("leave", {{"inactive", Json(becomeInactive)}}), false});
    // Sent right away, while the room still exists. The connection itself stays open, and without
    // a room InRoom turns false at once.
    SendOutgoingCommands();
    _room.reset();
}

void RoomClient::Disconnect() {
    // Comes before Drop, which clears the queue and would lose requests still waiting there.
    SendOutgoingCommands();
    Drop(DisconnectCause::DisconnectByClientLogic);
}

void RoomClient::SimulateConnectionLoss() {
    // A repeated call does not restart the clock, so the drop still comes ten seconds after the
    // first.
    if (_connection && !_silentSince) {
        _silentSince = std::chrono::steady_clock::now();
    }
}

bool RoomClient::IsConnected() const {
    return _connection && _connection->IsConnected();
}

bool RoomClient::InRoom() const {
    return IsConnected() && _room.has_value();
}

const RoomState* RoomClient::CurrentRoom() const {
    // Points into the client itself, so it must not be kept past a leave, a drop or a new join.
    return InRoom() ? &*_room : nullptr;
}

const RoomPlayer* RoomClient::FindPlayer(int actorNumber) const {
    // Asks only for a room, not for a live connection, so the message handlers can still look up
    // players when the link has just ended.
    if (!_room) {
        return nullptr;
    }
    const auto found = _room->Players.find(actorNumber);
    return found == _room->Players.end() ? nullptr : &found->second;
}

const RoomPlayer* RoomClient::LocalPlayer() const {
    return InRoom() ? FindPlayer(_localActor) : nullptr;
}

void RoomClient::SetRoomProperties(RoomProperties changes) {
    // Leaves the local room as it is; ApplyRoomProperties merges the change once the service
    // reports it. The other setters here also only send a request.
    Send(Message("set_room", {{"props", RoomWire::EncodeProperties(changes)}}));
}

void RoomClient::SetLocalPlayerProperties(RoomProperties changes) {
    Send(Message("set_player", {{"props", RoomWire::EncodeProperties(changes)}}));
}

void RoomClient::SetNickname(std::string nickname) {
    Send(Message("nickname", {{"value", Json(std::move(nickname))}}));
}

void RoomClient::SetRoomOpen(bool isOpen) {
    Send(Message("set_open", {{"value", Json(isOpen)}}));
}

void RoomClient::SetMasterClient(int actorNumber) {
    Send(Message("set_master", {{"actor", Json(static_cast<std::int64_t>(actorNumber))}}));
}

void RoomClient::SetExpectedUsers(std::vector<std::string> userIds) {
    Send(Message("set_expected", {{"users", Strings(userIds)}}));
}

std::optional<RoomReconnectionRecord> RoomClient::CurrentReconnectionRecord(int seconds) const {
    if (!InRoom()) {
        return std::nullopt;
    }
    // The record expires the given number of seconds from now: at timestamp 1000 with 60 seconds,
    // it holds 1060.
    return RoomReconnectionRecord{.RoomName = _room->Name,
                                  .Region = _region,
                                  .AppVersion = _appVersion,
                                  .UserId = _userId,
                                  .ExpiresAt = TrustedTime::Timestamp() + seconds};
}

std::optional<RoomReconnectionRecord> RoomClient::LoadReconnectionRecord() {
    const auto parsed = Json::TryParse(VandorStorage::GetString(ReconnectionRecordKey));
    if (!parsed || !parsed->IsObject()) {
        return std::nullopt;
    }
    // Missing fields come back empty or 0, and the expiry is not compared with the clock here, so
    // that check falls to the caller.
    return RoomReconnectionRecord{.RoomName = Text(*parsed, "room"),
                                  .Region = Text(*parsed, "region"),
                                  .AppVersion = Text(*parsed, "appVersion"),
                                  .UserId = Text(*parsed, "userId"),
                                  .ExpiresAt = Number(*parsed, "expiresAt")};
}

void RoomClient::SaveReconnectionRecord(const RoomReconnectionRecord& record) {
    // The keys must match those LoadReconnectionRecord reads, as a renamed one would come back
    // empty without any error.
    VandorStorage::SetString(ReconnectionRecordKey, Json::MakeObject({{"room", Json(record.RoomName)},
                                                                      {"region", Json(record.Region)},
                                                                      {"appVersion", Json(record.AppVersion)},
                                                                      {"userId", Json(record.UserId)},
                                                                      {"expiresAt", Json(record.ExpiresAt)}})
                                                        .Dump());
}

void RoomClient::ResetReconnectionRecord() {
    VandorStorage::DeleteKey(ReconnectionRecordKey);
}

} // namespace Corvel
