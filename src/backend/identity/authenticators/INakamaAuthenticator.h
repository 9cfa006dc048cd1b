#pragma once

#include "backend/client/records/LinkResults.h"
#include "backend/identity/providers/IUserAuthProvider.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

class GrpcAccountClient;
class GrpcNakamaApiClient;

/// The credentials that an authenticator is given. Those that its login type does not use stay empty.
struct NakamaAuthenticatorInfo {
    std::string UserId;
    std::string Token;
    std::string Email;
    std::string Password;
    std::string VerificationCode;
    NakamaLoginType LoginType = NakamaLoginType::Apple;
    /// A session on the account that owns the identity, when the link found it taken and the player proved it then,
    /// so that the merge need not ask the player again.
    std::optional<Session> ProvenSession;

    static NakamaAuthenticatorInfo FromUserAuthInfo(const UserAuthInfo& info, NakamaLoginType loginType) {
        return {.UserId = info.UserId, .Token = info.Token, .LoginType = loginType};
    }

    static NakamaAuthenticatorInfo ForEmailPassword(std::string email, std::string password) {
        return {
            .Email = std::move(email), .Password = std::move(password), .LoginType = NakamaLoginType::EmailPassword};
    }

    /// With no password, the address is proven by a mailed code alone.
    static NakamaAuthenticatorInfo ForEmailCode(std::string email) {
        return {.Email = std::move(email), .LoginType = NakamaLoginType::EmailCode};
    }
};

/// Signs in, links and unlinks with the identity of one login type.
class INakamaAuthenticator : public Object {
public:
    virtual std::string AuthenticatorId() const = 0;

    /// With nothing but this device's identity.
    virtual Task<Session> AuthenticateAsyncWithDeviceId(Ref<GrpcNakamaApiClient> client, CancellationToken token) = 0;
    virtual Task<Session> AuthenticateAsync(Ref<GrpcNakamaApiClient> client, NakamaAuthenticatorInfo info,
                                            CancellationToken token) = 0;
    virtual Task<LinkResult> LinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                                       CancellationToken token) = 0;
    virtual Task<bool> UnlinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                                   CancellationToken token) = 0;

    virtual void InvalidateLinkedCache() {}
    virtual void MarkLinked() {}
};

} // namespace Corvel::Backend
