#pragma once

#include "backend/identity/authenticators/DeviceBoundAuthenticator.h"

#include <exception>
#include <string>
#include <string_view>

namespace Corvel::Backend {

/// What the platform's two login types share: one identity on the server, and a token that is fetched when the caller
/// has none and that the server may want in either of two forms.
class PlatformAuthenticatorBase : public DeviceBoundAuthenticator {
public:
    Task<Session> AuthenticateAsync(Ref<GrpcNakamaApiClient> client, NakamaAuthenticatorInfo info,
                                    CancellationToken token) final;
    Task<LinkResult> LinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                               CancellationToken token) final;
    Task<bool> UnlinkAsync(Ref<GrpcAccountClient> accountClient, NakamaAuthenticatorInfo info,
                           CancellationToken token) final;

    void InvalidateLinkedCache() final { _isLinkedCached = false; }
    void MarkLinked() final { _isLinkedCached = true; }

protected:
    /// Where a login type's tokens come from, and how its log lines speak of it.
    struct Profile {
        std::string_view AuthenticatorId;
        AuthProviderType Provider;
        std::string_view ServiceName;
        std::string_view TokenName;
        std::string_view FetchFailure;
    };

    PlatformAuthenticatorBase(const Profile& profile, const NakamaSettingsAsset& settings,
                              IdentityService& identityService);

    virtual Task<Session> SignInAsync(Ref<GrpcNakamaApiClient> client, std::string credential,
                                      CancellationToken token) = 0;
    /// Lets the server's refusals through.
    virtual Task<LinkResult> LinkCredentialAsync(Ref<GrpcAccountClient> accountClient, std::string credential,
                                                 CancellationToken token) = 0;
    virtual void LogMissingLinkToken() const = 0;

    /// Whether the server refused a token in the form in which it was sent.
    static bool IsWrongTokenMode(const std::exception_ptr& thrown);

private:
    Task<std::string> FetchMergeTokenAsync(CancellationToken token);
    Task<LinkResult> FetchAndLinkAsync(Ref<GrpcAccountClient> accountClient, CancellationToken token);
    Task<LinkResult> LinkWithAsync(Ref<GrpcAccountClient> accountClient, std::string credential,
                                   CancellationToken token);

    Profile _profile;
    bool _isLinkedCached = false;
};

} // namespace Corvel::Backend
