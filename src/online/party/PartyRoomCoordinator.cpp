/*
 * Puts the party's shared state into the network room and turns what comes back into events. The
 * master's room properties go out through Write; members read them with the TryGet methods or hear
 * of them through HandleRoomPropertiesUpdate. Who is present, kicked or pending is read from the
 * room at each call rather than kept here. Initialize subscribes to the service's disconnect
 * event, RegisterRoomCallbacks has to be called again for each new client, and Dispose undoes both
 * and clears the listeners.
 */
#include "online/party/PartyRoomCoordinator.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/data/Json.h"
#include "online/party/settings/PartyHostOwnedSharedSettings.h"

#include <algorithm>

namespace Corvel {
namespace {

// All or nothing: text that is no array, or a single item that is no object, voids the whole list.
// An empty array is valid and gives an empty list, which differs from nullopt.
std::optional<std::vector<Simulation::BotInfo>> ParseBots(const std::string& text) {
    const auto parsed = Json::TryParse(text);
    if (!parsed || !parsed->IsArray()) {
        return std::nullopt;
    }
    std::vector<Simulation::BotInfo> bots;
    for (const Json& item : parsed->Items()) {
        if (!item.IsObject()) {
            return std::nullopt;
        }
        // A missing or wrongly typed field does not void its bot: text falls back to empty and a
        // number to -1. So an item with SkinId "a" and TeamId "1" gives skin "a", an empty
        // nickname and team -1, as "1" is text and no integer.
        const auto text = [&](std::string_view key) {
            const Json* value = item.FindIgnoreCase(key);
            return value && value->IsString() ? value->AsString() : std::string();
        };
        const auto number = [&](std::string_view key) {
            const Json* value = item.FindIgnoreCase(key);
            return value && value->IsInteger() ? value->AsInt() : -1;
        };
        bots.push_back({.PlayerNickname = text("PlayerNickname"),
                        .SkinId = text("SkinId"),
                        .OutfitId = text("OutfitId"),
                        .TeamId = number("TeamId"),
                        .TeamSlotIndex = number("TeamSlotIndex")});
    }
    return bots;
}

// Writes the keys that ParseBots looks up; a key renamed on one side only would reach the other
// members as an empty text or -1.
std::string BotsToJson(const std::vector<Simulation::BotInfo>& bots) {
    Json list = Json::MakeArray();
    for (const auto& bot : bots) {
        list.Add(Json::MakeObject({{"PlayerNickname", Json(bot.PlayerNickname)},
                                   {"SkinId", Json(bot.SkinId)},
                                   {"OutfitId", Json(bot.OutfitId)},
                                   {"TeamId", Json(static_cast<std::int64_t>(bot.TeamId))},
                                   {"TeamSlotIndex", Json(static_cast<std::int64_t>(bot.TeamSlotIndex))}}));
    }
    return list.Dump();
}

} // namespace

// Null while the service is not there. The plain getters below turn that into a neutral answer
// such as Disconnected, an empty region or false, so they can be asked at any time.
MultiplayerRoomService* PartyRoomCoordinator::Rooms() const {
    return _roomService.TryGet().Get();
}

// Null without a service, a client or a room, which is why one check covers all three in the
// readers below. The state is not copied: use the pointer at once and do not keep it across an
// await.
const RoomState* PartyRoomCoordinator::Room() const {
    const auto* rooms = Rooms();
    return rooms && rooms->Client() ? rooms->Client()->CurrentRoom() : nullptr;
}

ConnectionState PartyRoomCoordinator::State() const {
    const auto* rooms = Rooms();
    return rooms ? rooms->State() : ConnectionState::Disconnected;
}

Ref<RoomClient> PartyRoomCoordinator::Client() const {
    const auto* rooms = Rooms();
    return rooms ? rooms->Client() : Ref<RoomClient>();
}

std::string PartyRoomCoordinator::Region() const {
    const auto* rooms = Rooms();
    return rooms ? rooms->Region() : std::string();
}

bool PartyRoomCoordinator::IsMaster() const {
    const auto* rooms = Rooms();
    return rooms && rooms->IsMaster();
}

void PartyRoomCoordinator::SetCustomRegion(std::string region) {
    if (auto* rooms = Rooms()) {
        rooms->SetCustomRegion(std::move(region));
    }
}

// Unlike the getters above, the tasks from here to Disconnect have no neutral answer to give, so
// the room service has to exist when they are called.
Task<Ref<RoomClient>> PartyRoomCoordinator::EnterRoomAsync(CancellationToken token, std::string roomName,
                                                           std::optional<std::vector<std::string>> expectedUsers,
                                                           bool canCreate) {
    return _roomService->EnterRoomAsync(std::move(token), std::move(roomName), std::move(expectedUsers), canCreate);
}

Task<> PartyRoomCoordinator::StartRegionUpdate() {
    return _roomService->StartRegionUpdate();
}

Task<> PartyRoomCoordinator::WaitForRegionUpdate() {
    return _roomService->WaitForRegionUpdate();
}

Task<bool> PartyRoomCoordinator::IsLinkAliveAsync(CancellationToken token) {
    return _roomService->IsLinkAliveAsync(std::move(token));
}

Task<> PartyRoomCoordinator::HangUpAsync() {
    return _roomService->HangUpAsync();
}

Task<> PartyRoomCoordinator::Disconnect() {
    return _roomService->Disconnect();
}

void PartyRoomCoordinator::SetReady(bool isReady) {
    if (auto* rooms = Rooms()) {
        rooms->SetReady(isReady);
    }
}

bool PartyRoomCoordinator::IsInRoom() const {
    const auto client = Client();
    return client && client->InRoom();
}

bool PartyRoomCoordinator::IsRoomOpen() const {
    const RoomState* room = Room();
    return room && room->IsOpen;
}

// The room service takes the room's own state only from its master: the other members follow what it writes.
void PartyRoomCoordinator::SetRoomOpen(bool isOpen) {
    if (IsInRoom() && IsMaster()) {
        Client()->SetRoomOpen(isOpen);
    }
}

void PartyRoomCoordinator::SetLocalPlayerAsMaster() {
    // Only the master hands the role on: a host who comes back to a room that a member holds is handed it as it
    // enters (HandlePlayerEnteredRoom), or gets it when the holder leaves.
    if (IsInRoom() && Client()->LocalPlayer() && IsMaster()) {
        Client()->SetMasterClient(Client()->LocalPlayer()->ActorNumber);
    }
}

// The right to write goes with the role: whatever this player still has to publish must go out
// before, as Write drops changes once he is no longer master.
void PartyRoomCoordinator::HandMasterTo(const RoomPlayer& player) {
    if (IsInRoom() && IsMaster()) {
        Client()->SetMasterClient(player.ActorNumber);
    }
}

// The one gate for the Publish methods that set room properties. Outside a room, or for a member
// who is not master, the changes are dropped without a word, so callers need no check of their own
// but cannot take a call as proof that something was sent.
void PartyRoomCoordinator::Write(RoomProperties changes) {
    if (IsInRoom() && IsMaster()) {
        Client()->SetRoomProperties(std::move(changes));
    }
}

void PartyRoomCoordinator::PublishStart() {
    Write({{PartyRoomKeys::Start, true}});
}

// Stores false instead of removing the key. IsStartSignalSet then answers false, and the update
// raises no start event on the other side, only the general one.
void PartyRoomCoordinator::PublishStartCalledOff() {
    Write({{PartyRoomKeys::Start, false}});
}

void PartyRoomCoordinator::PublishLoadSimulation(const PartyHostOwnedSharedSettings& settings) {
    using namespace PartyRoomKeys;
    // The settings and the load signal travel in one write, so a member who sees the signal finds
    // the values that belong to it. The casts fix the stored type, which the readers ask for by
    // name: TryGetInt looks for an int32, and the raw arena size stays an int64 for
    // TryGetArenaSizeRaw.
    Write({
        {MatchTime, static_cast<std::int32_t>(settings.MatchTime)},
        {RespawnTime, static_cast<std::int32_t>(settings.RespawnTime)},
        {AllowOwnTrailHit, settings.AllowOwnTrailHit},
        {ConstantRotationSpeedEnabled, settings.ConstantRotationSpeedEnabled},
        {ConstantRotationSpeedMultiplier, settings.ConstantRotationSpeedMultiplier},
        {TeamBattleTeamCount, static_cast<std::int32_t>(settings.TeamBattleTeamCount)},
        {TeamBattlePlayersPerTeam, static_cast<std::int32_t>(settings.TeamBattlePlayersPerTeam)},
        {TeamBattleWinPercent, static_cast<std::int32_t>(settings.TeamBattleWinPercent)},
        {TeamBattleSeats, settings.TeamBattleSeatsJson},
        {PlayerMoveSpeed, settings.PlayerMoveSpeed},
        {SpeedIncreaseOnKill, settings.SpeedIncreaseOnKill},
        {MaxSpeed, settings.MaximumPlayerSpeed},
        {EdgeSlide, settings.EdgeSlideEnabled},
        {FriendlyBotHandicap, settings.FriendlyBotHandicap},
        {HandicapAwareness, settings.HandicapAwarenessEnabled},
        {ArenaSize, settings.ArenaSizeRaw},
        {ArenaSegments, static_cast<std::int32_t>(settings.ArenaSegmentCount)},
        {ArenaName, settings.ArenaName},
        {TotalPlayers, static_cast<std::int32_t>(settings.TotalPlayers)},
        {LoadSimulation, true},
    });
}

void PartyRoomCoordinator::PublishBots(const std::vector<Simulation::BotInfo>& bots) {
    Write({{PartyRoomKeys::Bots, BotsToJson(bots)}});
}

void PartyRoomCoordinator::PublishNextRoom(const std::string& id) {
    Write({{PartyRoomKeys::NextRoom, id}});
}

void PartyRoomCoordinator::PublishGameMode(MultiplayerGameMode mode) {
    // One byte on the wire, the type that TryGetGameMode and HandleRoomPropertiesUpdate both look
    // up; a change of width has to be made in all three places.
    Write({{PartyRoomKeys::GameMode, static_cast<std::uint8_t>(mode)}});
}

void PartyRoomCoordinator::PublishReadyPing(bool active) {
    Write({{PartyRoomKeys::ReadyPing, active}});
}

// A property of the player himself and not of the room, so every member may set his own and the
// master role is not asked for.
void PartyRoomCoordinator::PublishRoomFilled() {
    if (IsInRoom()) {
        Client()->SetLocalPlayerProperties({{PartyRoomKeys::RoomFilled, true}});
    }
}

// The result tells a stored 0 from nothing stored: both leave 0 in `value`, but only the first
// returns true. The caller's earlier value is lost either way, so a default has to be applied
// after the call.
bool PartyRoomCoordinator::TryGetInt(const char* key, int& value) const {
    value = 0;
    const RoomState* room = Room();
    const auto* stored = room ? RoomValues::Find<std::int32_t>(room->Properties, key) : nullptr;
    if (stored) {
        value = *stored;
    }
    return stored != nullptr;
}

bool PartyRoomCoordinator::TryGetBool(const char* key, bool& value) const {
    value = false;
    const RoomState* room = Room();
    const auto* stored = room ? RoomValues::Find<bool>(room->Properties, key) : nullptr;
    if (stored) {
        value = *stored;
    }
    return stored != nullptr;
}

// A number may be stored as float, double or int32, so the three are tried in turn: an int32 of 5
// comes back as 5.0f. Only when none of them is found does the caller get 0 and false.
bool PartyRoomCoordinator::TryGetFloat(const char* key, float& value) const {
    value = 0.f;
    const RoomState* room = Room();
    if (!room) {
        return false;
    }
    if (const auto* stored = RoomValues::Find<float>(room->Properties, key)) {
        value = *stored;
        return true;
    }
    if (const auto* stored = RoomValues::Find<double>(room->Properties, key)) {
        value = static_cast<float>(*stored);
        return true;
    }
    if (const auto* stored = RoomValues::Find<std::int32_t>(room->Properties, key)) {
        value = static_cast<float>(*stored);
        return true;
    }
    return false;
}

bool PartyRoomCoordinator::TryGetText(const char* key, std::string& value) const {
    value.clear();
    const RoomState* room = Room();
    const auto* stored = room ? RoomValues::Find<std::string>(room->Properties, key) : nullptr;
    if (stored) {
        value = *stored;
    }
    return stored != nullptr;
}

bool PartyRoomCoordinator::TryGetTotalPlayers(int& value) const {
    return TryGetInt(PartyRoomKeys::TotalPlayers, value);
}
bool PartyRoomCoordinator::TryGetMatchTime(int& value) const {
    return TryGetInt(PartyRoomKeys::MatchTime, value);
}
bool PartyRoomCoordinator::TryGetRespawnTime(int& value) const {
    return TryGetInt(PartyRoomKeys::RespawnTime, value);
}
bool PartyRoomCoordinator::TryGetTeamBattleWinPercent(int& value) const {
    return TryGetInt(PartyRoomKeys::TeamBattleWinPercent, value);
}
bool PartyRoomCoordinator::TryGetArenaSegmentCount(int& value) const {
    return TryGetInt(PartyRoomKeys::ArenaSegments, value);
}
bool PartyRoomCoordinator::TryGetAllowOwnTrailHit(bool& value) const {
    return TryGetBool(PartyRoomKeys::AllowOwnTrailHit, value);
}
bool PartyRoomCoordinator::TryGetConstantRotationSpeedEnabled(bool& value) const {
    return TryGetBool(PartyRoomKeys::ConstantRotationSpeedEnabled, value);
}
bool PartyRoomCoordinator::TryGetEdgeSlideEnabled(bool& value) const {
    return TryGetBool(PartyRoomKeys::EdgeSlide, value);
}
bool PartyRoomCoordinator::TryGetHandicapAwarenessEnabled(bool& value) const {
    return TryGetBool(PartyRoomKeys::HandicapAwareness, value);
}
bool PartyRoomCoordinator::TryGetConstantRotationSpeedMultiplier(float& value) const {
    return TryGetFloat(PartyRoomKeys::ConstantRotationSpeedMultiplier, value);
}
bool PartyRoomCoordinator::TryGetPlayerMoveSpeed(float& value) const {
    return TryGetFloat(PartyRoomKeys::PlayerMoveSpeed, value);
}
bool PartyRoomCoordinator::TryGetSpeedIncreaseOnKill(float& value) const {
    return TryGetFloat(PartyRoomKeys::SpeedIncreaseOnKill, value);
}
bool PartyRoomCoordinator::TryGetMaxPlayerSpeed(float& value) const {
    return TryGetFloat(PartyRoomKeys::MaxSpeed, value);
}
bool PartyRoomCoordinator::TryGetFriendlyBotHandicap(float& value) const {
    return TryGetFloat(PartyRoomKeys::FriendlyBotHandicap, value);
}

// Has its own lookup because the size is written as an int64, while TryGetInt asks for an int32.
bool PartyRoomCoordinator::TryGetArenaSizeRaw(std::int64_t& value) const {
    value = 0;
    const RoomState* room = Room();
    const auto* stored = room ? RoomValues::Find<std::int64_t>(room->Properties, PartyRoomKeys::ArenaSize) : nullptr;
    if (stored) {
        value = *stored;
    }
    return stored != nullptr;
}

bool PartyRoomCoordinator::TryGetArenaName(std::string& value) const {
    return TryGetText(PartyRoomKeys::ArenaName, value);
}

bool PartyRoomCoordinator::TryGetNextRoom(std::string& value) const {
    return TryGetText(PartyRoomKeys::NextRoom, value);
}

// PaintBrawl is also what the caller gets when no mode is stored, so only the result shows whether
// the room really named it.
bool PartyRoomCoordinator::TryGetGameMode(MultiplayerGameMode& value) const {
    value = MultiplayerGameMode::PaintBrawl;
    const RoomState* room = Room();
    const auto* stored = room ? RoomValues::Find<std::uint8_t>(room->Properties, PartyRoomKeys::GameMode) : nullptr;
    if (stored) {
        value = static_cast<MultiplayerGameMode>(*stored);
    }
    return stored != nullptr;
}

// Empty text counts as no seats. It is what the settings hold outside team battle, and
// PublishLoadSimulation sends it along all the same.
bool PartyRoomCoordinator::TryGetTeamBattleSeats(std::string& value) const {
    return TryGetText(PartyRoomKeys::TeamBattleSeats, value) && !value.empty();
}

bool PartyRoomCoordinator::TryGetTeamBattleComposition(int& teamCount, int& playersPerTeam) const {
    if (TryGetInt(PartyRoomKeys::TeamBattleTeamCount, teamCount) &&
        TryGetInt(PartyRoomKeys::TeamBattlePlayersPerTeam, playersPerTeam)) {
        return true;
    }
    // Both or neither: the first lookup may already have filled teamCount, so a room with 3 teams
    // but no team size gives 0 and 0, not 3 and 0.
    teamCount = 0;
    playersPerTeam = 0;
    return false;
}

// Reads what the room holds now, so the signal can still be found after its event has passed.
// Unlike that event, it does not ask whether the local player is ready.
bool PartyRoomCoordinator::IsStartSignalSet() const {
    const RoomState* room = Room();
    return room && RoomValues::IsTrue(room->Properties, PartyRoomKeys::Start);
}

bool PartyRoomCoordinator::TryGetMasterUserId(std::string& userId) const {
    userId.clear();
    const RoomState* room = Room();
    if (!room) {
        return false;
    }
    // The master is named by actor number. That player may be absent from the list or have no user
    // id; both count as no master known, and the text stays empty.
    const auto found = room->Players.find(room->MasterClientActorNumber);
    if (found == room->Players.end() || found->second.UserId.empty()) {
        return false;
    }
    userId = found->second.UserId;
    return true;
}

// A player who is marked inactive still stands in the room's list but does not count here;
// IsUserInRoom counts him. Choose between the two by whether a held place is enough.
bool PartyRoomCoordinator::IsPlayerActiveInRoom(const std::string& userId) const {
    const RoomState* room = Room();
    if (!room || userId.empty()) {
        return false;
    }
    return std::ranges::any_of(
        room->Players, [&](const auto& entry) { return entry.second.UserId == userId && !entry.second.IsInactive; });
}

bool PartyRoomCoordinator::IsUserInRoom(const std::string& userId) const {
    const RoomState* room = Room();
    return room && std::ranges::any_of(room->Players, [&](const auto& entry) { return entry.second.UserId == userId; });
}

// Gives a copy, which stays valid after the room changes but shows the player as he was at the
// call. Inactive players are found too.
std::optional<RoomPlayer> PartyRoomCoordinator::FindPlayer(const std::string& userId) const {
    const RoomState* room = Room();
    if (!room) {
        return std::nullopt;
    }
    for (const auto& [actor, player] : room->Players) {
        if (player.UserId == userId) {
            return player;
        }
    }
    return std::nullopt;
}

std::vector<RoomPlayer> PartyRoomCoordinator::GetActivePlayersSortedByActorNumberExcludingKicked() const {
    // The room's map is ordered by actor number already.
    return PlayersExcludingKicked(/*inactive=*/false);
}

std::vector<RoomPlayer> PartyRoomCoordinator::GetInactivePlayersExcludingKicked() const {
    return PlayersExcludingKicked(/*inactive=*/true);
}

// A kicked player can still stand in the room's list, so he is filtered out of the active and the
// inactive players alike. The kick list is read once, before the walk.
std::vector<RoomPlayer> PartyRoomCoordinator::PlayersExcludingKicked(bool inactive) const {
    std::vector<RoomPlayer> players;
    const RoomState* room = Room();
    if (!room) {
        return players;
    }
    const auto kicked = PartyKickListManager::GetKickList(Client().Get());
    for (const auto& [actor, player] : room->Players) {
        if (player.IsInactive == inactive && std::ranges::find(kicked, player.UserId) == kicked.end()) {
            players.push_back(player);
        }
    }
    return players;
}

// Without a client or a local player the answer is false, and HandleRoomPropertiesUpdate then
// keeps the start signal to itself.
bool PartyRoomCoordinator::LocalPlayerIsReady() const {
    const auto client = Client();
    const RoomPlayer* local = client ? client->LocalPlayer() : nullptr;
    return local && RoomValues::IsTrue(local->Properties, PartyRoomKeys::Ready);
}

void PartyRoomCoordinator::SetExpectedUsers(const std::vector<std::string>& ids) {
    if (!IsInRoom() || !IsMaster()) {
        return;
    }
    std::vector<std::string> expected;
    for (const auto& id : ids) {
        // Whoever is in the room, even inactive, has his place and needs none kept: for A, B and C
        // with B in the room, A and C are sent. If all are in, the empty list is sent as well.
        if (!IsUserInRoom(id)) {
            expected.push_back(id);
        }
    }
    Client()->SetExpectedUsers(std::move(expected));
}

void PartyRoomCoordinator::ClearExpectedUsers() {
    if (IsInRoom() && IsMaster()) {
        Client()->SetExpectedUsers({});
    }
}

std::vector<std::string> PartyRoomCoordinator::GetPendingRemovedList() const {
    std::string text;
    if (!TryGetText(PartyRoomKeys::PendingRemoved, text)) {
        return {};
    }
    return PartyKickListManager::ListFromJson(text);
}

void PartyRoomCoordinator::PublishPendingRemoved(const std::vector<std::string>& ids) {
    Write({{PartyRoomKeys::PendingRemoved, PartyKickListManager::ListToJson(ids)}});
}

// The room holds the list as one text, so it is read, extended and written back whole. It is
// written only if something was new: with A pending, adding A and B writes A, B, while adding A
// alone writes nothing and causes no update. An id given twice goes in once, as the growing list
// is searched each time.
void PartyRoomCoordinator::AddPendingRemoved(const std::vector<std::string>& ids) {
    if (!IsInRoom() || !IsMaster() || ids.empty()) {
        return;
    }
    auto list = GetPendingRemovedList();
    bool added = false;
    for (const auto& id : ids) {
        if (std::ranges::find(list, id) == list.end()) {
            list.push_back(id);
            added = true;
        }
    }
    if (added) {
        PublishPendingRemoved(list);
    }
}

void PartyRoomCoordinator::AddPendingRemoved(const std::string& id) {
    if (!id.empty()) {
        AddPendingRemoved(std::vector<std::string>{id});
    }
}

// Taking off the last id writes an empty list and leaves the key in place. An id that was not
// pending causes no write.
void PartyRoomCoordinator::RemovePendingRemoved(const std::string& id) {
    if (!IsInRoom() || !IsMaster()) {
        return;
    }
    auto list = GetPendingRemovedList();
    if (std::erase(list, id) > 0) {
        PublishPendingRemoved(list);
    }
}

void PartyRoomCoordinator::AddKick(const std::string& userId, PartyKickReason reason) {
    if (IsInRoom() && IsMaster()) {
        PartyKickListManager::Add(Client().Get(), userId, reason);
    }
}

void PartyRoomCoordinator::RemoveKick(const std::string& userId) {
    if (IsInRoom() && IsMaster()) {
        PartyKickListManager::Remove(Client().Get(), userId);
    }
}

bool PartyRoomCoordinator::IsKicked(const std::string& userId) const {
    return IsInRoom() && PartyKickListManager::IsKicked(Client().Get(), userId);
}

PartyKickReason PartyRoomCoordinator::GetKickReason(const std::string& userId) const {
    return IsInRoom() ? PartyKickListManager::GetReason(Client().Get(), userId) : PartyKickReason::Unknown;
}

// Judges the text handed in with the signal, not the list that the room holds by now.
bool PartyRoomCoordinator::KickSignalContainsLocalPlayer(const std::string& kickJson,
                                                         const std::string& localUserId) const {
    return PartyKickListManager::ProcessKickSignal(kickJson, localUserId);
}

void PartyRoomCoordinator::KickNonReadyPlayers(std::vector<std::string>& kicked) {
    kicked.clear();
    const RoomState* room = Room();
    if (!room) {
        return;
    }
    for (const auto& [actor, player] : room->Players) {
        // The local player and inactive ones are passed over. A player who never set the ready
        // property counts as not ready.
        if (!player.IsInactive && !player.IsLocal && !RoomValues::IsTrue(player.Properties, PartyRoomKeys::Ready)) {
            kicked.push_back(player.UserId);
        }
    }
    if (!kicked.empty()) {
        // All ids go in with one call, and with nobody to kick the list is not touched.
        PartyKickListManager::Add(Client().Get(), kicked, PartyKickReason::NotReady);
    }
}

// May be called again: the flag keeps the handler from being subscribed twice. While the service
// is missing the flag stays false, so a later call can still subscribe.
void PartyRoomCoordinator::Initialize() {
    if (auto* rooms = Rooms(); rooms && !_subscribed) {
        rooms->OnClientDisconnected.Subscribe(this, &PartyRoomCoordinator::OnConnectionDropped);
        _subscribed = true;
    }
}

void PartyRoomCoordinator::RegisterRoomCallbacks() {
    // Taking the old handlers off first makes a repeated call harmless; otherwise each event of
    // the same client would arrive twice. It also means that without a client nothing stays
    // registered.
    UnregisterRoomCallbacks();
    const auto client = Client();
    if (!client) {
        return;
    }
    client->RoomPropertiesUpdated.Subscribe(this, &PartyRoomCoordinator::HandleRoomPropertiesUpdate);
    client->PlayerPropertiesUpdated.Subscribe(this, &PartyRoomCoordinator::HandlePlayerPropertiesUpdate);
    client->PlayerEnteredRoom.Subscribe(this, &PartyRoomCoordinator::OnPlayerEntered);
    client->PlayerLeftRoom.Subscribe(this, &PartyRoomCoordinator::OnPlayerLeft);
    client->MasterClientSwitched.Subscribe(this, &PartyRoomCoordinator::OnMasterSwitched);
    // Kept because the service may hold another client, or none, by the time the handlers have to
    // come off.
    _registeredClient = client;
}

void PartyRoomCoordinator::UnregisterRoomCallbacks() {
    if (!_registeredClient) {
        _registeredClient = {};
        return;
    }
    // The handlers come off the client they were put on, not off whatever Client() gives now. Each
    // line here mirrors one in RegisterRoomCallbacks, so a new event has to be added to both.
    const Ref<RoomClient> client = _registeredClient;
    client->RoomPropertiesUpdated.Unsubscribe(this, &PartyRoomCoordinator::HandleRoomPropertiesUpdate);
    client->PlayerPropertiesUpdated.Unsubscribe(this, &PartyRoomCoordinator::HandlePlayerPropertiesUpdate);
    client->PlayerEnteredRoom.Unsubscribe(this, &PartyRoomCoordinator::OnPlayerEntered);
    client->PlayerLeftRoom.Unsubscribe(this, &PartyRoomCoordinator::OnPlayerLeft);
    client->MasterClientSwitched.Unsubscribe(this, &PartyRoomCoordinator::OnMasterSwitched);
    _registeredClient = {};
}

void PartyRoomCoordinator::Dispose() {
    UnregisterRoomCallbacks();
    if (_subscribed) {
        // The service may be gone already at this point, and then there is nothing to unsubscribe
        // from. The flag falls in either case, so Initialize can subscribe afresh.
        if (const auto rooms = ServiceController::TryGet<MultiplayerRoomService>()) {
            rooms->OnClientDisconnected.Unsubscribe(this, &PartyRoomCoordinator::OnConnectionDropped);
        }
        _subscribed = false;
    }
    // Drops the listeners of this object's own events, so none is called after disposal. An event
    // added to the class belongs in this list too.
    for (auto* event : std::initializer_list<Detail::EventBase*>{
             &OnClientDisconnected, &OnPlayerEnteredRoomReceived, &OnPlayerLeftRoomReceived, &OnKickSignalReceived,
             &OnStartSignalReceived, &OnLoadSimulationSignalReceived, &OnBotsUpdated, &OnNextRoomUpdated,
             &OnReadyPingSignalReceived, &OnPendingRemovedSignalReceived, &OnGameModeUpdated, &OnRoomPropertiesUpdated,
             &OnPlayerReadyChanged, &OnPlayerVisualPropertiesChanged, &OnMasterClientSwitchedReceived}) {
        event->Clear();
    }
}

// One update can carry several properties. Each raises its own event in the order written here,
// whatever their order in the update; keys that did not change are not looked at.
void PartyRoomCoordinator::HandleRoomPropertiesUpdate(const RoomProperties& changed) {
    using namespace PartyRoomKeys;
    // The mode goes first, so its event is out before that of a start or a load in the same
    // update.
    if (const auto* mode = RoomValues::Find<std::uint8_t>(changed, GameMode)) {
        OnGameModeUpdated.Raise(static_cast<MultiplayerGameMode>(*mode));
    }
    if (const auto* kick = RoomValues::Find<std::string>(changed, Kick)) {
        OnKickSignalReceived.Raise(*kick);
    }
    // A member who is not ready gets no start event, even though the room's start property is set
    // for him as well.
    if (RoomValues::IsTrue(changed, Start) && LocalPlayerIsReady()) {
        OnStartSignalReceived.Raise();
    }
    if (RoomValues::IsTrue(changed, LoadSimulation)) {
        OnLoadSimulationSignalReceived.Raise();
    }
    if (const auto* bots = RoomValues::Find<std::string>(changed, Bots)) {
        // A list that does not parse raises nothing, so listeners keep the bots they had instead
        // of getting an empty list.
        if (auto parsed = ParseBots(*bots)) {
            OnBotsUpdated.Raise(*parsed);
        } else {
            VandorLogger::LogWarning("[PartyRoomCoordinator] Ignoring a bot list that does not parse",
                                     LogCategory::Multiplayer);
        }
    }
    if (const auto* nextRoom = RoomValues::Find<std::string>(changed, NextRoom)) {
        OnNextRoomUpdated.Raise(*nextRoom);
    }
    // Raised for false as well, since listeners need the end of a ping as much as its start. Start
    // and LoadSimulation above are raised for true only.
    if (changed.contains(ReadyPing)) {
        OnReadyPingSignalReceived.Raise(RoomValues::IsTrue(changed, ReadyPing));
    }
    if (const auto* pending = RoomValues::Find<std::string>(changed, PendingRemoved)) {
        OnPendingRemovedSignalReceived.Raise(*pending);
    }
    // Follows every update, after the specific events. A change of MatchTime alone, for example,
    // raises this one and no other.
    OnRoomPropertiesUpdated.Raise();
}

void PartyRoomCoordinator::HandlePlayerPropertiesUpdate(const RoomPlayer& player, const RoomProperties& changed) {
    using namespace PartyRoomKeys;
    // Tests for the key and not its value, so a player who takes his ready back is reported too,
    // with false.
    if (changed.contains(Ready)) {
        OnPlayerReadyChanged.Raise(player, RoomValues::IsTrue(changed, Ready));
    }
    // Skin, outfit and nickname changed together raise a single event, and the listener reads the
    // new look from the player.
    if (changed.contains(Skin) || changed.contains(Outfit) || changed.contains(RoomClient::NicknameKey)) {
        OnPlayerVisualPropertiesChanged.Raise(player);
    }
}

// This handler hangs on the room service and not on a client, so RegisterRoomCallbacks does not
// touch it. The three below hang on the client; passing their events on lets listeners subscribe
// here once while the client underneath is replaced.
void PartyRoomCoordinator::OnConnectionDropped(DisconnectCause cause) {
    OnClientDisconnected.Raise(cause);
}

void PartyRoomCoordinator::OnPlayerEntered(const RoomPlayer& player) {
    OnPlayerEnteredRoomReceived.Raise(player);
}

void PartyRoomCoordinator::OnPlayerLeft(const RoomPlayer& player) {
    OnPlayerLeftRoomReceived.Raise(player);
}

void PartyRoomCoordinator::OnMasterSwitched(const RoomPlayer& player) {
    OnMasterClientSwitchedReceived.Raise(player);
}

} // namespace Corvel
