/*
 * Converts between wire messages and the game's own records, for several clients at once.
 * MapPlayerData is the centre: it calls the badge, guild and presence mappers only for parts the
 * message has, and leaves the others as empty optionals. Numbers unknown to an enumeration fall
 * back to a harmless member here, unlike with RequireMember, so one new value does not cost the
 * caller a whole profile. The functions keep no state and can be called in any order.
 */
#include "backend/client/adapters/NakamaProtoMapper.h"

#include "engine/data/Enum.h"
#include "wire/Rpc.h"
#include "wire/context.pb.h"
#include "wire/player.pb.h"

#include <google/protobuf/timestamp.pb.h>

#include <optional>

namespace Corvel::Backend {
namespace {

GuildData MapGuildData(const Wire::GuildData& wire) {
    GuildData guild{wire.id(), wire.name(), wire.logo()};
    // Presence is tested, not content: an override that is there but has no values still gives a
    // NameOverride, with an empty list.
    if (wire.has_name_override()) {
        guild.NameOverride = NameOverride{NakamaProtoMapper::MapTexts(wire.name_override().values())};
    }
    if (wire.has_frame_override()) {
        guild.FrameOverride = FrameOverride{NakamaProtoMapper::MapTexts(wire.frame_override().values())};
    }
    return guild;
}

Badge MapBadge(const Wire::Badge& badge) {
    // Filled by position, so the order has to follow the fields of Badge.
    return {badge.best_position(), badge.counter(), badge.campaign_id(), badge.tier()};
}

} // namespace

// Copies field by field, so a new member of QnParams reaches the server only once it has a line
// here.
Wire::QNParams NakamaProtoMapper::MapQnParams(const QnParams& parameters) {
    Wire::QNParams wire;
    wire.set_app_open_count(parameters.AppOpenCount);
    wire.set_app_version(parameters.AppVersion);
    wire.set_bundle_id(parameters.BundleId);
    wire.set_device_manufacturer(parameters.DeviceManufacturer);
    wire.set_device_model(parameters.DeviceModel);
    wire.set_games_count(parameters.GamesCount);
    wire.set_platform(parameters.Platform);
    wire.set_sessions_count(parameters.SessionCount);
    wire.set_user_id(parameters.UserId);
    wire.set_qx_version(parameters.QxVersion);
    wire.set_advertising_id(parameters.AdvertisingId);
    wire.set_best_score(parameters.BestScore);
    wire.set_developer_device_id(parameters.DeveloperDeviceId);
    wire.set_level(parameters.Level);
    wire.set_win_rate(parameters.WinRate);
    wire.set_adjust_ad_id(parameters.AdjustAdId);
    wire.set_locale(parameters.Locale);
    wire.set_session_id(parameters.SessionId);
    wire.set_activity_days_count(parameters.ActivityDaysCount);
    wire.set_days_since_install(parameters.DaysSinceInstall);
    wire.set_last_active_since(parameters.LastActiveSince);
    wire.mutable_custom_params()->insert(parameters.CustomParams.begin(), parameters.CustomParams.end());
    return wire;
}

DateTime NakamaProtoMapper::MapTime(const google::protobuf::Timestamp& time) {
    constexpr int NanosecondsPerTick = 100;
    // A tick is 100 nanoseconds, and the division drops the rest: 123,456,789 nanoseconds become
    // 1,234,567 ticks and 89 are lost. A Timestamp counts its nanoseconds forward even before
    // 1970, so -1 second with 500,000,000 nanoseconds correctly ends half a second before the
    // epoch.
    return DateTime::FromUnixSeconds(time.seconds()).AddTicks(time.nanos() / NanosecondsPerTick);
}

PlayerData NakamaProtoMapper::MapPlayerData(const Wire::PlayerData& player) {
    // Designated initialisers have to stand in the order in which PlayerData declares its fields.
    // An unknown subscription number is read as NoSub.
    return {
        .Id = player.user_id(),
        .DisplayName = player.display_name(),
        .AvatarUrl = player.avatar_url(),
        .AvatarId = player.avatar_id(),
        .Points = player.points(),
        .PositionInRanking = player.position_in_ranking(),
        .CountryCode = player.country_code(),
        .Badge = player.has_badge() ? std::optional(MapBadge(player.badge())) : std::nullopt,
        .SubscriptionType =
            Enum::FromNumber<SubscriptionType>(player.subscription_type()).value_or(SubscriptionType::NoSub),
        .FrameId = player.frame_id(),
        .BadgeIds = MapTexts(player.badge_ids()),
        .Guild = player.has_guild() ? std::optional(MapGuildData(player.guild())) : std::nullopt,
        .Online = player.online(),
        .LastActiveUnix = player.last_active_unix(),
        .Presence = player.has_presence() ? std::optional(MapPlayerPresence(player.presence())) : std::nullopt,
    };
}

PlayerPresence NakamaProtoMapper::MapPlayerPresence(const Wire::PlayerPresence& presence) {
    // An unknown status reads as Offline, the same default that the ping uses when sending. The
    // inner braces build the metadata from the iterator pair of the wire map.
    return {Enum::FromNumber<PresenceStatus>(presence.status()).value_or(PresenceStatus::Offline),
            {presence.metadata().begin(), presence.metadata().end()}};
}

} // namespace Corvel::Backend
