#include "server/social/Players.h"

#include "server/core/Call.h"
#include "server/core/Names.h"
#include "server/social/PresenceBoard.h"
#include "server/social/Relations.h"
#include "server/social/Scores.h"

#include <algorithm>

namespace Corvel::Server::Players {

namespace {

constexpr std::string_view AvatarJson = "{}\",";
constexpr std::string_view AddressCharacters = "~/?#[]@!$&'()*+,;=%";

bool IsIdOrNone(const std::string& id, std::string_view alsoTaken = {}) {
    return id.empty() || Names::IsId(id, alsoTaken);
}

/// A stored profile. Its name is cleaned as every name is, and what is no id goes, which a profile kept before they
/// were checked may hold.
Wire::PlayerData Parsed(const std::string& bytes) {
    Wire::PlayerData profile;
    profile.ParseFromString(bytes);
    if (!profile.display_name().empty()) {
        profile.set_display_name(Names::Clean(profile.display_name()));
    }
    DropWhatIsNoId(profile);
    return profile;
}

} // namespace

bool DropWhatIsNoId(Wire::PlayerData& profile) {
    bool dropped = false;
    const auto keep = [&dropped](bool isId, auto clear) {
        if (!isId) {
            clear();
            dropped = true;
        }
    };
    keep(IsIdOrNone(profile.avatar_id(), AvatarJson), [&] { profile.clear_avatar_id(); });
    keep(IsIdOrNone(profile.avatar_url(), AddressCharacters), [&] { profile.clear_avatar_url(); });
    keep(IsIdOrNone(profile.frame_id()), [&] { profile.clear_frame_id(); });
    auto& badges = *profile.mutable_badge_ids();
    const auto noIds = std::ranges::remove_if(badges, [](const std::string& badge) { return !Names::IsId(badge); });
    keep(noIds.empty(), [&] { badges.erase(noIds.begin(), noIds.end()); });
    return dropped;
}

Wire::PlayerData Profile(Call& call) {
    return Parsed(call.Db.First("SELECT profile FROM users WHERE id = ?", {call.UserId}).value().Text(0));
}

void SaveProfile(Call& call, const Wire::PlayerData& profile) {
    call.Db.Run("UPDATE users SET profile = ?1, country = ?2, updated = ?3 WHERE id = ?4 AND profile <> ?1",
                {Blob{profile.SerializeAsString()}, profile.country_code(), call.Now, call.UserId});
    Scores::MoveCountry(call, profile.country_code());
}

std::optional<Wire::PlayerData> Describe(Call& call, const std::string& userId) {
    // With the caller's relation to the player, in one round trip: a board describes each of its rows.
    const auto row = call.Db.First(R"(SELECT users.profile, users.last_active, relations.status
                                      FROM users LEFT JOIN relations ON relations.user = ?1 AND relations.other = users.id
                                      WHERE users.id = ?2)",
                                   {call.UserId, userId});
    if (!row) {
        return std::nullopt;
    }
    auto player = Parsed(row->Text(0));
    player.set_user_id(userId);
    // A stranger on a board or in a room sees the profile alone. When a player plays is for friends, and for whom
    // the player asked to be one, who sees it already as the request is accepted; where, for friends alone.
    const auto relation = userId == call.UserId ? Friend : Relation{row->Number(2)};
    if (relation != Friend && relation != IncomingRequest) {
        return player;
    }
    const auto ping = call.Presence.Find(userId, call.Now);
    player.set_last_active_unix(static_cast<int32_t>(ping ? ping->Time : row->Number(1)));
    player.set_online(ping && ping->Presence.status() != Wire::PresenceOffline);
    if (ping && relation == Friend) {
        *player.mutable_presence() = ping->Presence;
    }
    return player;
}

} // namespace Corvel::Server::Players
