/*
 * Links and unlinks an e-mail address and keeps, for each address, the device token of its last
 * sign-in. LinkAsync rejects an empty address, then calls the derived class's LinkAddressAsync,
 * which can pass its server call to LinkWithMailedCodeAsync to have the code asked for. Refusals
 * travel back as exceptions: IsCodeRefusedAsync picks out the one that means a wrong code, and
 * LinkAsync logs and rethrows what SettleLinkAsync lets through.
 */
#include "backend/identity/authenticators/email/EmailNakamaAuthenticatorBase.h"

#include "backend/client/adapters/GrpcAccountClient.h"
#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/RpcError.h"
#include "backend/identity/authenticators/LinkRefusal.h"
#include "backend/identity/authenticators/email/IEmailCodeVerifier.h"
#include "engine/data/Strings.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "sdk/core/storage/IKeychainService.h"
#include "sdk/core/utils/Extensions.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Corvel::Backend {
namespace {

/// One for each address, which the server normalises to lower case; a digest, so that the address is not spelled out.
std::string DeviceTokenKey(const std::string& email) {
    // Lower-casing comes before hashing because one changed letter changes the whole digest;
    // without it, two spellings that differ in case would get two keys and the second would miss
    // the stored token.
    return "nakama.device_token." + Sdk::Extensions::ToSha1(Strings::ToLower(email));
}

} // namespace

std::string EmailNakamaAuthenticatorBase::DeviceTokenOf(const std::string& email) {
    const auto keychain = Sdk::QuorvinTallixServices::TryGet<Sdk::IKeychainService>();
    return keychain ? keychain->GetString(DeviceTokenKey(email), "") : std::string();
}

Session EmailNakamaAuthenticatorBase::KeepDeviceToken(const std::string& email, Session session) {
    const auto keychain = Sdk::QuorvinTallixServices::TryGet<Sdk::IKeychainService>();
    // A session that brings no token leaves the stored one as it was.
    if (keychain && !session.DeviceToken.empty()) {
        keychain->SetString(DeviceTokenKey(email), session.DeviceToken);
    }
    return session;
}

EmailNakamaAuthenticatorBase::EmailNakamaAuthenticatorBase(std::string authenticatorId,
                                                           const NakamaSettingsAsset& settings,
                                                           IdentityService& identityService,
                                                           std::shared_ptr<EmailLinkCache> linkCache)
    : DeviceBoundAuthenticator(std::move(authenticatorId), settings, identityService),
      _linkCache(std::move(linkCache)) {}

Task<LinkResult> EmailNakamaAuthenticatorBase::LinkAsync(Ref<GrpcAccountClient> accountClient,
                                                         NakamaAuthenticatorInfo info, CancellationToken token) {
    if (info.Email.empty()) {
        NakamaLogger::Auth().ErrorTag(Tag(), "Email is null or empty.");
        co_return LinkResult::Fail;
    }
    try {
        // Awaited here and not handed back as a task, since a failure is thrown at the await and
        // would otherwise miss the catch below.
        co_return co_await SettleLinkAsync(LinkAddressAsync(accountClient, info, token));
    } catch (const std::exception&) {
        const std::exception_ptr thrown = std::current_exception();
        const char* kind = ErrorAs<RpcError>(thrown) ? "(RpcException): " : "";
        const std::string line = fmt::format("Failed to link email {}{}", kind, Log::Describe(thrown));
        // This decides the log level alone; either way the caller gets the exception.
        if (IsPlayersRefusal(thrown)) {
            NakamaLogger::Auth().WarnTag(Tag(), line);
        } else {
            NakamaLogger::Auth().ErrorTag(Tag(), line);
        }
        throw;
    }
}

Task<bool> EmailNakamaAuthenticatorBase::UnlinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo,
                                                     CancellationToken token) {
    try {
        co_await accountClient->UnlinkEmailAsync(token);
    } catch (...) {
        NakamaLogger::Auth().ErrorTag(Tag(), "Failed to unlink email: " + Log::Describe(std::current_exception()));
        co_return false;
    }
    // Reached once the server call has succeeded; a failed unlink has returned false above and
    // leaves the shared flag untouched.
    InvalidateLinkedCache();
    co_return true;
}

void EmailNakamaAuthenticatorBase::RequireCredential(const std::string& value, std::string_view name,
                                                     std::string_view method) const {
    if (value.empty()) {
        NakamaLogger::Auth().ErrorTag(
            Tag(), fmt::format("{0} is not set. Set the {0} property before calling AuthenticateAsync.", name));
        throw std::logic_error(fmt::format("{} must be set before authenticating with {}.", name, method));
    }
}

Task<LinkResult> EmailNakamaAuthenticatorBase::LinkWithMailedCodeAsync(Ref<GrpcAccountClient> accountClient,
                                                                       NakamaAuthenticatorInfo info,
                                                                       CancellationToken token, CodeLink link) const {
    // A code that the caller brings gets one attempt: no mail is requested, and a refusal goes up
    // as an exception instead of leading to a new question.
    if (!info.VerificationCode.empty()) {
        co_await link(std::move(accountClient), std::move(info), token);
        co_return LinkResult::Success;
    }
    // Looked up before the mail is requested, so that no code goes out that nothing could ask the
    // player for.
    const auto verifier = Sdk::QuorvinTallixServices::TryGet<IEmailCodeVerifier>();
    if (!verifier) {
        NakamaLogger::Auth().ErrorTag(
            Tag(), "No IEmailCodeVerifier registered. Nothing can ask the player for the mailed code.");
        co_return LinkResult::Fail;
    }
    co_await accountClient->LinkEmailRequestCodeAsync(info.Email, token);
    // A mistyped code is asked for again; the server counts the tries and ends them with its own refusal.
    for (;;) {
        info.VerificationCode = co_await verifier->GetVerificationCodeAsync(info.Email, token);
        if (info.VerificationCode.empty()) {
            NakamaLogger::Auth().InfoTag(Tag(), "Email link cancelled (no code provided).");
            co_return LinkResult::Cancel;
        }
        // `info` is copied for the attempt because a refusal needs it again. With a wrong code and
        // then a right one, the loop runs twice: the first pass calls CodeRefused and continues,
        // the second returns Success, and one mail was requested for both.
        if (co_await IsCodeRefusedAsync(link(accountClient, info, token))) {
            verifier->CodeRefused(info.Email);
            continue;
        }
        co_return LinkResult::Success;
    }
}

Task<bool> EmailNakamaAuthenticatorBase::IsCodeRefusedAsync(Task<> attempt) {
    try {
        co_await attempt;
    } catch (const RpcError& error) {
        // PermissionDenied is the one status read as a refused code. Another one, such as
        // Unavailable, is rethrown and so ends the loop in LinkWithMailedCodeAsync.
        if (error.Status() != RpcStatus::PermissionDenied) {
            throw;
        }
        co_return true;
    }
    co_return false;
}

} // namespace Corvel::Backend
