#include "backend/identity/authenticators/email/EmailCodeNakamaAuthenticator.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/adapters/GrpcNakamaApiClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/identity/IdentityCalls.h"
#include "sdk/core/services/QuorvinTallixServices.h"

#include <stdexcept>

namespace Corvel::Backend {

Task<Session> EmailCodeNakamaAuthenticator::AuthenticateAsync(Ref<GrpcNakamaApiClient> client,
                                                              NakamaAuthenticatorInfo info, CancellationToken token) {
    RequireCredential(info.Email, "Email", "email verification code");
    try {
        if (!info.VerificationCode.empty()) {
            co_return KeepDeviceToken(info.Email, co_await client->AuthenticateEmailVerifyCodeAsync(
                                                      info.Email, info.VerificationCode, token));
        }
        co_return co_await SignInWithMailedCodeAsync(client, info.Email, token);
    } catch (const RpcError&) {
        IdentityCalls::PassOnCancellation(std::current_exception());
        throw;
    }
}

Task<Session> EmailCodeNakamaAuthenticator::SignInWithMailedCodeAsync(Ref<GrpcNakamaApiClient> client,
                                                                      std::string email, CancellationToken token) {
    const auto verifier = GetVerifier();
    if (!verifier) {
        throw std::logic_error("Email code authentication requires IEmailCodeVerifier when VerificationCode is not set "
                               "(including merge re-auth after a link conflict). Register one via "
                               "QuorvinTallixServices.Add<IEmailCodeVerifier>(...).");
    }
    co_await client->AuthenticateEmailRequestCodeAsync(email, token);
    // A mistyped code is asked for again; the server counts the tries and ends them with its own refusal.
    for (;;) {
        const std::string code = co_await verifier->GetVerificationCodeAsync(email, token);
        if (code.empty()) {
            NakamaLogger::Auth().WarnTag(Tag(), "Email verification cancelled (no code provided).");
            throw OperationCancelled();
        }
        try {
            co_return KeepDeviceToken(email, co_await client->AuthenticateEmailVerifyCodeAsync(email, code, token));
        } catch (const RpcError& error) {
            if (error.Status() != RpcStatus::PermissionDenied) {
                throw;
            }
        }
        verifier->CodeRefused(email);
    }
}

Task<LinkResult> EmailCodeNakamaAuthenticator::LinkAddressAsync(Ref<GrpcAccountClient> accountClient,
                                                                NakamaAuthenticatorInfo info, CancellationToken token) {
    co_return co_await LinkWithMailedCodeAsync(
        std::move(accountClient), std::move(info), token,
        [](Ref<GrpcAccountClient> client, NakamaAuthenticatorInfo proven, CancellationToken cancel) {
            return client->LinkEmailVerifyCodeAsync(proven.Email, proven.VerificationCode, cancel);
        });
}

std::shared_ptr<IEmailCodeVerifier> EmailCodeNakamaAuthenticator::GetVerifier() const {
    auto verifier = Sdk::QuorvinTallixServices::TryGet<IEmailCodeVerifier>();
    if (!verifier) {
        NakamaLogger::Auth().ErrorTag(
            Tag(), "No IEmailCodeVerifier registered. Register one via "
                   "QuorvinTallixServices.Add<IEmailCodeVerifier>(...) before initiating the email/code flow, or "
                   "provide VerificationCode on NakamaAuthenticatorInfo.");
    }
    return verifier;
}

} // namespace Corvel::Backend
