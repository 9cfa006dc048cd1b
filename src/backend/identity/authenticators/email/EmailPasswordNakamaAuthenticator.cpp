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
        co_return co_await client->AuthenticateEmailAsync(info.Email, info.Password, token);
    } catch (const RpcError&) {
        IdentityCalls::PassOnCancellation(std::current_exception());
        throw;
    }
}

Task<LinkResult> EmailPasswordNakamaAuthenticator::LinkAddressAsync(Ref<GrpcAccountClient> accountClient,
                                                                    NakamaAuthenticatorInfo info,
                                                                    CancellationToken token) {
    if (info.Password.empty()) {
        NakamaLogger::Auth().ErrorTag(Tag(), "Password is null or empty.");
        co_return LinkResult::Fail;
    }
    // The server links an address only with the code that it mails there, so that nobody claims another's address.
    if (info.VerificationCode.empty()) {
        const auto verifier = Sdk::QuorvinTallixServices::TryGet<IEmailCodeVerifier>();
        if (!verifier) {
            NakamaLogger::Auth().ErrorTag(Tag(), "No IEmailCodeVerifier registered to ask for the mailed code.");
            co_return LinkResult::Fail;
        }
        co_await accountClient->LinkEmailRequestCodeAsync(info.Email, token);
        info.VerificationCode = co_await verifier->GetVerificationCodeAsync(info.Email, token);
    }
    if (info.VerificationCode.empty()) {
        NakamaLogger::Auth().InfoTag(Tag(), "Email link cancelled (no code provided).");
        co_return LinkResult::Cancel;
    }
    co_await accountClient->LinkEmailAsync(info.Email, info.Password, info.VerificationCode, token);
    co_return LinkResult::Success;
}

} // namespace Corvel::Backend
