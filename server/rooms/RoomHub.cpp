#include "server/rooms/RoomHub.h"

#include "engine/data/Utf.h"
#include "server/core/Crypto.h"
#include "server/core/Names.h"
#include "server/rooms/RoomRelay.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Corvel::Server {

using Json = nlohmann::json;

namespace {

// The room service's own codes, which the game knows by these numbers.
constexpr int OperationNotAllowed = -3;
constexpr int InvalidOperation = -2;
/// A user asked for more than its share, and the service for more than it holds: the game tells its player that the
/// servers are busy.
constexpr int OperationLimitReached = 32743;
constexpr int ServerFull = 32762;
constexpr int FoundActiveJoiner = 32746;
constexpr int RejoinerNotFound = 32748;
constexpr int FoundInactiveJoiner = 32749;
constexpr int PluginMismatch = 32751;
constexpr int CustomAuthenticationFailed = 32755;
constexpr int InvalidRegion = 32756;
constexpr int GameDoesNotExist = 32758;
constexpr int GameClosed = 32764;
constexpr int GameFull = 32765;
// The disconnect causes that the game knows.
constexpr int CauseCustomAuthenticationFailed = 10;
constexpr int CauseInvalidRegion = 13;

constexpr int MaxPlayersLimit = 32;
constexpr int MaxTtlSeconds = 600;
constexpr int MaxNameLength = 128;
/// The properties of a room and of each of its players, as written out. With them all, what a joiner is sent still
/// fits into one message.
constexpr std::size_t MaxPropertiesBytes = 64 * 1024;
/// Copying and writing a value recurse, so a peer must not choose how deep its messages go.
constexpr int MaxDepth = 32;

/// Nothing for text that is no JSON, or nested deeper than a message of the game's ever is.
Json Parse(const std::string& text) {
    bool isTooDeep = false;
    const auto limitDepth = [&](int depth, Json::parse_event_t event, const Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        isTooDeep = isTooDeep || (opens && depth >= MaxDepth);
        return !isTooDeep;
    };
    Json message = Json::parse(text, limitDepth, false);
    return isTooDeep ? Json() : message;
}

/// A peer's text cut to a length, on a whole character: a cut one cannot be written out again.
std::string Shortened(std::string_view text) {
    return Utf::Truncate16(text, MaxNameLength);
}

/// The room's property that lists the bots which fill its seats, each with a name: a text of JSON, as the game
/// writes it, which travels as ["s", text].
constexpr const char* BotsKey = "bots";

/// Cleans each text in the value, and in what it holds, as names are cleaned.
bool CleanTexts(Json& value) {
    if (value.is_string()) {
        auto clean = Names::Clean(value.get_ref<const std::string&>());
        const bool changed = clean != value.get_ref<const std::string&>();
        value = std::move(clean);
        return changed;
    }
    bool changed = false;
    if (value.is_structured()) {
        for (auto& item : value) {
            changed = CleanTexts(item) || changed;
        }
    }
    return changed;
}

/// A change of the room's bots names them as every name reaches the members: without what would hide or reverse the
/// text beside them.
void CleanBotNames(Json& changes) {
    const auto bots = changes.find(BotsKey);
    if (bots == changes.end() || !bots->is_array() || bots->size() != 2 || !(*bots)[1].is_string()) {
        return;
    }
    Json list = Parse((*bots)[1].get<std::string>());
    if (list.is_structured() && CleanTexts(list)) {
        (*bots)[1] = list.dump();
    }
}

std::string Text(const Json& message, const char* key) {
    const auto found = message.find(key);
    return found != message.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int Number(const Json& message, const char* key, int fallback = 0) {
    const auto found = message.find(key);
    return found != message.end() && found->is_number_integer() ? found->get<int>() : fallback;
}

bool Flag(const Json& message, const char* key) {
    const auto found = message.find(key);
    return found != message.end() && found->is_boolean() && found->get<bool>();
}

/// The users that a room keeps seats for; none when the list holds more than the largest room does.
std::optional<std::vector<std::string>> ExpectedUsers(const Json& message, const char* key) {
    std::vector<std::string> users;
    const auto found = message.find(key);
    if (found == message.end() || !found->is_array()) {
        return users;
    }
    for (const auto& item : *found) {
        if (item.is_string()) {
            users.push_back(item.get<std::string>());
        }
    }
    const bool fits = std::ssize(users) <= MaxPlayersLimit &&
                      std::ranges::all_of(users, [](const std::string& id) { return std::ssize(id) <= MaxNameLength; });
    return fits ? std::optional(std::move(users)) : std::nullopt;
}

/// Lays the changes over the properties: null removes a key. False, and nothing changed, when the changes or the
/// properties would outgrow their share of a message.
bool Merge(Json& properties, const Json& changes) {
    if (changes.dump().size() > MaxPropertiesBytes) {
        return false;
    }
    Json merged = properties;
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null()) {
            merged.erase(key);
        } else {
            merged[key] = value;
        }
    }
    if (merged.dump().size() > MaxPropertiesBytes) {
        return false;
    }
    properties = std::move(merged);
    return true;
}

/// What only the room's master may do: the room's properties carry its start, its match's settings and bots, its
/// next room and its kicks; the others close it and keep seats. Each member writes its own player's properties.
bool IsMastersOperation(const std::string& op) {
    return op == "set_room" || op == "set_open" || op == "set_expected" || op == "set_master";
}

std::string Error(int code, const std::string& text) {
    return Json{{"op", "error"}, {"code", code}, {"message", text}}.dump();
}

} // namespace

struct RoomHub::Peer {
    int Id = 0;
    std::shared_ptr<RoomPeer> Link;
    Clock::time_point ConnectedAt;
    Clock::time_point LastHeard;
    std::string UserId;
    bool Authenticated = false;
    /// What its sign-in's session showed of the account's standing.
    Standing::Level Level = Standing::Level::None;
    std::string RoomName;
    int Actor = 0;
};

struct RoomHub::Room {
    struct Player {
        std::string UserId;
        std::string Nickname;
        Json Properties = Json::object();
        bool Inactive = false;
        int PeerId = 0;
        Clock::time_point InactiveSince;
        int PlayerTtl = 0;
    };

    std::string Name;
    /// The user whose join made it, and when.
    std::string Creator;
    Clock::time_point Created;
    /// The creator's standing when it made the room.
    Standing::Level CreatorLevel = Standing::Level::None;
    bool Open = true;
    int MaxPlayers = 0;
    int PlayerTtl = 0;
    int EmptyTtl = 0;
    int Master = 0;
    int NextActor = 1;
    Json Properties = Json::object();
    std::vector<std::string> Expected;
    std::map<int, Player> Players;
    std::optional<Clock::time_point> EmptySince;
    /// The relay of the match that the room plays, from its first packet on.
    std::unique_ptr<RoomRelay> Relay;

    Player* FindUser(const std::string& userId) {
        for (auto& [actor, player] : Players) {
            if (player.UserId == userId) {
                return &player;
            }
        }
        return nullptr;
    }

    int ActorOf(const std::string& userId) const {
        for (const auto& [actor, player] : Players) {
            if (player.UserId == userId) {
                return actor;
            }
        }
        return 0;
    }

    Json PlayerJson(int actor) const {
        const Player& player = Players.at(actor);
        return Json{{"actor", actor},
                    {"userId", player.UserId},
                    {"nickname", player.Nickname},
                    {"inactive", player.Inactive},
                    {"props", player.Properties}};
    }

    Json Snapshot() const {
        Json players = Json::array();
        for (const auto& [actor, player] : Players) {
            players.push_back(PlayerJson(actor));
        }
        return Json{{"name", Name},        {"open", Open},         {"maxPlayers", MaxPlayers}, {"master", Master},
                    {"props", Properties}, {"expected", Expected}, {"players", players}};
    }

    bool HasActivePlayers() const {
        return std::ranges::any_of(Players, [](const auto& entry) { return !entry.second.Inactive; });
    }
};

RoomHub::RoomHub(std::string region, Authenticator authenticate, TimeSource now, HomeBook homes, std::size_t mostRooms)
    : _region(std::move(region)),
      _authenticate(std::move(authenticate)),
      _mostRooms(mostRooms),
      _now(std::move(now)),
      _homes(std::move(homes)) {}

bool RoomHub::HasHomes() const {
    return _homes.FindElsewhere && _homesOpen.load(std::memory_order_acquire);
}

bool RoomHub::MayWait(const std::string& message) const {
    return HasHomes() && message.find("join") != std::string::npos;
}

RoomHub::~RoomHub() = default;

int RoomHub::Connected(std::shared_ptr<RoomPeer> link) {
    const std::lock_guard lock(_mutex);
    const int id = _nextPeer++;
    auto peer = std::make_unique<Peer>();
    peer->Id = id;
    peer->Link = std::move(link);
    peer->ConnectedAt = Clock::now();
    peer->LastHeard = peer->ConnectedAt;
    _peers[id] = std::move(peer);
    return id;
}

RoomHub::Room* RoomHub::RoomOf(const Peer& peer) {
    const auto found = _rooms.find(peer.RoomName);
    return found == _rooms.end() ? nullptr : found->second.get();
}

/// Copied to each member's queue under the hub's lock, which keeps every member's messages in the room's order. Beside
/// six members writing 60 KB changes at 1 MiB a second each to rooms of four, another member's ping kept its p99 of
/// 2.8 ms, so the copies stay here.
void RoomHub::Broadcast(const Room& room, const std::string& message) {
    _sentOn += message.size();
    for (const auto& [actor, player] : room.Players) {
        if (player.Inactive) {
            continue;
        }
        if (const auto found = _peers.find(player.PeerId); found != _peers.end()) {
            found->second->Link->Deliver(message);
        }
    }
}

void RoomHub::ChooseMaster(Room& room) {
    const auto current = room.Players.find(room.Master);
    if (current != room.Players.end() && !current->second.Inactive) {
        return;
    }
    for (const auto& [actor, player] : room.Players) {
        if (!player.Inactive) {
            room.Master = actor;
            Broadcast(room, Json{{"op", "master"}, {"actor", actor}}.dump());
            return;
        }
    }
}

void RoomHub::Received(int peerId, const std::string& text) {
    const Json message = Parse(text);
    if (message.is_object() && Text(message, "op") == "auth") {
        SignIn(peerId, &message);
        return;
    }
    const bool joins = HasHomes() && message.is_object() && Text(message, "op") == "join";
    const std::string room = joins ? Text(message, "room") : std::string();
    if (joins && SentElsewhere(peerId, room)) {
        return;
    }
    bool created = false;
    {
        const std::lock_guard lock(_mutex);
        const auto found = _peers.find(peerId);
        if (found == _peers.end()) {
            return;
        }
        Peer& peer = *found->second;
        peer.LastHeard = Clock::now();
        if (!message.is_object()) {
            peer.Link->Deliver(Error(InvalidOperation, "Not a message"));
            return;
        }
        const bool existed = _rooms.contains(room);
        _sentOn = 0;
        Handle(peer, Text(message, "op"), &message);
        created = joins && !existed && _rooms.contains(room);
        if (peer.Authenticated && !SpendSentOn(peer.UserId, _sentOn)) {
            // Faster than any lobby changes: the member is dropped before its room's members drown in its changes.
            peer.Link->Deliver(Error(InvalidOperation, "The member's changes came too fast"));
            peer.Link->Close();
        }
    }
    if (!created) {
        return;
    }
    // A room that the creation ended first.
    std::vector<std::string> ended;
    {
        const std::lock_guard lock(_mutex);
        ended.swap(_ended);
    }
    if (_homes.Forget) {
        for (const auto& name : ended) {
            _homes.Forget(name);
        }
    }
    _homes.Record(room);
}

bool RoomHub::Allowance::Refill(Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - Since).count();
    Since = now;
    Creations = std::min<double>(MostRoomsOfUser, Creations + seconds / CreationInterval.count());
    Lookups = std::min<double>(LookupsAtOnce, Lookups + seconds / LookupInterval.count());
    SentOn = std::min(MostSentOnAtOnce, SentOn + seconds * SentOnPerSecond);
    return Creations >= MostRoomsOfUser && Lookups >= LookupsAtOnce && SentOn >= MostSentOnAtOnce;
}

RoomHub::Allowance& RoomHub::AllowanceOf(const std::string& userId) {
    const auto now = Now();
    auto [entry, added] = _allowances.try_emplace(userId);
    if (added) {
        entry->second.Since = now;
    }
    entry->second.Refill(now);
    return entry->second;
}

bool RoomHub::Allow(const std::string& userId, double Allowance::* kind) {
    Allowance& allowance = AllowanceOf(userId);
    if (allowance.*kind < 1.) {
        return false;
    }
    allowance.*kind -= 1.;
    return true;
}

bool RoomHub::SpendSentOn(const std::string& userId, std::size_t bytes) {
    if (bytes == 0) {
        return true;
    }
    Allowance& allowance = AllowanceOf(userId);
    allowance.SentOn -= static_cast<double>(bytes);
    return allowance.SentOn >= 0.;
}

bool RoomHub::MakeRoomFor(const std::string& userId) {
    if (const auto made = _roomsOfUser.find(userId); made == _roomsOfUser.end() || made->second < MostRoomsOfUser) {
        return true;
    }
    std::vector<std::map<std::string, std::unique_ptr<Room>>::iterator> own;
    for (auto entry = _rooms.begin(); entry != _rooms.end(); ++entry) {
        if (entry->second->Creator == userId) {
            own.push_back(entry);
        }
    }
    if (std::ssize(own) < MostRoomsOfUser) {
        return true;
    }
    // The oldest that nobody plays in: its seats were only kept for players who may come back.
    std::erase_if(own, [](const auto& entry) { return entry->second->HasActivePlayers(); });
    if (own.empty()) {
        return false;
    }
    const auto oldest = std::ranges::min_element(own, {}, [](const auto& entry) { return entry->second->Created; });
    End(*oldest);
    return true;
}

std::map<std::string, std::unique_ptr<RoomHub::Room>>::iterator
RoomHub::Erase(std::map<std::string, std::unique_ptr<Room>>::iterator room) {
    if (const auto made = _roomsOfUser.find(room->second->Creator); made != _roomsOfUser.end() && --made->second <= 0) {
        _roomsOfUser.erase(made);
    }
    return _rooms.erase(room);
}

void RoomHub::End(std::map<std::string, std::unique_ptr<Room>>::iterator room) {
    _ended.push_back(room->first);
    Erase(room);
}

std::map<std::string, std::unique_ptr<RoomHub::Room>>::iterator RoomHub::RoomThatGivesWay(Standing::Level creator) {
    auto chosen = _rooms.end();
    for (auto entry = _rooms.begin(); entry != _rooms.end(); ++entry) {
        const Room& room = *entry->second;
        if (room.CreatorLevel > creator || room.HasActivePlayers()) {
            continue;
        }
        if (chosen == _rooms.end() || room.CreatorLevel < chosen->second->CreatorLevel ||
            (room.CreatorLevel == chosen->second->CreatorLevel && room.Created < chosen->second->Created)) {
            chosen = entry;
        }
    }
    return chosen;
}

bool RoomHub::SentElsewhere(int peerId, const std::string& room) {
    std::shared_ptr<RoomPeer> link;
    {
        const std::lock_guard lock(_mutex);
        const auto found = _peers.find(peerId);
        if (room.empty() || found == _peers.end() || !found->second->Authenticated || _rooms.contains(room)) {
            return false;
        }
        link = found->second->Link;
        if (!Allow(found->second->UserId, &Allowance::Lookups)) {
            link->Deliver(Error(OperationLimitReached, "Too many rooms were asked for; wait a moment"));
            return true;
        }
    }
    // Outside the lock: no other room waits on the database.
    const auto home = _homes.FindElsewhere(room);
    if (!home) {
        return false;
    }
    link->Deliver(Json{{"op", "elsewhere"}, {"room", room}, {"address", home->Address}, {"pin", home->Pin}}.dump());
    return true;
}

/// The session is checked with the backend outside the hub's lock, so that no other room waits on its database.
void RoomHub::SignIn(int peerId, const void* raw) {
    const Json& message = *static_cast<const Json*>(raw);
    const auto parameters = message.find("params");
    const bool hasParameters = parameters != message.end() && parameters->is_object();
    const std::string userId = Text(message, "userId");
    const std::string claimed = hasParameters ? Text(*parameters, "userId") : std::string();
    const std::string token = hasParameters ? Text(*parameters, "token") : std::string();
    const std::string region = Text(message, "region");
    std::shared_ptr<RoomPeer> link;
    {
        const std::lock_guard lock(_mutex);
        const auto found = _peers.find(peerId);
        if (found == _peers.end()) {
            return;
        }
        found->second->LastHeard = Clock::now();
        link = found->second->Link;
    }
    if (!region.empty() && region != _region) {
        link->Deliver(Error(InvalidRegion, "This service serves region " + _region));
        link->Deliver(Json{{"op", "bye"}, {"cause", CauseInvalidRegion}}.dump());
        link->Close();
        return;
    }
    const auto level = userId.empty() || claimed != userId || token.empty()
                           ? std::nullopt
                           : _authenticate(userId, token, link->Source());
    if (!level) {
        link->Deliver(Error(CustomAuthenticationFailed, "The session does not belong to that user"));
        link->Deliver(Json{{"op", "bye"}, {"cause", CauseCustomAuthenticationFailed}}.dump());
        link->Close();
        return;
    }
    const std::lock_guard lock(_mutex);
    const auto found = _peers.find(peerId);
    if (found == _peers.end()) {
        return;
    }
    found->second->UserId = userId;
    found->second->Authenticated = true;
    found->second->Level = *level;
    link->SignedIn(userId, *level);
    link->Deliver(R"({"op":"authed"})");
}

void RoomHub::Handle(Peer& peer, const std::string& op, const void* raw) {
    const Json& message = *static_cast<const Json*>(raw);
    if (op == "ping") {
        peer.Link->Deliver(R"({"op":"pong"})");
        return;
    }
    if (op == "regions") {
        peer.Link->Deliver(Json{{"op", "regions"}, {"regions", {_region}}}.dump());
        return;
    }
    if (!peer.Authenticated) {
        peer.Link->Deliver(Error(OperationNotAllowed, "Authenticate first"));
        return;
    }
    if (op == "join") {
        Join(peer, raw);
        return;
    }
    Room* room = RoomOf(peer);
    if (!room || !room->Players.contains(peer.Actor)) {
        peer.Link->Deliver(Error(OperationNotAllowed, "Not in a room"));
        return;
    }
    auto& player = room->Players.at(peer.Actor);
    if (IsMastersOperation(op) && room->Master != peer.Actor) {
        peer.Link->Deliver(Error(OperationNotAllowed, "Only the room's host may do that"));
        return;
    }
    if (op == "set_room") {
        const auto found = message.find("props");
        if (found != message.end() && found->is_object()) {
            Json changes = *found;
            CleanBotNames(changes);
            if (!Merge(room->Properties, changes)) {
                peer.Link->Deliver(Error(InvalidOperation, "The room's properties would grow too large"));
                return;
            }
            Broadcast(*room, Json{{"op", "room_props"}, {"props", changes}}.dump());
        }
    } else if (op == "set_player") {
        const auto changes = message.find("props");
        if (changes != message.end() && changes->is_object()) {
            if (!Merge(player.Properties, *changes)) {
                peer.Link->Deliver(Error(InvalidOperation, "The player's properties would grow too large"));
                return;
            }
            Broadcast(*room, Json{{"op", "player_props"}, {"actor", peer.Actor}, {"props", *changes}}.dump());
        }
    } else if (op == "nickname") {
        player.Nickname = Shortened(Names::Clean(Text(message, "value")));
        Broadcast(*room, Json{{"op", "player_props"}, {"actor", peer.Actor}, {"nickname", player.Nickname}}.dump());
    } else if (op == "set_open") {
        room->Open = Flag(message, "value");
        Broadcast(*room, Json{{"op", "room_open"}, {"value", room->Open}}.dump());
    } else if (op == "set_master") {
        const int actor = Number(message, "actor");
        const auto target = room->Players.find(actor);
        if (target == room->Players.end() || target->second.Inactive) {
            peer.Link->Deliver(Error(OperationNotAllowed, "The host hands its role only to an active player"));
            return;
        }
        room->Master = actor;
        Broadcast(*room, Json{{"op", "master"}, {"actor", actor}}.dump());
    } else if (op == "set_expected") {
        auto users = ExpectedUsers(message, "users");
        if (!users) {
            peer.Link->Deliver(Error(InvalidOperation, "A room keeps seats for no more users than it holds"));
            return;
        }
        room->Expected = std::move(*users);
        Broadcast(*room, Json{{"op", "expected"}, {"users", room->Expected}}.dump());
    } else if (op == "leave") {
        Leave(peer, Flag(message, "inactive"));
    } else if (op == "relay") {
        Relay(peer, *room, raw);
    } else {
        peer.Link->Deliver(Error(InvalidOperation, "Unknown operation " + Shortened(op)));
    }
}

void RoomHub::Join(Peer& peer, const void* raw) {
    const Json& message = *static_cast<const Json*>(raw);
    const std::string name = Text(message, "room");
    const bool rejoin = Flag(message, "rejoin");
    const bool create = Flag(message, "create");
    const std::string plugin = Text(message, "plugin");
    // A room's name reaches its invited players, and is an id as the game makes it, never text to read.
    if (!Names::IsId(name) || std::ssize(name) > MaxNameLength) {
        peer.Link->Deliver(Error(InvalidOperation, "A room needs a name of letters, digits and -_.:"));
        return;
    }
    if (!plugin.empty() && plugin != PluginName) {
        peer.Link->Deliver(Error(PluginMismatch, "This service runs no such plugin"));
        return;
    }
    if (!peer.RoomName.empty()) {
        Leave(peer, false);
    }
    auto found = _rooms.find(name);
    if (found == _rooms.end()) {
        if (!create) {
            peer.Link->Deliver(Error(GameDoesNotExist, "No such room"));
            return;
        }
        auto expected = ExpectedUsers(message, "expected");
        if (!expected) {
            peer.Link->Deliver(Error(InvalidOperation, "A room keeps seats for no more users than it holds"));
            return;
        }
        // What a room costs the server is bounded for each user and in all, before it is made.
        const auto level = peer.Level;
        if (_rooms.size() >= _mostRooms && RoomThatGivesWay(level) == _rooms.end()) {
            peer.Link->Deliver(Error(ServerFull, "The service holds all the rooms that it can"));
            return;
        }
        if (!Allow(peer.UserId, &Allowance::Creations) || !MakeRoomFor(peer.UserId)) {
            peer.Link->Deliver(Error(OperationLimitReached, "Too many rooms were made; wait a moment"));
            return;
        }
        if (_rooms.size() >= _mostRooms) {
            End(RoomThatGivesWay(level));
        }
        auto room = std::make_unique<Room>();
        room->Name = name;
        room->Creator = peer.UserId;
        room->Created = Now();
        room->CreatorLevel = level;
        room->MaxPlayers = std::clamp(Number(message, "maxPlayers", MaxPlayersLimit), 1, MaxPlayersLimit);
        room->PlayerTtl = std::clamp(Number(message, "playerTtl"), 0, MaxTtlSeconds);
        room->EmptyTtl = std::clamp(Number(message, "emptyTtl"), 0, MaxTtlSeconds);
        room->Expected = std::move(*expected);
        found = _rooms.emplace(name, std::move(room)).first;
        ++_roomsOfUser[peer.UserId];
    }
    Room& room = *found->second;
    Room::Player* seat = room.FindUser(peer.UserId);
    int actor = 0;
    if (rejoin) {
        if (!seat) {
            peer.Link->Deliver(Error(RejoinerNotFound, "No seat of this user in the room"));
            return;
        }
        if (!seat->Inactive) {
            peer.Link->Deliver(Error(FoundActiveJoiner, "This user is in the room already"));
            return;
        }
        actor = room.ActorOf(peer.UserId);
        seat->Inactive = false;
        seat->PeerId = peer.Id;
    } else {
        if (seat) {
            peer.Link->Deliver(
                Error(seat->Inactive ? FoundInactiveJoiner : FoundActiveJoiner, "This user holds a seat in the room"));
            return;
        }
        const bool expected = std::ranges::find(room.Expected, peer.UserId) != room.Expected.end();
        if (!room.Open && !expected) {
            peer.Link->Deliver(Error(GameClosed, "The room is closed"));
            return;
        }
        const auto reserved = std::ranges::count_if(
            room.Expected, [&](const std::string& id) { return id != peer.UserId && room.FindUser(id) == nullptr; });
        if (static_cast<int>(room.Players.size() + reserved) >= room.MaxPlayers) {
            peer.Link->Deliver(Error(GameFull, "The room is full"));
            return;
        }
        actor = room.NextActor++;
        Room::Player player;
        player.UserId = peer.UserId;
        player.PeerId = peer.Id;
        room.Players[actor] = std::move(player);
        std::erase(room.Expected, peer.UserId);
    }
    room.Players[actor].PlayerTtl = room.PlayerTtl;
    room.EmptySince.reset();
    peer.RoomName = name;
    peer.Actor = actor;
    if (room.Master == 0) {
        room.Master = actor;
    }
    const std::string joined = Json{{"op", "joined"}, {"actor", actor}, {"room", room.Snapshot()}}.dump();
    peer.Link->Deliver(joined);
    const std::string entered = Json{{"op", "entered"}, {"player", room.PlayerJson(actor)}}.dump();
    _sentOn += joined.size() + entered.size();
    for (const auto& [other, player] : room.Players) {
        if (other != actor && !player.Inactive) {
            if (const auto link = _peers.find(player.PeerId); link != _peers.end()) {
                link->second->Link->Deliver(entered);
            }
        }
    }
    // Only after its answer: a player who takes back its seat in a room whose host is away may become the host, and
    // the news of that must not arrive where the player waits for the room itself.
    ChooseMaster(room);
}

void RoomHub::Relay(Peer& peer, Room& room, const void* raw) {
    const Json& message = *static_cast<const Json*>(raw);
    const auto bytes = Crypto::DecodeBase64Url(Text(message, "data"));
    if (!bytes) {
        return;
    }
    if (room.Relay && !room.Relay->Knows(peer.Id)) {
        // What reached the relay before a newcomer is read before it: a goodbye just ahead may have let the match go,
        // and the newcomer then opens the room's next one rather than take up the match that ended.
        room.Relay->Update(0);
        if (room.Relay->IsAbandoned()) {
            room.Relay.reset();
        }
    }
    if (!room.Relay) {
        std::vector<std::string> active;
        std::vector<std::string> away;
        for (const auto& [actor, player] : room.Players) {
            (player.Inactive ? away : active).push_back(player.UserId);
        }
        room.Relay = std::make_unique<RoomRelay>(room.Name, active, away);
    }
    const std::shared_ptr<RoomPeer> link = peer.Link;
    const bool kept = room.Relay->Received(
        peer.Id, peer.UserId, Lockstep::Bytes(bytes->begin(), bytes->end()), [link](const Lockstep::Bytes& packet) {
            const std::string_view text(reinterpret_cast<const char*>(packet.data()), packet.size());
            link->Deliver(Json{{"op", "relay"}, {"data", Crypto::EncodeBase64Url(text)}}.dump());
        });
    if (!kept) {
        // Faster or larger than any client sends: the member is dropped before it can pile up the server's memory.
        link->Deliver(Error(InvalidOperation, "The match's packets came too fast"));
        link->Close();
    }
}

void RoomHub::UpdateRelays(std::chrono::microseconds elapsed) {
    const std::lock_guard lock(_mutex);
    for (auto& [name, room] : _rooms) {
        if (!room->Relay) {
            continue;
        }
        room->Relay->Update(elapsed.count());
        if (room->Relay->IsAbandoned()) {
            room->Relay.reset();
        }
    }
}

void RoomHub::Leave(Peer& peer, bool becomeInactive) {
    Room* room = RoomOf(peer);
    const int actor = peer.Actor;
    peer.RoomName.clear();
    peer.Actor = 0;
    if (!room || !room->Players.contains(actor)) {
        return;
    }
    auto& player = room->Players.at(actor);
    if (room->Relay) {
        room->Relay->Disconnected(peer.Id, peer.UserId);
    }
    const bool keepsSeat = becomeInactive && player.PlayerTtl > 0;
    if (keepsSeat) {
        player.Inactive = true;
        player.PeerId = 0;
        player.InactiveSince = Now();
    } else {
        room->Players.erase(actor);
    }
    Broadcast(*room, Json{{"op", "left"}, {"actor", actor}, {"inactive", keepsSeat}}.dump());
    ChooseMaster(*room);
    if (!room->HasActivePlayers()) {
        room->EmptySince = Now();
    }
}

void RoomHub::Disconnected(int peerId) {
    const std::lock_guard lock(_mutex);
    const auto found = _peers.find(peerId);
    if (found == _peers.end()) {
        return;
    }
    // A connection that drops keeps its seat for the player's time to live.
    Leave(*found->second, true);
    _peers.erase(found);
}

void RoomHub::Sweep() {
    std::vector<std::string> ended;
    {
        const std::lock_guard lock(_mutex);
        SweepLocked(ended);
        ended.insert(ended.end(), _ended.begin(), _ended.end());
        _ended.clear();
    }
    if (HasHomes()) {
        for (const auto& room : ended) {
            _homes.Forget(room);
        }
        _homes.KeepAlive();
    }
}

void RoomHub::SweepLocked(std::vector<std::string>& ended) {
    std::vector<std::shared_ptr<RoomPeer>> silent;
    // A connection's silence is timed as its client times its keep-alives; the seats and rooms that outlast a
    // connection, by the hub's own clock.
    const auto heardBy = Clock::now();
    const auto now = Now();
    for (const auto& [id, peer] : _peers) {
        if (heardBy - peer->LastHeard > SilenceTimeout ||
            (!peer->Authenticated && heardBy - peer->ConnectedAt > SignInTimeout)) {
            silent.push_back(peer->Link);
        }
    }
    for (auto entry = _rooms.begin(); entry != _rooms.end();) {
        Room& room = *entry->second;
        for (auto seat = room.Players.begin(); seat != room.Players.end();) {
            const auto& player = seat->second;
            if (player.Inactive && now - player.InactiveSince >= std::chrono::seconds(player.PlayerTtl)) {
                const int actor = seat->first;
                seat = room.Players.erase(seat);
                Broadcast(room, Json{{"op", "left"}, {"actor", actor}, {"inactive", false}}.dump());
            } else {
                ++seat;
            }
        }
        const bool expired = !room.HasActivePlayers() &&
                             (!room.EmptySince || now - *room.EmptySince >= std::chrono::seconds(room.EmptyTtl));
        if (expired) {
            ended.push_back(entry->first);
            entry = Erase(entry);
        } else {
            ++entry;
        }
    }
    // A user whose allowance has filled again is as one never seen.
    for (auto entry = _allowances.begin(); entry != _allowances.end();) {
        entry = entry->second.Refill(now) ? _allowances.erase(entry) : std::next(entry);
    }
    for (const auto& link : silent) {
        link->Close();
    }
}

} // namespace Corvel::Server
