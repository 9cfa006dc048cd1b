/*
 * Converts a player's activity between the struct used in the game and the status number and
 * string map that a presence carries. The factories set only the fields that fit their situation
 * and leave the others at their defaults. ToPresenceStatus and ToMetadata write a status out, and
 * FromPresence reads one back. Both directions share the constants below, so a changed string must
 * suit both. An empty field travels as a missing key.
 */
#include "social/player/PlayerActivityStatus.h"

#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace Corvel {
namespace {

constexpr const char* RoomKey = "room";
constexpr const char* RegionKey = "region";
constexpr const char* ModeKey = "mode";
constexpr const char* StartTimeKey = "startTime";
constexpr const char* LastSeenKey = "lastSeen";
constexpr const char* PushKey = "push";
// A flag by mere presence: ToMetadata writes "1" or drops the key, and FromPresence asks only
// whether the key is there, whatever its value.
constexpr const char* DirectJoinKey = "dj";
constexpr const char* PushGranted = "granted";
constexpr const char* PushDenied = "denied";
constexpr const char* PushUnknown = "unknown";

std::string ToPushValue(NotificationAuthorizationState state) {
    using enum NotificationAuthorizationState;
    return state == Granted ? PushGranted : state == Denied ? PushDenied : PushUnknown;
}

NotificationAuthorizationState FromPushValue(const std::string& text) {
    using enum NotificationAuthorizationState;
    // Text that matches neither known value reads as Unknown.
    return text == PushGranted ? Granted : text == PushDenied ? Denied : Unknown;
}

// No time becomes the empty text, which ToMetadata drops, while a time of 0 becomes "0" and is
// kept.
std::string TextOf(const std::optional<std::int64_t>& time) {
    return time ? std::to_string(*time) : "";
}

} // namespace

PlayerActivityStatus PlayerActivityStatus::CreateOnline() {
    return {.Type = PlayerActivityType::Online};
}

PlayerActivityStatus PlayerActivityStatus::CreateOffline(const std::optional<PlayerActivityStatus>& context) {
    // Without a context the result is a bare Offline. With one, the region survives too, as only
    // the three fields set below change.
    PlayerActivityStatus status = context.value_or(PlayerActivityStatus());
    status.Type = PlayerActivityType::Offline;
    status.PushPermission.reset();
    status.AcceptsDirectJoin = false;
    return status;
}

PlayerActivityStatus PlayerActivityStatus::CreateInParty(std::string roomId, std::string region, bool acceptsDirectJoin,
                                                         std::string mode) {
    return {.Type = PlayerActivityType::InParty,
            .RoomId = std::move(roomId),
            .Region = std::move(region),
            .Mode = std::move(mode),
            .AcceptsDirectJoin = acceptsDirectJoin};
}

PlayerActivityStatus PlayerActivityStatus::CreatePlaying(std::string roomId, std::string mode) {
    return {.Type = PlayerActivityType::Playing,
            .RoomId = std::move(roomId),
            .Mode = std::move(mode),
            .GameStartTime = DateTime::UtcNow().ToUnixSeconds()};
}

// Shares the Playing type with CreatePlaying. The time that is set tells them apart: LastSeen
// here, GameStartTime there.
PlayerActivityStatus PlayerActivityStatus::CreateBetweenGames(std::string roomId, std::string mode) {
    return {.Type = PlayerActivityType::Playing,
            .RoomId = std::move(roomId),
            .Mode = std::move(mode),
            .LastSeen = DateTime::UtcNow().ToUnixSeconds()};
}

PlayerActivityStatus PlayerActivityStatus::FromPresence(const Backend::PlayerPresence& presence) {
    const Backend::PresenceMetadata& metadata = presence.Metadata;
    const auto read = [&metadata](const char* key) { return metadata.contains(key) ? metadata.at(key) : ""; };
    // A status number that names no PlayerActivityType falls back to Offline. PushPermission keeps
    // two cases apart: a missing key gives no value, an unrecognised text gives Unknown.
    return {
        .Type = Enum::FromNumber<PlayerActivityType>(static_cast<int>(presence.Status))
                    .value_or(PlayerActivityType::Offline),
        .RoomId = read(RoomKey),
        .Region = read(RegionKey),
        .Mode = read(ModeKey),
        .GameStartTime = Numbers::TryParseInt64(read(StartTimeKey)),
        .LastSeen = Numbers::TryParseInt64(read(LastSeenKey)),
        .PushPermission = metadata.contains(PushKey) ? std::optional(FromPushValue(read(PushKey))) : std::nullopt,
        .AcceptsDirectJoin = metadata.contains(DirectJoinKey),
    };
}

// The cast relies on both enums having the same numbers, so InParty goes out as status 2.
// Reordering either one would still compile, but send the wrong status.
Backend::PresenceStatus PlayerActivityStatus::ToPresenceStatus() const {
    return Enum::FromNumber<Backend::PresenceStatus>(static_cast<int>(Type)).value_or(Backend::PresenceStatus::Offline);
}

Backend::PresenceMetadata PlayerActivityStatus::ToMetadata() const {
    Backend::PresenceMetadata metadata{
        {RoomKey, RoomId},
        {RegionKey, Region},
        {ModeKey, Mode},
        {StartTimeKey, TextOf(GameStartTime)},
        {LastSeenKey, TextOf(LastSeen)},
        {PushKey, PushPermission ? ToPushValue(*PushPermission) : ""},
        {DirectJoinKey, AcceptsDirectJoin ? "1" : ""},
    };
    // A party status with room "r1", region "eu", direct join and no mode keeps just three
    // entries: room, region and dj.
    std::erase_if(metadata, [](const auto& entry) { return entry.second.empty(); });
    return metadata;
}

} // namespace Corvel
