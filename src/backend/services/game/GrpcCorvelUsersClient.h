#pragma once

#include "backend/client/transport/NakamaClientBase.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {

/// By user id. A user whom the backend does not list is missing.
using ClientVersions = std::map<std::string, std::string>;

/// The call that tells which version of the game others run.
class GrpcCorvelUsersClient final : public NakamaClientBase {
public:
    static constexpr std::string_view Subject = "users";

    Task<ClientVersions> GetUserClientVersionsAsync(std::vector<std::string> userIds, CancellationToken token);
};

} // namespace Corvel::Backend
