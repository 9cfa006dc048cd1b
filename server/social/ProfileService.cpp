/*
 * Answers calls about player profiles, presence and client versions. An update is merged into the
 * stored profile, checked as a whole, saved and read back through Players::Describe, which also
 * limits what a caller sees of others. A ping goes to the presence board, where Describe and the
 * next ping find it, and now and then to the user's row as the time last active. The order inside
 * Ping matters, as recording replaces the ping that the conflict check reads.
 */
#include "engine/data/Utf.h"
#include "server/Services.h"
#include "server/core/Bounds.h"
#include "server/core/Names.h"
#include "server/core/Router.h"
#include "server/social/Players.h"
#include "server/social/PresenceBoard.h"
#include "server/social/Relations.h"
#include "wire/profile.pb.h"

#include <algorithm>

namespace Corvel::Server {
namespace {

using UpdateRequest = Wire::UpdatePlayerProfileReq;
using UpdateResponse = Wire::UpdatePlayerProfileResp;

constexpr ptrdiff_t MaxNameCharacters = 32;
/// Keeps a leaderboard's 1,000 rows, or a full friends list, within one answer.
constexpr size_t MaxProfileBytes = 1024;
/// A ping is written to disk only when the stored time is this old.
constexpr int64_t LastActiveStepSeconds = 60;

/// A name that every list can draw as it reads: well-formed, with something visible, and nothing that hides or
/// reverses the text beside it.
bool IsDisplayName(std::string_view name) {
    // The limit counts code points, not bytes, so 32 letters of two bytes each still fit.
    return std::ssize(Utf::ToCodePoints(name)) <= MaxNameCharacters && Names::IsClean(name);
}

// Takes ASCII letters of either case: "US" and "us" pass, "USA" and "U1" do not. Empty passes too,
// as UpdateProfile also checks a code that the request leaves unset.
bool IsCountryCode(std::string_view code) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return code.empty() || (code.size() == 2 && std::ranges::all_of(code, isLetter));
}

// Works on its own copy, so nothing is stored until the caller has checked the result. A field
// that is present but empty overwrites the stored one; an absent field leaves it.
Wire::PlayerData Updated(Wire::PlayerData profile, const UpdateRequest& request) {
    if (request.has_display_name()) {
        profile.set_display_name(request.display_name().value());
    }
    if (request.has_avatar_id()) {
        profile.set_avatar_id(request.avatar_id().value());
    }
    if (request.has_avatar_url()) {
        profile.set_avatar_url(request.avatar_url().value());
    }
    if (request.has_country_code()) {
        profile.set_country_code(request.country_code().value());
    }
    if (request.has_frame_id()) {
        profile.set_frame_id(request.frame_id().value());
    }
    // A repeated field cannot tell empty from not sent, so an empty list keeps the stored badges.
    if (!request.badge_ids().empty()) {
        *profile.mutable_badge_ids() = request.badge_ids();
    }
    return profile;
}

// A bad name or country code is told in the result, beside the profile as it stands; bad ids and
// an oversized profile refuse the whole call. Each of these checks comes before the save.
UpdateResponse UpdateProfile(Call& call, const UpdateRequest& request) {
    UpdateResponse response;
    if (request.has_display_name() && !IsDisplayName(request.display_name().value())) {
        response.set_result(UpdateResponse::InvalidDisplayName);
    } else if (!IsCountryCode(request.country_code().value())) {
        response.set_result(UpdateResponse::InvalidCountryCode);
    } else {
        auto profile = Updated(Players::Profile(call), request);
        // Players::Profile has already dropped such ids from the stored profile, so any found here
        // came with the request.
        if (Players::DropWhatIsNoId(profile)) {
            throw Refusal(StatusCode::OutOfRange, "An avatar, frame or badge id holds a character that no id has.");
        }
        // Measures the merged profile, so even a small request can exceed the limit together with
        // what is already stored.
        RequireAtMost(profile.ByteSizeLong(), MaxProfileBytes, "The profile");
        Players::SaveProfile(call, profile);
    }
    *response.mutable_player_profile() = Players::Describe(call, call.UserId).value();
    return response;
}

Wire::GetPlayerProfileResp GetProfile(Call& call, const Wire::GetPlayerProfileReq&) {
    Wire::GetPlayerProfileResp response;
    *response.mutable_player_profile() = Players::Describe(call, call.UserId).value();
    return response;
}

Wire::GetPlayerProfilesResp GetProfiles(Call& call, const Wire::GetPlayerProfilesReq& request) {
    RequireIds(request.user_ids());
    Wire::GetPlayerProfilesResp response;
    for (const auto& userId : request.user_ids()) {
        // An id without a user gets no entry, and the other players are still answered.
        if (auto player = Players::Describe(call, userId)) {
            (*response.mutable_player_profiles())[userId] = std::move(*player);
        }
    }
    return response;
}

// Needs a fresh ping that is not offline and an installation id on both sides; where either id is
// empty, no conflict is seen.
bool IsActiveElsewhere(const Call& call, const std::string& installationId) {
    const auto last = call.Presence.Find(call.UserId, call.Now);
    return last && last->Presence.status() != Wire::PresenceOffline && !installationId.empty() &&
           !last->InstallationId.empty() && last->InstallationId != installationId;
}

Wire::PresencePingResp Ping(Call& call, const Wire::PresencePingReq& request) {
    RequireAtMost(request.installation_id_mutex().size(), MaxIdBytes, "The installation id");
    RequireMetadata(request.metadata());
    if (!Wire::PresenceStatus_IsValid(request.status())) {
        throw Refusal(StatusCode::InvalidArgument, "The status is unknown.");
    }
    Wire::PresencePingResp response;
    response.set_next_ping_in_secs(PresenceBoard::PingSeconds);
    // Must run before Record, after which the board would hold this installation's own ping. A
    // conflict does not stop the ping: it is recorded all the same, so the other installation is
    // the one told of a conflict at its next ping.
    if (IsActiveElsewhere(call, request.installation_id_mutex())) {
        response.set_installation_mutex_status(Wire::InstallationMutexStatusConflict);
    }

    PresenceBoard::Ping ping{.InstallationId = request.installation_id_mutex(), .Time = call.Now};
    ping.Presence.set_status(request.status());
    *ping.Presence.mutable_metadata() = request.metadata();
    call.Presence.Record(call.UserId, std::move(ping));
    // Read first, so that the pings of a minute in which the player was already seen active wait for no writer.
    const auto step = request.status() == Wire::PresenceOffline ? 1 : LastActiveStepSeconds;
    // With 950 stored and the time at 1000, an online ping writes nothing, as 950 is above 940,
    // while an offline one writes, as 950 is below 999. The moment of leaving is thus kept almost
    // to the second.
    if (call.Db.Number("SELECT count(*) FROM users WHERE id = ?1 AND last_active <= ?2 - ?3",
                       {call.UserId, call.Now, step}) > 0) {
        // Repeats the condition, so that the step still holds if the row has changed since the
        // count.
        call.Db.Run("UPDATE users SET last_active = ?1 WHERE id = ?2 AND last_active <= ?1 - ?3",
                    {call.Now, call.UserId, step});
    }
    if (request.status() != Wire::PresenceOffline) {
        Standing::Played(call);
    }
    return response;
}

// Players who are neither the caller nor friends are left out without an error, and so are those
// with no version stored; the answer does not tell the two apart.
Wire::GetUserClientVersionsResp GetClientVersions(Call& call, const Wire::GetUserClientVersionsReq& request) {
    RequireIds(request.user_ids());
    Wire::GetUserClientVersionsResp response;
    for (const auto& userId : request.user_ids()) {
        // Told to the party that the player might join: the player and friends.
        if (userId != call.UserId && !Relations::AreFriends(call, userId)) {
            continue;
        }
        const auto row =
            call.Db.First("SELECT client_version FROM users WHERE id = ? AND client_version <> ''", {userId});
        if (row) {
            (*response.mutable_versions())[userId] = row->Text(0);
        }
    }
    return response;
}

} // namespace

void AddProfileService(Router& router) {
    router.Add(Rpc::GetPlayerProfile, GetProfile);
    router.Add(Rpc::GetPlayerProfilesWithFallback, GetProfiles);
    router.Add(Rpc::UpdatePlayerProfile, UpdateProfile);
    router.Add(Rpc::PresencePing, Ping);
    router.Add(Rpc::GetUserClientVersions, GetClientVersions);
}

} // namespace Corvel::Server
