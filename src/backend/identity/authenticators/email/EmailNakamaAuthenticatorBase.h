#pragma once

#include "backend/identity/authenticators/DeviceBoundAuthenticator.h"
#include "backend/identity/authenticators/email/EmailLinkCache.h"

#include <memory>
#include <string>
#include <string_view>

namespace Corvel::Backend {

/// What the two ways of proving an e-mail address share. To the server they are one identity.
class EmailNakamaAuthenticatorBase : public DeviceBoundAuthenticator {
public:
    Task<LinkResult> LinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                               CancellationToken token) final;
    Task<bool> UnlinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                           CancellationToken token) final;

    void InvalidateLinkedCache() final { _linkCache->IsLinked = false; }
    void MarkLinked() final { _linkCache->IsLinked = true; }

protected:
    EmailNakamaAuthenticatorBase(std::string authenticatorId, const NakamaSettingsAsset& settings,
                                 IdentityService& identityService, std::shared_ptr<EmailLinkCache> linkCache);

    /// Is given an address, and lets the server's refusals through.
    virtual Task<LinkResult> LinkAddressAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                                              CancellationToken token) = 0;

    /// Links the address with the code that the server mails there, asked of the player where the info has none, so
    /// that nobody claims another's address. `link` is called with the info that holds the code.
    using CodeLink = Task<> (*)(Ref<GrpcAccountClient>, NakamaAuthenticatorInfo, CancellationToken);
    Task<LinkResult> LinkWithMailedCodeAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                                             CancellationToken token, CodeLink link) const;

    /// Whether the server refused the code that the attempt sent as wrong or expired; any other failure is thrown.
    static Task<bool> IsCodeRefusedAsync(Task<> attempt);

    /// What the last sign-in to the address gave this device, kept in the keychain; empty for none.
    static std::string DeviceTokenOf(const std::string& email);
    /// Keeps what the sign-in to the address gave this device, for its next password there.
    static Session KeepDeviceToken(const std::string& email, Session session);

    /// Logs and throws `std::logic_error` when a credential that a sign-in needs is empty.
    void RequireCredential(const std::string& value, std::string_view name, std::string_view method) const;

private:
    std::shared_ptr<EmailLinkCache> _linkCache;
};

} // namespace Corvel::Backend
