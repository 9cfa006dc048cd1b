#pragma once

#include "backend/client/records/Account.h"
#include "backend/client/transport/NakamaClientBase.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

/// The calls that read, merge and delete an account, and link identities to it. It logs failures and passes them on.
class GrpcAccountClient final : public NakamaClientBase {
public:
    // These two take another session's token in place of the current one.
    Task<Account> GetAccountAsync(CancellationToken token = {}, std::optional<std::string> sessionToken = {});
    Task<MergeAccountResult> MergeAccountAsync(std::string fromAccountSessionToken, CancellationToken token = {},
                                               std::optional<std::string> overrideToken = {});
    Task<DeleteAccountResult> DeleteAccountAsync(CancellationToken token = {});

    // An identity that belongs to another account gives AlreadyExists.
    Task<> LinkDeviceAsync(std::string deviceId, CancellationToken token = {});
    /// The code is the one that LinkEmailRequestCodeAsync mailed to the address.
    Task<> LinkEmailAsync(std::string email, std::string password, std::string code, CancellationToken token = {});
    Task<> LinkGoogleAsync(std::string idToken, CancellationToken token = {});
    Task<> LinkGoogleWithCodeAsync(std::string code, CancellationToken token = {});
    Task<> LinkEmailRequestCodeAsync(std::string email, CancellationToken token = {});
    Task<> LinkEmailVerifyCodeAsync(std::string email, std::string code, CancellationToken token = {});

    Task<UnlinkDeviceResult> UnlinkDeviceAsync(std::string deviceId, bool force, CancellationToken token = {});
    Task<> UnlinkEmailAsync(CancellationToken token = {});
    Task<> UnlinkGoogleAsync(CancellationToken token = {});
};

} // namespace Corvel::Backend
