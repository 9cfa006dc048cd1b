/*
 * Signs in with an address and a password, and links the pair once a mailed code proves the
 * address. Sign-in sends the device token that an earlier sign-in stored and keeps the one that
 * comes back. Linking leaves the code to LinkWithMailedCodeAsync and supplies just the final
 * server call.
 */
#include "backend/identity/authenticators/email/EmailPasswordNakamaAuthenticator.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/identity/IdentityCalls.h"
#include "backend/identity/authenticators/email/IEmailCodeVerifier.h"
#include "sdk/core/services/QuorvinTallixServices.h"

namespace Corvel::Backend {

Task<Session> EmailPasswordNakamaAuthenticator::AuthenticateAsync(Ref<GrpcNakamaApiClient> client,
                                                                  NakamaAuthenticatorInfo info,
                                                                  CancellationToken token) {
    constexpr std::string_view Method = "email and password";
    RequireCredential(info.Email, "Email", Method);
    RequireCredential(info.Password, "Password", Method);
    try {
        // DeviceTokenOf yields an empty string for an address with no stored token, so a first
        // sign-in takes the same path.
        co_return KeepDeviceToken(info.Email, co_await client->AuthenticateEmailAsync(
                                                  info.Email, info.Password, DeviceTokenOf(info.Email), token));
    } catch (const RpcError&) {
        IdentityCalls::PassOnCancellation(std::current_exception());
        throw;
    }
}

Task<LinkResult> EmailPasswordNakamaAuthenticator::LinkAddressAsync(Ref<GrpcAccountClient> accountClient,
                                                                    NakamaAuthenticatorInfo info,
                                                                    CancellationToken token) {
    // Checked before a code is requested, or the player could be mailed one for a link that has no
    // password.
    if (info.Password.empty()) {
        NakamaLogger::Auth().ErrorTag(Tag(), "Password is null or empty.");
        co_return LinkResult::Fail;
    }
    // The lambda captures nothing, which lets it convert to the plain function pointer CodeLink;
    // the credentials reach it in `proven`, code included.
    co_return co_await LinkWithMailedCodeAsync(
        std::move(accountClient), std::move(info), token,
        [](Ref<GrpcAccountClient> client, NakamaAuthenticatorInfo proven, CancellationToken cancel) {
            return client->LinkEmailAsync(proven.Email, proven.Password, proven.VerificationCode, cancel);
        });
}

} // namespace Corvel::Backend
