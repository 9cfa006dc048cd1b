#pragma once

#include "backend/client/records/PlayerData.h"
#include "backend/client/transport/NakamaClientBase.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// A change to the player's own profile. What is absent stays as it is.
struct PlayerProfileUpdate {
    std::optional<std::string> DisplayName;
    std::optional<std::string> AvatarId;
    std::optional<std::string> AvatarUrl;
    std::optional<std::string> CountryCode;
    std::optional<std::string> FrameId;
    std::vector<std::string> BadgeIds;
};

/// `Unknown` is a refusal for a reason that this version does not know.
enum class UpdatePlayerProfileResult { Success, InvalidDisplayName, InvalidCountryCode, Unknown };

struct UpdatePlayerProfileResponse {
    std::optional<PlayerData> PlayerProfile;
    UpdatePlayerProfileResult Result = UpdatePlayerProfileResult::Unknown;
};

/// The calls that read and change public profiles.
class GrpcPlayerProfileClient final : public NakamaClientBase {
public:
    Task<std::optional<PlayerData>> GetPlayerProfileAsync(CancellationToken token = {});
    /// By user id.
    Task<std::map<std::string, PlayerData>> GetPlayerProfilesWithFallbackAsync(std::vector<std::string> userIds,
                                                                               CancellationToken token = {});
    Task<UpdatePlayerProfileResponse> UpdatePlayerProfileAsync(PlayerProfileUpdate update,
                                                               CancellationToken token = {});
};

} // namespace Corvel::Backend
