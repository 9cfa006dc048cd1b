#pragma once

#include "backend/client/records/Session.h"
#include "backend/client/transport/NakamaClientBase.h"

#include <string>

namespace Corvel::Backend {

/// The calls that make and refresh sessions. It keeps none, and neither logs nor retries.
class GrpcNakamaApiClient final : public NakamaClientBase {
public:
    Task<EchoResponse> EchoAsync(CancellationToken token = {});
    Task<> WarmupAsync(CancellationToken token = {});
    Task<Session> SessionRefreshAsync(std::string refreshToken, CancellationToken token = {});
    /// Ends the sign-in that the tokens belong to, on the server; either may be empty.
    Task<> SessionLogoutAsync(std::string sessionToken, std::string refreshToken, CancellationToken token = {});
    Task<> OnSessionInitAsync(CancellationToken token = {});

    Task<Session> AuthenticateDeviceAsync(std::string deviceId, std::string quorvinId, CancellationToken token = {});
    /// `deviceToken` is the one that the last sign-in to the address gave this device, or empty.
    Task<Session> AuthenticateEmailAsync(std::string email, std::string password, std::string deviceToken = {},
                                         CancellationToken token = {});
    Task<Session> AuthenticateGoogleAsync(std::string idToken, CancellationToken token = {});
    Task<Session> AuthenticateGoogleWithCodeAsync(std::string code, CancellationToken token = {});
    Task<> AuthenticateEmailRequestCodeAsync(std::string email, CancellationToken token = {});
    Task<Session> AuthenticateEmailVerifyCodeAsync(std::string email, std::string code, CancellationToken token = {});
};

} // namespace Corvel::Backend
