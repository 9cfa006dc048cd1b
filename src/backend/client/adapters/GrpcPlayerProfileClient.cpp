/*
 * Reads and changes player profiles, leaving the conversion of each profile to NakamaProtoMapper.
 * ProfileOf serves both the read and the update, so a profile missing from either answer becomes
 * an empty optional and not a blank PlayerData. MapUpdate builds the update so that the server can
 * tell a field left alone from one set to empty text.
 */
#include "backend/client/adapters/GrpcPlayerProfileClient.h"

#include "backend/client/adapters/NakamaProtoMapper.h"
#include "engine/data/Enum.h"
#include "wire/Rpc.h"
#include "wire/profile.pb.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {
namespace {

template <class Response>
std::optional<PlayerData> ProfileOf(const Response& response) {
    if (!response.has_player_profile()) {
        return std::nullopt;
    }
    return NakamaProtoMapper::MapPlayerData(response.player_profile());
}

Wire::UpdatePlayerProfileReq MapUpdate(const PlayerProfileUpdate& update) {
    using Request = Wire::UpdatePlayerProfileReq;
    Request request;
    // Takes a pointer to one of the mutable_ accessors. Calling it creates the wrapper message,
    // and its presence alone marks the field as given, so it must not be called for an absent
    // value. A DisplayName of "" sends a wrapper with empty text; nullopt sends no wrapper.
    const auto set = [&request](auto field, const std::optional<std::string>& text) {
        if (text) {
            (request.*field)()->set_value(*text);
        }
    };
    set(&Request::mutable_display_name, update.DisplayName);
    set(&Request::mutable_avatar_id, update.AvatarId);
    set(&Request::mutable_avatar_url, update.AvatarUrl);
    set(&Request::mutable_country_code, update.CountryCode);
    set(&Request::mutable_frame_id, update.FrameId);
    // A repeated field has no presence in protobuf, so an empty list looks the same on the wire as
    // one never set.
    request.mutable_badge_ids()->Add(update.BadgeIds.begin(), update.BadgeIds.end());
    return request;
}

} // namespace

Task<std::optional<PlayerData>> GrpcPlayerProfileClient::GetPlayerProfileAsync(CancellationToken token) {
    co_return ProfileOf(co_await CallAsync(Rpc::GetPlayerProfile, {}, {token}));
}

Task<std::map<std::string, PlayerData>>
GrpcPlayerProfileClient::GetPlayerProfilesWithFallbackAsync(std::vector<std::string> userIds, CancellationToken token) {
    Wire::GetPlayerProfilesReq request;
    request.mutable_user_ids()->Add(userIds.begin(), userIds.end());
    const auto response = co_await CallAsync(Rpc::GetPlayerProfilesWithFallback, request, {token});
    std::map<std::string, PlayerData> profiles;
    // The result holds what the server answered, not what was asked: a requested id that is absent
    // from the answer gets no entry.
    for (const auto& [userId, profile] : response.player_profiles()) {
        profiles.emplace(userId, NakamaProtoMapper::MapPlayerData(profile));
    }
    co_return profiles;
}

Task<UpdatePlayerProfileResponse> GrpcPlayerProfileClient::UpdatePlayerProfileAsync(PlayerProfileUpdate update,
                                                                                    CancellationToken token) {
    const auto response = co_await CallAsync(Rpc::UpdatePlayerProfile, MapUpdate(update), {token});
    // A number outside the enumeration becomes Unknown instead of throwing, so the profile in the
    // same answer is still returned.
    const auto result = Enum::FromNumber<UpdatePlayerProfileResult>(response.result());
    co_return UpdatePlayerProfileResponse{ProfileOf(response), result.value_or(UpdatePlayerProfileResult::Unknown)};
}

} // namespace Corvel::Backend
